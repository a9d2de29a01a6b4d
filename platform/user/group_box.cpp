// The group box kind of "BUTTON" (BS_GROUPBOX): a black frame round its
// group with its text over the top line, near the left. It takes no press
// and lets clicks through to its parent; its text is a label whose mnemonic
// moves the focus to the next control.
#include "gfx/gfx.h"
#include "user/button_kinds.h"
#include "user/painter.h"

namespace plat::user {

namespace {

inline constexpr int kTextInset = 8;  // from the left edge to the text
inline constexpr int kTextPad = 2;    // the gap cut in the line each side of it

}  // namespace

// The top line runs through the middle of the text row.
void paint_group_box(HDC dc, const ButtonLook& look) {
  const RECT& c = look.client;
  const RECT frame{c.left, c.top + gfx::kFontHeight / 2, c.right, c.bottom};
  paint_outline(dc, frame, GetSysColor(COLOR_WINDOWFRAME));
  if (look.label.text.empty()) return;
  const int x = c.left + kTextInset;
  const RECT gap{x - kTextPad, c.top, x + gfx::text_width(look.label.text) + kTextPad,
                 c.top + gfx::kFontHeight};
  FillRect(dc, &gap, look.background);
  SetBkMode(dc, TRANSPARENT);
  draw_mnemonic_text(dc, x, c.top, look.label);
}

}  // namespace plat::user
