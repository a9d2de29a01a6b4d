// What the automation drives the window system with, beside the read-only
// views of observe.h: the idle hook, input as a person makes it, the
// logoff, the loops running and the desktop as composed.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

#include "screen/screen.h"
#include "user/user.h"

namespace plat::user {

// What runs when the program is idle: it waits for input and has nothing
// queued and nothing to paint. The automation is one; the window manager
// knows no more of it than this.
class IdleHook {
 public:
  virtual ~IdleHook() = default;
  // Does one thing, if there is something to do; true when it did.
  virtual bool run() = 0;
  // When it wants to run again without input; nullopt: not before input.
  virtual std::optional<std::chrono::steady_clock::time_point> deadline() const = 0;
};
// The hook lives with the platform context; null removes it. Not from
// inside the hook's own run().
void set_idle_hook(std::unique_ptr<IdleHook> hook);
IdleHook* idle_hook();

// Input from the screen or from automation, as a person would produce it.
void route_input(const screen::InputEvent& event);
// Dialog loops running.
int modal_depth();
// How many times GetMessage and PeekMessage returned to their caller: a
// loop of the program has looked at its own conditions since.
std::uint64_t loop_returns();

// The next click starts afresh: it never makes a double click with the last.
void forget_last_click();

// The logoff: every main window is destroyed, so that its WM_DESTROY
// handling runs, and the message loops end.
void end_session();

// The desktop with every change composed (automation snapshots, tests).
const gfx::Surface& desktop_surface();
// Composes and presents every change since the last call, on a screen that
// shows frames; the headless screen's desktop is composed when it is read.
void present_desktop();

}  // namespace plat::user
