// State of the platform's user services. It is this room's part of the one
// platform context: nothing else in the room is mutable global state.
#pragma once

#include <deque>
#include <map>

#include "user/context.h"
#include "user/wm.h"

namespace plat::user {

struct State {
  std::array<std::shared_ptr<void>, static_cast<std::size_t>(Part::Count)> parts;
  bool started = false;

  std::vector<WindowClass> classes;
  std::map<WORD, std::unique_ptr<Window>> windows;
  std::vector<std::unique_ptr<Window>> graveyard;
  std::vector<HWND> zorder;  // top-level windows, topmost first
  WORD next_window = 1;

  Tracker tracker;
};

State& state();

}  // namespace plat::user
