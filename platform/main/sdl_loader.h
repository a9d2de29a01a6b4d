// The SDL screen, loaded on demand from velna-sdl.so beside the program.
#pragma once

#include <memory>

#include "screen/screen.h"

namespace plat::screen {

// Null when the module cannot be loaded (said on standard error) or SDL
// cannot start.
std::unique_ptr<Screen> load_sdl_screen(int width, int height);

// The run of the clipboard keeper (kClipboardKeeperVariable): its exit code.
int run_clipboard_keeper();

}  // namespace plat::screen
