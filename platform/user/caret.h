// The caret (caret.cpp): where it is, its blink and its drawing.
#pragma once

#include "user/window.h"

namespace plat::user {

void caret_dirty();

// The window that has the caret (null: none) and the caret on screen.
HWND caret_window();

RECT caret_screen_rect();
// The screen hears again where text input stands (the caret, or the
// composition's cursor while composing), when it is on.
void text_input_moved();

// The window's client clip (client_clip) in screen coordinates.
RECT client_clip_on_screen(const Window& window);

// Nothing when the window has no caret.
void destroy_caret_of(HWND window);

// The caret (hidden while composing) over the composed desktop.
void draw_caret(gfx::Surface& desktop, const RECT& clip);

// Whether the caret is in the on half of its blink now.
bool caret_blinks_on();

// Asks for the caret to be drawn again when its blink has turned, and
// returns when it next turns (none while no caret is shown).
std::optional<Clock::time_point> blink_caret();

}  // namespace plat::user
