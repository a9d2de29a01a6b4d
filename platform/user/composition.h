// The input method's composition and the refused-character notice
// (composition.cpp).
#pragma once

#include "user/window.h"

namespace plat::user {

// The input method's composition (an empty text ends it), shown at the
// caret of the window that has it, and drawn over the composed desktop.
void set_composition(const screen::InputEvent& composition);

bool composing();

void draw_composition(gfx::Surface& desktop, const RECT& clip);

// Ends the composition without a trace, as its commit arrived.
void drop_composition();

// Ends the composition by sending its committable text, as WM_CHAR, to the
// window that had it.
void commit_composition();

// Characters without a CP932 form were left out: a beep, the focused
// control's frame flashes and a note stands below it for a while.
void tell_refused_characters();

// Asks for the notice to be drawn again when it changes; returns when it
// next changes (none while none is shown).
std::optional<Clock::time_point> turn_notice();

void draw_notice(gfx::Surface& desktop, const RECT& clip);

}  // namespace plat::user
