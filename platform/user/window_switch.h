// Switching between top-level windows by the keyboard (window_switch.cpp).
#pragma once

#include "gfx/gfx.h"
#include "user/window.h"

namespace plat::user {

// Alt+F6, Alt+Tab or Alt+Esc pressed in `window` (Shift held: the other
// way); false for any other key. Alt+Tab only chooses the program, shown
// in a box, until end_switch() when Alt comes up switches to it; Alt+Esc
// meanwhile chooses none.
bool switch_by_key(HWND window, WPARAM key, bool shift);
void end_switch();
void cancel_switch();
// The box of the program that Alt+Tab has chosen, over the composed desktop.
void draw_switch_box(gfx::Surface& desktop, const RECT& clip);

}  // namespace plat::user
