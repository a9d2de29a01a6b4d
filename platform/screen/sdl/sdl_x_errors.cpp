// The X error handler of the SDL screen.
#include "screen/sdl/sdl_x_errors.h"

#include <X11/Xlib.h>

#include <cstdio>

namespace plat::screen::sdl {

namespace {

int report_x_error(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  char text[128] = "";
  XGetErrorText(display, error->error_code, text, sizeof text);
  std::fprintf(stderr, "screen: X error: %s (request %d)\n", text, error->request_code);
  return 0;
}

}  // namespace

void keep_running_on_x_errors() { XSetErrorHandler(report_x_error); }

}  // namespace plat::screen::sdl
