// Line layout of a static control's text: explicit line breaks and, when
// asked, word wrapping to a width without cutting a double-byte character.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace plat::user {

struct LineSpan {
  std::size_t start = 0;
  std::size_t length = 0;
};

// Lines end at "\n" (a "\r" before it is dropped). With `wrap`, a line wider
// than `width` pixels breaks at its last word break that fits: after a
// blank, or before or after a double-byte character; a word wider than the
// line breaks between its characters. Blanks at the start of a wrapped line
// are skipped.
std::vector<LineSpan> layout_lines(std::string_view text, int width, bool wrap);

}  // namespace plat::user
