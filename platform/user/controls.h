// The predefined control classes "LISTBOX", "EDIT", "BUTTON" and "STATIC"
// ("SCROLLBAR" lives with the scroll bar code), and what their procedures
// share: the colour request to the parent, mnemonic texts and drawing on
// the surface behind a device context.
#pragma once

#include <string>
#include <string_view>

#include "gdi/gdi_internal.h"
#include "user/user.h"

namespace plat::user {

// Registers the classes; the window manager calls it when it starts.
void register_builtin_controls();

// Puts the default colours of `kind` on the context, asks the parent with
// WM_CTLCOLOR and returns the brush to paint the background with: the
// parent's, or the default when it answers 0.
HBRUSH control_colors(HWND control, HDC dc, WORD kind);

// A text with its "&" markers resolved: "&&" is a literal "&", "&X"
// underlines X.
struct MnemonicText {
  std::string text;
  int underline = -1;  // byte offset of the underlined character
};
MnemonicText resolve_mnemonic(std::string_view text);
// TextOut of the resolved text at (x, y) with its underline in the text colour.
void draw_mnemonic_text(HDC dc, int x, int y, const MnemonicText& text);

// A client rectangle moved to the surface behind the context.
RECT surface_rect(const gdi::DcTarget& target, const RECT& client);

}  // namespace plat::user
