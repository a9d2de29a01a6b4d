// The 16-colour VGA palette and images of palette indices (icons).
#include "gfx/gfx.h"

namespace plat::gfx {

namespace {

// Maps palette indices to pixels and draws icons made of them. An index outside the palette is
// black when asked for by vga_color but leaves the surface untouched in draw_indexed.
constexpr Pixel kVga[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080,
                            0x008080, 0xC0C0C0, 0x808080, 0xFF0000, 0x00FF00, 0xFFFF00,
                            0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

bool in_palette(int index) { return index >= 0 && index < 16; }

}  // namespace

Pixel vga_color(int index) { return in_palette(index) ? kVga[index] : kVga[0]; }

void draw_indexed(Surface& s, int x, int y, const IndexedImage& image, const RECT& clip) {
  const RECT area = intersect(intersect(clip, RECT{0, 0, s.width, s.height}),
                              RECT{x, y, x + image.width, y + image.height});
  for (int py = area.top; py < area.bottom; ++py) {
    for (int px = area.left; px < area.right; ++px) {
      // The area starts at or after (x, y), so both differences are non-negative: with x = -4, the
      // first visible column 0 reads image column 4.
      const std::size_t i = static_cast<std::size_t>(py - y) * image.width + (px - x);
      // The size test comes first, so an index list shorter than width * height leaves the
      // remaining pixels transparent.
      if (i >= image.indices.size() || !in_palette(image.indices[i])) continue;
      s.pixels[static_cast<std::size_t>(py) * s.width + px] = kVga[image.indices[i]];
    }
  }
}

}  // namespace plat::gfx
