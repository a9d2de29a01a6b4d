// Activation, keyboard focus and mouse capture: which top-level window is
// active (and on top, with its owned windows above it), which window gets
// the keys, and which one gets the mouse while a button is held.
#include <algorithm>
#include <utility>

#include "user/context.h"
#include "user/dialog.h"
#include "user/focus.h"
#include "user/message.h"
#include "user/nonclient.h"
#include "user/window.h"

namespace plat::user {

namespace {

// Keeps one shared record of the focused, active and capturing windows and sends the messages that
// go with activation and focus changes. SetFocus first activates the top-level window through
// set_active, which raises it, tells the old window and then the new one; activate_next finds a
// successor for a window that is leaving. Handlers run in the middle of these steps and may
// destroy windows or move the focus, so handles and the record are checked again after sending.
struct Focus {
  HWND focus;
  HWND active;
  HWND capture;
};

Focus& focus_record() { return part<Focus>(Part::Focus); }

bool can_activate(const Window& w) { return is_top_level(w) && w.visible && w.enabled && !w.dying; }

// The focus leaves with its top-level window's activation: the window that
// had it hears WM_KILLFOCUS (an edit then commits an open composition),
// and the newly active window sets the focus anew.
void release_focus() {
  const HWND leaving = std::exchange(focus_record().focus, HWND());
  if (find_window(leaving)) send(leaving, WM_KILLFOCUS, 0, 0);
}

}  // namespace

void z_raise(HWND window) {
  Window* w = find_window(window);
  if (!w || !is_top_level(*w)) return;
  z_to_top(window);
  mark_window_dirty(*w);
  // Owned windows stay above their owner, in their own order.
  std::vector<HWND> owned;
  for (HWND h : z_order()) {
    Window* o = find_window(h);
    if (o && o->owner == window) owned.push_back(h);
  }
  // Each raise puts its window on top, so going from the lowest to the highest keeps their order.
  // The list was copied first because raising reorders z_order().
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) z_raise(*it);
}

void set_active(HWND window, WPARAM how) {
  Focus& s = focus_record();
  Window* w = find_window(window);
  if (w) w = top_level_of(w);
  const HWND target = w ? w->handle : HWND();
  if (w) z_raise(target);
  if (s.active == target) return;
  const HWND old = s.active;
  const bool minimized = w && w->show == ShowState::Minimized;
  if (Window* o = find_window(old)) {
    invalidate_frame(*o);
    mark_window_dirty(*o);
    send(old, WM_NCACTIVATE, FALSE, 0);
    send(old, WM_ACTIVATE, 0, MAKELPARAM(target.value, 0));
  }
  s.active = target;
  if (!find_window(target)) return;
  if (is_descendant(old, s.focus) || (s.focus && !find_window(s.focus))) release_focus();
  invalidate_frame(*w);
  mark_window_dirty(*w);
  send(target, WM_NCACTIVATE, TRUE, 0);
  send(target, WM_ACTIVATE, how, MAKELPARAM(old.value, minimized ? 1 : 0));
}

void activate_next(HWND leaving, HWND owner) {
  Focus& s = focus_record();
  if (s.active != leaving && s.active) return;
  if (Window* o = find_window(owner); o && can_activate(*o)) {
    s.active = HWND();
    set_active(owner, 1);
    return;
  }
  for (HWND h : z_order()) {
    Window* w = find_window(h);
    if (h != leaving && w && can_activate(*w) && w->show != ShowState::Minimized) {
      s.active = HWND();
      set_active(h, 1);
      return;
    }
  }
  if (s.active == leaving) {
    if (Window* w = find_window(leaving)) {
      invalidate_frame(*w);
      send(leaving, WM_NCACTIVATE, FALSE, 0);
      send(leaving, WM_ACTIVATE, 0, 0);
    }
    s.active = HWND();
    s.focus = HWND();
  }
}

void drop_focus() { focus_record().focus = HWND(); }
void drop_active() { focus_record().active = HWND(); }

void release_capture_of(HWND window) {
  if (focus_record().capture == window) focus_record().capture = HWND();
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

HWND SetActiveWindow(HWND window) {
  const Focus& s = focus_record();
  const HWND old = s.active;
  Window* w = find_window(window);
  if (!w || !is_top_level(*w)) return HWND();
  set_active(window, 1);
  return old;
}

HWND GetActiveWindow() { return focus_record().active; }

HWND SetFocus(HWND window) {
  Focus& s = focus_record();
  const HWND old = s.focus;
  if (window && !find_window(window)) return HWND();
  if (window == old) return old;
  if (window) {
    Window* top = top_level_of(find_window(window));
    if (top && s.active != top->handle) {
      set_active(top->handle, 1);
      // Activation may have put the focus somewhere already.
      if (s.focus == window) return old;
    }
    if (!find_window(window)) return HWND();
  }
  // Read again because activation may have cleared or moved the focus; `old` is kept for the
  // return value.
  const HWND previous = s.focus;
  // Recorded before the messages, so a WM_KILLFOCUS handler that asks for the focus gets the new
  // window.
  s.focus = window;
  if (find_window(previous)) send(previous, WM_KILLFOCUS, window.value, 0);
  // If that handler moved the focus elsewhere, this window no longer has it and must not be told
  // that it does.
  if (s.focus == window && find_window(window)) send(window, WM_SETFOCUS, previous.value, 0);
  if (s.focus == window) dialog_focus_changed(window);
  return find_window(old) ? old : HWND();
}

HWND GetFocus() { return focus_record().focus; }

HWND SetCapture(HWND window) {
  Focus& s = focus_record();
  const HWND old = s.capture;
  // A handle that finds no window leaves the capture as it was.
  if (find_window(window)) s.capture = window;
  return old;
}

void ReleaseCapture() { focus_record().capture = HWND(); }
HWND GetCapture() { return focus_record().capture; }
