// The SDL screen's entry: only executables that can show a window link it
// (velna_screen_sdl) and hand it to the screen choice.
#pragma once

#include <memory>

#include "screen/screen.h"

namespace plat::screen {

// Null when SDL cannot start (no display); the caller falls back to headless.
std::unique_ptr<Screen> make_sdl_screen(int width, int height);

}  // namespace plat::screen
