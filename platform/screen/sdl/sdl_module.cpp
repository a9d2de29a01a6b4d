// The entries that the program finds by name in velna-sdl.so.
#include "screen/sdl_module.h"

#include "screen/sdl/sdl_clipboard.h"
#include "screen/sdl/sdl_screen.h"

extern "C" __attribute__((visibility("default"))) plat::screen::Screen* velna_make_sdl_screen(
    int width, int height) {
  return plat::screen::make_sdl_screen(width, height).release();
}

extern "C" __attribute__((visibility("default"))) int velna_keep_clipboard() {
  return plat::screen::sdl::keep_clipboard();
}
