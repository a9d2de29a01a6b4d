// Where the desktop stands inside the host window: the integer scale, the
// centring offset of the letterbox, and the mappings between window pixels
// and desktop pixels. Pure arithmetic, so it is tested without a display.
#pragma once

#include "wintypes.h"

namespace plat::screen::sdl {

// The largest integer factor at which a desktop of desktop_w x desktop_h fits
// into available_w x available_h; at least 1.
int fitting_scale(int desktop_w, int desktop_h, int available_w, int available_h);

struct Viewport {
  int desktop_w = 0;
  int desktop_h = 0;
  int scale = 1;
  // Window pixel of the desktop's top-left corner. Never negative: a window
  // smaller than the desktop shows its top-left part.
  int offset_x = 0;
  int offset_y = 0;

  // The layout of a desktop in a window of window_w x window_h pixels.
  static Viewport fit(int desktop_w, int desktop_h, int window_w, int window_h);

  // The desktop's rectangle in window pixels.
  RECT desktop_in_window() const;
  // A desktop rectangle in window pixels.
  RECT to_window(const RECT& desktop) const;
  // The desktop pixel under window pixel (wx, wy), clamped to the desktop.
  // False when the window pixel lies outside the desktop (in the letterbox).
  bool to_desktop(int wx, int wy, POINT& desktop) const;
};

}  // namespace plat::screen::sdl
