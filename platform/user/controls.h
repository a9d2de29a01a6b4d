// The predefined control classes "LISTBOX", "EDIT", "BUTTON" and "STATIC"
// ("SCROLLBAR" lives with the scroll bar code), and what their procedures
// share: the colour request to the parent. They draw through the painter
// (painter.h) and parse "&" texts with mnemonic.h.
#pragma once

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

}  // namespace plat::user
