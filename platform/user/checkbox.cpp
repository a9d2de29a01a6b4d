// The check box and radio button kinds of "BUTTON": a 13 x 13 mark at the
// left, vertically centred, and the text to its right. A check box is white
// inside a black frame, crossed when checked and grey (a halftone) in the
// third state; a radio button is a black ring with a dot when checked.
// Both draw their frame two pixels thick while pushed.
#include <array>

#include "gfx/gfx.h"
#include "user/button_kinds.h"
#include "user/controls.h"
#include "user/painter.h"

namespace plat::user {

namespace {

inline constexpr int kMarkSize = 13;
inline constexpr int kTextGap = 4;  // between the mark and the text

// Where the mark and the text go in the client area.
struct MarkLayout {
  RECT mark;
  POINT text;
};

MarkLayout layout_of(const RECT& client) {
  const int mark_top = client.top + (client.bottom - client.top - kMarkSize) / 2;
  const int text_top = client.top + (client.bottom - client.top - gfx::kFontHeight) / 2;
  return MarkLayout{RECT{client.left, mark_top, client.left + kMarkSize, mark_top + kMarkSize},
                    POINT{client.left + kMarkSize + kTextGap, text_top}};
}

void paint_label(HDC dc, const ButtonLook& look, const MarkLayout& layout) {
  SetBkMode(dc, TRANSPARENT);
  draw_mnemonic_text(dc, layout.text.x, layout.text.y, look.label);
  if (!look.state.focused) return;
  const RECT around{layout.text.x - 2, layout.text.y,
                    layout.text.x + gfx::text_width(look.label.text) + 2,
                    layout.text.y + gfx::kFontHeight};
  DrawFocusRect(dc, &around);
}

void paint_cross(HDC dc, const RECT& r, COLORREF color) {
  for (int i = 0; i < kMarkSize - 2; ++i) {
    const RECT down{r.left + 1 + i, r.top + 1 + i, r.left + 2 + i, r.top + 2 + i};
    const RECT up{r.right - 2 - i, r.top + 1 + i, r.right - 1 - i, r.top + 2 + i};
    paint_fill(dc, down, color);
    paint_fill(dc, up, color);
  }
}

// Every other pixel of the inside in the text colour.
void paint_halftone(HDC dc, const RECT& r, COLORREF color) {
  for (int y = r.top + 1; y < r.bottom - 1; ++y) {
    for (int x = r.left + 1 + (y - r.top) % 2; x < r.right - 1; x += 2)
      paint_fill(dc, RECT{x, y, x + 1, y + 1}, color);
  }
}

// The radio button's mark: '#' the ring, '+' its inner ring while pushed,
// ' ' the white inside, '@' the dot when checked, '.' the background.
constexpr std::array<const char*, kMarkSize> kRadioMark = {
    "....#####....",  //
    "..##+++++##..",  //
    ".#++     ++#.",  //
    ".#+       +#.",  //
    "#+   @@@   +#",  //
    "#+  @@@@@  +#",  //
    "#+  @@@@@  +#",  //
    "#+  @@@@@  +#",  //
    "#+   @@@   +#",  //
    ".#+       +#.",  //
    ".#++     ++#.",  //
    "..##+++++##..",  //
    "....#####....",  //
};

}  // namespace

void paint_check_box(HDC dc, const ButtonLook& look) {
  const MarkLayout layout = layout_of(look.client);
  const RECT& r = layout.mark;
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  paint_fill(dc, r, GetSysColor(COLOR_WINDOW));
  paint_outline(dc, r, frame);
  if (look.state.pushed)
    paint_outline(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, frame);
  if (look.state.check == 1) paint_cross(dc, r, GetSysColor(COLOR_WINDOWTEXT));
  if (look.state.check == 2) paint_halftone(dc, r, GetSysColor(COLOR_WINDOWTEXT));
  paint_label(dc, look, layout);
}

void paint_radio_button(HDC dc, const ButtonLook& look) {
  const MarkLayout layout = layout_of(look.client);
  const COLORREF ink = GetSysColor(COLOR_WINDOWFRAME);
  const COLORREF inside = GetSysColor(COLOR_WINDOW);
  const COLORREF dot = GetSysColor(COLOR_WINDOWTEXT);
  for (int y = 0; y < kMarkSize; ++y) {
    for (int x = 0; x < kMarkSize; ++x) {
      const char c = kRadioMark[static_cast<std::size_t>(y)][x];
      if (c == '.') continue;
      const bool inner_ring = c == '+' && look.state.pushed;
      const bool dotted = c == '@' && look.state.check;
      const COLORREF color = c == '#' || inner_ring ? ink : dotted ? dot : inside;
      const int px = layout.mark.left + x;
      const int py = layout.mark.top + y;
      paint_fill(dc, RECT{px, py, px + 1, py + 1}, color);
    }
  }
  paint_label(dc, look, layout);
}

// Unchecked, checked and, for the three-state kind, grey, in turn.
void toggle_check(HWND window, Button& button) {
  const WORD states = static_cast<WORD>(button_kind(button.type).top_check + 1);
  set_button_check(window, button, static_cast<WORD>((button.check + 1) % states));
}

// Checked, and every other automatic radio button of its group cleared.
void check_in_group(HWND window, Button& button) {
  for (HWND other : dialog_group(window)) {
    if (other != window && (GetWindowLong(other, GWL_STYLE) & 0x0F) == BS_AUTORADIOBUTTON)
      SendMessage(other, BM_SETCHECK, 0, 0);
  }
  set_button_check(window, button, 1);
}

}  // namespace plat::user
