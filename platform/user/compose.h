// The compositor (compose.cpp): the screen attached, the desktop's
// rectangle, the regions to compose again, and composing.
#pragma once

#include "user/window.h"

namespace plat::user {

// The screen attached; null before the window manager starts.
screen::Screen* attached_screen();

// The desktop's rectangle (empty before a screen is attached).
RECT desktop_rect();

// Asks for the region of the screen to be composed again.
void mark_dirty(const RECT& screen);

void compose();

// Whether the attached screen shows each frame (the headless screen does not).
bool screen_shows_frames();

}  // namespace plat::user
