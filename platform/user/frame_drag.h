// Frame drags and caption buttons (frame_drag.cpp).
#pragma once

#include "user/window.h"

namespace plat::user {

void start_frame_tracking(HWND window, LRESULT hit, POINT screen);

void frame_input(const screen::InputEvent& event);

void start_caption_button(HWND window, LRESULT hit);

void caption_button_input(const screen::InputEvent& event);

bool caption_button_pressed(const Window& window, LRESULT hit);

}  // namespace plat::user
