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
  int dispatch_depth = 0;


  std::deque<MSG> queue;
  bool quit = false;
  int quit_code = 0;
  bool session_ended = false;
  std::vector<Timer> timers;

  Tracker tracker;

  std::unique_ptr<IdleHook> idle_hook;
  // Returns of GetMessage and PeekMessage to their caller: a loop of the
  // program has looked at its own conditions since the count was read.
  std::uint64_t loop_returns = 0;
  int modal_depth = 0;  // dialog loops running
  bool trace = false;
  Clock::time_point last_reap;
  std::size_t children_seen = 0;  // of the kernel's children list, at the last look
  int children_running = 0;
};

State& state();

}  // namespace plat::user
