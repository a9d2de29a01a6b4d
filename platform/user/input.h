// Input (input.cpp): where the pointer is, the modifier keys, the last
// press and the lone Alt.
#pragma once

#include "user/window.h"

namespace plat::user {

// Where the pointer is, in screen coordinates.
POINT pointer_position();

// The modifier keys held (screen::kMod...), as the last key or button
// event left them; tests hold them around a message sent directly.
void set_modifiers(std::uint32_t modifiers);

// The window of the last left press that the next one may make a double
// click with; null after forget_last_click().
HWND last_press_window();

// Whether Alt went down and up with nothing else between; asking forgets it.
bool take_alt_alone();

}  // namespace plat::user
