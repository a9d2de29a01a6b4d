// The predefined control classes "LISTBOX", "EDIT", "BUTTON" and "STATIC"
// ("SCROLLBAR" lives with the scroll bar code), and what their procedures
// share: the colour request to the parent, notifications, the group of a
// dialog control and the input method's text input. They keep their state
// with window_state.h, draw through the painter (painter.h) and parse "&"
// texts with mnemonic.h.
#pragma once

#include <vector>

#include "user/user.h"

namespace plat::user {

// Registers the classes; the window manager calls it when it starts.
void register_builtin_controls();

// Puts the default colours of `kind` on the context, asks the parent with
// WM_CTLCOLOR and returns the brush to paint the background with: the
// parent's, or the default when it answers 0.
HBRUSH control_colors(HWND control, HDC dc, WORD kind);

// BM_SETSTYLE: the button's type, the low four bits of its style as
// GWL_STYLE reads them.
void set_button_type(HWND button, DWORD type);

// Sends WM_COMMAND(id, MAKELPARAM(control, code)) to the control's parent.
void notify_parent(HWND control, WORD code);

// The control's group among its siblings, in creation order: from the
// WS_GROUP control at or before it up to the next one (hidden and disabled
// controls included).
std::vector<HWND> dialog_group(HWND control);

// Input-method text input follows the focused edit control: on while it
// has the focus, with the caret as the place for the composition.
void enable_text_input(HWND edit, bool enabled);

}  // namespace plat::user
