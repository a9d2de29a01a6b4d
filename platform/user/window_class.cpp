// Window classes: registration, the class words, and the class of a
// window.
#include <string>
#include <vector>

#include "user/context.h"
#include "user/startup.h"
#include "user/window.h"

namespace plat::user {

namespace {

// Keeps the registered window classes in one table of the context and finds them by name. A window
// holds just its class's name, so the class words and class_of look the class up afresh, and a
// word set through one window holds for the whole class. Registration copies the caller's record
// and strings; removal is refused while a live window carries the name.
struct Classes {
  std::vector<WindowClass> classes;
};

Classes& class_table() { return part<Classes>(Part::Classes); }

}  // namespace

// The result points into the vector, so registering or removing a class may leave it dangling: use
// it at once.
WindowClass* find_class(std::string_view name) {
  for (WindowClass& c : class_table().classes) {
    if (same_name(c.name, name)) return &c;
  }
  return nullptr;
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

ATOM RegisterClass(const WNDCLASS* window_class) {
  ensure_started();
  if (!window_class || !window_class->lpszClassName || !window_class->lpfnWndProc) return 0;
  // A name taken in any ASCII case is refused, so a lookup has one match at most.
  if (find_class(window_class->lpszClassName)) return 0;
  WindowClass c;
  c.name = window_class->lpszClassName;
  c.wc = *window_class;
  // The caller's string may go away after the call; the copy in name replaces it.
  c.wc.lpszClassName = nullptr;
  if (window_class->lpszMenuName) {
    // A menu given by number is kept as text: 5 becomes "#5".
    c.menu_name =
        IS_INTRESOURCE(window_class->lpszMenuName)
            ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(window_class->lpszMenuName))
            : window_class->lpszMenuName;
  }
  c.wc.lpszMenuName = nullptr;
  class_table().classes.push_back(std::move(c));
  // The size counts the class just added, so the first gives 0xC001.
  return static_cast<ATOM>(0xC000 + class_table().classes.size());
}

BOOL UnregisterClass(LPCSTR class_name, HINSTANCE) {
  if (!class_name) return FALSE;
  for (const Window* w : live_windows()) {
    if (same_name(w->class_name, class_name)) return FALSE;
  }
  const auto removed = std::erase_if(
      class_table().classes, [&](const WindowClass& c) { return same_name(c.name, class_name); });
  return removed ? TRUE : FALSE;
}

WORD SetClassWord(HWND window, int index, WORD value) {
  Window* w = find_window(window);
  if (!w) return 0;
  WindowClass* c = find_class(w->class_name);
  if (!c) return 0;
  // Stays 0 for an index not handled below, the same answer as for an unknown window.
  WORD old = 0;
  switch (index) {
    case GCW_HICON:
      old = c->wc.hIcon.value;
      c->wc.hIcon = HICON(value);
      // Minimised windows stand on the desktop as icons, so those of this class must be drawn
      // again.
      for (const Window* other : live_windows()) {
        if (same_name(other->class_name, c->name) && other->show == ShowState::Minimized) {
          mark_window_dirty(*other);
        }
      }
      break;
    case GCW_HCURSOR:
      old = c->wc.hCursor.value;
      c->wc.hCursor = HCURSOR(value);
      break;
    case GCW_HBRBACKGROUND:
      old = c->wc.hbrBackground.value;
      c->wc.hbrBackground = HBRUSH(value);
      break;
    default:
      break;
  }
  return old;
}

WORD GetClassWord(HWND window, int index) {
  Window* w = find_window(window);
  if (!w) return 0;
  WindowClass* c = find_class(w->class_name);
  if (!c) return 0;
  switch (index) {
    case GCW_HICON:
      return c->wc.hIcon.value;
    case GCW_HCURSOR:
      return c->wc.hCursor.value;
    case GCW_HBRBACKGROUND:
      return c->wc.hbrBackground.value;
    default:
      return 0;
  }
}

// Null when no class has the name; otherwise valid only as long as find_class's pointer.
const WNDCLASS* plat::user::class_of(const Window& w) {
  WindowClass* c = find_class(w.class_name);
  return c ? &c->wc : nullptr;
}
