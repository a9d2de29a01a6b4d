// The host's keys as the platform's virtual-key codes and modifier bits.
// Declared without SDL types so that callers and tests need no SDL headers.
#pragma once

#include <cstdint>

#include "wintypes.h"

namespace plat::screen::sdl {

// The VK_ code of an SDL keycode under the SDL modifier state `sdl_mod`
// (Num Lock decides what the keypad keys are); 0 for keys the platform does
// not know.
UINT vk_from_sdl_key(std::int32_t sdl_keycode, std::uint16_t sdl_mod);
// kModShift | kModCtrl | kModAlt from an SDL modifier state.
std::uint32_t modifiers_from_sdl(std::uint16_t sdl_mod);

}  // namespace plat::screen::sdl
