// State that a window's procedure keeps with its window: the structs of the
// controls and of the platform's own programs' windows.
#pragma once

#include <memory>

#include "user/user.h"

namespace plat::user {

// State that a window's procedure keeps with its window (the controls keep
// their structs here); released when the window is destroyed.
void set_window_state(HWND window, std::shared_ptr<void> state);
void* window_state(HWND window);
template <typename T>
T* window_state_as(HWND window) {
  return static_cast<T*>(window_state(window));
}

}  // namespace plat::user
