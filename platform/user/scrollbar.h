// Scroll bars (scrollbar.cpp), for the window bars and the SCROLLBAR
// control: ranges, geometry, drawing, hit test and tracking.
#pragma once

#include "user/window.h"

namespace plat::user {

struct ScrollBarInfo {
  int min = 0;
  int max = 0;
  int pos = 0;
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

// Scroll bars, for the window bars and the SCROLLBAR control.
struct ScrollGeometry {
  bool vertical = true;
  RECT bar;
  RECT up;
  RECT down;
  RECT shaft;
  RECT thumb;  // empty when the range is empty
};

ScrollGeometry scroll_geometry(const RECT& bar, bool vertical, const ScrollBarInfo& info);

// A bar's range and position (SB_VERT, SB_HORZ; SB_CTL for a scroll bar
// control), as the program set them.
ScrollBarInfo bar_info(const Window& window, int bar);

// A bar's info as drawn: while its thumb is dragged, at the tracked place.
ScrollBarInfo shown_info(const Window& window, int bar);

ScrollPart scroll_part_at(const ScrollGeometry& geometry, POINT point);

// The part of a bar held down by the pointer; None when none is.
ScrollPart pressed_part(const Window& window, int bar);

// Draws the bar at the geometry's place in the context's coordinates, its
// shaft with `shaft` (the parent's WM_CTLCOLOR answer), else COLOR_SCROLLBAR.
void draw_scroll_bar(HDC dc, const ScrollGeometry& geometry, ScrollPart pressed,
                     HBRUSH shaft = HBRUSH());

// The bar of a window (SB_VERT, SB_HORZ) or of a scroll bar control (SB_CTL),
// in screen coordinates.
std::optional<ScrollGeometry> scroll_bar_on_screen(const Window& window, int bar);

void start_scroll_tracking(HWND window, int bar, POINT screen);

void register_scroll_bar_class();

void scroll_input(const screen::InputEvent& event);

void scroll_repeat();

}  // namespace plat::user
