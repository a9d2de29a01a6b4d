// The "BUTTON" control, push buttons (check boxes are checkbox.cpp's): the
// pressed state while the mouse or the Space key holds it, BN_CLICKED on
// release, the default frame that the dialog manager moves, and the rounded
// bevel of the classic look.
#include "user/button.h"

#include <memory>

#include "gfx/gfx.h"
#include "user/checkbox.h"
#include "user/controls.h"
#include "user/mnemonic.h"
#include "user/painter.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

inline constexpr LRESULT kStatePushed = 0x0004;
inline constexpr LRESULT kStateFocus = 0x0008;

struct Button {
  DWORD type = BS_PUSHBUTTON;
  bool pushed = false;  // drawn pressed
  bool mouse_held = false;
  bool space_held = false;
  bool focused = false;
};

Button* button_of(HWND window) { return window_state_as<Button>(window); }

bool is_default(const Button& button) { return button.type == BS_DEFPUSHBUTTON; }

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

// The press ends without a click when the capture is taken away from it
// (WM_CANCELMODE, or another window capturing the mouse).
void cancel_press(HWND window, Button& button) {
  if (!button.mouse_held) return;
  button.mouse_held = false;
  if (GetCapture() == window) ReleaseCapture();
  set_pushed(window, button, button.space_held);
}

LRESULT on_create(HWND window) {
  auto button = std::make_shared<Button>();
  button->type = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F;
  set_window_state(window, button);
  return 0;
}

void on_button_down(HWND window, Button& button) {
  if (GetFocus() != window) SetFocus(window);
  button.mouse_held = true;
  SetCapture(window);
  set_pushed(window, button, true);
}

void on_mouse_move(HWND window, Button& button, LPARAM lParam) {
  if (button.mouse_held && GetCapture() != window) cancel_press(window, button);
  if (button.mouse_held) set_pushed(window, button, inside_client(window, lParam));
}

// The notification goes last: the parent may destroy the button.
void on_button_up(HWND window, Button& button, LPARAM lParam) {
  if (button.mouse_held && GetCapture() != window) cancel_press(window, button);
  if (!button.mouse_held) return;
  button.mouse_held = false;
  ReleaseCapture();
  set_pushed(window, button, false);
  if (inside_client(window, lParam)) notify_parent(window, BN_CLICKED);
}

void on_key_down(HWND window, Button& button, WPARAM key) {
  if (key != VK_SPACE || button.mouse_held) return;
  button.space_held = true;
  set_pushed(window, button, true);
}

void on_key_up(HWND window, Button& button, WPARAM key) {
  if (key != VK_SPACE || !button.space_held) return;
  button.space_held = false;
  set_pushed(window, button, false);
  notify_parent(window, BN_CLICKED);
}

void on_focus(HWND window, Button& button, bool focused) {
  button.focused = focused;
  if (!focused) {
    button.space_held = false;
    button.pushed = button.mouse_held;
  }
  InvalidateRect(window, nullptr, FALSE);
}

// Only between the two push button styles: the state kept for a push
// button is not a check box's.
LRESULT on_set_style(HWND window, Button& button, WPARAM style, LPARAM redraw) {
  const DWORD type = static_cast<DWORD>(style) & 0x0F;
  if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) return 0;
  button.type = type;
  set_button_type(window, type);
  if (redraw) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

LRESULT on_set_state(HWND window, Button& button, WPARAM pushed) {
  set_pushed(window, button, pushed != 0);
  return 0;
}

LRESULT on_get_state(const Button& button) {
  return (button.pushed ? kStatePushed : 0) | (button.focused ? kStateFocus : 0);
}

LRESULT on_set_text(HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(window, WM_SETTEXT, wParam, lParam);
  InvalidateRect(window, nullptr, FALSE);
  return result;
}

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
  const int frame = is_default(button) ? 2 : 1;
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

void on_paint(HWND window, const Button& button) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  // The parent's brush shows only at the rounded corners; the face keeps
  // the system colours.
  const HBRUSH corners = control_colors(window, dc, CTLCOLOR_BTN);
  FillRect(dc, &client, corners);
  SetTextColor(dc, GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
  paint_button_face(dc, button, client);

  std::string raw(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  raw.resize(
      static_cast<std::size_t>(GetWindowText(window, raw.data(), static_cast<int>(raw.size()))));
  const MnemonicText label = parse_mnemonic(raw);
  const int width = gfx::text_width(label.text);
  const int shift = button.pushed ? 1 : 0;
  const int x = client.left + (client.right - client.left - width) / 2 + shift;
  const int y = client.top + (client.bottom - client.top - gfx::kFontHeight) / 2 + shift;
  SetBkMode(dc, TRANSPARENT);
  draw_mnemonic_text(dc, x, y, label);
  if (button.focused) {
    const RECT around{x - 2, y, x + width + 2, y + gfx::kFontHeight};
    DrawFocusRect(dc, &around);
  }
  EndPaint(window, &paint);
}

}  // namespace

// A button's style chooses its kind once, at creation; BM_SETSTYLE keeps it.
LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (is_check_box_type(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F))
    return checkbox_procedure(window, message, wParam, lParam);
  if (message == WM_CREATE) return on_create(window);
  Button* button = button_of(window);
  if (!button) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      on_paint(window, *button);
      return 0;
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
      cancel_press(window, *button);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON | (is_default(*button) ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case WM_SETTEXT:
      return on_set_text(window, wParam, lParam);
    case BM_SETSTYLE:
      return on_set_style(window, *button, wParam, lParam);
    case BM_SETSTATE:
      return on_set_state(window, *button, wParam);
    case BM_GETSTATE:
      return on_get_state(*button);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
