// The X clipboard as another program sees it: `read` prints its text
// (UTF8_STRING) and fails when no one owns it; `take` makes this program its
// owner for a moment, as a copy in another program would.
//
//   x_clipboard read|take
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstdio>
#include <cstring>

namespace {

int read_clipboard(Display* display, Window window, Atom clipboard) {
  const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  const Atom property = XInternAtom(display, "X_CLIPBOARD_READ", False);
  XConvertSelection(display, clipboard, utf8, property, window, CurrentTime);
  for (;;) {
    XEvent event;
    XNextEvent(display, &event);
    if (event.type != SelectionNotify) continue;
    if (event.xselection.property == None) return 1;
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long left = 0;
    unsigned char* data = nullptr;
    XGetWindowProperty(display, window, property, 0, 1 << 24, False, AnyPropertyType, &type,
                       &format, &count, &left, &data);
    if (data) {
      std::fwrite(data, 1, count, stdout);
      XFree(data);
    }
    return 0;
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 || (std::strcmp(argv[1], "read") != 0 && std::strcmp(argv[1], "take") != 0)) {
    std::fprintf(stderr, "usage: x_clipboard read|take\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "x_clipboard: no display\n");
    return 1;
  }
  const Window window =
      XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
  const Atom clipboard = XInternAtom(display, "CLIPBOARD", False);
  int status = 0;
  if (std::strcmp(argv[1], "read") == 0) {
    status = read_clipboard(display, window, clipboard);
  } else {
    XSetSelectionOwner(display, clipboard, window, CurrentTime);
    status = XGetSelectionOwner(display, clipboard) == window ? 0 : 1;
  }
  XCloseDisplay(display);
  return status;
}
