// The "BUTTON" control, check boxes (BS_CHECKBOX, BS_AUTOCHECKBOX): a
// 13 x 13 box at the left, white inside a black frame and crossed when
// checked, and the text to its right. A release of the mouse inside, or of
// Space, clicks it: an automatic check box toggles first, then the parent
// hears BN_CLICKED, so that it reads the new state with BM_GETCHECK.
#include "user/checkbox.h"

#include <memory>

#include "gfx/gfx.h"
#include "user/controls.h"
#include "user/mnemonic.h"
#include "user/painter.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

inline constexpr int kBoxSize = 13;
inline constexpr int kTextGap = 4;  // between the box and the text
inline constexpr LRESULT kStatePushed = 0x0004;
inline constexpr LRESULT kStateFocus = 0x0008;

struct CheckBox {
  DWORD type = BS_CHECKBOX;
  bool checked = false;
  bool pushed = false;  // the box drawn with a thick frame
  bool mouse_held = false;
  bool space_held = false;
  bool focused = false;
};

// Where the box and the text go in the client area, for painting.
struct CheckBoxLayout {
  RECT box;
  POINT text;
};

CheckBoxLayout layout_of(const RECT& client) {
  const int box_top = client.top + (client.bottom - client.top - kBoxSize) / 2;
  const int text_top = client.top + (client.bottom - client.top - gfx::kFontHeight) / 2;
  return CheckBoxLayout{RECT{client.left, box_top, client.left + kBoxSize, box_top + kBoxSize},
                        POINT{client.left + kBoxSize + kTextGap, text_top}};
}

CheckBox* check_box_of(HWND window) { return window_state_as<CheckBox>(window); }

bool inside_client(HWND window, LPARAM lParam) {
  RECT client;
  GetClientRect(window, &client);
  return gfx::contains(
      client, POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
}

void set_pushed(HWND window, CheckBox& box, bool pushed) {
  if (box.pushed == pushed) return;
  box.pushed = pushed;
  InvalidateRect(window, nullptr, FALSE);
}

void set_checked(HWND window, CheckBox& box, bool checked) {
  if (box.checked == checked) return;
  box.checked = checked;
  InvalidateRect(window, nullptr, FALSE);
}

// The notification goes last: the parent may destroy the control.
void click(HWND window, CheckBox& box) {
  if (box.type == BS_AUTOCHECKBOX) set_checked(window, box, !box.checked);
  notify_parent(window, BN_CLICKED);
}

// The press ends without a click when the capture is taken away from it
// (WM_CANCELMODE, or another window capturing the mouse).
void cancel_press(HWND window, CheckBox& box) {
  if (!box.mouse_held) return;
  box.mouse_held = false;
  if (GetCapture() == window) ReleaseCapture();
  set_pushed(window, box, box.space_held);
}

LRESULT on_create(HWND window) {
  auto box = std::make_shared<CheckBox>();
  box->type = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)) & 0x0F;
  set_window_state(window, box);
  return 0;
}

void on_button_down(HWND window, CheckBox& box) {
  if (GetFocus() != window) SetFocus(window);
  box.mouse_held = true;
  SetCapture(window);
  set_pushed(window, box, true);
}

void on_mouse_move(HWND window, CheckBox& box, LPARAM lParam) {
  if (box.mouse_held && GetCapture() != window) cancel_press(window, box);
  if (box.mouse_held) set_pushed(window, box, inside_client(window, lParam));
}

void on_button_up(HWND window, CheckBox& box, LPARAM lParam) {
  if (box.mouse_held && GetCapture() != window) cancel_press(window, box);
  if (!box.mouse_held) return;
  box.mouse_held = false;
  ReleaseCapture();
  set_pushed(window, box, false);
  if (inside_client(window, lParam)) click(window, box);
}

void on_key_down(HWND window, CheckBox& box, WPARAM key) {
  if (key != VK_SPACE || box.mouse_held) return;
  box.space_held = true;
  set_pushed(window, box, true);
}

void on_key_up(HWND window, CheckBox& box, WPARAM key) {
  if (key != VK_SPACE || !box.space_held) return;
  box.space_held = false;
  set_pushed(window, box, false);
  click(window, box);
}

void on_focus(HWND window, CheckBox& box, bool focused) {
  box.focused = focused;
  if (!focused) {
    box.space_held = false;
    box.pushed = box.mouse_held;
  }
  InvalidateRect(window, nullptr, FALSE);
}

// Only between the two check box styles: the state kept for a check box is
// not a push button's.
LRESULT on_set_style(HWND window, CheckBox& box, WPARAM style, LPARAM redraw) {
  const DWORD type = static_cast<DWORD>(style) & 0x0F;
  if (type != BS_CHECKBOX && type != BS_AUTOCHECKBOX) return 0;
  box.type = type;
  set_button_type(window, type);
  if (redraw) InvalidateRect(window, nullptr, FALSE);
  return 0;
}

LRESULT on_get_state(const CheckBox& box) {
  return (box.checked ? 1 : 0) | (box.pushed ? kStatePushed : 0) | (box.focused ? kStateFocus : 0);
}

LRESULT on_set_text(HWND window, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = DefWindowProc(window, WM_SETTEXT, wParam, lParam);
  InvalidateRect(window, nullptr, FALSE);
  return result;
}

// White inside a black frame, two pixels thick while pressed; checked, a
// cross from corner to corner of the inside.
void paint_box(HDC dc, const CheckBox& box, const RECT& r) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  paint_fill(dc, r, GetSysColor(COLOR_WINDOW));
  paint_outline(dc, r, frame);
  if (box.pushed) paint_outline(dc, RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1}, frame);
  if (!box.checked) return;
  const COLORREF mark = GetSysColor(COLOR_WINDOWTEXT);
  const int inside = kBoxSize - 2;
  for (int i = 0; i < inside; ++i) {
    const RECT down{r.left + 1 + i, r.top + 1 + i, r.left + 2 + i, r.top + 2 + i};
    const RECT up{r.right - 2 - i, r.top + 1 + i, r.right - 1 - i, r.top + 2 + i};
    paint_fill(dc, down, mark);
    paint_fill(dc, up, mark);
  }
}

void on_paint(HWND window, const CheckBox& box) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH background = control_colors(window, dc, CTLCOLOR_BTN);
  FillRect(dc, &client, background);
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  const CheckBoxLayout layout = layout_of(client);
  paint_box(dc, box, layout.box);

  std::string raw(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  raw.resize(
      static_cast<std::size_t>(GetWindowText(window, raw.data(), static_cast<int>(raw.size()))));
  const MnemonicText label = parse_mnemonic(raw);
  SetBkMode(dc, TRANSPARENT);
  draw_mnemonic_text(dc, layout.text.x, layout.text.y, label);
  if (box.focused) {
    const RECT around{layout.text.x - 2, layout.text.y,
                      layout.text.x + gfx::text_width(label.text) + 2,
                      layout.text.y + gfx::kFontHeight};
    DrawFocusRect(dc, &around);
  }
  EndPaint(window, &paint);
}

}  // namespace

bool is_check_box_type(DWORD type) { return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX; }

LRESULT checkbox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return on_create(window);
  CheckBox* box = check_box_of(window);
  if (!box) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      on_paint(window, *box);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      on_button_down(window, *box);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(window, *box, lParam);
      return 0;
    case WM_LBUTTONUP:
      on_button_up(window, *box, lParam);
      return 0;
    case WM_KEYDOWN:
      on_key_down(window, *box, wParam);
      return 0;
    case WM_KEYUP:
      on_key_up(window, *box, wParam);
      return 0;
    case WM_SETFOCUS:
      on_focus(window, *box, true);
      return 0;
    case WM_KILLFOCUS:
      on_focus(window, *box, false);
      return 0;
    case WM_CANCELMODE:
      cancel_press(window, *box);
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, FALSE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_BUTTON;
    case WM_SETTEXT:
      return on_set_text(window, wParam, lParam);
    case BM_GETCHECK:
      return box->checked ? 1 : 0;
    case BM_SETCHECK:
      set_checked(window, *box, wParam != 0);
      return 0;
    case BM_SETSTYLE:
      return on_set_style(window, *box, wParam, lParam);
    case BM_SETSTATE:
      set_pushed(window, *box, wParam != 0);
      return 0;
    case BM_GETSTATE:
      return on_get_state(*box);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
