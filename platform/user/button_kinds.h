// The kinds of the "BUTTON" control, as button.cpp's one press logic sees
// them: the state every kind keeps, and what a kind adds to it (its paint,
// its dialog code, its check states and its click), one row of the table
// in button.cpp each. A new kind is a paint, perhaps a click, and a row.
#pragma once

#include "user/mnemonic.h"
#include "user/user.h"

namespace plat::user {

struct Button {
  DWORD type = BS_PUSHBUTTON;
  WORD check = 0;         // 0 unchecked, 1 checked, 2 grey (three-state kinds)
  bool pushed = false;    // drawn pressed
  bool pressing = false;  // held by the mouse or by Space, with the capture
  bool by_mouse = false;  // the press follows the mouse
  bool focused = false;
};

// What a kind's paint is given: the client already filled with the parent's
// CTLCOLOR_BTN brush, the parent's text colour on the context (grey text
// when the button is disabled), and the label with its mnemonic parsed.
struct ButtonLook {
  const Button& state;
  RECT client;
  HBRUSH background;
  MnemonicText label;
  bool enabled;
};

using ButtonPaint = void (*)(HDC dc, const ButtonLook& look);
// What a click does before the parent hears BN_CLICKED; it may be none.
using ButtonClick = void (*)(HWND window, Button& button);

struct ButtonKind {
  DWORD type;           // the low four bits of the style
  ButtonPaint paint;    // kinds with the same paint are one family: BM_SETSTYLE stays in it
  LRESULT dialog_code;  // WM_GETDLGCODE
  WORD top_check;       // the highest state BM_SETCHECK sets; 0 when there is none
  ButtonClick click;
  bool pressable;  // false: the kind takes no press (a group box)
};

// The kind of a type; push button for a type with none of its own.
const ButtonKind& button_kind(DWORD type);

// A button's state: the check, redrawn when it changes.
void set_button_check(HWND window, Button& button, WORD check);

// The paints of the kinds.
void paint_push_button(HDC dc, const ButtonLook& look);
void paint_check_box(HDC dc, const ButtonLook& look);
void paint_radio_button(HDC dc, const ButtonLook& look);
void paint_group_box(HDC dc, const ButtonLook& look);

// The clicks of the automatic kinds.
void toggle_check(HWND window, Button& button);    // unchecked, checked (and grey)
void check_in_group(HWND window, Button& button);  // checked, the group's others cleared

}  // namespace plat::user
