// The "EDIT" control, single line: a thin window procedure over a one-line
// TextBuffer with the caret, typing bounded by the limit and (without
// ES_AUTOHSCROLL) by the field's width, selection by keys and mouse, and its
// painting; the messages of the text, the clipboard and undo are the ones
// both edit controls share (edit_common.h). Multi-line edits are handed to
// multiline_edit.cpp.
#include "user/edit.h"

#include <algorithm>
#include <memory>

#include "gdi/gdi.h"
#include "gfx/gfx.h"
#include "user/composition.h"
#include "user/controls.h"
#include "user/edit_common.h"
#include "user/multiline_edit.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

constexpr int kMargin = 2;

struct Edit : EditState {
  DWORD style = 0;
  int scroll = 0;  // pixels scrolled off on the left (ES_AUTOHSCROLL only)
};

Edit* edit_of(HWND window) { return window_state_as<Edit>(window); }

bool shift_down() { return GetKeyState(VK_SHIFT) < 0; }

std::string_view text_of(const Edit& edit) { return edit.buffer.lines.front(); }
std::size_t caret_of(const Edit& edit) { return edit.buffer.caret.column; }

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
  const std::string_view text = text_of(edit);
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

// A caret that passes the right edge scrolls the text ten characters on,
// as Windows documents ES_AUTOHSCROLL, so that typing at the end does not
// scroll at every key (in a field narrower than twenty characters, half
// its width); one that passes the left edge brings a third of the width
// before it into view. An input method's composition at the caret scrolls
// the text alike, so that its cursor or converted clause stays in view and
// its commit lands where it was shown.
void keep_caret_in_view(HWND window, Edit& edit) {
  if (!scrolls(edit)) return;
  constexpr int kStepCharacters = 10;
  const RECT area = text_area(window);
  const int width = area.right - area.left;
  const int caret = gfx::text_width(text_of(edit).substr(0, caret_of(edit)));
  const CompositionSpan span = composition_span(window).value_or(CompositionSpan{});
  const int step = std::min(kStepCharacters * gfx::kCellWidth, width / 2);
  if (caret + span.to - edit.scroll > width) edit.scroll = caret + span.to - width + step;
  if (caret + span.from < edit.scroll) edit.scroll = std::max(0, caret + span.from - width / 3);
}

void place_caret(HWND window, Edit& edit) {
  keep_caret_in_view(window, edit);
  if (edit.focused) SetCaretPos(x_of(window, edit, caret_of(edit)), text_area(window).top);
}

void selection_moved(HWND window, Edit& edit) {
  place_caret(window, edit);
  InvalidateRect(window, nullptr, FALSE);
}

EditView view_of(HWND window, Edit& edit) {
  return EditView{fit_test(window, edit), [window, &edit] { selection_moved(window, edit); }};
}

LRESULT on_create(HWND window) {
  auto edit = std::make_shared<Edit>();
  edit->style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  edit->buffer.multiline = false;
  set_text(edit->buffer, creation_text(window));
  set_window_state(window, edit);
  return 0;
}

// Columns: virtual key, motion.
constexpr std::pair<UINT, LineMotion> kKeyMotions[] = {
    {VK_LEFT, LineMotion::Left},
    {VK_RIGHT, LineMotion::Right},
    {VK_HOME, LineMotion::LineHome},
    {VK_END, LineMotion::LineEnd},
};

void on_key(HWND window, Edit& edit, WPARAM key) {
  for (const auto& [vk, motion] : kKeyMotions) {
    if (vk == key) {
      move_caret(edit.buffer, motion, shift_down());
      selection_moved(window, edit);
      return;
    }
  }
  edit_key(window, edit, view_of(window, edit), key);
}

std::size_t position_at(HWND window, const Edit& edit, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam));
  return position_from_x(text_of(edit), x - x_of(window, edit, 0));
}

void on_button_down(HWND window, Edit& edit, LPARAM lParam) {
  if (GetFocus() != window) SetFocus(window);
  place_caret(edit.buffer, TextPos{0, position_at(window, edit, lParam)}, shift_down());
  edit.dragging = true;
  SetCapture(window);
  selection_moved(window, edit);
}

void on_mouse_move(HWND window, Edit& edit, LPARAM lParam) {
  if (!edit.dragging) return;
  place_caret(edit.buffer, TextPos{0, position_at(window, edit, lParam)}, true);
  selection_moved(window, edit);
}

void on_button_up(Edit& edit) {
  if (!edit.dragging) return;
  edit.dragging = false;
  ReleaseCapture();
}

// A single-line edit tells its parent of a text set by WM_SETTEXT as of any
// other change (only a multi-line one keeps quiet).
LRESULT on_set_text(HWND window, Edit& edit, LPARAM text) {
  replace_edit_text(edit, text ? reinterpret_cast<LPCSTR>(text) : "");
  edit.scroll = 0;
  selection_moved(window, edit);
  notify_parent(window, EN_UPDATE);
  notify_parent(window, EN_CHANGE);
  return TRUE;
}

void paint_text(HDC dc, HWND window, const Edit& edit, COLORREF text, COLORREF back) {
  const RECT area = text_area(window);
  const std::string_view all = text_of(edit);
  const std::size_t start = selection_start(edit.buffer).column;
  const std::size_t end = selection_end(edit.buffer).column;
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
    case WM_IME_COMPOSITION:
      selection_moved(window, *edit);
      return 0;
    case WM_CHAR:
      edit_char(window, *edit, view_of(window, *edit), static_cast<unsigned char>(wParam));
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
      gain_edit_focus(window, *edit, gfx::kFontHeight, [&] { place_caret(window, *edit); });
      return 0;
    case WM_KILLFOCUS:
      lose_edit_focus(window, *edit);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;
    case WM_SETTEXT:
      return on_set_text(window, *edit, lParam);
    default:
      if (const auto answer =
              edit_message(window, *edit, view_of(window, *edit), message, wParam, lParam)) {
        return *answer;
      }
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
