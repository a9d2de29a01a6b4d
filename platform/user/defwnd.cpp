// DefWindowProc: the default handling of every message, one helper a case:
// the non-client mouse (caption drag, border sizing, caption buttons, menus,
// window scroll bars), system commands, the keyboard's way into menus,
// erasing, texts, cursors, the wheel and default colours. The drags
// themselves are in frame_drag.cpp.
#include "kernel/sjis.h"
#include "user/frame_drag.h"
#include "user/input.h"
#include "user/menu.h"
#include "user/message.h"
#include "user/metrics.h"
#include "user/nonclient.h"
#include "user/scrollbar.h"
#include "user/tracker.h"
#include "user/window.h"
#include "user/window_switch.h"

namespace plat::user {

namespace {

POINT point_of(LPARAM l) {
  return POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

HBRUSH stock_brush(int which) { return static_cast<HBRUSH>(GetStockObject(which)); }

// Fills with a class brush, which may also name a system colour (COLOR_x + 1).
void fill_with_brush(HDC dc, HBRUSH brush, const RECT& rect) {
  if (!brush) return;
  std::optional<COLORREF> color = gdi::brush_color(brush);
  if (!color && brush.value <= COLOR_BTNHIGHLIGHT + 1) color = sys_color(brush.value - 1);
  if (color) gdi::fill_solid(dc, rect, *color);
}

LRESULT default_ctlcolor(WPARAM wParam, LPARAM lParam) {
  const HDC dc(static_cast<WORD>(wParam));
  const WORD kind = HIWORD(lParam);
  if (kind == CTLCOLOR_SCROLLBAR) {
    SetBkColor(dc, sys_color(COLOR_WINDOW));
    SetTextColor(dc, sys_color(COLOR_WINDOWTEXT));
    return stock_brush(LTGRAY_BRUSH).value;
  }
  SetBkColor(dc, sys_color(COLOR_WINDOW));
  SetTextColor(dc, sys_color(COLOR_WINDOWTEXT));
  return stock_brush(WHITE_BRUSH).value;
}

// Restore and Maximize open an icon only when its window agrees.
void open_icon(HWND window, int show) {
  if (!send(window, WM_QUERYOPEN)) return;
  ShowWindow(window, show);
}

// Move or Size: by the mouse from a border or the caption (the hit is in
// the command's low bits), or by the keys from the system menu.
void move_or_size(HWND window, WPARAM command, WPARAM wParam, LPARAM lParam) {
  Window* w = find_window(window);
  if ((wParam & 0xF) != 0) {
    const LRESULT hit =
        command == SC_MOVE ? HTCAPTION : HTLEFT + static_cast<LRESULT>(wParam & 0xF) - 1;
    start_frame_tracking(window, hit, point_of(lParam));
  } else if (w->show == ShowState::Normal) {
    start_frame_tracking(window, command == SC_MOVE ? HTCAPTION : HTBOTTOMRIGHT, POINT{});
    if (FrameTracker* t = tracking<FrameTracker>()) t->keyboard = true;
  }
}

// A click on the menu bar opens it under the pointer; on the system-menu
// box, the system menu.
void mouse_menu(HWND window, LPARAM lParam) {
  const LRESULT hit = nc_hit_test(*find_window(window), point_of(lParam));
  if (hit != HTMENU) {
    start_menu(window, true, -1, true, false);
    return;
  }
  start_menu(window, false, -1, false, false);
  if (!tracking<MenuTracker>()) return;
  screen::InputEvent e;
  e.kind = screen::InputKind::MouseDown;
  e.button = 1;
  const POINT p = point_of(lParam);
  e.x = p.x;
  e.y = p.y;
  menu_input(e);
}

// The keyboard's way into the menus: Alt or F10 alone (letter 0) selects the
// menu bar, Alt+Space the system menu, Alt+letter the item with that
// mnemonic (an item without popup is chosen at once).
void key_menu(HWND window, char letter) {
  Window* w = find_window(window);
  Menu* menu = is_top_level(*w) ? find_menu(w->menu) : nullptr;
  if (letter == ' ' || (!menu && letter == 0)) {
    if (w->style & WS_SYSMENU) start_menu(window, true, -1, true, true);
    return;
  }
  if (!menu || w->show == ShowState::Minimized) {
    if (letter) MessageBeep(0);
    return;
  }
  if (letter == 0) {
    start_menu(window, false, 0, false, true);
    return;
  }
  const char wanted =
      static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
  for (std::size_t i = 0; i < menu->items.size(); ++i) {
    if (menu_display(menu->items[i].text).mnemonic != wanted) continue;
    start_menu(window, false, static_cast<int>(i), menu->items[i].popup ? true : false, true);
    if (!menu->items[i].popup && tracking<MenuTracker>()) {
      const UINT id = menu->items[i].id;
      const bool chosen = choosable(menu->items[i]);
      end_menu();
      if (chosen) PostMessage(window, WM_COMMAND, id, 0);
    }
    return;
  }
  MessageBeep(0);
}

LRESULT sys_command(HWND window, WPARAM wParam, LPARAM lParam) {
  Window* w = find_window(window);
  if (!w) return 0;
  const WPARAM command = wParam & 0xFFF0;
  switch (command) {
    case SC_CLOSE:
      send(window, WM_CLOSE);
      return 0;
    case SC_MINIMIZE:
      ShowWindow(window, SW_MINIMIZE);
      return 0;
    case SC_MAXIMIZE:
      if (w->show == ShowState::Minimized) {
        open_icon(window, SW_SHOWMAXIMIZED);
      } else {
        ShowWindow(window, SW_SHOWMAXIMIZED);
      }
      return 0;
    case SC_RESTORE:
      if (w->show == ShowState::Minimized) {
        open_icon(window, SW_RESTORE);
      } else if (w->show == ShowState::Maximized) {
        ShowWindow(window, SW_RESTORE);
      }
      return 0;
    case SC_MOVE:
    case SC_SIZE:
      move_or_size(window, command, wParam, lParam);
      return 0;
    case SC_MOUSEMENU:
      mouse_menu(window, lParam);
      return 0;
    case SC_KEYMENU:
      key_menu(window, static_cast<char>(lParam & 0xFF));
      return 0;
    default:
      return 0;
  }
}

LRESULT nc_button_down(HWND window, WPARAM hit, LPARAM lParam) {
  Window* w = find_window(window);
  if (!w) return 0;
  const POINT p = point_of(lParam);
  switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
      if (w->show == ShowState::Normal) send(window, WM_SYSCOMMAND, SC_MOVE + 2, lParam);
      return 0;
    case HTSYSMENU:
    case HTMENU:
      send(window, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
      return 0;
    case HTMINBUTTON:
    case HTMAXBUTTON:
      start_caption_button(window, static_cast<LRESULT>(hit));
      return 0;
    case HTVSCROLL:
      start_scroll_tracking(window, SB_VERT, p);
      return 0;
    case HTHSCROLL:
      start_scroll_tracking(window, SB_HORZ, p);
      return 0;
    case HTLEFT:
    case HTRIGHT:
    case HTTOP:
    case HTTOPLEFT:
    case HTTOPRIGHT:
    case HTBOTTOM:
    case HTBOTTOMLEFT:
    case HTBOTTOMRIGHT:
      send(window, WM_SYSCOMMAND, SC_SIZE + (hit - HTLEFT + 1), lParam);
      return 0;
    default:
      return 0;
  }
}

LRESULT nc_double_click(HWND window, WPARAM hit, LPARAM lParam) {
  Window* w = find_window(window);
  if (!w) return 0;
  switch (static_cast<LRESULT>(hit)) {
    case HTCAPTION:
      if (w->show == ShowState::Minimized) {
        send(window, WM_SYSCOMMAND, SC_RESTORE, lParam);
      } else if (w->style & WS_MAXIMIZEBOX) {
        send(window, WM_SYSCOMMAND, w->show == ShowState::Maximized ? SC_RESTORE : SC_MAXIMIZE,
             lParam);
      }
      return 0;
    case HTSYSMENU:
      send(window, WM_SYSCOMMAND, SC_CLOSE, lParam);
      return 0;
    default:
      return nc_button_down(window, hit, lParam);
  }
}

LRESULT get_text(Window& w, WPARAM size, LPARAM lParam) {
  return static_cast<LRESULT>(
      sjis::copy_bounded(reinterpret_cast<char*>(lParam), static_cast<std::size_t>(size), w.text));
}

Window* top_of(HWND window) { return top_level_of(find_window(window)); }

// A click on an icon opens its system menu when the button comes up.
void nc_button_up(Window& w, WPARAM hit) {
  if (static_cast<LRESULT>(hit) == HTCAPTION && w.show == ShowState::Minimized &&
      last_press_window() == w.handle && (w.style & WS_SYSMENU)) {
    start_menu(w.handle, true, -1, true, false);
  }
}

LRESULT erase_background(Window& w, WPARAM dc) {
  const WNDCLASS* c = class_of(w);
  if (!c || !c->hbrBackground) return 0;
  RECT client;
  GetClientRect(w.handle, &client);
  fill_with_brush(HDC(static_cast<WORD>(dc)), c->hbrBackground, client);
  return 1;
}

// A window that does not paint is still made valid.
void validate(HWND window) {
  PAINTSTRUCT ps;
  BeginPaint(window, &ps);
  EndPaint(window, &ps);
}

LRESULT set_text(Window& w, LPARAM text) {
  w.text = text ? reinterpret_cast<const char*>(text) : "";
  invalidate_frame(w);
  mark_window_dirty(w);
  title_changed(w);
  return TRUE;
}

// The client area shows the class cursor, or the parent's choice; the
// frame shows the arrow.
LRESULT set_cursor(Window& w, WPARAM wParam, LPARAM lParam) {
  if (LOWORD(lParam) != HTCLIENT) {
    SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
    return TRUE;
  }
  const WNDCLASS* c = class_of(w);
  if (c && c->hCursor) {
    SetCursor(c->hCursor);
    return TRUE;
  }
  if (!is_top_level(w) && send(w.parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
  return FALSE;
}

// The wheel scrolls three lines of a window with a vertical scroll bar, or
// goes on to the parent.
void mouse_wheel(Window& w, WPARAM wParam, LPARAM lParam) {
  const HWND window = w.handle;
  if (w.style & WS_VSCROLL) {
    const bool up = static_cast<LRESULT>(wParam) > 0;
    for (int i = 0; i < 3 && find_window(window); ++i) {
      send(window, WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN,
           MAKELPARAM(static_cast<WORD>(GetScrollPos(window, SB_VERT)), 0));
    }
    send(window, WM_VSCROLL, SB_ENDSCROLL, 0);
  } else if (!is_top_level(w)) {
    send(w.parent, WM_MOUSEWHEEL, wParam, lParam);
  }
}

// Alt+F4 closes the top-level window, F10 selects its menu bar; Alt+F6,
// Alt+Tab and Alt+Esc switch windows.
void sys_key_down(HWND window, WPARAM key, LPARAM flags) {
  Window* top = top_of(window);
  if (!top) return;
  const bool alt = (flags & (LPARAM(1) << 29)) != 0;
  if (alt && switch_by_key(window, key, GetKeyState(VK_SHIFT) < 0)) return;
  if (key == 0x73 && alt) {  // Alt+F4
    PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (key == VK_F10) {
    send(top->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
  }
}

// Alt pressed and released alone selects the menu bar.
void sys_key_up(HWND window, WPARAM key) {
  if (key != VK_MENU || !take_alt_alone()) return;
  if (Window* top = top_of(window)) send(top->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
}

void sys_char(HWND window, WPARAM ch) {
  if (Window* top = top_of(window))
    send(top->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(ch));
}

}  // namespace

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

LRESULT DefWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = find_window(window);
  if (!w) return 0;
  switch (message) {
    case WM_NCCREATE:
      return TRUE;
    case WM_NCHITTEST:
      return nc_hit_test(*w, point_of(lParam));
    case WM_NCLBUTTONDOWN:
      return nc_button_down(window, wParam, lParam);
    case WM_NCLBUTTONDBLCLK:
      return nc_double_click(window, wParam, lParam);
    case WM_NCLBUTTONUP:
      nc_button_up(*w, wParam);
      return 0;
    case WM_SYSCOMMAND:
      return sys_command(window, wParam, lParam);
    case WM_CLOSE:
      DestroyWindow(window);
      return 0;
    case WM_QUERYOPEN:
    case WM_QUERYENDSESSION:
      return TRUE;
    case WM_NCACTIVATE:
      invalidate_frame(*w);
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != 0 && !HIWORD(lParam)) SetFocus(window);
      return 0;
    case WM_ERASEBKGND:
      return erase_background(*w, wParam);
    case WM_PAINT:
      validate(window);
      return 0;
    case WM_SETTEXT:
      return set_text(*w, lParam);
    case WM_GETTEXT:
      return get_text(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CTLCOLOR:
      return default_ctlcolor(wParam, lParam);
    case WM_SETCURSOR:
      return set_cursor(*w, wParam, lParam);
    case WM_MOUSEWHEEL:
      mouse_wheel(*w, wParam, lParam);
      return 0;
    case WM_SYSKEYDOWN:
      sys_key_down(window, wParam, lParam);
      return 0;
    case WM_SYSKEYUP:
      sys_key_up(window, wParam);
      return 0;
    case WM_SYSCHAR:
      sys_char(window, wParam);
      return 0;
    default:
      return 0;
  }
}
