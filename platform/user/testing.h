// What tests (and benchmarks and fuzz targets) set up the window manager
// with: a fresh start, message boxes answered by a hook, the compositor
// driven by hand.
#pragma once

#include <functional>
#include <string>

#include "user/user.h"

namespace plat::user {

// A fresh window manager, with no window, class or screen (tests).
void reset_state();

// Tests: when a hook is set, MessageBox calls it instead of showing a box
// and returns its answer. Texts are CP932.
using MessageBoxHook =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;
void set_message_box_hook(MessageBoxHook hook);

// Composes the changes since the last compose, or with `whole` the whole
// desktop afresh, whether or not the screen shows frames (the compositor's
// benchmark).
void compose_desktop(bool whole);

}  // namespace plat::user
