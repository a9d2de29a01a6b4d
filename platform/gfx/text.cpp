// Shift-JIS text in the bitmap font: measuring a run and drawing it, with or
// without its background, clipped.
#include <algorithm>

#include "gfx/font.h"
#include "gfx/gfx.h"

namespace plat::gfx {

int text_width(std::string_view sjis) {
  int width = 0;
  for (std::size_t pos = 0; pos < sjis.size();) {
    const font::Cell cell = font::cell_at(sjis, pos);
    width += cell.width;
    pos += cell.bytes;
  }
  return width;
}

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
  const RECT area = intersect(clip, RECT{0, 0, s.width, s.height});
  const int top = std::max(y, area.top);
  const int bottom = std::min(y + kFontHeight, area.bottom);
  int pen = x;
  for (std::size_t pos = 0; pos < sjis.size();) {
    const font::Cell cell = font::cell_at(sjis, pos);
    pos += cell.bytes;
    const int left = std::max(pen, area.left);
    const int right = std::min(pen + cell.width, area.right);
    if (left < right && top < bottom) {
      if (opaque) fill_rect(s, RECT{left, top, right, bottom}, area, background);
      const int row_bytes = cell.width / 8;
      for (int py = top; py < bottom; ++py) {
        const std::uint8_t* row = cell.rows + (py - y) * row_bytes;
        Pixel* out = s.pixels.data() + static_cast<std::size_t>(py) * s.width;
        for (int px = left; px < right; ++px) {
          const int col = px - pen;
          if (row[col / 8] & (0x80 >> (col % 8))) out[px] = foreground;
        }
      }
    }
    pen += cell.width;
  }
  return pen - x;
}

void draw_underline(Surface& s, int x, int y, int width, const RECT& clip, Pixel color) {
  draw_hline(s, x, x + width, y + kFontHeight - 1, clip, color);
}

}  // namespace plat::gfx
