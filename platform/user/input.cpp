// Input from the screen (or from automation, which produces the same
// events): the window under the pointer, hit testing, double clicks, the
// keyboard to the focus, text to WM_CHAR bytes, and the open trackers
// (menus, frame drags, scroll bars) that take the input while they last.
#include "user/input.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "user/compose.h"
#include "user/composition.h"
#include "user/context.h"
#include "user/dialog.h"
#include "user/drive.h"
#include "user/focus.h"
#include "user/frame_drag.h"
#include "user/icon.h"
#include "user/menu.h"
#include "user/message.h"
#include "user/scrollbar.h"
#include "user/tracker.h"
#include "user/window.h"
#include "user/window_switch.h"

namespace plat::user {

namespace {

constexpr auto kDoubleClickTime = std::chrono::milliseconds(500);
constexpr int kDoubleClickDistance = 4;

struct Input {
  POINT mouse;
  std::uint32_t mouse_buttons = 0;
  std::uint32_t modifiers = 0;
  bool alt_alone = false;  // Alt went down and nothing else happened since
  // The last left press, which the next one may make a double click.
  HWND last_down_window;
  LRESULT last_down_hit = HTNOWHERE;
  POINT last_down_pos;
  Clock::time_point last_down_time;
};

Input& input() { return part<Input>(Part::Input); }

LPARAM point_param(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

LRESULT hit_of(Window& w, POINT screen) {
  return send(w.handle, WM_NCHITTEST, 0, point_param(screen.x, screen.y));
}

// The window that takes a point inside `w`, and the part of it hit: the
// deepest visible child under the point, down the children's z-order (the
// first created is the topmost), then `w` itself. A window that answers
// HTTRANSPARENT lets the point through to the siblings below it and then to
// its parent. Null when every one let it through, or when `w` went away
// while it was asked.
Window* hit_window(Window& w, POINT screen, LRESULT& hit) {
  const HWND handle = w.handle;
  for (HWND child : std::vector<HWND>(w.children)) {
    Window* c = find_window(child);
    if (!c || !c->visible || !gfx::contains(screen_rect(*c), screen)) continue;
    if (Window* found = hit_window(*c, screen, hit)) return found;
  }
  Window* self = find_window(handle);
  if (!self) return nullptr;
  hit = hit_of(*self, screen);
  return hit == HTTRANSPARENT ? nullptr : find_window(handle);
}

// The window under a screen point and the part hit: windows in z-order,
// then the icons.
Window* window_at(POINT screen, LRESULT& hit) {
  const std::vector<HWND> zorder = z_order();
  for (HWND h : zorder) {
    Window* w = find_window(h);
    if (!w || !w->visible || w->show == ShowState::Minimized || !gfx::contains(w->rect, screen))
      continue;
    if (Window* found = hit_window(*w, screen, hit)) return found;
  }
  for (HWND h : std::vector<HWND>(z_order())) {
    Window* w = find_window(h);
    if (w && w->visible && w->show == ShowState::Minimized &&
        gfx::contains(icon_rect(*w), screen)) {
      hit = hit_of(*w, screen);
      return find_window(h);
    }
  }
  return nullptr;
}

void post_mouse(Window& w, LRESULT hit, UINT client_message, POINT screen, WPARAM keys) {
  if (hit == HTCLIENT) {
    const POINT o = client_origin(w);
    PostMessage(w.handle, client_message, keys, point_param(screen.x - o.x, screen.y - o.y));
  } else {
    const UINT nc = client_message - WM_MOUSEMOVE + WM_NCMOUSEMOVE;
    PostMessage(w.handle, nc, static_cast<WPARAM>(hit), point_param(screen.x, screen.y));
  }
}

WPARAM mouse_keys() {
  const Input& s = input();
  WPARAM keys = 0;
  if (s.mouse_buttons & 1) keys |= 0x0001;
  if (s.modifiers & screen::kModShift) keys |= 0x0004;
  if (s.modifiers & screen::kModCtrl) keys |= 0x0008;
  return keys;
}

// Posts a mouse message to the window that has the capture; false when none
// has it.
bool post_to_capture(UINT message) {
  Window* cap = find_window(GetCapture());
  if (!cap) return false;
  post_mouse(*cap, HTCLIENT, message, input().mouse, mouse_keys());
  return true;
}

// The window under the mouse and the part of it that is hit; null when
// there is none.
Window* window_hit(LRESULT& hit) { return window_at(input().mouse, hit); }

void mouse_move() {
  if (post_to_capture(WM_MOUSEMOVE)) return;
  LRESULT hit = HTNOWHERE;
  const Window* w = window_hit(hit);
  if (!w) return;
  const HWND handle = w->handle;
  send(handle, WM_SETCURSOR, handle.value, MAKELPARAM(static_cast<WORD>(hit), WM_MOUSEMOVE));
  if (Window* still = find_window(handle))
    post_mouse(*still, hit, WM_MOUSEMOVE, input().mouse, mouse_keys());
}

void mouse_button(const screen::InputEvent& e, bool down) {
  Input& s = input();
  const bool left = e.button == 1;
  if (left) s.mouse_buttons = down ? (s.mouse_buttons | 1) : (s.mouse_buttons & ~1u);
  const UINT base =
      left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_RBUTTONDOWN : WM_RBUTTONUP);
  if (post_to_capture(base)) return;
  LRESULT hit = HTNOWHERE;
  Window* w = window_hit(hit);
  if (!w) return;
  const HWND handle = w->handle;
  Window* top = top_level_of(w);
  if (!w->enabled || (top && !top->enabled)) {
    // A click on a window under a modal dialog brings the dialog forward.
    if (down) {
      MessageBeep(0);
      for (HWND h : z_order()) {
        Window* owned = find_window(h);
        if (top && owned && owned->owner == top->handle && owned->visible && owned->enabled &&
            is_dialog(*owned)) {
          set_active(h, 2);
          break;
        }
      }
    }
    return;
  }
  if (down && top && GetActiveWindow() != top->handle) {
    set_active(top->handle, 2);
    if (!(w = find_window(handle))) return;
  }
  UINT message = base;
  if (down && left) {
    const auto now = Clock::now();
    const bool again = s.last_down_window == handle && s.last_down_hit == hit &&
                       now - s.last_down_time <= kDoubleClickTime &&
                       std::abs(s.last_down_pos.x - s.mouse.x) <= kDoubleClickDistance &&
                       std::abs(s.last_down_pos.y - s.mouse.y) <= kDoubleClickDistance;
    if (again) {
      message = WM_LBUTTONDBLCLK;
      s.last_down_window = HWND();
    } else {
      s.last_down_window = handle;
      s.last_down_hit = hit;
      s.last_down_pos = s.mouse;
      s.last_down_time = now;
    }
  }
  post_mouse(*w, hit, message, s.mouse, mouse_keys());
}

HWND key_target() {
  const HWND focus = GetFocus();
  return find_window(focus) ? focus : GetActiveWindow();
}

void key(const screen::InputEvent& e, bool down) {
  Input& s = input();
  const HWND target = key_target();
  const UINT key = e.key;
  LPARAM flags = 1;
  if (e.repeat) flags |= LPARAM(1) << 30;
  if (!down) flags |= LPARAM(3) << 30;
  if (key == VK_MENU) {
    if (down) {
      s.alt_alone = true;
      if (target) PostMessage(target, WM_SYSKEYDOWN, VK_MENU, flags | (LPARAM(1) << 29));
    } else if (target) {
      PostMessage(target, WM_SYSKEYUP, VK_MENU, flags);
    }
    return;
  }
  if (down) s.alt_alone = false;
  if (!target) return;
  const bool system = (e.modifiers & screen::kModAlt) || key == VK_F10;
  UINT message = down ? WM_KEYDOWN : WM_KEYUP;
  if (system) {
    message = down ? WM_SYSKEYDOWN : WM_SYSKEYUP;
    if (e.modifiers & screen::kModAlt) flags |= LPARAM(1) << 29;
  }
  PostMessage(target, message, key, flags);
}

void text(const screen::InputEvent& e) {
  const HWND target = key_target();
  if (!target) return;
  for (char c : e.text) PostMessage(target, WM_CHAR, static_cast<BYTE>(c), 1);
}

// The host window's close button: the main window is asked to close, as its
// system menu's Close would.
void close_request() {
  Window* w = find_window(main_window());
  if (w) PostMessage(w->enabled ? w->handle : GetActiveWindow(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

}  // namespace

void route_input(const screen::InputEvent& e) {
  Input& s = input();
  if (e.kind == screen::InputKind::MouseMove || e.kind == screen::InputKind::MouseDown ||
      e.kind == screen::InputKind::MouseUp || e.kind == screen::InputKind::MouseWheel) {
    s.mouse = POINT{e.x, e.y};
  }
  if (e.kind == screen::InputKind::KeyDown || e.kind == screen::InputKind::KeyUp ||
      e.kind == screen::InputKind::MouseDown || e.kind == screen::InputKind::MouseUp) {
    s.modifiers = e.modifiers;
  }
  // Alt coming up ends a switch by Alt+Tab, whatever takes the input now.
  if (e.kind == screen::InputKind::KeyUp && e.key == VK_MENU) end_switch();
  if (e.kind == screen::InputKind::Exposed) {
    mark_dirty(desktop_rect());
    return;
  }
  if (e.kind == screen::InputKind::CloseRequest) {
    if (tracking<MenuTracker>()) end_menu();
    close_request();
    return;
  }
  if (e.kind == screen::InputKind::Composition) {
    set_composition(e);
    return;
  }
  if (tracking<MenuTracker>()) {
    menu_input(e);
    return;
  }
  if (tracking<FrameTracker>()) {
    frame_input(e);
    return;
  }
  if (tracking<CaptionButtonTracker>()) {
    caption_button_input(e);
    return;
  }
  if (tracking<ScrollTracker>()) {
    scroll_input(e);
    return;
  }
  switch (e.kind) {
    case screen::InputKind::MouseMove:
      mouse_move();
      break;
    case screen::InputKind::MouseDown:
      mouse_button(e, true);
      break;
    case screen::InputKind::MouseUp:
      mouse_button(e, false);
      break;
    case screen::InputKind::MouseWheel:
      if (LRESULT hit = HTNOWHERE; Window* w = window_at(s.mouse, hit)) {
        PostMessage(w->handle, WM_MOUSEWHEEL, static_cast<WPARAM>(e.wheel > 0 ? 1 : -1),
                    point_param(s.mouse.x, s.mouse.y));
      }
      break;
    case screen::InputKind::KeyDown:
      key(e, true);
      break;
    case screen::InputKind::KeyUp:
      key(e, false);
      break;
    case screen::InputKind::Text:
      drop_composition();
      text(e);
      if (e.refused > 0) tell_refused_characters();
      break;
    default:
      break;
  }
}

void forget_last_click() { input().last_down_window = HWND(); }

HWND last_press_window() { return input().last_down_window; }

bool take_alt_alone() { return std::exchange(input().alt_alone, false); }

POINT pointer_position() { return input().mouse; }

void set_modifiers(std::uint32_t modifiers) { input().modifiers = modifiers; }

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

int GetKeyState(int virtual_key) {
  const Input& s = input();
  bool down = false;
  switch (static_cast<UINT>(virtual_key)) {
    case VK_SHIFT:
      down = (s.modifiers & screen::kModShift) != 0;
      break;
    case VK_CONTROL:
      down = (s.modifiers & screen::kModCtrl) != 0;
      break;
    case VK_MENU:
      down = (s.modifiers & screen::kModAlt) != 0;
      break;
    case VK_LBUTTON:
      down = (s.mouse_buttons & 1) != 0;
      break;
    default:
      break;
  }
  return down ? -0x8000 : 0;
}
