// Starting the window manager (the program's main, the tests): the screen
// it draws on, and its start on first use.
#pragma once

#include <memory>

#include "screen/screen.h"
#include "user/user.h"

namespace plat::user {

// The screen the window manager draws on. Without one attached, the first
// window-manager call takes the screen chosen from the environment.
void attach_screen(std::unique_ptr<screen::Screen> screen);
screen::Screen& current_screen();

// Starts the window manager on first use: the screen, the desktop and the
// predefined classes.
void ensure_started();

}  // namespace plat::user
