// The input method's composition and the refused-character notice
// (composition.cpp).
#pragma once

#include "user/window.h"

namespace plat::user {

// The input method's composition (an empty text ends it), shown at the
// caret of the window that has it, and drawn over the composed desktop.
void set_composition(const screen::InputEvent& composition);

bool composing();

// Sent to the window that has the composition each time it changes, so that
// a control that scrolls its text (a single-line edit with ES_AUTOHSCROLL)
// brings composition_span into view with its own scroll; the number is
// that of the message later versions of Windows send.
inline constexpr UINT WM_IME_COMPOSITION = 0x010F;

// The part of the composition of `window` that must stay in view, in pixels
// from the composition's start (at the caret): the clause being converted,
// or the cursor. None when `window` has no composition.
struct CompositionSpan {
  int from = 0;
  int to = 0;
};
std::optional<CompositionSpan> composition_span(HWND window);

// Where the input method's candidates should stand while it composes: at
// the cursor or the converted clause as shown, inside the control. None
// without a composition.
std::optional<RECT> composition_cursor_on_screen();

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
