// The "BUTTON" control: the one press logic of every kind, its BM_* state
// and the table of kinds. A press is the left button held on it or Space
// held while it has the focus; either takes the mouse capture. Released
// inside (or Space let go), it clicks: the kind's click, then BN_CLICKED.
// WM_CANCELMODE, the capture taken away or the focus lost end it unclicked.
#include "user/button.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "gfx/gfx.h"
#include "user/button_kinds.h"
#include "user/controls.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

inline constexpr LRESULT kStatePushed = 0x0004;
inline constexpr LRESULT kStateFocus = 0x0008;

// Columns: type, paint, dialog code, highest check state, click, pressable.
const ButtonKind kKinds[] = {
    {BS_PUSHBUTTON, paint_push_button, DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, 0, nullptr, true},
    {BS_DEFPUSHBUTTON, paint_push_button, DLGC_BUTTON | DLGC_DEFPUSHBUTTON, 0, nullptr, true},
    {BS_CHECKBOX, paint_check_box, DLGC_BUTTON, 1, nullptr, true},
    {BS_AUTOCHECKBOX, paint_check_box, DLGC_BUTTON, 1, toggle_check, true},
    {BS_3STATE, paint_check_box, DLGC_BUTTON, 2, nullptr, true},
    {BS_AUTO3STATE, paint_check_box, DLGC_BUTTON, 2, toggle_check, true},
    {BS_RADIOBUTTON, paint_radio_button, DLGC_BUTTON | DLGC_RADIOBUTTON, 1, nullptr, true},
    {BS_AUTORADIOBUTTON, paint_radio_button, DLGC_BUTTON | DLGC_RADIOBUTTON, 1, check_in_group,
     true},
    {BS_GROUPBOX, paint_group_box, DLGC_STATIC, 0, nullptr, false},
};

const ButtonKind* kind_of_type(DWORD type) {
  const auto at = std::find_if(std::begin(kKinds), std::end(kKinds),
                               [type](const ButtonKind& k) { return k.type == type; });
  return at == std::end(kKinds) ? nullptr : &*at;
}

Button* button_of(HWND window) { return window_state_as<Button>(window); }

bool inside_client(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  return gfx::contains(
      client, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
}

void set_pushed(HWND window, Button& button, bool pushed) {
  if (button.pushed == pushed) return;
  button.pushed = pushed;
  InvalidateRect(window, nullptr, FALSE);
}

// The notification goes last: the parent may destroy the button.
void click(HWND window, Button& button) {
  if (const ButtonClick kind_click = button_kind(button.type).click) kind_click(window, button);
  notify_parent(window, BN_CLICKED);
}

// The capture goes first, so that the focus the press gives is known to
// come with a press.
void begin_press(HWND window, Button& button, bool by_mouse) {
  button.pressing = true;
  button.by_mouse = button.by_mouse || by_mouse;
  SetCapture(window);
  if (GetFocus() != window) SetFocus(window);
  if (button.pressing) set_pushed(window, button, true);
}

void end_press(HWND window, Button& button) {
  button.pressing = false;
  button.by_mouse = false;
  if (GetCapture() == window) ReleaseCapture();
  set_pushed(window, button, false);
}

// A press whose capture another window took ends without a click.
bool still_pressed(HWND window, Button& button) {
  if (button.pressing && GetCapture() != window) end_press(window, button);
  return button.pressing;
}

LRESULT on_create(HWND window) {
  auto button = std::make_shared<Button>();
  button->type = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F;
  set_window_state(window, button);
  return 0;
}

void on_button_down(HWND window, Button& button) {
  if (button_kind(button.type).pressable) begin_press(window, button, true);
}

void on_mouse_move(HWND window, Button& button, LPARAM lParam) {
  if (still_pressed(window, button) && button.by_mouse)
    set_pushed(window, button, inside_client(window, lParam));
}

void on_button_up(HWND window, Button& button, LPARAM lParam) {
  if (!still_pressed(window, button) || !button.by_mouse) return;
  end_press(window, button);
  if (inside_client(window, lParam)) click(window, button);
}

void on_key_down(HWND window, Button& button, WPARAM key) {
  if (key != VK_SPACE || button.pressing || !button_kind(button.type).pressable) return;
  begin_press(window, button, false);
}

void on_key_up(HWND window, Button& button, WPARAM key) {
  if (key != VK_SPACE || !still_pressed(window, button)) return;
  end_press(window, button);
  click(window, button);
}

// A radio button that the focus reaches without a press (the arrow keys
// of its group, Tab) is clicked, so that moving in a group chooses.
void on_focus(HWND window, Button& button, bool focused) {
  button.focused = focused;
  if (!focused && button.pressing) end_press(window, button);
  InvalidateRect(window, nullptr, FALSE);
  const bool radio = (button_kind(button.type).dialog_code & DLGC_RADIOBUTTON) != 0;
  if (focused && radio && !button.pressing && button.check == 0) click(window, button);
}

// Only within the kind's family (the kinds drawn alike): the state kept
// for one family is not another's.
LRESULT on_set_style(HWND window, Button& button, WPARAM style, LPARAM redraw) {
  const DWORD type = static_cast<DWORD>(style) & 0x0F;
  const ButtonKind* wanted = kind_of_type(type);
  if (!wanted || wanted->paint != button_kind(button.type).paint) return 0;
  button.type = type;
  set_button_type(window, type);
  if (redraw) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

LRESULT on_set_check(HWND window, Button& button, WPARAM check) {
  const WORD top = button_kind(button.type).top_check;
  if (top) set_button_check(window, button, static_cast<WORD>(std::min<WPARAM>(check, top)));
  return 0;
}

LRESULT on_get_state(const Button& button) {
  return button.check | (button.pushed ? kStatePushed : 0) | (button.focused ? kStateFocus : 0);
}

LRESULT on_set_text(HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(window, WM_SETTEXT, wParam, lParam);
  InvalidateRect(window, nullptr, FALSE);
  return result;
}

std::string window_text(HWND window) {
  std::string raw(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  raw.resize(
      static_cast<std::size_t>(GetWindowText(window, raw.data(), static_cast<int>(raw.size()))));
  return raw;
}

void on_paint(HWND window, const Button& button) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH background = control_colors(window, dc, CTLCOLOR_BTN);
  FillRect(dc, &client, background);
  const bool enabled = IsWindowEnabled(window) != FALSE;
  if (!enabled) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  button_kind(button.type)
      .paint(dc,
             ButtonLook{button, client, background, parse_mnemonic(window_text(window)), enabled});
  EndPaint(window, &paint);
}

}  // namespace

const ButtonKind& button_kind(DWORD type) {
  const ButtonKind* kind = kind_of_type(type);
  return kind ? *kind : kKinds[0];
}

void set_button_check(HWND window, Button& button, WORD check) {
  if (button.check == check) return;
  button.check = check;
  InvalidateRect(window, nullptr, FALSE);
}

// A button's style chooses its kind at creation; BM_SETSTYLE may move it
// within its family.
LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return on_create(window);
  Button* button = button_of(window);
  if (!button) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      on_paint(window, *button);
      return 0;
    case WM_NCHITTEST:
      if (!button_kind(button->type).pressable) return HTTRANSPARENT;
      return DefWindowProc(window, message, wParam, lParam);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      on_button_down(window, *button);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(window, *button, lParam);
      return 0;
    case WM_LBUTTONUP:
      on_button_up(window, *button, lParam);
      return 0;
    case WM_KEYDOWN:
      on_key_down(window, *button, wParam);
      return 0;
    case WM_KEYUP:
      on_key_up(window, *button, wParam);
      return 0;
    case WM_SETFOCUS:
      on_focus(window, *button, true);
      return 0;
    case WM_KILLFOCUS:
      on_focus(window, *button, false);
      return 0;
    case WM_CANCELMODE:
      if (button->pressing) end_press(window, *button);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return button_kind(button->type).dialog_code;
    case WM_SETTEXT:
      return on_set_text(window, wParam, lParam);
    case BM_GETCHECK:
      return button_kind(button->type).top_check ? button->check : 0;
    case BM_SETCHECK:
      return on_set_check(window, *button, wParam);
    case BM_SETSTYLE:
      return on_set_style(window, *button, wParam, lParam);
    case BM_SETSTATE:
      set_pushed(window, *button, wParam != 0);
      return 0;
    case BM_GETSTATE:
      return on_get_state(*button);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
