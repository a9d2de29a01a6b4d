// The one painter of the platform's controls and frames: solid pieces in a
// colour, the 3D face and bevel of the classic look and the small arrows,
// all drawn through a device context in its client coordinates (and so
// within its clip). Focus rectangles are GDI's DrawFocusRect.
#pragma once

#include "gdi/gdi.h"

namespace plat::user {

// Solid pieces in one colour (GetSysColor(COLOR_x) for the system colours).
void paint_fill(HDC dc, const RECT& rect, COLORREF color);
void paint_outline(HDC dc, const RECT& rect, COLORREF color);     // 1-pixel frame
void paint_hline(HDC dc, int x0, int x1, int y, COLORREF color);  // [x0, x1)
void paint_vline(HDC dc, int x, int y0, int y1, COLORREF color);  // [y0, y1)

// A 3D edge `thickness` pixels wide inside the rectangle: highlight on top
// and left, shadow on bottom and right when raised, the reverse when sunken.
void paint_bevel(HDC dc, const RECT& rect, bool raised, int thickness);
// A button face: the rectangle in COLOR_BTNFACE inside its bevel.
void paint_face(HDC dc, const RECT& rect, bool raised, int thickness);

enum class Arrow { Up, Down, Left, Right };
// A small triangle in COLOR_BTNTEXT centred in the box.
void paint_arrow(HDC dc, const RECT& box, Arrow direction);

}  // namespace plat::user
