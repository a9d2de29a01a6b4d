// The push button kinds of "BUTTON" (BS_PUSHBUTTON, BS_DEFPUSHBUTTON): the
// rounded black outline, two pixels thick on the default one, the raised
// face of the classic look, flat with a shadow while pushed, and the text
// in its middle.
#include "gfx/gfx.h"
#include "user/button_kinds.h"
#include "user/painter.h"

namespace plat::user {

namespace {

// The black outline with its corner pixels left out, one or two pixels thick.
void paint_rounded_frame(HDC dc, const RECT& r, int thickness) {
  const COLORREF black = GetSysColor(COLOR_WINDOWFRAME);
  for (int i = 0; i < thickness; ++i) {
    const int cut = i == 0 ? 1 : 0;  // only the outermost ring is rounded
    paint_hline(dc, r.left + i + cut, r.right - i - cut, r.top + i, black);
    paint_hline(dc, r.left + i + cut, r.right - i - cut, r.bottom - 1 - i, black);
    paint_vline(dc, r.left + i, r.top + i + cut, r.bottom - i - cut, black);
    paint_vline(dc, r.right - 1 - i, r.top + i + cut, r.bottom - i - cut, black);
  }
}

// Pushed, the face loses its bevel and shows a shadow along the top and left.
void paint_button_face(HDC dc, const Button& button, const RECT& client) {
  const int frame = button.type == BS_DEFPUSHBUTTON ? 2 : 1;
  paint_rounded_frame(dc, client, frame);
  const RECT inner{client.left + frame, client.top + frame, client.right - frame,
                   client.bottom - frame};
  if (button.pushed) {
    paint_fill(dc, inner, GetSysColor(COLOR_BTNFACE));
    const COLORREF shadow = GetSysColor(COLOR_BTNSHADOW);
    paint_hline(dc, inner.left, inner.right, inner.top, shadow);
    paint_vline(dc, inner.left, inner.top, inner.bottom, shadow);
  } else {
    paint_face(dc, inner, true, 2);
  }
}

}  // namespace

// The parent's brush shows only at the rounded corners; the face and its
// text keep the system colours.
void paint_push_button(HDC dc, const ButtonLook& look) {
  SetTextColor(dc, GetSysColor(look.enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  paint_button_face(dc, look.state, look.client);
  const RECT& client = look.client;
  const int width = gfx::text_width(look.label.text);
  const int shift = look.state.pushed ? 1 : 0;
  const int x = client.left + (client.right - client.left - width) / 2 + shift;
  const int y = client.top + (client.bottom - client.top - gfx::kFontHeight) / 2 + shift;
  SetBkMode(dc, TRANSPARENT);
  draw_mnemonic_text(dc, x, y, look.label);
  if (look.state.focused) {
    const RECT around{x - 2, y, x + width + 2, y + gfx::kFontHeight};
    DrawFocusRect(dc, &around);
  }
}

}  // namespace plat::user
