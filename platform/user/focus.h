// Activation, focus and capture (focus.cpp), as the room changes them
// without the public functions' messages.
#pragma once

#include "user/window.h"

namespace plat::user {

void set_active(HWND window, WPARAM how);

// The focus, the activation or the capture let go without messages, as a
// window hides, dies or is disabled.
void drop_focus();

void drop_active();

void release_capture_of(HWND window);

// Activates the owner of a window that stops being active, else the next
// top-level window in z-order.
void activate_next(HWND leaving, HWND owner);

// The window goes to the top, with its owned windows above it.
void z_raise(HWND window);

}  // namespace plat::user
