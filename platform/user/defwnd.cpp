// DefWindowProc: the default handling of every message, the non-client
// mouse (caption drag, border sizing, caption buttons, menus, window scroll
// bars), system commands, the keyboard's way into menus, default colours,
// and the frame drag that moves or sizes a window.
#include <algorithm>
#include <cstring>

#include "user/user_state.h"

namespace plat::user {

namespace {

constexpr int kMinTrackWidth = 100;
constexpr int kMinTrackHeight = 40;

POINT point_of(LPARAM l) {
  return POINT{static_cast<short>(LOWORD(l)), static_cast<short>(HIWORD(l))};
}

HBRUSH stock_brush(int which) { return static_cast<HBRUSH>(GetStockObject(which)); }

// Fills with a class brush, which may also name a system colour (COLOR_x + 1).
void fill_with_brush(HDC dc, HBRUSH brush, const RECT& rect) {
  gdi::DcTarget* target = gdi::dc_target(dc);
  if (!target || !brush) return;
  std::optional<COLORREF> color = gdi::brush_color(brush);
  if (!color && brush.value <= COLOR_BTNHIGHLIGHT + 1) color = sys_color(brush.value - 1);
  if (!color) return;
  const RECT r{rect.left + target->origin.x, rect.top + target->origin.y,
               rect.right + target->origin.x, rect.bottom + target->origin.y};
  gfx::fill_rect(*target->surface, r, target->clip, gfx::pixel_of(*color));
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

void restore_from_icon(HWND window) {
  if (!send(window, WM_QUERYOPEN)) return;
  ShowWindow(window, SW_RESTORE);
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
      ShowWindow(window, SW_SHOWMAXIMIZED);
      return 0;
    case SC_RESTORE:
      if (w->show == ShowState::Minimized) {
        restore_from_icon(window);
      } else if (w->show == ShowState::Maximized) {
        ShowWindow(window, SW_RESTORE);
      }
      return 0;
    case SC_MOVE:
    case SC_SIZE:
      if ((wParam & 0xF) != 0) {
        const LRESULT hit =
            command == SC_MOVE ? HTCAPTION : HTLEFT + static_cast<LRESULT>(wParam & 0xF) - 1;
        start_frame_tracking(window, hit, point_of(lParam));
      } else if (w->show == ShowState::Normal) {
        start_frame_tracking(window, command == SC_MOVE ? HTCAPTION : HTBOTTOMRIGHT, POINT{});
        state().frame.keyboard = true;
      }
      return 0;
    case SC_MOUSEMENU: {
      const LRESULT hit = nc_hit_test(*w, point_of(lParam));
      if (hit == HTMENU) {
        start_menu(window, false, -1, false, false);
        if (state().menu.active) {
          screen::InputEvent e;
          e.kind = screen::InputKind::MouseDown;
          e.button = 1;
          const POINT p = point_of(lParam);
          e.x = p.x;
          e.y = p.y;
          menu_input(e);
        }
      } else {
        start_menu(window, true, -1, true, false);
      }
      return 0;
    }
    case SC_KEYMENU: {
      const char letter = static_cast<char>(lParam & 0xFF);
      Menu* menu = is_top_level(*w) ? find_menu(w->menu) : nullptr;
      if (letter == ' ' || (!menu && letter == 0)) {
        if (w->style & WS_SYSMENU) start_menu(window, true, -1, true, true);
        return 0;
      }
      if (!menu || w->show == ShowState::Minimized) {
        if (letter) MessageBeep(0);
        return 0;
      }
      if (letter == 0) {
        start_menu(window, false, 0, false, true);
        return 0;
      }
      const char wanted =
          static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
      for (std::size_t i = 0; i < menu->items.size(); ++i) {
        if (menu_display(menu->items[i].text).mnemonic == wanted) {
          start_menu(window, false, static_cast<int>(i), menu->items[i].popup ? true : false, true);
          if (!menu->items[i].popup && state().menu.active) {
            const UINT id = menu->items[i].id;
            end_menu();
            PostMessage(window, WM_COMMAND, id, 0);
          }
          return 0;
        }
      }
      MessageBeep(0);
      return 0;
    }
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
  char* buffer = reinterpret_cast<char*>(lParam);
  const std::size_t capacity = static_cast<std::size_t>(size);
  if (!buffer || capacity == 0) return 0;
  std::size_t n = 0;
  while (n < w.text.size()) {
    const bool dbcs = IsDBCSLeadByte(static_cast<BYTE>(w.text[n])) && n + 1 < w.text.size();
    const std::size_t len = dbcs ? 2 : 1;
    if (n + len > capacity - 1) break;
    n += len;
  }
  std::memcpy(buffer, w.text.data(), n);
  buffer[n] = '\0';
  return static_cast<LRESULT>(n);
}

Window* top_of(HWND window) { return top_level_of(find_window(window)); }

}  // namespace

void start_caption_button(HWND window, LRESULT hit) {
  Window* w = find_window(window);
  if (!w) return;
  state().caption_button = CaptionButtonTracker{true, window, hit, true};
  w->nc_dirty = true;
}

bool caption_button_pressed(const Window& w, LRESULT hit) {
  const CaptionButtonTracker& t = state().caption_button;
  return t.active && t.window == w.handle && t.hit == hit && t.pressed;
}

void caption_button_input(const screen::InputEvent& e) {
  CaptionButtonTracker& t = state().caption_button;
  Window* w = find_window(t.window);
  if (!w) {
    t.active = false;
    return;
  }
  if (e.kind != screen::InputKind::MouseMove && e.kind != screen::InputKind::MouseUp) return;
  const bool over = nc_hit_test(*w, POINT{e.x, e.y}) == t.hit;
  if (over != t.pressed) {
    t.pressed = over;
    w->nc_dirty = true;
  }
  if (e.kind != screen::InputKind::MouseUp) return;
  t.active = false;
  w->nc_dirty = true;
  if (!over) return;
  WPARAM command = SC_MINIMIZE;
  if (t.hit == HTMAXBUTTON) command = w->show == ShowState::Maximized ? SC_RESTORE : SC_MAXIMIZE;
  send(t.window, WM_SYSCOMMAND, command,
       MAKELPARAM(static_cast<WORD>(e.x), static_cast<WORD>(e.y)));
}

void start_frame_tracking(HWND window, LRESULT hit, POINT screen) {
  Window* w = find_window(window);
  if (!w || !is_top_level(*w)) return;
  FrameTracker& t = state().frame;
  t.active = true;
  t.window = window;
  t.hit = hit;
  t.start = screen;
  t.pointer = screen;
  t.keyboard = false;
  t.start_rect = w->rect;
}

namespace {

// Puts the dragged frame where the pointer (real or moved by keys) is.
void drag_frame_to(POINT p, bool done) {
  FrameTracker& t = state().frame;
  Window* w = find_window(t.window);
  if (!w) {
    t.active = false;
    return;
  }
  const int dx = p.x - t.start.x;
  const int dy = p.y - t.start.y;
  RECT r = t.start_rect;
  if (t.hit == HTCAPTION) {
    r = RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  } else {
    const bool left = t.hit == HTLEFT || t.hit == HTTOPLEFT || t.hit == HTBOTTOMLEFT;
    const bool right = t.hit == HTRIGHT || t.hit == HTTOPRIGHT || t.hit == HTBOTTOMRIGHT;
    const bool top = t.hit == HTTOP || t.hit == HTTOPLEFT || t.hit == HTTOPRIGHT;
    const bool bottom = t.hit == HTBOTTOM || t.hit == HTBOTTOMLEFT || t.hit == HTBOTTOMRIGHT;
    if (left) r.left = std::min(r.left + dx, r.right - kMinTrackWidth);
    if (right) r.right = std::max(r.right + dx, r.left + kMinTrackWidth);
    if (top) r.top = std::min(r.top + dy, r.bottom - kMinTrackHeight);
    if (bottom) r.bottom = std::max(r.bottom + dy, r.top + kMinTrackHeight);
  }
  if (done) t.active = false;
  MoveWindow(w->handle, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

void frame_input(const screen::InputEvent& e) {
  FrameTracker& t = state().frame;
  if (!find_window(t.window)) {
    t.active = false;
    return;
  }
  if (e.kind == screen::InputKind::KeyDown && e.key == VK_ESCAPE) {
    const RECT r = t.start_rect;
    t.active = false;
    MoveWindow(t.window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    return;
  }
  if (t.keyboard) {
    // Move or Size from the system menu: arrows step 8 pixels, Enter or a
    // click ends.
    if (e.kind == screen::InputKind::MouseDown) {
      drag_frame_to(t.pointer, true);
    } else if (e.kind == screen::InputKind::KeyDown) {
      if (e.key == VK_RETURN) drag_frame_to(t.pointer, true);
      if (e.key == VK_LEFT) t.pointer.x -= 8;
      if (e.key == VK_RIGHT) t.pointer.x += 8;
      if (e.key == VK_UP) t.pointer.y -= 8;
      if (e.key == VK_DOWN) t.pointer.y += 8;
      if (t.active) drag_frame_to(t.pointer, false);
    }
    return;
  }
  if (e.kind == screen::InputKind::MouseMove || e.kind == screen::InputKind::MouseUp) {
    drag_frame_to(POINT{e.x, e.y}, e.kind == screen::InputKind::MouseUp);
  }
}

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
      // A click on an icon opens its system menu.
      if (static_cast<LRESULT>(wParam) == HTCAPTION && w->show == ShowState::Minimized &&
          state().last_down_window == window && (w->style & WS_SYSMENU)) {
        start_menu(window, true, -1, true, false);
      }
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
      w->nc_dirty = true;
      return TRUE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != 0 && !HIWORD(lParam)) SetFocus(window);
      return 0;
    case WM_ERASEBKGND: {
      const WNDCLASS* c = class_of(*w);
      if (!c || !c->hbrBackground) return 0;
      RECT client;
      GetClientRect(window, &client);
      fill_with_brush(HDC(static_cast<WORD>(wParam)), c->hbrBackground, client);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(window, &ps);
      EndPaint(window, &ps);
      return 0;
    }
    case WM_SETTEXT:
      w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
      w->nc_dirty = true;
      mark_window_dirty(*w);
      title_changed(*w);
      return TRUE;
    case WM_GETTEXT:
      return get_text(*w, wParam, lParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(w->text.size());
    case WM_CTLCOLOR:
      return default_ctlcolor(wParam, lParam);
    case WM_SETCURSOR: {
      if (LOWORD(lParam) == HTCLIENT) {
        const WNDCLASS* c = class_of(*w);
        if (c && c->hCursor) {
          SetCursor(c->hCursor);
          return TRUE;
        }
        if (!is_top_level(*w) && send(w->parent, WM_SETCURSOR, wParam, lParam)) return TRUE;
        return FALSE;
      }
      SetCursor(LoadCursor(HINSTANCE(), IDC_ARROW));
      return TRUE;
    }
    case WM_MOUSEWHEEL: {
      if (w->style & WS_VSCROLL) {
        const bool up = static_cast<LRESULT>(wParam) > 0;
        for (int i = 0; i < 3 && find_window(window); ++i) {
          send(window, WM_VSCROLL, up ? SB_LINEUP : SB_LINEDOWN,
               MAKELPARAM(static_cast<WORD>(GetScrollPos(window, SB_VERT)), 0));
        }
        send(window, WM_VSCROLL, SB_ENDSCROLL, 0);
      } else if (!is_top_level(*w)) {
        send(w->parent, WM_MOUSEWHEEL, wParam, lParam);
      }
      return 0;
    }
    case WM_SYSKEYDOWN: {
      Window* top = top_of(window);
      if (!top) return 0;
      if (wParam == 0x73 && (lParam & (LPARAM(1) << 29))) {  // Alt+F4
        PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
      } else if (wParam == VK_F10) {
        send(top->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    }
    case WM_SYSKEYUP:
      if (wParam == VK_MENU && state().alt_alone) {
        state().alt_alone = false;
        if (Window* top = top_of(window)) send(top->handle, WM_SYSCOMMAND, SC_KEYMENU, 0);
      }
      return 0;
    case WM_SYSCHAR:
      if (Window* top = top_of(window))
        send(top->handle, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
      return 0;
    default:
      return 0;
  }
}
