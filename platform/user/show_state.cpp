// The show states of a window (normal, minimised, maximised, hidden):
// ShowWindow in its phases (hiding or appearing, placement in the new
// state, activation), and the owned windows that hide with an icon.
#include <optional>
#include <vector>

#include "user/compose.h"
#include "user/focus.h"
#include "user/icon.h"
#include "user/message.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/startup.h"
#include "user/window.h"

namespace plat::user {

namespace {

// Becoming visible, to be painted whole; false when the window went away.
bool appear(HWND window) {
  send(window, WM_SHOWWINDOW, TRUE, 0);
  Window* w = find_window(window);
  if (!w) return false;
  w->visible = true;
  w->style |= WS_VISIBLE;
  invalidate_frame(*w);
  invalidate_all(*w);
  return true;
}

// Owned windows hide while their owner is an icon and come back with it.
void show_owned_with_owner(HWND owner, bool show) {
  const std::vector<HWND> order = z_order();
  for (HWND h : order) {
    Window* w = find_window(h);
    if (!w || w->owner != owner) continue;
    if (!show && w->visible) {
      w->hidden_with_owner = true;
      send(h, WM_SHOWWINDOW, FALSE, 0);
      if ((w = find_window(h))) {
        w->visible = false;
        w->style &= ~WS_VISIBLE;
        mark_window_dirty(*w);
      }
    } else if (show && w->hidden_with_owner) {
      w->hidden_with_owner = false;
      if (appear(h)) mark_window_dirty(*find_window(h));
    }
  }
}

// What a show command asks: the state to be in, and whether to activate.
struct ShowRequest {
  ShowState target;
  bool activate = true;
};

std::optional<ShowRequest> show_request(int command, const Window& w) {
  ShowRequest r{w.show};
  switch (command) {
    case SW_SHOWNORMAL:
    case SW_RESTORE:
      r.target = ShowState::Normal;
      break;
    case SW_SHOWNOACTIVATE:
      r = {ShowState::Normal, false};
      break;
    case SW_SHOWMINIMIZED:
      r.target = ShowState::Minimized;
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      r = {ShowState::Minimized, false};
      break;
    case SW_SHOWMAXIMIZED:
      r.target = ShowState::Maximized;
      break;
    case SW_SHOWNA:
      r.activate = false;
      break;
    case SW_SHOW:
      break;
    default:
      return std::nullopt;
  }
  if (!is_top_level(w)) r.target = ShowState::Normal;
  return r;
}

// Hiding: what the window covered is painted again, the focus and the
// activation leave it.
void hide(HWND window) {
  send(window, WM_SHOWWINDOW, FALSE, 0);
  Window* w = find_window(window);
  if (!w) return;
  const bool top = is_top_level(*w);
  mark_window_dirty(*w);
  w->visible = false;
  w->style &= ~WS_VISIBLE;
  if (!top) {
    if (Window* parent = find_window(w->parent)) invalidate_tree(*parent, w->rect, true);
  }
  if (is_descendant(window, GetFocus())) {
    if (!top)
      SetFocus(w->parent);
    else
      drop_focus();
  }
  if (top && GetActiveWindow() == window) activate_next(window, w->owner);
}

// Placement: the rectangle of the new show state (the icon's slot, the
// whole desktop, or the normal place), the size and move messages, and the
// owned windows that hide and come back with an icon. False when the window
// went away.
bool place_in_state(HWND window, ShowState target) {
  Window* w = find_window(window);
  const ShowState before = w->show;
  if (target != before) {
    mark_window_dirty(*w);
    if (before == ShowState::Normal) w->restore_rect = w->rect;
    if (before == ShowState::Minimized) release_icon_slot(*w);
    w->show = target;
    w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (target == ShowState::Minimized) {
      w->style |= WS_MINIMIZE;
      place_icon(*w);
    } else if (target == ShowState::Maximized) {
      w->style |= WS_MAXIMIZE;
      const int b = nc_layout(*w).border;
      w->rect = RECT{-b, -b, desktop_rect().right + b, desktop_rect().bottom + b};
    } else {
      w->rect = w->restore_rect;
    }
    fit_surface(*w);
    invalidate_frame(*w);
    invalidate_all(*w);
    mark_window_dirty(*w);
    send_size_and_move(window);
    if (before == ShowState::Minimized) show_owned_with_owner(window, true);
    if (target == ShowState::Minimized) show_owned_with_owner(window, false);
    if (!(w = find_window(window))) return false;
  }
  mark_window_dirty(*w);
  return true;
}

// Activation: a top-level window shown with activation becomes active; one
// minimised without it passes the activation on.
void after_show(HWND window, const ShowRequest& request) {
  Window* w = find_window(window);
  if (!w || !is_top_level(*w)) return;
  if (request.activate) {
    set_active(window, 1);
  } else if (request.target == ShowState::Minimized && GetActiveWindow() == window) {
    activate_next(window, w->owner);
  }
}

}  // namespace

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

BOOL ShowWindow(HWND window, int command) {
  ensure_started();
  Window* w = find_window(window);
  if (!w) return FALSE;
  const BOOL was_visible = w->visible ? TRUE : FALSE;
  if (command == SW_HIDE) {
    if (w->visible) hide(window);
    return was_visible;
  }
  const std::optional<ShowRequest> request = show_request(command, *w);
  if (!request) return was_visible;
  if (!w->visible && !appear(window)) return was_visible;
  if (!place_in_state(window, request->target)) return was_visible;
  after_show(window, *request);
  return was_visible;
}

BOOL IsIconic(HWND window) {
  Window* w = find_window(window);
  return w && w->show == ShowState::Minimized ? TRUE : FALSE;
}

BOOL IsZoomed(HWND window) {
  Window* w = find_window(window);
  return w && w->show == ShowState::Maximized ? TRUE : FALSE;
}
