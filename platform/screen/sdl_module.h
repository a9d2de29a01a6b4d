// The SDL screen as a module of its own (velna-sdl.so beside the program):
// the program loads it only when it opens a real window, so a headless run
// never maps SDL2 and the many libraries under it.
#pragma once

#include "screen/screen.h"

namespace plat::screen {

inline constexpr const char* kSdlModuleFile = "velna-sdl.so";
inline constexpr const char* kSdlModuleEntry = "velna_make_sdl_screen";

// The module's entry: an SDL screen the caller owns, or null when SDL
// cannot start.
using SdlModuleEntry = Screen* (*)(int width, int height);

// Set in the environment of the program started again to keep the
// clipboard's text after the program ended; it then runs only the module's
// keeper entry, which returns the exit code.
inline constexpr const char* kClipboardKeeperVariable = "VELNA_CLIPBOARD_KEEPER";
inline constexpr const char* kSdlKeeperEntry = "velna_keep_clipboard";
using SdlKeeperEntry = int (*)();

}  // namespace plat::screen
