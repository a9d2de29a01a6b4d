// The trackers: at most one runs at a time (a menu, a frame drag, a caption
// button, a scroll bar) and takes the input while it runs; window.cpp keeps
// the one that runs.
#pragma once

#include <variant>

#include "user/menu.h"
#include "user/scrollbar.h"
#include "user/window.h"

namespace plat::user {

// What the menu loop knows while a menu is open.
struct MenuTracker {
  HWND window;
  bool system = false;  // the system menu (of a window or an icon)
  int bar_item = -1;    // highlighted menu-bar item
  bool popup_open = false;
  HMENU popup;
  std::vector<MenuItem> popup_items;  // as shown
  int popup_item = -1;
  RECT popup_rect;  // screen
  bool from_icon = false;
  Clock::time_point opened;
  bool keyboard = false;
  bool button_down = false;
};

// A frame drag: moving by the caption or sizing by a border.
struct FrameTracker {
  HWND window;
  LRESULT hit = HTCAPTION;
  POINT start;
  RECT start_rect;
  bool keyboard = false;  // Move or Size chosen from the system menu
  POINT pointer;          // where the keys have put the pointer
  POINT min_track;        // the sizes a drag may give, from WM_GETMINMAXINFO
  POINT max_track;
};

// A caption button (minimise, maximise) held down: it acts on release
// over it.
struct CaptionButtonTracker {
  HWND window;
  LRESULT hit = HTMINBUTTON;
  bool pressed = true;  // the pointer is over the button
};

struct ScrollTracker {
  HWND window;
  int bar = SB_VERT;
  ScrollPart part = ScrollPart::None;
  bool over = true;  // the pointer is still on the part
  Clock::time_point repeat_due;
  int thumb_offset = 0;
  int track_pos = 0;
};

// At most one tracker runs at a time, and while it runs it takes the input.
using Tracker =
    std::variant<std::monostate, MenuTracker, FrameTracker, CaptionButtonTracker, ScrollTracker>;

// The running tracker, and the one of a kind while it runs (else null).
Tracker& tracker();

template <typename T>
T* tracking() {
  return std::get_if<T>(&tracker());
}

void stop_tracking();

// The window the running tracker works on; null when none runs.
HWND tracked_window();

}  // namespace plat::user
