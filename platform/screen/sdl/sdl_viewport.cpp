// The scaling and centring of the desktop in the host window.
#include "screen/sdl/sdl_viewport.h"

#include <algorithm>
#include <cstdint>

namespace plat::screen::sdl {

namespace {

// Division rounding towards minus infinity, so that the pixels left of the
// desktop map to negative desktop columns.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
  // C++ division truncates towards zero, so one is taken off when a remainder is left and the
  // signs differ: -1 / 2 gives 0, then -1.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// value * numerator / denominator, rounded down.
int scaled(int value, int numerator, int denominator) {
  // The product is formed in 64 bits, since two int factors can overflow 32; the denominator must
  // not be zero.
  return static_cast<int>(floor_div(std::int64_t{value} * numerator, denominator));
}

}  // namespace

Size fitting_size(int desktop_w, int desktop_h, int available_w, int available_h) {
  if (desktop_w <= 0 || desktop_h <= 0) return Size{1, 1};
  const int w = std::max(1, available_w);
  const int h = std::max(1, available_h);
  // The width decides when w / desktop_w <= h / desktop_h.
  if (std::int64_t{w} * desktop_h <= std::int64_t{h} * desktop_w) {
    // A 1024 x 768 desktop in 800 x 700 gives 614400 <= 716800, hence 800 x 600.
    return Size{w, std::max(1, scaled(w, desktop_h, desktop_w))};
  }
  return Size{std::max(1, scaled(h, desktop_w, desktop_h)), h};
}

Viewport Viewport::fit(int desktop_w, int desktop_h, int window_w, int window_h) {
  Viewport v;
  v.desktop_w = std::max(1, desktop_w);
  v.desktop_h = std::max(1, desktop_h);
  const Size size = fitting_size(v.desktop_w, v.desktop_h, window_w, window_h);
  // An odd spare pixel goes to the right; a window narrower than the size pins the target at 0.
  const int left = std::max(0, (window_w - size.w) / 2);
  const int top = std::max(0, (window_h - size.h) / 2);
  v.target = RECT{left, top, left + size.w, top + size.h};
  // Division rounding up: 1500 over 1000 columns gives 2499 / 1000 = 2.
  v.factor = std::max(1, (size.w + v.desktop_w - 1) / v.desktop_w);
  return v;
}

bool Viewport::exact() const {
  return target.right - target.left == desktop_w * factor &&
         target.bottom - target.top == desktop_h * factor;
}

RECT Viewport::to_window(const RECT& desktop) const {
  const int w = target.right - target.left;
  const int h = target.bottom - target.top;
  // Edges are scaled, not sizes, so that adjoining desktop rectangles still share an edge in the
  // window.
  return RECT{target.left + scaled(desktop.left, w, desktop_w),
              target.top + scaled(desktop.top, h, desktop_h),
              target.left + scaled(desktop.right, w, desktop_w),
              target.top + scaled(desktop.bottom, h, desktop_h)};
}

bool Viewport::to_desktop(int wx, int wy, POINT& desktop) const {
  // Divides by the target's size, which is zero until fit() has set it.
  const int x = scaled(wx - target.left, desktop_w, target.right - target.left);
  const int y = scaled(wy - target.top, desktop_h, target.bottom - target.top);
  desktop.x = std::clamp(x, 0, desktop_w - 1);
  desktop.y = std::clamp(y, 0, desktop_h - 1);
  // Clamping changes only coordinates outside the desktop, so a difference means the letterbox.
  return x == desktop.x && y == desktop.y;
}

}  // namespace plat::screen::sdl
