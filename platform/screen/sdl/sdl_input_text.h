// Text from the host's input method (UTF-8) as the platform's CP932 bytes,
// one character at a time, so that a character with no CP932 form is
// refused without losing the others of the same commit.
#pragma once

#include <string>
#include <string_view>

namespace plat::screen::sdl {

struct CommittedText {
  std::string cp932;  // the representable characters, in order
  int refused = 0;    // characters (or invalid bytes) that had no CP932 form
};

CommittedText committed_text_to_cp932(std::string_view utf8);

// Pre-edit text for display at the caret: a character with no CP932 form
// shows as the geta mark, so that the composition keeps its length.
std::string composition_to_cp932(std::string_view utf8);

}  // namespace plat::screen::sdl
