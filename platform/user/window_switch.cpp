// Switching between top-level windows by the keyboard: Alt+F6 among the
// windows of one program (its main window and the windows it owns), Alt+Tab
// and Alt+Esc among the programs' windows of the desktop, with Shift the
// other way round.
#include "user/window_switch.h"

#include <algorithm>
#include <vector>

#include "user/compose.h"
#include "user/context.h"
#include "user/icon.h"
#include "user/menu.h"
#include "user/message.h"
#include "user/metrics.h"
#include "user/tracker.h"
#include "user/window.h"

namespace plat::user {

namespace {

// While Alt stays down, each Tab goes one program further along the order
// that the first Tab found, shown in a box in the middle of the screen;
// the program chosen is switched to when Alt comes up, and Escape meanwhile
// switches to none.
struct Switch {
  std::vector<HWND> order;
  std::size_t at = 0;
  HWND chosen;  // none while no box is shown
};

constexpr int kBoxHeight = 56;
constexpr int kBoxPadding = 12;

RECT switch_box() {
  const RECT desktop = desktop_rect();
  const int width = std::min(400, desktop.right - desktop.left);
  const int x = (desktop.left + desktop.right - width) / 2;
  const int y = (desktop.top + desktop.bottom - kBoxHeight) / 2;
  return RECT{x, y, x + width, y + kBoxHeight};
}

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
  s.at = std::min(s.at, n - 1);
  s.at = backwards ? (s.at + n - 1) % n : (s.at + 1) % n;
  s.chosen = s.order[s.at];
  mark_dirty(switch_box());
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
      if (switch_record().chosen) {
        cancel_switch();
      } else {
        cycle_programs(*w, shift);
      }
      return true;
    default:
      return false;
  }
}

void cancel_switch() {
  if (switch_record().chosen) mark_dirty(switch_box());
  switch_record() = Switch{};
}

void end_switch() {
  const HWND chosen = switch_record().chosen;
  cancel_switch();
  if (!find_window(chosen)) return;
  if (tracking<MenuTracker>()) end_menu();
  activate_program(chosen, true);
}

void draw_switch_box(gfx::Surface& desktop, const RECT& clip) {
  const Window* w = find_window(switch_record().chosen);
  if (!w) return;
  const RECT box = switch_box();
  gfx::fill_rect(desktop, box, clip, sys_pixel(COLOR_WINDOWFRAME));
  const RECT face{box.left + 2, box.top + 2, box.right - 2, box.bottom - 2};
  gfx::fill_rect(desktop, face, clip, sys_pixel(COLOR_BTNFACE));
  int x = face.left + kBoxPadding;
  if (const gfx::IndexedImage* icon = icon_image(class_icon(*w))) {
    gfx::draw_indexed(desktop, x, (face.top + face.bottom - icon->height) / 2, *icon, clip);
    x += icon->width + kBoxPadding;
  }
  const std::string_view title = gfx::fit_text(w->text, std::max(0, face.right - kBoxPadding - x));
  gfx::draw_text(desktop, x, (face.top + face.bottom - gfx::kFontHeight) / 2, title,
                 sys_pixel(COLOR_BTNTEXT), false, gfx::Pixel{}, clip);
}

}  // namespace plat::user
