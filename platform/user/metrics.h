// System colours and the cursor (metrics.cpp).
#pragma once

#include "user/window.h"

namespace plat::user {

COLORREF sys_color(int index);
// A system colour as a pixel of a surface.
gfx::Pixel sys_pixel(int index);

// The arrow, shown from the start of the window manager.
void start_cursor();

screen::CursorShape cursor_shape();

void update_screen_cursor();

}  // namespace plat::user
