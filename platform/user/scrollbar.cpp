// Scroll bars: the window bars (WS_VSCROLL, WS_HSCROLL) and the "SCROLLBAR"
// control share one geometry, one drawing, one hit test and one tracker.
// Arrows and the shaft send line and page codes, repeating while held, then
// SB_ENDSCROLL; the thumb sends SB_THUMBTRACK while dragged and
// SB_THUMBPOSITION on release, and the position changes only when the owner
// sets it. An empty range (min == max) shows the bar without a thumb.
#include "user/scrollbar.h"

#include <algorithm>

#include "user/input.h"
#include "user/message.h"
#include "user/nonclient.h"
#include "user/painter.h"
#include "user/tracker.h"
#include "user/window.h"

namespace plat::user {

namespace {

// Turns a stored range and position into arrow, shaft and thumb rectangles, which painting and hit
// testing share. A press enters through start_scroll_tracking, which records the held part in the
// one tracker; scroll_input and scroll_repeat then work from that tracker until the button is
// released or the bar is gone. The dragged position lives in the tracker alone, while SetScrollPos
// and SetScrollRange change the stored one. A notified owner may destroy the window, so a window
// pointer is not used after a message is sent unless it has been looked up again by handle.
constexpr int kArrow = 17;
// The first repeat waits longer than the later ones, so that a short click makes a single step.
constexpr auto kFirstRepeat = std::chrono::milliseconds(400);
constexpr auto kRepeat = std::chrono::milliseconds(50);

bool is_scroll_control(const Window& w) { return same_name(w.class_name, "SCROLLBAR"); }

// A window's bars; a scroll bar control keeps its one range as the
// vertical bar's.
struct ScrollBars {
  ScrollBarInfo vertical;
  ScrollBarInfo horizontal;
};

// Gives the stored record itself, for reading or changing in place. It is null for SB_CTL on a
// window of another class and for an unknown bar code, so the public functions test it before use.
ScrollBarInfo* info_of(Window& w, int bar) {
  ScrollBars& bars = window_part<ScrollBars>(w, WindowPart::Scroll);
  if (bar == SB_CTL) return is_scroll_control(w) ? &bars.vertical : nullptr;
  if (bar == SB_VERT) return &bars.vertical;
  if (bar == SB_HORZ) return &bars.horizontal;
  return nullptr;
}

// A control paints its bar in its client area, so invalidating that is enough; a window's own bar
// belongs to the frame, which is invalidated separately.
void redraw_bar(Window& w, int bar) {
  if (bar == SB_CTL) {
    InvalidateRect(w.handle, nullptr, FALSE);
  } else {
    invalidate_frame(w);
    mark_window_dirty(w);
  }
}

// Where the notifications go: the window itself for its own bars, the parent
// for a control (with the control in the high word of lParam).
void notify(HWND window, int bar, bool vertical, WPARAM code, int pos) {
  Window* w = find_window(window);
  if (!w) return;
  const UINT message = vertical ? WM_VSCROLL : WM_HSCROLL;
  // The message has only 16 bits for the position, so 70000 arrives as 4464.
  const WORD low = static_cast<WORD>(pos);
  if (bar == SB_CTL) {
    send(w->parent, message, code, MAKELPARAM(low, window.value));
  } else {
    send(window, message, code, MAKELPARAM(low, 0));
  }
}

// The thumb has no code here: its notifications are sent directly by scroll_input.
WPARAM code_of(ScrollPart part) {
  switch (part) {
    case ScrollPart::LineUp:
      return SB_LINEUP;
    case ScrollPart::PageUp:
      return SB_PAGEUP;
    case ScrollPart::PageDown:
      return SB_PAGEDOWN;
    case ScrollPart::LineDown:
      return SB_LINEDOWN;
    default:
      return SB_ENDSCROLL;
  }
}

// The number of pixels the thumb can move. A shaft of 66 with a thumb of 17 leaves 49; a thumb
// that fills the shaft leaves 0, which position_at must not divide by.
int travel_of(const ScrollGeometry& g) {
  const int shaft = g.vertical ? g.shaft.bottom - g.shaft.top : g.shaft.right - g.shaft.left;
  const int thumb = g.vertical ? g.thumb.bottom - g.thumb.top : g.thumb.right - g.thumb.left;
  return std::max(0, shaft - thumb);
}

// The inverse of the thumb placement in scroll_geometry. The grab distance is taken off first, so
// the thumb does not jump to the pointer when a drag begins.
int position_at(const ScrollGeometry& g, const ScrollBarInfo& info, POINT p, int grab) {
  const int travel = travel_of(g);
  if (travel <= 0 || info.max <= info.min) return info.pos;
  const int start = g.vertical ? g.shaft.top : g.shaft.left;
  // Dragging past either end of the shaft stays at the first or last position.
  const int along = std::clamp((g.vertical ? p.y : p.x) - start - grab, 0, travel);
  const long long span = static_cast<long long>(info.max) - info.min;
  // Adding half the travel rounds to the nearest position. With range 0 to 10 and travel 49, 24
  // pixels along gives (240 + 24) / 49 = 5. The 64-bit span keeps a range as wide as int from
  // overflowing.
  return static_cast<int>(info.min + (along * span + travel / 2) / travel);
}

}  // namespace

// Returns a copy, with zeros for a window that has no bar record yet. SB_CTL reads the vertical
// record, where a control keeps its range.
ScrollBarInfo bar_info(const Window& w, int bar) {
  const ScrollBars* bars = existing_window_part<ScrollBars>(w, WindowPart::Scroll);
  if (!bars) return ScrollBarInfo{};
  return bar == SB_HORZ ? bars->horizontal : bars->vertical;
}

// The info as drawn: while the thumb is dragged, at the tracked place.
ScrollBarInfo shown_info(const Window& w, int bar) {
  const ScrollTracker* t = tracking<ScrollTracker>();
  ScrollBarInfo shown = bar_info(w, bar);
  if (t && t->window == w.handle && t->bar == bar && t->part == ScrollPart::Thumb)
    shown.pos = t->track_pos;
  return shown;
}

ScrollPart pressed_part(const Window& w, int bar) {
  const ScrollTracker* t = tracking<ScrollTracker>();
  return t && t->window == w.handle && t->bar == bar ? t->part : ScrollPart::None;
}

namespace {

// A control's direction comes from its style, a window bar's from the bar code.
bool bar_vertical(const Window& w, int bar) {
  if (bar == SB_CTL) return (w.style & SBS_VERT) != 0;
  return bar == SB_VERT;
}

// The bar of a control inside its window rectangle (window-relative).
RECT control_bar(const Window& w) {
  const int width = w.rect.right - w.rect.left;
  const int height = w.rect.bottom - w.rect.top;
  // An aligned control keeps the standard thickness at the top or left edge of its window,
  // whatever its size: a horizontal one of 100 by 30 draws a bar of 100 by 17. Without the style
  // the bar fills the window.
  if (w.style & SBS_TOPALIGN) {
    return (w.style & SBS_VERT) ? RECT{0, 0, std::min(width, kArrow), height}
                                : RECT{0, 0, width, std::min(height, kArrow)};
  }
  return RECT{0, 0, width, height};
}

void paint_control(HWND window) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  Window* w = find_window(window);
  if (w && dc) {
    // The parent's answer is a brush handle; a null one makes draw_scroll_bar fall back to the
    // system colour.
    const HBRUSH shaft(static_cast<WORD>(
        send(w->parent, WM_CTLCOLOR, dc.value, MAKELPARAM(window.value, CTLCOLOR_SCROLLBAR))));
    // The parent's handler may have destroyed the control, so it is looked up again before its
    // style and range are read. EndPaint runs in either case, to match BeginPaint.
    if ((w = find_window(window))) {
      draw_scroll_bar(
          dc, scroll_geometry(control_bar(*w), bar_vertical(*w, SB_CTL), shown_info(*w, SB_CTL)),
          pressed_part(*w, SB_CTL), shaft);
    }
  }
  EndPaint(window, &ps);
}

// Translates a key into one complete scroll: its code, then SB_ENDSCROLL. Both arrow pairs work in
// either direction of bar, and other keys send nothing. The position is not changed here; that is
// left to the parent.
void control_key(HWND window, UINT key) {
  Window* w = find_window(window);
  if (!w) return;
  // Read before the first notification, because the second still needs it and the window may be
  // gone by then.
  const bool vertical = bar_vertical(*w, SB_CTL);
  WPARAM code = SB_ENDSCROLL;
  switch (key) {
    case VK_UP:
    case VK_LEFT:
      code = SB_LINEUP;
      break;
    case VK_DOWN:
    case VK_RIGHT:
      code = SB_LINEDOWN;
      break;
    case VK_PRIOR:
      code = SB_PAGEUP;
      break;
    case VK_NEXT:
      code = SB_PAGEDOWN;
      break;
    case VK_HOME:
      code = SB_TOP;
      break;
    case VK_END:
      code = SB_BOTTOM;
      break;
    default:
      return;
  }
  notify(window, SB_CTL, vertical, code, bar_info(*w, SB_CTL).pos);
  notify(window, SB_CTL, vertical, SB_ENDSCROLL, 0);
}

LRESULT scroll_bar_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      paint_control(window);
      return 0;
    case WM_LBUTTONDOWN:
    // The second press of a fast pair arrives as a double click and has to count as another press,
    // or quick clicking would lose steps.
    case WM_LBUTTONDBLCLK: {
      // The coordinates are signed 16-bit values: 0xFFFF is -1, not 65535.
      POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
      // Tracking compares everything in screen coordinates.
      ClientToScreen(window, &p);
      start_scroll_tracking(window, SB_CTL, p);
      return 0;
    }
    case WM_KEYDOWN:
      control_key(window, static_cast<UINT>(wParam));
      return 0;
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      // Asks the dialog to leave the arrow keys to the control instead of moving the focus with
      // them.
      return DLGC_WANTARROWS;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

// Works in whatever coordinates the bar rectangle has, so the same code serves painting in the
// window and hit testing on the screen. A vertical bar of length 100 gets arrows of 17, a shaft
// from 17 to 83 and, if the range is not empty, a thumb of 17.
ScrollGeometry scroll_geometry(const RECT& bar, bool vertical, const ScrollBarInfo& info) {
  ScrollGeometry g;
  g.vertical = vertical;
  g.bar = bar;
  const int length = vertical ? bar.bottom - bar.top : bar.right - bar.left;
  // On a short bar the arrows share the length instead of overlapping: a length of 20 gives two
  // arrows of 10 and no shaft.
  const int arrow = std::max(0, std::min(kArrow, length / 2));
  if (vertical) {
    g.up = RECT{bar.left, bar.top, bar.right, bar.top + arrow};
    g.down = RECT{bar.left, bar.bottom - arrow, bar.right, bar.bottom};
    g.shaft = RECT{bar.left, g.up.bottom, bar.right, g.down.top};
  } else {
    g.up = RECT{bar.left, bar.top, bar.left + arrow, bar.bottom};
    g.down = RECT{bar.right - arrow, bar.top, bar.right, bar.bottom};
    g.shaft = RECT{g.up.right, bar.top, g.down.left, bar.bottom};
  }
  const int shaft = vertical ? g.shaft.bottom - g.shaft.top : g.shaft.right - g.shaft.left;
  // The thumb is as long as an arrow, so it is left empty when the shaft cannot hold it. A bar of
  // length 40 has a shaft of 6 and shows none.
  if (info.max > info.min && shaft >= arrow && arrow > 0) {
    const int travel = shaft - arrow;
    const long long span = static_cast<long long>(info.max) - info.min;
    const long long along =
        std::clamp<long long>(info.pos - static_cast<long long>(info.min), 0, span);
    // Multiplying before dividing keeps the fraction: position 5 of 0 to 10 with travel 49 gives
    // 245 / 10 = 24, so the thumb starts at 17 + 24 = 41.
    const int offset = static_cast<int>(along * travel / span);
    if (vertical) {
      g.thumb = RECT{bar.left, g.shaft.top + offset, bar.right, g.shaft.top + offset + arrow};
    } else {
      g.thumb = RECT{g.shaft.left + offset, bar.top, g.shaft.left + offset + arrow, bar.bottom};
    }
  }
  return g;
}

ScrollPart scroll_part_at(const ScrollGeometry& g, POINT p) {
  if (gfx::contains(g.up, p)) return ScrollPart::LineUp;
  if (gfx::contains(g.down, p)) return ScrollPart::LineDown;
  if (!gfx::contains(g.shaft, p)) return ScrollPart::None;
  // Without a thumb the middle of the shaft divides the two page parts: for a shaft from 17 to 83,
  // 49 pages up and 50 pages down.
  if (gfx::is_empty(g.thumb)) {
    const bool before = g.vertical ? p.y < (g.shaft.top + g.shaft.bottom) / 2
                                   : p.x < (g.shaft.left + g.shaft.right) / 2;
    return before ? ScrollPart::PageUp : ScrollPart::PageDown;
  }
  if (gfx::contains(g.thumb, p)) return ScrollPart::Thumb;
  const bool before = g.vertical ? p.y < g.thumb.top : p.x < g.thumb.left;
  return before ? ScrollPart::PageUp : ScrollPart::PageDown;
}

// Paints from back to front: the shaft, the outline, the arrow boxes, then the thumb over the
// shaft.
void draw_scroll_bar(HDC dc, const ScrollGeometry& g, ScrollPart pressed, HBRUSH shaft) {
  const COLORREF frame = GetSysColor(COLOR_WINDOWFRAME);
  if (shaft) {
    FillRect(dc, &g.shaft, shaft);
  } else {
    paint_fill(dc, g.shaft, GetSysColor(COLOR_SCROLLBAR));
  }
  paint_outline(dc, g.bar, frame);
  // An arrow box sinks flat when pressed, its arrow moved by a pixel.
  auto arrow_box = [&](const RECT& r, bool down, Arrow arrow) {
    paint_outline(dc, r, frame);
    const RECT inner{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (down) {
      paint_fill(dc, inner, GetSysColor(COLOR_BTNFACE));
      paint_outline(dc, inner, GetSysColor(COLOR_BTNSHADOW));
      paint_arrow(dc, gfx::offset(r, 1, 1), arrow);
    } else {
      paint_face(dc, inner, true, 1);
      paint_arrow(dc, r, arrow);
    }
  };
  arrow_box(g.up, pressed == ScrollPart::LineUp, g.vertical ? Arrow::Up : Arrow::Left);
  arrow_box(g.down, pressed == ScrollPart::LineDown, g.vertical ? Arrow::Down : Arrow::Right);
  if (!gfx::is_empty(g.thumb)) {
    paint_outline(dc, g.thumb, frame);
    paint_face(dc, RECT{g.thumb.left + 1, g.thumb.top + 1, g.thumb.right - 1, g.thumb.bottom - 1},
               true, 1);
  }
}

// Gives nothing when the window has no such bar, which callers take as a reason not to start or to
// end tracking. The thumb is placed by shown_info, so during a drag it lies where it is drawn.
std::optional<ScrollGeometry> scroll_bar_on_screen(const Window& w, int bar) {
  const RECT r = screen_rect(w);
  if (bar == SB_CTL) {
    if (!is_scroll_control(w)) return std::nullopt;
    RECT local = control_bar(w);
    local =
        RECT{local.left + r.left, local.top + r.top, local.right + r.left, local.bottom + r.top};
    return scroll_geometry(local, bar_vertical(w, bar), shown_info(w, bar));
  }
  const NcLayout l = nc_layout(w);
  const RECT& part = bar == SB_VERT ? l.vscroll : l.hscroll;
  // The layout leaves the rectangle empty for a bar the window does not show.
  if (gfx::is_empty(part)) return std::nullopt;
  const RECT on_screen{part.left + r.left, part.top + r.top, part.right + r.left,
                       part.bottom + r.top};
  return scroll_geometry(on_screen, bar == SB_VERT, shown_info(w, bar));
}

void start_scroll_tracking(HWND window, int bar, POINT screen) {
  Window* w = find_window(window);
  if (!w || !w->enabled) return;
  const auto g = scroll_bar_on_screen(*w, bar);
  if (!g) return;
  const ScrollPart part = scroll_part_at(*g, screen);
  if (part == ScrollPart::None) return;
  ScrollTracker& t = tracker().emplace<ScrollTracker>();
  t.window = window;
  t.bar = bar;
  t.part = part;
  // SB_CTL on a window of another class, for which info_of is null, has already been turned away
  // by scroll_bar_on_screen.
  const ScrollBarInfo& info = *info_of(*w, bar);
  t.track_pos = info.pos;
  if (part == ScrollPart::Thumb) {
    // The distance from the thumb's leading edge to the pointer, which position_at takes off on
    // each move.
    t.thumb_offset = g->vertical ? screen.y - g->thumb.top : screen.x - g->thumb.left;
    redraw_bar(*w, bar);
    return;
  }
  t.repeat_due = Clock::now() + kFirstRepeat;
  redraw_bar(*w, bar);
  // Sent last, with the tracker filled in and the bar marked for redrawing, because the owner's
  // handler may do anything, even destroy the window.
  notify(window, bar, g->vertical, code_of(part), info.pos);
}

void scroll_input(const screen::InputEvent& e) {
  // May be called only while a ScrollTracker is running; the pointer is not tested.
  ScrollTracker& t = *tracking<ScrollTracker>();
  Window* w = find_window(t.window);
  if (!w) {
    stop_tracking();
    return;
  }
  const auto g = scroll_bar_on_screen(*w, t.bar);
  if (!g) {
    stop_tracking();
    return;
  }
  const POINT p{e.x, e.y};
  if (e.kind == screen::InputKind::MouseMove) {
    if (t.part == ScrollPart::Thumb) {
      const ScrollBarInfo& info = *info_of(*w, t.bar);
      const int pos = position_at(*g, info, p, t.thumb_offset);
      // Several pixels can map to one position, so the owner hears only of real changes.
      if (pos != t.track_pos) {
        t.track_pos = pos;
        redraw_bar(*w, t.bar);
        notify(t.window, t.bar, g->vertical, SB_THUMBTRACK, pos);
      }
    } else {
      t.over = scroll_part_at(*g, p) == t.part;
    }
    return;
  }
  if (e.kind == screen::InputKind::MouseUp && e.button == 1) {
    // A copy, because stop_tracking ends the tracker that t refers to, and its fields are still
    // needed for the last notification.
    const ScrollTracker done = t;
    stop_tracking();
    // With tracking over, the thumb is drawn at the stored position again. It stays where it was
    // dropped only if the owner sets that position when it gets SB_THUMBPOSITION.
    redraw_bar(*w, done.bar);
    if (done.part == ScrollPart::Thumb) {
      notify(done.window, done.bar, g->vertical, SB_THUMBPOSITION, done.track_pos);
    } else {
      notify(done.window, done.bar, g->vertical, SB_ENDSCROLL, 0);
    }
  }
}

void scroll_repeat() {
  ScrollTracker* running = tracking<ScrollTracker>();
  if (!running) return;
  ScrollTracker& t = *running;
  if (t.part == ScrollPart::Thumb || Clock::now() < t.repeat_due) return;
  // Counted from now rather than from the last due time, so a late call sends one step and not a
  // burst to catch up.
  t.repeat_due = Clock::now() + kRepeat;
  Window* w = find_window(t.window);
  if (!w) {
    stop_tracking();
    return;
  }
  const auto g = scroll_bar_on_screen(*w, t.bar);
  if (!g) return;
  // A page step stops once the thumb has come under the pointer.
  t.over = scroll_part_at(*g, pointer_position()) == t.part;
  // The stored position is read afresh for each step, since the owner may have moved it in answer
  // to the one before.
  if (t.over) notify(t.window, t.bar, g->vertical, code_of(t.part), info_of(*w, t.bar)->pos);
}

void register_scroll_bar_class() {
  WNDCLASS wc;
  wc.lpfnWndProc = scroll_bar_proc;
  wc.lpszClassName = "SCROLLBAR";
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  RegisterClass(&wc);
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

// Returns the previous position, or 0 when there is no such window or bar.
int SetScrollPos(HWND window, int bar, int position, BOOL redraw) {
  Window* w = find_window(window);
  if (!w) return 0;
  ScrollBarInfo* info = info_of(*w, bar);
  if (!info) return 0;
  const int old = info->pos;
  // std::clamp needs its bounds in order, while a program may set a range with the minimum above
  // the maximum.
  info->pos = std::clamp(position, std::min(info->min, info->max), std::max(info->min, info->max));
  if (redraw && info->pos != old) redraw_bar(*w, bar);
  return old;
}

// During a drag this is still the stored position; the dragged one reaches the owner only in the
// notifications.
int GetScrollPos(HWND window, int bar) {
  Window* w = find_window(window);
  if (!w) return 0;
  ScrollBarInfo* info = info_of(*w, bar);
  return info ? info->pos : 0;
}

void SetScrollRange(HWND window, int bar, int minimum, int maximum, BOOL redraw) {
  Window* w = find_window(window);
  if (!w) return;
  ScrollBarInfo* info = info_of(*w, bar);
  if (!info) return;
  info->min = minimum;
  info->max = maximum;
  // The position is pulled into the new range without a notification: 80 becomes 50 when 0 to 100
  // shrinks to 0 to 50.
  info->pos = std::clamp(info->pos, std::min(minimum, maximum), std::max(minimum, maximum));
  // Redrawn even if the position stayed the same, because the thumb's place depends on the range
  // too.
  if (redraw) redraw_bar(*w, bar);
}

// Either pointer may be null when the caller wants only one bound; a missing window or bar reads
// as 0 to 0.
void GetScrollRange(HWND window, int bar, int* minimum, int* maximum) {
  Window* w = find_window(window);
  ScrollBarInfo* info = w ? info_of(*w, bar) : nullptr;
  if (minimum) *minimum = info ? info->min : 0;
  if (maximum) *maximum = info ? info->max : 0;
}
