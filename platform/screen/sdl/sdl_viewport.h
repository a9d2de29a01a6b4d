// Where the desktop stands inside the host window: the largest rectangle of
// the desktop's aspect that fits, centred in a letterbox; the integer factor
// of the sharp enlargement that precedes the smooth reduction to that
// rectangle; and the mappings between window pixels and desktop pixels.
// Pure arithmetic, so it is tested without a display.
#pragma once

#include "wintypes.h"

namespace plat::screen::sdl {

struct Size {
  int w = 0;
  int h = 0;
};

// The largest size of the desktop's aspect within available_w x available_h,
// at least 1 x 1.
Size fitting_size(int desktop_w, int desktop_h, int available_w, int available_h);

struct Viewport {
  int desktop_w = 0;
  int desktop_h = 0;
  // The desktop's rectangle in window pixels.
  RECT target{};
  // The desktop is first enlarged by nearest neighbour to this factor, the
  // scale rounded up (at least 1), then reduced smoothly to the target.
  int factor = 1;

  // The layout of a desktop in a window of window_w x window_h pixels.
  static Viewport fit(int desktop_w, int desktop_h, int window_w, int window_h);

  // The target is the enlargement itself: no smooth step is needed.
  bool exact() const;
  RECT desktop_in_window() const { return target; }
  // A desktop rectangle in window pixels.
  RECT to_window(const RECT& desktop) const;
  // The desktop pixel under window pixel (wx, wy), clamped to the desktop.
  // False when the window pixel lies outside the desktop (in the letterbox).
  bool to_desktop(int wx, int wy, POINT& desktop) const;
};

}  // namespace plat::screen::sdl
