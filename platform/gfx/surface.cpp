// Surfaces and the clipped primitives: rectangles, lines, frames, the focus
// rectangle and copies between surfaces.
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>

#include "gfx/gfx.h"

namespace plat::gfx {

namespace {

// Fills, outlines and copies pixels, with each drawing call limited to the clip and to the surface
// before it touches memory. Straight lines and frames are narrow rectangles passed to fill_rect,
// while slanted lines and the focus rectangle test each pixel by itself. Rectangles are half-open
// throughout, so the last column is right - 1 and the last row bottom - 1.
RECT bounds_of(const Surface& s) { return RECT{0, 0, s.width, s.height}; }

Pixel* row_of(Surface& s, int y) { return s.pixels.data() + static_cast<std::size_t>(y) * s.width; }

}  // namespace

void Surface::resize(int w, int h, Pixel fill) {
  assert(w >= 0 && h >= 0);
  width = w;
  height = h;
  // Every pixel is overwritten, so the old contents do not survive a change of size.
  pixels.assign(static_cast<std::size_t>(w) * h, fill);
}

RECT intersect(const RECT& a, const RECT& b) {
  const RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
  return is_empty(r) ? RECT{} : r;
}

bool is_empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

bool contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT offset(const RECT& r, int dx, int dy) {
  return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

void fill_rect(Surface& s, const RECT& r, const RECT& clip, Pixel color) {
  const RECT area = intersect(intersect(r, clip), bounds_of(s));
  if (is_empty(area)) return;
  // The first row is filled and copied to the others: a copy moves wide
  // rows faster than a fill of single pixels.
  const Pixel* first = row_of(s, area.top) + area.left;
  const std::size_t width = static_cast<std::size_t>(area.right - area.left);
  std::fill(row_of(s, area.top) + area.left, row_of(s, area.top) + area.right, color);
  for (int y = area.top + 1; y < area.bottom; ++y) {
    std::memcpy(row_of(s, y) + area.left, first, width * sizeof(Pixel));
  }
}

void draw_hline(Surface& s, int x0, int x1, int y, const RECT& clip, Pixel color) {
  fill_rect(s, RECT{x0, y, x1, y + 1}, clip, color);
}

void draw_vline(Surface& s, int x, int y0, int y1, const RECT& clip, Pixel color) {
  fill_rect(s, RECT{x, y0, x + 1, y1}, clip, color);
}

void draw_frame(Surface& s, const RECT& r, const RECT& clip, Pixel color) {
  // Without this, a rectangle of no width but some height would still get vertical lines at left
  // and at left - 1.
  if (is_empty(r)) return;
  draw_hline(s, r.left, r.right, r.top, clip, color);
  draw_hline(s, r.left, r.right, r.bottom - 1, clip, color);
  draw_vline(s, r.left, r.top, r.bottom, clip, color);
  draw_vline(s, r.right - 1, r.top, r.bottom, clip, color);
}

// Walks the whole line and tests each point, so clipping does not change which pixels the line
// passes through. From (0, 0) to (4, 2) it draws (0, 0), (1, 1), (2, 1) and (3, 2).
void draw_line(Surface& s, int x0, int y0, int x1, int y1, const RECT& clip, Pixel color) {
  const RECT area = intersect(clip, bounds_of(s));
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int step_x = x0 < x1 ? 1 : -1;
  const int step_y = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  // Bresenham's walk; the last point is not drawn.
  while (x0 != x1 || y0 != y1) {
    if (contains(area, POINT{x0, y0})) row_of(s, y0)[x0] = color;
    // Taken once before either step, because both tests must see the same error even though the
    // first one changes it.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += step_x;
    }
    if (twice <= dx) {
      error += dx;
      y0 += step_y;
    }
  }
}

void draw_focus_rect(Surface& s, const RECT& r, const RECT& clip) {
  if (is_empty(r)) return;
  const RECT area = intersect(clip, bounds_of(s));
  auto dot = [&](int x, int y) {
    // Counted from the rectangle's own corner, so the same rectangle picks the same pixels each
    // time, whatever the clip.
    if ((x - r.left + y - r.top) % 2 != 0) return;
    if (x < area.left || x >= area.right || y < area.top || y >= area.bottom) return;
    row_of(s, y)[x] ^= 0xFFFFFF;
  };
  // Each outline pixel is visited once, so corners are not inverted twice.
  for (int x = r.left; x < r.right; ++x) {
    dot(x, r.top);
    // In a rectangle one row high, top and bottom are the same pixels, and a second inversion
    // would undo the first.
    if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
  }
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    dot(r.left, y);
    if (r.right - 1 > r.left) dot(r.right - 1, y);
  }
}

void copy_surface(Surface& dst, int dx, int dy, const Surface& src, const RECT& src_rect,
                  const RECT& clip) {
  const RECT from = intersect(src_rect, bounds_of(src));
  if (is_empty(from)) return;
  // What is cut off the source at the left or top moves the target by as much: a source left of -3
  // is cut to 0, and dx = 10 becomes 13.
  dx += from.left - src_rect.left;
  dy += from.top - src_rect.top;
  const RECT to = intersect(
      intersect(RECT{dx, dy, dx + from.right - from.left, dy + from.bottom - from.top}, clip),
      bounds_of(dst));
  if (is_empty(to)) return;
  // Carries the clipping of the target back to the source. Continuing with dx = 13, a target cut
  // to start at 15 reads from source column 0 + (15 - 13) = 2.
  const int sx = from.left + (to.left - dx);
  const int sy = from.top + (to.top - dy);
  const int w = to.right - to.left;
  // Rows are copied in the order (and each with memmove) that keeps an
  // overlapping copy within one surface correct.
  const bool upward = &dst == &src && to.top > sy;
  for (int i = 0; i < to.bottom - to.top; ++i) {
    // When the copy moves down within one surface, the bottom row goes first; otherwise a row
    // would be overwritten before it had been read.
    const int row = upward ? to.bottom - to.top - 1 - i : i;
    const Pixel* from_row = src.pixels.data() + static_cast<std::size_t>(sy + row) * src.width + sx;
    std::memmove(row_of(dst, to.top + row) + to.left, from_row, sizeof(Pixel) * w);
  }
}

}  // namespace plat::gfx
