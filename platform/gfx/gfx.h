// Pixel drawing that knows nothing of windows: surfaces, clipped rectangle
// fills and lines, Shift-JIS text in the built-in bitmap font, 16-colour
// images (icons) and PNG output. GDI, the window frames, the controls and the
// compositor all draw through these.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wintypes.h"

namespace plat::gfx {

// Pixels are 0x00RRGGBB.
using Pixel = std::uint32_t;

constexpr Pixel pixel_of(COLORREF c) {
  return (static_cast<Pixel>(GetRValue(c)) << 16) | (static_cast<Pixel>(GetGValue(c)) << 8) |
         GetBValue(c);
}
constexpr COLORREF colorref_of(Pixel p) {
  return RGB(static_cast<BYTE>(p >> 16), static_cast<BYTE>(p >> 8), static_cast<BYTE>(p));
}

struct Surface {
  int width = 0;
  int height = 0;
  std::vector<Pixel> pixels;  // row-major, width * height

  void resize(int w, int h, Pixel fill);
  Pixel at(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// Every drawing call is clipped to `clip` and to the surface. An empty
// intersection is returned as the all-zero rectangle.
RECT intersect(const RECT& a, const RECT& b);
bool is_empty(const RECT& r);
// Whether the point lies inside; the right and bottom edges are outside.
bool contains(const RECT& r, POINT p);
RECT offset(const RECT& r, int dx, int dy);
void fill_rect(Surface& s, const RECT& r, const RECT& clip, Pixel color);
void draw_hline(Surface& s, int x0, int x1, int y, const RECT& clip, Pixel color);  // [x0, x1)
void draw_vline(Surface& s, int x, int y0, int y1, const RECT& clip, Pixel color);  // [y0, y1)
void draw_frame(Surface& s, const RECT& r, const RECT& clip, Pixel color);  // 1-pixel outline
// From (x0, y0) to (x1, y1), that end point left out.
void draw_line(Surface& s, int x0, int y0, int x1, int y1, const RECT& clip, Pixel color);
// Dotted focus rectangle: every other pixel of the outline is inverted, so
// drawing it twice removes it, and it shows on any background.
void draw_focus_rect(Surface& s, const RECT& r, const RECT& clip);
void copy_surface(Surface& dst, int dx, int dy, const Surface& src, const RECT& src_rect,
                  const RECT& clip);

// The font: 16 pixels high, 8 wide for a single-byte character and 16 for a
// double-byte one. A byte that does not start a valid CP932 character (or a
// lead byte without a valid trail) draws as a visible box of 8 pixels, one
// box per bad byte.
inline constexpr int kFontHeight = 16;
inline constexpr int kCellWidth = 8;
int text_width(std::string_view sjis);
// The longest start of `sjis` that is at most `width` pixels wide, never
// ending inside a double-byte character.
std::string_view fit_text(std::string_view sjis, int width);
// Draws at (x, y) = top-left of the first cell. `background` is used only when
// `opaque`. Returns the width drawn.
int draw_text(Surface& s, int x, int y, std::string_view sjis, Pixel foreground, bool opaque,
              Pixel background, const RECT& clip);
// Draws a single underline under a text run whose top is y (on the run's
// last pixel row; used for IME composition).
void draw_underline(Surface& s, int x, int y, int width, const RECT& clip, Pixel color);

// The 16-colour VGA palette: 0 black, 1 maroon (128,0,0), 2 green (0,128,0),
// 3 olive (128,128,0), 4 navy (0,0,128), 5 purple (128,0,128), 6 teal
// (0,128,128), 7 silver (192,192,192), 8 grey (128,128,128), 9 red, 10 lime,
// 11 yellow, 12 blue, 13 fuchsia, 14 aqua, 15 white. Out of range: black.
Pixel vga_color(int index);
// An image of palette indices; -1 (or any index outside the palette) is
// transparent.
struct IndexedImage {
  int width = 0;
  int height = 0;
  std::vector<int> indices;
};
void draw_indexed(Surface& s, int x, int y, const IndexedImage& image, const RECT& clip);

// Writes the surface as an 8-bit RGB PNG. The path is UTF-8 (a host path).
// False when the surface is empty or the file cannot be written.
bool write_png(const Surface& s, const std::string& host_path);

}  // namespace plat::gfx
