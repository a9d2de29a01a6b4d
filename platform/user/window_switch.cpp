// Switching between top-level windows by the keyboard: Alt+F6 among the
// windows of one program (its main window and the windows it owns), Alt+Tab
// and Alt+Esc among the programs' windows of the desktop, with Shift the
// other way round.
#include <algorithm>
#include <vector>

#include "user/context.h"
#include "user/message.h"
#include "user/window.h"
#include "user/window_switch.h"

namespace plat::user {

namespace {

// While Alt stays down, each Tab goes one window further along the order
// that the first Tab found.
struct Switch {
  std::vector<HWND> order;
  std::size_t at = 0;
};

Switch& switch_record() { return part<Switch>(Part::Switch); }

Window* root_owner(Window* w) {
  while (w && w->owner) {
    Window* owner = find_window(w->owner);
    if (!owner) break;
    w = owner;
  }
  return w;
}

bool can_take_switch(const Window& w) {
  return is_top_level(w) && w.visible && !w.dying && !w.destroyed;
}

// The desktop's programs: the visible windows without an owner, topmost
// first, icons included.
std::vector<HWND> program_windows() {
  std::vector<HWND> out;
  for (HWND h : z_order()) {
    const Window* w = find_window(h);
    if (w && !w->owner && can_take_switch(*w)) out.push_back(h);
  }
  return out;
}

// The window that a switch to a program activates: its main window, or,
// while that is disabled by a modal dialog, the topmost enabled window it
// owns.
HWND switch_target(HWND program) {
  Window* w = find_window(program);
  if (!w || w->enabled) return program;
  for (HWND h : z_order()) {
    Window* o = find_window(h);
    if (o && o != w && o->enabled && can_take_switch(*o) && root_owner(o) == w) return h;
  }
  return program;
}

// A program switched to by Alt+Tab is restored when it is an icon, if it
// agrees (WM_QUERYOPEN); Alt+Esc leaves icons as they are.
void activate_program(HWND program, bool restore) {
  const HWND target = switch_target(program);
  SetActiveWindow(target);
  Window* w = find_window(target);
  if (restore && w && w->show == ShowState::Minimized) send(target, WM_SYSCOMMAND, SC_RESTORE, 0);
}

// Alt+F6: the next window of the program in the order they were made.
void next_window_of_program(Window& from, bool backwards) {
  Window* root = root_owner(top_level_of(&from));
  if (!root) return;
  std::vector<HWND> family;
  for (HWND h : z_order()) {
    Window* w = find_window(h);
    if (w && can_take_switch(*w) && w->enabled && w->show != ShowState::Minimized &&
        root_owner(w) == root)
      family.push_back(h);
  }
  if (family.size() < 2) return;
  std::sort(family.begin(), family.end(), [](HWND a, HWND b) { return a.value < b.value; });
  const auto here = std::find(family.begin(), family.end(), top_level_of(&from)->handle);
  std::size_t at = here == family.end() ? 0 : static_cast<std::size_t>(here - family.begin());
  at = backwards ? (at + family.size() - 1) % family.size() : (at + 1) % family.size();
  SetActiveWindow(family[at]);
}

void next_program(Window& from, bool backwards) {
  Switch& s = switch_record();
  if (s.order.empty()) {
    s.order = program_windows();
    const Window* root = root_owner(top_level_of(&from));
    const auto here = std::find(s.order.begin(), s.order.end(), root ? root->handle : HWND());
    s.at = here == s.order.end() ? 0 : static_cast<std::size_t>(here - s.order.begin());
  }
  std::erase_if(s.order, [](HWND h) { return !find_window(h); });
  if (s.order.size() < 2) return;
  const std::size_t n = s.order.size();
  s.at = backwards ? (s.at + n - 1) % n : (s.at + 1) % n;
  activate_program(s.order[s.at], true);
}

// Alt+Esc sends the active program below all others and activates the one
// now on top; Shift+Alt+Esc activates the one at the bottom.
void cycle_programs(Window& from, bool backwards) {
  const std::vector<HWND> programs = program_windows();
  if (programs.size() < 2) return;
  if (backwards) {
    activate_program(programs.back(), false);
    return;
  }
  Window* root = root_owner(top_level_of(&from));
  if (!root) return;
  const HWND leaving = root->handle;
  z_to_bottom(leaving);
  for (HWND h : program_windows()) {
    if (h != leaving) {
      activate_program(h, false);
      return;
    }
  }
}

}  // namespace

bool switch_by_key(HWND window, WPARAM key, bool shift) {
  Window* w = find_window(window);
  if (!w) return false;
  switch (key) {
    case VK_F6:
      next_window_of_program(*w, shift);
      return true;
    case VK_TAB:
      next_program(*w, shift);
      return true;
    case VK_ESCAPE:
      cycle_programs(*w, shift);
      return true;
    default:
      return false;
  }
}

void end_switch() { switch_record() = Switch{}; }

}  // namespace plat::user
