// The running tracker: at most one, in the context's slot.
#include "user/tracker.h"

#include <type_traits>

#include "user/context.h"

namespace plat::user {

Tracker& tracker() { return part<Tracker>(Part::Tracker); }

void stop_tracking() { tracker() = std::monostate{}; }

HWND tracked_window() {
  return std::visit(
      [](const auto& t) {
        if constexpr (std::is_same_v<std::decay_t<decltype(t)>, std::monostate>) {
          return HWND();
        } else {
          return t.window;
        }
      },
      tracker());
}

}  // namespace plat::user
