// The "EDIT" control, single line: a thin window procedure over EditModel
// with the caret, typing bounded by the limit and (without ES_AUTOHSCROLL)
// by the field's width, selection by keys and mouse, and its painting.
// Multi-line edits are handed to multiline_edit.cpp.
#include "user/edit.h"

#include <algorithm>
#include <memory>

#include "gdi/gdi.h"
#include "gfx/gfx.h"
#include "kernel/sjis.h"
#include "user/controls.h"
#include "user/edit_common.h"
#include "user/edit_model.h"
#include "user/multiline_edit.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

constexpr int kMargin = 2;

struct Edit {
  EditModel model;
  DWORD style = 0;
  bool focused = false;
  bool dragging = false;
  int scroll = 0;  // pixels scrolled off on the left (ES_AUTOHSCROLL only)
};

Edit* edit_of(HWND window) { return window_state_as<Edit>(window); }

bool shift_down() { return GetKeyState(VK_SHIFT) < 0; }

// The text area: the client rectangle less the margins, one line high and
// centred vertically.
RECT text_area(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  const int top = client.top + std::max(0, (client.bottom - client.top - gfx::kFontHeight) / 2);
  return RECT{client.left + kMargin, top, std::max(client.left + kMargin, client.right - kMargin),
              top + gfx::kFontHeight};
}

bool scrolls(const Edit& edit) { return (edit.style & ES_AUTOHSCROLL) != 0; }

// Screen x of byte `pos` of the text, in client coordinates.
int x_of(HWND window, const Edit& edit, std::size_t pos) {
  const RECT area = text_area(window);
  const std::string_view text(edit.model.text);
  const int prefix = gfx::text_width(text.substr(0, pos));
  if (scrolls(edit)) return area.left + prefix - edit.scroll;
  const int slack = std::max(0, static_cast<int>(area.right - area.left) - gfx::text_width(text));
  if (edit.style & ES_CENTER) return area.left + slack / 2 + prefix;
  if (edit.style & ES_RIGHT) return area.left + slack + prefix;
  return area.left + prefix;
}

FitTest fit_test(HWND window, const Edit& edit) {
  if (scrolls(edit)) return nullptr;
  const RECT area = text_area(window);
  const int width = area.right - area.left;
  return [width](std::string_view candidate) { return gfx::text_width(candidate) <= width; };
}

void keep_caret_in_view(HWND window, Edit& edit) {
  if (!scrolls(edit)) return;
  const RECT area = text_area(window);
  const int width = area.right - area.left;
  const int caret = gfx::text_width(std::string_view(edit.model.text).substr(0, edit.model.caret));
  if (caret - edit.scroll > width) edit.scroll = caret - width;
  if (caret < edit.scroll) edit.scroll = std::max(0, caret - width / 3);
}

void place_caret(HWND window, Edit& edit) {
  keep_caret_in_view(window, edit);
  if (edit.focused) SetCaretPos(x_of(window, edit, edit.model.caret), text_area(window).top);
}

void selection_moved(HWND window, Edit& edit) {
  place_caret(window, edit);
  InvalidateRect(window, nullptr, FALSE);
}

// The window record keeps a copy of the text, so that everything reading
// window texts sees the edit's contents.
void text_changed(HWND window, Edit& edit) {
  DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(edit.model.text.c_str()));
  selection_moved(window, edit);
  notify_parent(window, EN_CHANGE);
}

LRESULT on_create(HWND window) {
  auto edit = std::make_shared<Edit>();
  edit->style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  set_text(edit->model, creation_text(window));
  set_window_state(window, edit);
  return 0;
}

void on_char(HWND window, Edit& edit, WPARAM byte) {
  const std::string before = edit.model.text;
  if (!type_byte(edit.model, static_cast<unsigned char>(byte), fit_test(window, edit))) {
    refuse_edit(window);
    return;
  }
  if (edit.model.text != before) text_changed(window, edit);
}

void on_key(HWND window, Edit& edit, WPARAM key) {
  const bool extend = shift_down();
  switch (key) {
    case VK_LEFT:
      move_caret(edit.model, Motion::Left, extend);
      break;
    case VK_RIGHT:
      move_caret(edit.model, Motion::Right, extend);
      break;
    case VK_HOME:
      move_caret(edit.model, Motion::Home, extend);
      break;
    case VK_END:
      move_caret(edit.model, Motion::End, extend);
      break;
    case VK_BACK:
      if (delete_backward(edit.model)) text_changed(window, edit);
      return;
    case VK_DELETE:
      if (delete_forward(edit.model)) text_changed(window, edit);
      return;
    default:
      return;
  }
  selection_moved(window, edit);
}

std::size_t position_at(HWND window, const Edit& edit, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  return position_from_x(edit.model.text, x - x_of(window, edit, 0));
}

void on_button_down(HWND window, Edit& edit, LPARAM lParam) {
  if (GetFocus() != window) SetFocus(window);
  const std::size_t at = position_at(window, edit, lParam);
  edit.model.caret = at;
  if (!shift_down()) edit.model.anchor = at;
  edit.dragging = true;
  SetCapture(window);
  selection_moved(window, edit);
}

void on_mouse_move(HWND window, Edit& edit, LPARAM lParam) {
  if (!edit.dragging) return;
  edit.model.caret = position_at(window, edit, lParam);
  selection_moved(window, edit);
}

void on_button_up(Edit& edit) {
  if (!edit.dragging) return;
  edit.dragging = false;
  ReleaseCapture();
}

void on_set_focus(HWND window, Edit& edit) {
  edit.focused = true;
  gain_edit_focus(window, gfx::kFontHeight, [&] { place_caret(window, edit); });
}

void on_kill_focus(HWND window, Edit& edit) {
  edit.focused = false;
  edit.model.pending_lead = -1;
  lose_edit_focus(window);
}

LRESULT on_set_text(HWND window, Edit& edit, LPARAM text) {
  set_text(edit.model, text ? reinterpret_cast<LPCSTR>(text) : "");
  edit.scroll = 0;
  DefWindowProc(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(edit.model.text.c_str()));
  selection_moved(window, edit);
  notify_parent(window, EN_CHANGE);
  return TRUE;
}

LRESULT on_get_text(const Edit& edit, WPARAM size, LPARAM buffer) {
  return static_cast<LRESULT>(sjis::copy_bounded(reinterpret_cast<char*>(buffer),
                                                 static_cast<std::size_t>(size), edit.model.text));
}

LRESULT on_get_sel(const Edit& edit) {
  return MAKELONG(static_cast<WORD>(selection_start(edit.model)),
                  static_cast<WORD>(selection_end(edit.model)));
}

LRESULT on_set_sel(HWND window, Edit& edit, LPARAM range) {
  const short end = static_cast<short>(HIWORD(range));
  set_selection(edit.model, LOWORD(range),
                end < 0 ? std::string::npos : static_cast<std::size_t>(static_cast<WORD>(end)));
  selection_moved(window, edit);
  return TRUE;
}

LRESULT on_replace_sel(HWND window, Edit& edit, LPARAM text) {
  if (text == 0) return 0;
  if (!replace_selection(edit.model, reinterpret_cast<LPCSTR>(text), fit_test(window, edit))) {
    refuse_edit(window);
    return 0;
  }
  text_changed(window, edit);
  return 0;
}

LRESULT on_limit_text(Edit& edit, WPARAM limit) {
  edit.model.limit = limit == 0 ? kDefaultEditLimit : static_cast<std::size_t>(limit);
  return 0;
}

void paint_text(HDC dc, HWND window, const Edit& edit, COLORREF text, COLORREF back) {
  const RECT area = text_area(window);
  const std::string_view all(edit.model.text);
  const std::size_t start = selection_start(edit.model);
  const std::size_t end = selection_end(edit.model);
  // Three runs: before, inside and after the selection (shown only with the focus).
  const std::size_t cuts[] = {0, edit.focused ? start : 0, edit.focused ? end : 0, all.size()};
  for (int run = 0; run < 3; ++run) {
    const std::size_t from = cuts[run];
    const std::size_t to = cuts[run + 1];
    if (to <= from) continue;
    const bool selected = run == 1;
    SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
    SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : back);
    TextOut(dc, x_of(window, edit, from), area.top, all.data() + from, static_cast<int>(to - from));
  }
}

void on_paint(HWND window, const Edit& edit) {
  RECT client;
  GetClientRect(window, &client);
  // Nothing of the text reaches into the side margins.
  const RECT area = text_area(window);
  paint_edit(
      window, RECT{area.left, client.top, area.right, client.bottom},
      [&](HDC dc, COLORREF text, COLORREF back) { paint_text(dc, window, edit, text, back); });
}

}  // namespace

LRESULT edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (GetWindowLong(window, GWL_STYLE) & ES_MULTILINE) {
    return multiline_edit_procedure(window, message, wParam, lParam);
  }
  if (message == WM_CREATE) return on_create(window);
  Edit* edit = edit_of(window);
  if (!edit) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      on_paint(window, *edit);
      return 0;
    case WM_SIZE:
      selection_moved(window, *edit);
      return 0;
    case WM_CHAR:
      on_char(window, *edit, wParam);
      return 0;
    case WM_KEYDOWN:
      on_key(window, *edit, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      on_button_down(window, *edit, lParam);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(window, *edit, lParam);
      return 0;
    case WM_LBUTTONUP:
      on_button_up(*edit);
      return 0;
    case WM_SETFOCUS:
      on_set_focus(window, *edit);
      return 0;
    case WM_KILLFOCUS:
      on_kill_focus(window, *edit);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETTEXT:
      return on_set_text(window, *edit, lParam);
    case WM_GETTEXT:
      return on_get_text(*edit, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(edit->model.text.size());
    case EM_GETSEL:
      return on_get_sel(*edit);
    case EM_SETSEL:
      return on_set_sel(window, *edit, lParam);
    case EM_REPLACESEL:
      return on_replace_sel(window, *edit, lParam);
    case EM_LIMITTEXT:
      return on_limit_text(*edit, wParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
