// The painter: solid pieces, bevels, faces and arrows through a device
// context.
#include "user/painter.h"

#include "gdi/gdi_internal.h"
#include "user/user.h"

namespace plat::user {

void paint_fill(HDC dc, const RECT& rect, COLORREF color) { gdi::fill_solid(dc, rect, color); }

void paint_hline(HDC dc, int x0, int x1, int y, COLORREF color) {
  gdi::fill_solid(dc, RECT{x0, y, x1, y + 1}, color);
}

void paint_vline(HDC dc, int x, int y0, int y1, COLORREF color) {
  gdi::fill_solid(dc, RECT{x, y0, x + 1, y1}, color);
}

// An empty or inverted rectangle draws nothing. The corner pixels are painted twice in the same
// colour, which doesn't show, and a rectangle one pixel wide or high becomes a plain line.
void paint_outline(HDC dc, const RECT& r, COLORREF color) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  paint_hline(dc, r.left, r.right, r.top, color);
  paint_hline(dc, r.left, r.right, r.bottom - 1, color);
  paint_vline(dc, r.left, r.top, r.bottom, color);
  paint_vline(dc, r.right - 1, r.top, r.bottom, color);
}

// Draws one ring per pixel of thickness, from the outside inwards, each inset by one more pixel on
// all four sides.
void paint_bevel(HDC dc, const RECT& r, bool raised, int thickness) {
  const COLORREF light = GetSysColor(COLOR_BTNHIGHLIGHT);
  const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
  const COLORREF top_left = raised ? light : shadow;
  const COLORREF bottom_right = raised ? shadow : light;
  for (int i = 0; i < thickness; ++i) {
    const RECT ring{r.left + i, r.top + i, r.right - i, r.bottom - i};
    // A bevel thicker than the rectangle allows ends when the ring closes: in a 5 x 5 rectangle
    // the rings are 5, 3 and 1 pixels wide, and the fourth returns here.
    if (ring.right <= ring.left || ring.bottom <= ring.top) return;
    // The top and left runs stop one pixel short, so the top right and bottom left corners take
    // the colour of the bottom and right edges.
    paint_hline(dc, ring.left, ring.right - 1, ring.top, top_left);
    paint_vline(dc, ring.left, ring.top, ring.bottom - 1, top_left);
    paint_hline(dc, ring.left, ring.right, ring.bottom - 1, bottom_right);
    paint_vline(dc, ring.right - 1, ring.top, ring.bottom, bottom_right);
  }
}

void paint_face(HDC dc, const RECT& rect, bool raised, int thickness) {
  paint_fill(dc, rect, GetSysColor(COLOR_BTNFACE));
  paint_bevel(dc, rect, raised, thickness);
}

// Four lines, 1, 3, 5 and 7 pixels long, build the triangle from its tip. In a 17 x 17 box at the
// origin the centre is (8, 8), and an up arrow covers rows 6 to 9 with its tip at (8, 6); a down
// arrow covers the same rows with the tip at row 9.
void paint_arrow(HDC dc, const RECT& box, Arrow direction) {
  const int cx = (box.left + box.right) / 2;
  const int cy = (box.top + box.bottom) / 2;
  const COLORREF color = GetSysColor(COLOR_BTNTEXT);
  for (int i = 0; i < 4; ++i) {
    switch (direction) {
      case Arrow::Up:
        paint_hline(dc, cx - i, cx + i + 1, cy - 2 + i, color);
        break;
      case Arrow::Down:
        paint_hline(dc, cx - i, cx + i + 1, cy + 1 - i, color);
        break;
      case Arrow::Left:
        paint_vline(dc, cx - 2 + i, cy - i, cy + i + 1, color);
        break;
      case Arrow::Right:
        paint_vline(dc, cx + 1 - i, cy - i, cy + i + 1, color);
        break;
    }
  }
}

}  // namespace plat::user
