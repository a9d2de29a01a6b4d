// Splitting Shift-JIS text into the cells of the bitmap font: which bytes
// form a character and which glyph draws it (the box for a bad byte).
#pragma once

#include <cstdint>
#include <string_view>

namespace plat::gfx::font {

struct Cell {
  int bytes = 1;                       // bytes of the text this cell consumes
  int width = 8;                       // 8 or 16 pixels
  const std::uint8_t* rows = nullptr;  // 16 rows of width / 8 bytes, high bit leftmost
};

// The cell starting at `pos` (< text.size()). A lead byte without a valid
// trail is one bad byte; a valid pair with no glyph shows a box per byte.
Cell cell_at(std::string_view text, std::size_t pos);

}  // namespace plat::gfx::font
