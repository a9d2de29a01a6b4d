// Placeholder until the SDL screen lands: no SDL screen can start.
#include "screen/screen.h"

namespace plat::screen {
std::unique_ptr<Screen> make_sdl_screen(int, int) { return nullptr; }
}  // namespace plat::screen
