// Integer scaling and centring of the desktop in the host window.
#include "screen/sdl/sdl_viewport.h"

#include <algorithm>

namespace plat::screen::sdl {

namespace {

// Division rounding towards minus infinity, so that the pixels left of the
// desktop map to negative desktop columns.
int floor_div(int a, int b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

int fitting_scale(int desktop_w, int desktop_h, int available_w, int available_h) {
  if (desktop_w <= 0 || desktop_h <= 0) return 1;
  return std::max(1, std::min(available_w / desktop_w, available_h / desktop_h));
}

Viewport Viewport::fit(int desktop_w, int desktop_h, int window_w, int window_h) {
  Viewport v;
  v.desktop_w = desktop_w;
  v.desktop_h = desktop_h;
  v.scale = fitting_scale(desktop_w, desktop_h, window_w, window_h);
  v.offset_x = std::max(0, (window_w - desktop_w * v.scale) / 2);
  v.offset_y = std::max(0, (window_h - desktop_h * v.scale) / 2);
  return v;
}

RECT Viewport::desktop_in_window() const { return to_window(RECT{0, 0, desktop_w, desktop_h}); }

RECT Viewport::to_window(const RECT& desktop) const {
  return RECT{offset_x + desktop.left * scale, offset_y + desktop.top * scale,
              offset_x + desktop.right * scale, offset_y + desktop.bottom * scale};
}

bool Viewport::to_desktop(int wx, int wy, POINT& desktop) const {
  const int x = floor_div(wx - offset_x, scale);
  const int y = floor_div(wy - offset_y, scale);
  desktop.x = std::clamp(x, 0, std::max(0, desktop_w - 1));
  desktop.y = std::clamp(y, 0, std::max(0, desktop_h - 1));
  return x == desktop.x && y == desktop.y;
}

}  // namespace plat::screen::sdl
