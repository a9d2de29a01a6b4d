// Errors of the X server that are no fault of the program's.
#pragma once

namespace plat::screen::sdl {

// Replaces Xlib's default error handler, which ends the program, with one
// that passes over a window that vanished (another client's window that an
// event was on its way to: a clipboard requester, a closing tool) and tells
// any other error on standard error. Without X in use it is never called.
void keep_running_on_x_errors();

}  // namespace plat::screen::sdl
