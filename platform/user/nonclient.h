// The non-client area (nonclient.cpp): one geometry shared by drawing and
// hit testing, and the frame's redraw.
#pragma once

#include "user/window.h"

namespace plat::user {

// Non-client area: geometry shared by drawing and hit testing.
struct NcLayout {
  int border = 0;
  RECT caption;  // empty when the window has no caption
  RECT sysbox;
  RECT minbox;
  RECT maxbox;
  RECT menubar;
  RECT vscroll;
  RECT hscroll;
  RECT client;
};

NcLayout nc_layout(const Window& window);

// menu_rows: the rows of the menu bar, 0 without one.
NcLayout nc_layout_for(DWORD style, bool child, int menu_rows, int width, int height);

// The frame (caption, menu bar, borders, window scroll bars) is drawn again
// at the next paint; a new window's is from the start.
void invalidate_frame(Window& window);

// Draws the frame when it was invalidated since it was last drawn.
void draw_frame_if_invalid(Window& window);

LRESULT nc_hit_test(const Window& window, POINT screen);

}  // namespace plat::user
