// Frame drags and caption buttons: moving a window by its caption or
// sizing it by a border, with the mouse or (after Move or Size from the
// system menu) with the keys; a caption button held down acts on release
// over it.
#include <algorithm>

#include "user/compose.h"
#include "user/frame_drag.h"
#include "user/message.h"
#include "user/nonclient.h"
#include "user/tracker.h"
#include "user/window.h"

namespace plat::user {

namespace {

constexpr int kMinTrackWidth = 100;
constexpr int kMinTrackHeight = 40;

}  // namespace

void start_caption_button(HWND window, LRESULT hit) {
  Window* w = find_window(window);
  if (!w) return;
  tracker() = CaptionButtonTracker{window, hit, true};
  invalidate_frame(*w);
}

bool caption_button_pressed(const Window& w, LRESULT hit) {
  const CaptionButtonTracker* t = tracking<CaptionButtonTracker>();
  return t && t->window == w.handle && t->hit == hit && t->pressed;
}

void caption_button_input(const screen::InputEvent& e) {
  CaptionButtonTracker& t = *tracking<CaptionButtonTracker>();
  Window* w = find_window(t.window);
  if (!w) {
    stop_tracking();
    return;
  }
  if (e.kind != screen::InputKind::MouseMove && e.kind != screen::InputKind::MouseUp) return;
  const bool over = nc_hit_test(*w, POINT{e.x, e.y}) == t.hit;
  if (over != t.pressed) {
    t.pressed = over;
    invalidate_frame(*w);
  }
  if (e.kind != screen::InputKind::MouseUp) return;
  const CaptionButtonTracker done = t;
  stop_tracking();
  invalidate_frame(*w);
  if (!over) return;
  WPARAM command = SC_MINIMIZE;
  if (done.hit == HTMAXBUTTON) command = w->show == ShowState::Maximized ? SC_RESTORE : SC_MAXIMIZE;
  send(done.window, WM_SYSCOMMAND, command,
       MAKELPARAM(static_cast<WORD>(e.x), static_cast<WORD>(e.y)));
}

void start_frame_tracking(HWND window, LRESULT hit, POINT screen) {
  Window* w = find_window(window);
  if (!w || !is_top_level(*w)) return;
  // The defaults: maximised, the window covers the desktop with its border
  // just off it, and no drag makes it larger than that.
  const RECT desktop = desktop_rect();
  const int b = nc_layout(*w).border;
  const POINT desktop_with_border{desktop.right + 2 * b, desktop.bottom + 2 * b};
  MINMAXINFO limits;
  limits.ptMaxSize = desktop_with_border;
  limits.ptMaxPosition = POINT{-b, -b};
  limits.ptMinTrackSize = POINT{kMinTrackWidth, kMinTrackHeight};
  limits.ptMaxTrackSize = desktop_with_border;
  send(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  if (!(w = find_window(window))) return;
  FrameTracker t;
  t.min_track = limits.ptMinTrackSize;
  t.max_track = limits.ptMaxTrackSize;
  t.window = window;
  t.hit = hit;
  t.start = screen;
  t.pointer = screen;
  t.start_rect = w->rect;
  tracker() = t;
}

namespace {

// Puts the dragged frame where the pointer (real or moved by keys) is; a
// finished drag ends the tracking first.
void drag_frame_to(POINT p, bool done) {
  const FrameTracker t = *tracking<FrameTracker>();
  Window* w = find_window(t.window);
  if (!w) {
    stop_tracking();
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
    const int min_w = t.min_track.x;
    const int min_h = t.min_track.y;
    const int max_w = std::max(t.max_track.x, min_w);
    const int max_h = std::max(t.max_track.y, min_h);
    if (left) r.left = std::clamp(r.left + dx, r.right - max_w, r.right - min_w);
    if (right) r.right = std::clamp(r.right + dx, r.left + min_w, r.left + max_w);
    if (top) r.top = std::clamp(r.top + dy, r.bottom - max_h, r.bottom - min_h);
    if (bottom) r.bottom = std::clamp(r.bottom + dy, r.top + min_h, r.top + max_h);
  }
  if (done) stop_tracking();
  MoveWindow(w->handle, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

}  // namespace

void frame_input(const screen::InputEvent& e) {
  FrameTracker& t = *tracking<FrameTracker>();
  if (!find_window(t.window)) {
    stop_tracking();
    return;
  }
  if (e.kind == screen::InputKind::KeyDown && e.key == VK_ESCAPE) {
    const HWND window = t.window;
    const RECT r = t.start_rect;
    stop_tracking();
    MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
    return;
  }
  if (t.keyboard) {
    // Move or Size from the system menu: arrows step 8 pixels, Enter or a
    // click ends.
    if (e.kind == screen::InputKind::MouseDown) {
      drag_frame_to(t.pointer, true);
    } else if (e.kind == screen::InputKind::KeyDown) {
      if (e.key == VK_RETURN) {
        drag_frame_to(t.pointer, true);
        return;
      }
      if (e.key == VK_LEFT) t.pointer.x -= 8;
      if (e.key == VK_RIGHT) t.pointer.x += 8;
      if (e.key == VK_UP) t.pointer.y -= 8;
      if (e.key == VK_DOWN) t.pointer.y += 8;
      drag_frame_to(t.pointer, false);
    }
    return;
  }
  if (e.kind == screen::InputKind::MouseMove || e.kind == screen::InputKind::MouseUp) {
    drag_frame_to(POINT{e.x, e.y}, e.kind == screen::InputKind::MouseUp);
  }
}

}  // namespace plat::user
