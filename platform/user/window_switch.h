// Switching between top-level windows by the keyboard (window_switch.cpp).
#pragma once

#include "user/window.h"

namespace plat::user {

// Alt+F6, Alt+Tab or Alt+Esc pressed in `window` (Shift held: the other
// way); false for any other key. The Tab order holds until end_switch(),
// when Alt comes up.
bool switch_by_key(HWND window, WPARAM key, bool shift);

void end_switch();

}  // namespace plat::user
