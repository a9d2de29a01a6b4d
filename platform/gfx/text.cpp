// Shift-JIS text in the bitmap font: measuring a run and drawing it, with or
// without its background, clipped.
#include <algorithm>
#include <bit>

#include "gfx/font.h"
#include "gfx/gfx.h"

namespace plat::gfx {

// Every cell is 8 pixels wide per byte it consumes: a half-width character
// or a lone byte 8, a double-byte character (or its box) 16.
int text_width(std::string_view sjis) { return static_cast<int>(sjis.size()) * kCellWidth; }

std::string_view fit_text(std::string_view sjis, int width) {
  int used = 0;
  std::size_t pos = 0;
  while (pos < sjis.size()) {
    const font::Cell cell = font::cell_at(sjis, pos);
    if (used + cell.width > width) break;
    used += cell.width;
    pos += cell.bytes;
  }
  return sjis.substr(0, pos);
}

int draw_text(Surface& s, int x, int y, std::string_view sjis, Pixel foreground, bool opaque,
              Pixel background, const RECT& clip) {
  const int width = text_width(sjis);
  // Runs wholly above or below the clip, as most lines of a long view are,
  // cost nothing.
  if (y >= clip.bottom || y + kFontHeight <= clip.top) return width;
  const RECT area = intersect(clip, RECT{0, 0, s.width, s.height});
  const int top = std::max(y, area.top);
  const int bottom = std::min(y + kFontHeight, area.bottom);
  const int left = std::max(x, area.left);
  const int right = std::min(x + width, area.right);
  if (top >= bottom || left >= right) return width;
  if (opaque) fill_rect(s, RECT{left, top, right, bottom}, area, background);
  int pen = x;
  for (std::size_t pos = 0; pos < sjis.size() && pen < right;) {
    const font::Cell cell = font::cell_at(sjis, pos);
    pos += cell.bytes;
    if (pen + cell.width > left) {
      // The cell's visible columns as a mask over its row bits, leftmost
      // column highest; each row is then drawn by its set bits alone.
      const int first = std::max(left - pen, 0);
      const int last = std::min(right - pen, cell.width);
      const std::uint32_t columns = (0xFFFFu >> first) & ~(0xFFFFu >> last) & 0xFFFFu;
      for (int py = top; py < bottom; ++py) {
        const std::uint8_t* row = cell.rows + (py - y) * (cell.width / 8);
        const std::uint32_t bits = (cell.width == 16 ? (std::uint32_t{row[0]} << 8 | row[1])
                                                     : std::uint32_t{row[0]} << 8) &
                                   columns;
        Pixel* out = s.pixels.data() + static_cast<std::size_t>(py) * s.width + pen;
        for (std::uint32_t rest = bits; rest != 0;) {
          const int col = std::countl_zero(rest) - 16;
          out[col] = foreground;
          rest &= ~(0x8000u >> col);
        }
      }
    }
    pen += cell.width;
  }
  return width;
}

void draw_underline(Surface& s, int x, int y, int width, const RECT& clip, Pixel color) {
  draw_hline(s, x, x + width, y + kFontHeight - 1, clip, color);
}

}  // namespace plat::gfx
