// The "LISTBOX" control: a thin window procedure over ListModel, with the
// mouse, keyboard and scroll handling, the LB_ messages and the painting of
// the visible rows.
#include "user/listbox.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

#include "gfx/gfx.h"
#include "user/controls.h"
#include "user/listbox_model.h"
#include "user/painter.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

constexpr int kTextIndent = 2;
constexpr int kMaxItemHeight = 255;
constexpr int kWheelLines = 3;

struct ListBox {
  ListModel model;
  DWORD style = 0;
  int item_height = gfx::kFontHeight;  // every row's
  bool focused = false;
  bool tracking = false;  // the left button is held on a single-selection list
  // The press was on an item, or the drag moved the selection: the parent
  // hears of it when the button comes up, as on Windows, also when the
  // selection stayed as it was.
  bool tell_on_release = false;
};

ListBox* list_of(HWND window) { return window_state_as<ListBox>(window); }

// Indexes travel in 16-bit words; -1 arrives as 0xFFFF.
int index_arg(std::uintmax_t value) { return static_cast<short>(LOWORD(value)); }

RECT client_of(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  return client;
}

// Row geometry, the one place that says where an item stands: painting, hit
// testing, LB_GETITEMRECT and the automation's clicks all go through it.
// Rows are item_height high, the top index at the top of the client area;
// rows above it lie above the client area.
RECT row_rect(const RECT& client, const ListBox& list, int index) {
  const int y = client.top + (index - list.model.top) * list.item_height;
  return RECT{client.left, y, client.right, y + list.item_height};
}

// The index of the row at client height y (not necessarily an item).
int row_at(const RECT& client, const ListBox& list, int y) {
  const int offset = y - client.top;
  const int height = list.item_height;
  const int rows = offset >= 0 ? offset / height : (offset - height + 1) / height;
  return list.model.top + rows;
}

// Rows that fit wholly; at least one.
int visible_rows(HWND window, const ListBox& list) {
  const RECT client = client_of(window);
  return std::max(1, (client.bottom - client.top) / list.item_height);
}

void update_scroll_bar(HWND window, const ListBox& list) {
  if (!(list.style & WS_VSCROLL)) return;
  int old_min = 0;
  int old_max = 0;
  GetScrollRange(window, SB_VERT, &old_min, &old_max);
  const int max = max_top(list.model, visible_rows(window, list));
  // A new range moves the thumb (or makes it appear) even where the
  // position stays.
  SetScrollRange(window, SB_VERT, 0, max, old_min != 0 || old_max != max);
  SetScrollPos(window, SB_VERT, list.model.top, TRUE);
}

void refresh(HWND window, ListBox& list) {
  set_top(list.model, list.model.top, visible_rows(window, list));
  update_scroll_bar(window, list);
  InvalidateRect(window, nullptr, FALSE);
}

void notify(HWND window, const ListBox& list, WORD code) {
  if (list.style & LBS_NOTIFY) notify_parent(window, code);
}

// After a user's change: the caret item in view, the parent told.
void after_user_move(HWND window, ListBox& list, bool selection_changed) {
  ensure_visible(list.model, list.model.caret, visible_rows(window, list));
  refresh(window, list);
  if (selection_changed) notify(window, list, LBN_SELCHANGE);
}

// The item under client height y, or -1.
int item_at(HWND window, const ListBox& list, int y) {
  const RECT client = client_of(window);
  if (y < client.top) return -1;
  const int index = row_at(client, list, y);
  return valid_index(list.model, index) ? index : -1;
}

LRESULT on_create(HWND window) {
  auto list = std::make_shared<ListBox>();
  list->style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  list->model.multiple = (list->style & LBS_MULTIPLESEL) != 0;
  list->model.sorted = (list->style & LBS_SORT) != 0;
  set_window_state(window, list);
  update_scroll_bar(window, *list);
  return 0;
}

// The release of the button ends a drag; so do the loss of the focus or of
// the capture while it is held (a box that pops up takes both), so that the
// mouse never stays with the list. The parent hears of the selection then.
void end_drag(HWND window, ListBox& list) {
  if (!list.tracking) return;
  list.tracking = false;
  if (GetCapture() == window) ReleaseCapture();
  if (std::exchange(list.tell_on_release, false)) notify(window, list, LBN_SELCHANGE);
}

void on_button_down(HWND window, ListBox& list, LPARAM lParam) {
  if (GetFocus() != window) SetFocus(window);
  const int index = item_at(window, list, static_cast<short>(HIWORD(lParam)));
  if (list.model.multiple) {
    // A click toggles its item; the notification goes last, since the
    // parent may change or destroy the list.
    if (index >= 0) after_user_move(window, list, click_item(list.model, index));
    return;
  }
  SetCapture(window);
  list.tracking = true;
  list.tell_on_release = index >= 0;
  if (index >= 0) {
    click_item(list.model, index);
    after_user_move(window, list, false);
  }
}

void on_mouse_move(HWND window, ListBox& list, LPARAM lParam) {
  if (list.tracking && GetCapture() != window) end_drag(window, list);
  if (!list.tracking || item_count(list.model) == 0) return;
  // Above or below the rows the selection moves on by one, scrolling.
  const int y = static_cast<short>(HIWORD(lParam));
  const RECT client = client_of(window);
  const int rows = visible_rows(window, list);
  const bool above = y < client.top;
  const bool below = y >= row_rect(client, list, list.model.top + rows).top;
  int index = above ? list.model.top - 1 : below ? list.model.top + rows : item_at(window, list, y);
  if (!above && !below && index < 0) return;
  index = std::clamp(index, 0, item_count(list.model) - 1);
  if (move_caret_to(list.model, index)) list.tell_on_release = true;
  after_user_move(window, list, false);
}

void on_double_click(HWND window, ListBox& list, LPARAM lParam) {
  const int index = item_at(window, list, static_cast<short>(HIWORD(lParam)));
  // In a single-selection list the second press is a press like the first:
  // its release tells the parent again.
  if (!list.model.multiple) on_button_down(window, list, lParam);
  if (index >= 0) notify(window, list, LBN_DBLCLK);
}

void on_key(HWND window, ListBox& list, WPARAM key) {
  const int rows = visible_rows(window, list);
  const int count = item_count(list.model);
  bool changed = false;
  switch (key) {
    case VK_UP:
      changed = move_caret_by(list.model, -1);
      break;
    case VK_DOWN:
      changed = move_caret_by(list.model, 1);
      break;
    case VK_PRIOR:
      changed = move_caret_by(list.model, -std::max(1, rows - 1));
      break;
    case VK_NEXT:
      changed = move_caret_by(list.model, std::max(1, rows - 1));
      break;
    case VK_HOME:
      changed = move_caret_to(list.model, 0);
      break;
    case VK_END:
      changed = move_caret_to(list.model, count - 1);
      break;
    case VK_SPACE:
      changed = toggle_caret(list.model);
      break;
    default:
      return;
  }
  after_user_move(window, list, changed);
}

// A typed character moves to the next item that begins with it.
void on_char(HWND window, ListBox& list, WPARAM byte) {
  const auto c = static_cast<unsigned char>(byte);
  if (c <= ' ' || c >= 0x80) return;
  const char prefix[2] = {static_cast<char>(c), '\0'};
  const int found = find_prefix(list.model, list.model.caret, prefix);
  if (found >= 0) after_user_move(window, list, move_caret_to(list.model, found));
}

void on_vscroll(HWND window, ListBox& list, WPARAM code, LPARAM lParam) {
  const int rows = visible_rows(window, list);
  int top = list.model.top;
  switch (LOWORD(code)) {
    case SB_LINEUP:
      --top;
      break;
    case SB_LINEDOWN:
      ++top;
      break;
    case SB_PAGEUP:
      top -= rows;
      break;
    case SB_PAGEDOWN:
      top += rows;
      break;
    case SB_TOP:
      top = 0;
      break;
    case SB_BOTTOM:
      top = max_top(list.model, rows);
      break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      top = static_cast<short>(LOWORD(lParam));
      break;
    default:
      return;
  }
  set_top(list.model, top, rows);
  refresh(window, list);
}

void on_wheel(HWND window, ListBox& list, WPARAM wParam) {
  const auto notches = static_cast<int>(static_cast<std::intptr_t>(wParam));
  set_top(list.model, list.model.top - notches * kWheelLines, visible_rows(window, list));
  refresh(window, list);
}

LRESULT on_add(HWND window, ListBox& list, LPARAM text) {
  if (text == 0) return LB_ERR;
  const int index = add_item(list.model, reinterpret_cast<LPCSTR>(text));
  if (index < 0) return LB_ERRSPACE;
  refresh(window, list);
  return index;
}

LRESULT on_insert(HWND window, ListBox& list, WPARAM where, LPARAM text) {
  const int wanted = index_arg(where);
  if (text == 0 || wanted > item_count(list.model)) return LB_ERR;
  const int index = insert_item(list.model, wanted, reinterpret_cast<LPCSTR>(text));
  if (index < 0) return LB_ERRSPACE;
  refresh(window, list);
  return index;
}

LRESULT on_delete(HWND window, ListBox& list, WPARAM index) {
  if (!delete_item(list.model, index_arg(index))) return LB_ERR;
  refresh(window, list);
  return item_count(list.model);
}

LRESULT on_reset(HWND window, ListBox& list) {
  clear_items(list.model);
  refresh(window, list);
  return LB_OKAY;
}

LRESULT on_set_sel(HWND window, ListBox& list, WPARAM on, LPARAM index) {
  if (!set_selected(list.model, index_arg(index), on != 0)) return LB_ERR;
  InvalidateRect(window, nullptr, FALSE);
  return LB_OKAY;
}

LRESULT on_select_range(HWND window, ListBox& list, WPARAM on, LPARAM range) {
  if (!set_selected_range(list.model, index_arg(LOWORD(range)), index_arg(HIWORD(range)), on != 0))
    return LB_ERR;
  InvalidateRect(window, nullptr, FALSE);
  return LB_OKAY;
}

// The caret item is scrolled into view, wholly or (lParam TRUE) in part.
LRESULT on_set_caret(HWND window, ListBox& list, WPARAM index, LPARAM partly) {
  const int i = index_arg(index);
  if (!set_caret(list.model, i)) return LB_ERR;
  const RECT row = row_rect(client_of(window), list, i);
  const RECT client = client_of(window);
  const bool in_view = partly ? row.bottom > client.top && row.top < client.bottom
                              : row.top >= client.top && row.bottom <= client.bottom;
  if (!in_view) ensure_visible(list.model, i, visible_rows(window, list));
  refresh(window, list);
  return LB_OKAY;
}

LRESULT on_get_data(const ListBox& list, WPARAM index) {
  const int i = index_arg(index);
  return valid_index(list.model, i) ? static_cast<LRESULT>(list.model.data[i]) : LB_ERR;
}

LRESULT on_set_data(ListBox& list, WPARAM index, LPARAM value) {
  const int i = index_arg(index);
  if (!valid_index(list.model, i)) return LB_ERR;
  list.model.data[i] = static_cast<std::uint32_t>(value);
  return TRUE;
}

// All rows have one height: the index is not looked at.
LRESULT on_set_item_height(HWND window, ListBox& list, LPARAM height) {
  const int h = static_cast<short>(LOWORD(height));
  if (h <= 0 || h > kMaxItemHeight) return LB_ERR;
  list.item_height = h;
  refresh(window, list);
  return LB_OKAY;
}

LRESULT on_set_cur_sel(HWND window, ListBox& list, WPARAM index) {
  const int wanted = index_arg(index);
  if (!set_current(list.model, wanted)) return LB_ERR;
  ensure_visible(list.model, wanted, visible_rows(window, list));
  refresh(window, list);
  return wanted < 0 ? LB_ERR : wanted;
}

LRESULT on_get_sel(const ListBox& list, WPARAM index) {
  const int i = index_arg(index);
  if (!valid_index(list.model, i)) return LB_ERR;
  return is_selected(list.model, i) ? 1 : 0;
}

LRESULT on_get_cur_sel(const ListBox& list) {
  const int current = current_selection(list.model);
  return current < 0 ? LB_ERR : current;
}

LRESULT on_get_text(const ListBox& list, WPARAM index, LPARAM buffer) {
  const int i = index_arg(index);
  if (!valid_index(list.model, i) || buffer == 0) return LB_ERR;
  const std::string& item = list.model.items[i];
  std::memcpy(reinterpret_cast<char*>(buffer), item.c_str(), item.size() + 1);
  return static_cast<LRESULT>(item.size());
}

LRESULT on_get_text_length(const ListBox& list, WPARAM index) {
  const int i = index_arg(index);
  return valid_index(list.model, i) ? static_cast<LRESULT>(list.model.items[i].size()) : LB_ERR;
}

LRESULT on_set_top(HWND window, ListBox& list, WPARAM index) {
  const int i = index_arg(index);
  if (!valid_index(list.model, i)) return LB_ERR;
  set_top(list.model, i, visible_rows(window, list));
  refresh(window, list);
  return LB_OKAY;
}

LRESULT on_get_item_rect(HWND window, const ListBox& list, WPARAM index, LPARAM rect) {
  const int i = index_arg(index);
  if (!valid_index(list.model, i) || rect == 0) return LB_ERR;
  *reinterpret_cast<RECT*>(rect) = row_rect(client_of(window), list, i);
  return 1;
}

LRESULT on_find(const ListBox& list, WPARAM start, LPARAM prefix) {
  if (prefix == 0) return LB_ERR;
  const int found = find_prefix(list.model, index_arg(start), reinterpret_cast<LPCSTR>(prefix));
  return found < 0 ? LB_ERR : found;
}

void paint_row(HDC dc, const ListBox& list, int index, const RECT& row, COLORREF text,
               COLORREF back) {
  if (is_selected(list.model, index)) {
    const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
    paint_fill(dc, row, highlight);
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    SetBkColor(dc, highlight);
  } else {
    SetTextColor(dc, text);
    SetBkColor(dc, back);
  }
  const std::string& item = list.model.items[index];
  TextOut(dc, row.left + kTextIndent, row.top, item.c_str(), static_cast<int>(item.size()));
  if (list.focused && index == list.model.caret) DrawFocusRect(dc, &row);
}

void on_paint(HWND window, const ListBox& list) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH background = control_colors(window, dc, CTLCOLOR_LISTBOX);
  const COLORREF text = GetTextColor(dc);
  const COLORREF back = GetBkColor(dc);
  FillRect(dc, &client, background);
  // Only the rows in view are drawn, however long the list is.
  const int last = std::min(item_count(list.model), row_at(client, list, client.bottom - 1) + 1);
  for (int index = list.model.top; index < last; ++index) {
    paint_row(dc, list, index, row_rect(client, list, index), text, back);
  }
  EndPaint(window, &paint);
}

void on_focus(HWND window, ListBox& list, bool focused) {
  list.focused = focused;
  InvalidateRect(window, nullptr, FALSE);
  if (!focused) end_drag(window, list);
}

}  // namespace

LRESULT listbox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return on_create(window);
  ListBox* list = list_of(window);
  if (!list) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      on_paint(window, *list);
      return 0;
    case WM_SIZE:
      refresh(window, *list);
      return 0;
    case WM_SETFOCUS:
      on_focus(window, *list, true);
      return 0;
    case WM_KILLFOCUS:
      on_focus(window, *list, false);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_LBUTTONDOWN:
      on_button_down(window, *list, lParam);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(window, *list, lParam);
      return 0;
    case WM_LBUTTONUP:
    case WM_CANCELMODE:
      end_drag(window, *list);
      return 0;
    case WM_LBUTTONDBLCLK:
      on_double_click(window, *list, lParam);
      return 0;
    case WM_KEYDOWN:
      on_key(window, *list, wParam);
      return 0;
    case WM_CHAR:
      on_char(window, *list, wParam);
      return 0;
    case WM_VSCROLL:
      on_vscroll(window, *list, wParam, lParam);
      return 0;
    case WM_MOUSEWHEEL:
      on_wheel(window, *list, wParam);
      return 0;
    case LB_ADDSTRING:
      return on_add(window, *list, lParam);
    case LB_INSERTSTRING:
      return on_insert(window, *list, wParam, lParam);
    case LB_DELETESTRING:
      return on_delete(window, *list, wParam);
    case LB_RESETCONTENT:
      return on_reset(window, *list);
    case LB_SETSEL:
      return on_set_sel(window, *list, wParam, lParam);
    case LB_SETCURSEL:
      return on_set_cur_sel(window, *list, wParam);
    case LB_GETSEL:
      return on_get_sel(*list, wParam);
    case LB_GETCURSEL:
      return on_get_cur_sel(*list);
    case LB_GETCOUNT:
      return item_count(list->model);
    case LB_GETTEXT:
      return on_get_text(*list, wParam, lParam);
    case LB_GETTEXTLEN:
      return on_get_text_length(*list, wParam);
    case LB_GETTOPINDEX:
      return list->model.top;
    case LB_SETTOPINDEX:
      return on_set_top(window, *list, wParam);
    case LB_GETITEMRECT:
      return on_get_item_rect(window, *list, wParam, lParam);
    case LB_FINDSTRING:
      return on_find(*list, wParam, lParam);
    case LB_GETSELCOUNT:
      return list->model.multiple ? selected_count(list->model) : LB_ERR;
    case LB_SELITEMRANGE:
      return on_select_range(window, *list, wParam, lParam);
    case LB_GETCARETINDEX:
      return list->model.caret;
    case LB_SETCARETINDEX:
      return on_set_caret(window, *list, wParam, lParam);
    case LB_GETITEMDATA:
      return on_get_data(*list, wParam);
    case LB_SETITEMDATA:
      return on_set_data(*list, wParam, lParam);
    case LB_GETITEMHEIGHT:
      return list->item_height;
    case LB_SETITEMHEIGHT:
      return on_set_item_height(window, *list, lParam);
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
