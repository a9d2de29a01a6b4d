// Windows: creation and destruction, the tree and the z-order, geometry on
// the screen and in the surfaces, placement, texts, the window words and
// enumeration. Classes are window_class.cpp's, the show states
// show_state.cpp's and the running tracker tracker.cpp's.
#include "user/window.h"

#include <algorithm>
#include <cstring>

#include "kernel/codepage.h"
#include "kernel/process.h"
#include "kernel/sjis.h"
#include "user/caret.h"
#include "user/compose.h"
#include "user/context.h"
#include "user/controls.h"
#include "user/dialog.h"
#include "user/drive.h"
#include "user/focus.h"
#include "user/icon.h"
#include "user/menu.h"
#include "user/message.h"
#include "user/metrics.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/scrollbar.h"
#include "user/startup.h"
#include "user/trace.h"
#include "user/tracker.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

struct WindowTable {
  bool started = false;
  std::map<WORD, std::unique_ptr<Window>> windows;
  std::vector<std::unique_ptr<Window>> graveyard;  // destroyed, freed when no procedure runs
  std::vector<HWND> zorder;                        // top-level windows, topmost first
  WORD next_window = 1;
};

WindowTable& table() { return part<WindowTable>(Part::Windows); }

// Zero is the null handle, so the counter goes from 0xFFFF back to 1. A freed number is not handed
// out again until the counter comes round to it, which keeps a stale handle from soon meaning
// another window. Gives null when all 65535 numbers are taken.
HWND allocate_window() {
  WindowTable& s = table();
  for (int tries = 0; tries < 0xFFFF; ++tries) {
    const WORD candidate = s.next_window;
    s.next_window = candidate == 0xFFFF ? 1 : static_cast<WORD>(candidate + 1);
    if (!s.windows.contains(candidate)) return HWND(candidate);
  }
  return HWND();
}

// Default placement of a top-level window: cascaded from the top-left.
RECT default_rect(int x, int y, int width, int height) {
  WindowTable& s = table();
  // The new window is not in the z-order yet, so the count is of those before it. With 3 windows
  // the offset is 72 and the corner (96, 96); with 8 it starts again at (24, 24).
  const int cascade = static_cast<int>(s.zorder.size() % 8) * 24;
  const int sw = desktop_rect().right;
  const int sh = desktop_rect().bottom;
  RECT r;
  r.left = x == CW_USEDEFAULT ? 24 + cascade : x;
  // x alone decides for both coordinates and width alone for both sizes: with x at CW_USEDEFAULT,
  // y is ignored. On a 640 by 480 desktop the default size is 480 by 360.
  r.top = x == CW_USEDEFAULT ? 24 + cascade : y;
  const int w = width == CW_USEDEFAULT ? sw * 3 / 4 : width;
  const int h = width == CW_USEDEFAULT ? sh * 3 / 4 : height;
  r.right = r.left + w;
  r.bottom = r.top + h;
  return r;
}

void remove_from_lists(Window& w) {
  WindowTable& s = table();
  std::erase(s.zorder, w.handle);
  // A dying parent can still be found until it is marked destroyed, so this also changes its
  // children list while destroy_tree is walking it; that is why the walk uses a copy.
  if (Window* parent = find_window(w.parent)) std::erase(parent->children, w.handle);
  release_icon_slot(w);
  forget_messages_of(w.handle);
}

void destroy_tree(HWND handle) {
  WindowTable& s = table();
  // Owned windows go first, then the window and its children.
  for (HWND owned : std::vector<HWND>(s.zorder)) {
    Window* o = find_window(owned);
    if (o && o->owner == handle) DestroyWindow(owned);
  }
  Window* w = find_window(handle);
  if (!w || w->dying) return;
  // From here a DestroyWindow call on the same window, for instance from its own WM_DESTROY
  // handler, returns at once instead of starting a second destruction. The window can still be
  // found, so its procedure can go on using the handle.
  w->dying = true;
  send(handle, WM_DESTROY);
  w = find_window(handle);
  // The parent hears WM_DESTROY before its children and WM_NCDESTROY after they are gone. A
  // procedure can thus still reach its controls in the first message but not in the second.
  for (HWND child : std::vector<HWND>(w->children)) destroy_tree(child);
  release_capture_of(handle);
  destroy_caret_of(handle);
  if (tracked_window() == handle) {
    if (tracking<MenuTracker>()) {
      end_menu();
    } else {
      stop_tracking();
    }
  }
  if (w->proc) w->proc(handle, WM_NCDESTROY, 0, 0);
  if (w->menu && is_top_level(*w)) DestroyMenu(w->menu);
  mark_window_dirty(*w);
  // find_window stops returning the window from here on, though its record still exists.
  w->destroyed = true;
  remove_from_lists(*w);
  auto node = s.windows.extract(handle.value);
  // The record is kept rather than freed because a procedure of this window, or a caller further
  // up the stack, may still be running with a pointer to it. free_destroyed_windows releases it
  // later.
  s.graveyard.push_back(std::move(node.mapped()));
}

}  // namespace

void ensure_started() {
  WindowTable& s = table();
  if (s.started) return;
  // Set before the work begins, because RegisterClass and other public functions call back into
  // this one; they must return at once rather than start everything a second time.
  s.started = true;
  // A screen attached beforehand is kept; the environment decides only when there is none.
  if (!attached_screen()) attach_screen(screen::make_screen_from_environment(nullptr));
  start_tracing();
  start_cursor();
  register_builtin_controls();
  register_scroll_bar_class();
  register_dialog_class();
}

// To be called only when no window procedure is running and no caller holds a Window pointer,
// since the records of destroyed windows are freed here.
void free_destroyed_windows() { table().graveyard.clear(); }

// Refers to the live list, topmost first. A caller that sends messages or destroys windows while
// walking it must work on a copy.
const std::vector<HWND>& z_order() { return table().zorder; }

// Only the order changes: nothing is marked for repainting or activated here. A handle that was
// not in the list is added, so callers must pass a top-level window.
void z_to_top(HWND window) {
  std::vector<HWND>& zorder = table().zorder;
  std::erase(zorder, window);
  zorder.insert(zorder.begin(), window);
}

namespace {

bool is_owned_by(HWND window, HWND owner) {
  for (const Window* w = find_window(window); w && w->owner; w = find_window(w->owner)) {
    if (w->owner == owner) return true;
  }
  return false;
}

}  // namespace

void z_to_bottom(HWND window) {
  std::vector<HWND>& zorder = table().zorder;
  std::vector<HWND> family;
  for (HWND h : zorder) {
    if (h == window || is_owned_by(h, window)) family.push_back(h);
  }
  std::erase_if(zorder, [&](HWND h) { return std::ranges::find(family, h) != family.end(); });
  zorder.insert(zorder.end(), family.begin(), family.end());
  mark_dirty(desktop_rect());
}

// A top-level window's surface holds the part of the window that is on the
// desktop, and no more: what lies off the desktop is never seen, so a window
// of any size costs at most a desktop of pixels. True when the surface
// changed; what it held is then gone, to be painted again.
bool fit_surface(Window& w) {
  if (!is_top_level(w)) return false;
  if (!w.surface) w.surface = std::make_unique<gfx::Surface>();
  RECT part = gfx::intersect(w.rect, desktop_rect());
  if (gfx::is_empty(part)) part = RECT{w.rect.left, w.rect.top, w.rect.left, w.rect.top};
  const POINT origin{part.left - w.rect.left, part.top - w.rect.top};
  const int width = part.right - part.left;
  const int height = part.bottom - part.top;
  if (w.surface->width == width && w.surface->height == height && w.surface_origin.x == origin.x &&
      w.surface_origin.y == origin.y)
    return false;
  w.surface->resize(width, height, sys_pixel(COLOR_WINDOW));
  w.surface_origin = origin;
  return true;
}

// WM_SIZE carries the client size, zero for an icon, and WM_MOVE the client area's corner: on the
// desktop for a top-level window, in the parent's client area for a child. Negative positions
// travel as 16-bit words, so -4 arrives as 0xFFFC and must be read back as signed.
void send_size_and_move(HWND handle) {
  Window* w = find_window(handle);
  if (!w) return;
  const RECT client = client_in_window(*w);
  WPARAM kind = SIZE_RESTORED;
  if (w->show == ShowState::Minimized) kind = SIZE_MINIMIZED;
  if (w->show == ShowState::Maximized) kind = SIZE_MAXIMIZED;
  const int cw = kind == SIZE_MINIMIZED ? 0 : client.right - client.left;
  const int ch = kind == SIZE_MINIMIZED ? 0 : client.bottom - client.top;
  send(handle, WM_SIZE, kind, MAKELPARAM(static_cast<WORD>(cw), static_cast<WORD>(ch)));
  // The WM_SIZE handler may have destroyed or moved the window, so the record and the client area
  // are read afresh for WM_MOVE.
  w = find_window(handle);
  if (!w) return;
  const RECT local = client_in_window(*w);
  const int mx = w->rect.left + local.left;
  const int my = w->rect.top + local.top;
  send(handle, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(mx), static_cast<WORD>(my)));
}

std::vector<Window*> live_windows() {
  std::vector<Window*> windows;
  for (const auto& [handle, w] : table().windows) {
    if (!w->destroyed) windows.push_back(w.get());
  }
  return windows;
}

// Null, unknown and destroyed handles all give nullptr, while a dying window is still found. The
// record does not move when the map changes, but a message can end its life, so look it up again
// after a send.
Window* find_window(HWND window) {
  if (!window) return nullptr;
  auto& windows = table().windows;
  auto found = windows.find(window.value);
  if (found == windows.end() || found->second->destroyed) return nullptr;
  return found->second.get();
}

bool is_top_level(const Window& w) { return !(w.style & WS_CHILD); }

Window* top_level_of(Window* w) {
  while (w && !is_top_level(*w)) w = find_window(w->parent);
  return w;
}

// A window counts as its own descendant. The climb ends at the top-level window, so an owner is
// not an ancestor of the windows it owns. A null handle gives false.
bool is_descendant(HWND ancestor, HWND window) {
  for (Window* w = find_window(window); w; w = find_window(w->parent)) {
    if (w->handle == ancestor) return true;
    if (is_top_level(*w)) break;
  }
  return false;
}

// Stricter than IsWindowVisible: the window and its ancestors must be visible and the top-level
// window must not be an icon, whose children have no place on the desktop.
bool is_shown(const Window& window) {
  for (const Window* w = &window; w; w = find_window(w->parent)) {
    if (!w->visible) return false;
    if (is_top_level(*w)) return w->show != ShowState::Minimized;
  }
  return false;
}

// For a child this and client_origin call each other up to the top-level window. If that one
// stands at (100, 50) with its client area at (4, 23) inside it, a child at (10, 10) begins at
// (114, 83) on the desktop.
RECT screen_rect(const Window& w) {
  if (is_top_level(w)) return w.show == ShowState::Minimized ? icon_rect(w) : w.rect;
  const Window* parent = find_window(w.parent);
  const POINT origin = parent ? client_origin(*parent) : POINT{};
  return RECT{w.rect.left + origin.x, w.rect.top + origin.y, w.rect.right + origin.x,
              w.rect.bottom + origin.y};
}

RECT surface_on_screen(const Window& w) {
  const POINT at{w.rect.left + w.surface_origin.x, w.rect.top + w.surface_origin.y};
  const int width = w.surface ? w.surface->width : 0;
  const int height = w.surface ? w.surface->height : 0;
  return RECT{at.x, at.y, at.x + width, at.y + height};
}

RECT client_in_window(const Window& w) { return nc_layout(w).client; }

POINT client_origin(const Window& w) {
  const RECT r = screen_rect(w);
  const RECT c = client_in_window(w);
  return POINT{r.left + c.left, r.top + c.top};
}

// Where the window's own corner lies on its top-level window's surface. It is negative when the
// top-level window hangs off the left or top: with surface origin x = 30 the offset is -30, and a
// child at x = 40 in a client area starting at 4 gets -30 + 4 + 40 = 14.
POINT surface_offset(const Window& w) {
  if (is_top_level(w)) return POINT{-w.surface_origin.x, -w.surface_origin.y};
  const Window* parent = find_window(w.parent);
  if (!parent) return POINT{};
  const POINT p = surface_offset(*parent);
  const RECT pc = client_in_window(*parent);
  return POINT{p.x + pc.left + w.rect.left, p.y + pc.top + w.rect.top};
}

// The client area in surface coordinates, cut by the client area of each ancestor in turn, so a
// child cannot draw over its parent's frame. The result is empty when the child lies wholly
// outside its parent.
RECT client_clip(const Window& w) {
  const POINT off = surface_offset(w);
  const RECT c = client_in_window(w);
  RECT clip{off.x + c.left, off.y + c.top, off.x + c.right, off.y + c.bottom};
  if (!is_top_level(w)) {
    if (const Window* parent = find_window(w.parent))
      clip = gfx::intersect(clip, client_clip(*parent));
  }
  return clip;
}

void mark_window_dirty(const Window& w) {
  mark_dirty(is_top_level(w) && w.show == ShowState::Minimized ? icon_area(w) : screen_rect(w));
}

HWND main_window() {
  // Handles are given out in increasing order, so the first in the map is
  // the oldest.
  for (const auto& [handle, w] : table().windows) {
    if (!w->destroyed && is_top_level(*w) && !w->owner) return w->handle;
  }
  return HWND();
}

void title_changed(const Window& w) {
  screen::Screen* screen = attached_screen();
  // The screen's title follows the main window only; changes to other windows' texts leave it
  // alone.
  if (screen && w.handle == main_window()) screen->set_title(w.text);
}

std::string upper_ascii(std::string_view text) {
  std::string out(text);
  // Steps by whole characters because the second byte of a Shift JIS character can have the value
  // of a small letter. Going byte by byte would turn such a character into another one.
  for (std::size_t i = 0; i < out.size(); i += sjis::char_length(out, i)) {
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 'a' + 'A');
  }
  return out;
}

bool same_name(std::string_view a, std::string_view b) { return upper_ascii(a) == upper_ascii(b); }

std::string utf8_to_sjis(std::string_view utf8) {
  std::string out;
  // Text that cannot be converted comes back unchanged, still in UTF-8, rather than empty.
  if (!kernel::utf8_to_cp932(utf8, out)) return std::string(utf8);
  return out;
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

// ---- Creation and destruction ------------------------------------------------

HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width, int height,
                  HWND parent, HMENU menu, HINSTANCE instance, void* param) {
  ensure_started();
  WindowTable& s = table();
  if (!class_name) return HWND();
  WindowClass* c = find_class(class_name);
  if (!c) return HWND();
  Window* parent_window = find_window(parent);
  // For a child, parent is the parent and must exist, and menu carries the control's id. For a
  // top-level window, parent is the optional owner, and a menu that is given must be a known one.
  if ((style & WS_CHILD) && !parent_window) return HWND();
  if (!(style & WS_CHILD) && menu && !find_menu(menu)) return HWND();

  const HWND handle = allocate_window();
  if (!handle) return HWND();
  auto record = std::make_unique<Window>();
  Window& w = *record;
  w.handle = handle;
  w.class_name = c->name;
  w.proc = c->wc.lpfnWndProc;
  // The window starts hidden whatever the style asks; ShowWindow at the end sets the bit, so
  // WM_NCCREATE and WM_CREATE run before anything is shown.
  w.style = style & ~WS_VISIBLE;
  w.text = title ? title : "";
  w.instance = instance;
  if (style & WS_CHILD) {
    w.parent = parent;
    // Taken as a signed 16-bit number, so an id of 0xFFFF is stored as -1.
    w.id = static_cast<short>(menu.value);
    const int cw = width == CW_USEDEFAULT ? 0 : width;
    const int ch = width == CW_USEDEFAULT ? 0 : height;
    const int cx = x == CW_USEDEFAULT ? 0 : x;
    const int cy = x == CW_USEDEFAULT ? 0 : y;
    w.rect = RECT{cx, cy, cx + cw, cy + ch};
  } else {
    // A child given as owner stands for its top-level window, so the owner kept here is never a
    // child.
    Window* owner = top_level_of(parent_window);
    if (owner) w.owner = owner->handle;
    w.rect = default_rect(x, y, width, height);
    w.menu = menu;
    if (!menu && !c->menu_name.empty()) w.menu = LoadMenu(c->wc.hInstance, c->menu_name.c_str());
  }
  w.restore_rect = w.rect;
  // Entered before the first message, so that the procedure can use its own handle. The reference
  // w stays good, since only the pointer to the record moves; after the messages below, only the
  // handle is used.
  s.windows.emplace(handle.value, std::move(record));
  if (style & WS_CHILD) {
    parent_window->children.push_back(handle);
  } else {
    s.zorder.insert(s.zorder.begin(), handle);
  }
  fit_surface(w);

  // Zero from WM_NCCREATE or -1 from WM_CREATE cancels the creation. The procedure may also have
  // destroyed the window itself, in which case the DestroyWindow call finds nothing and does no
  // harm. Both messages carry param itself as lParam.
  if (!send(handle, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(param)) || !find_window(handle)) {
    DestroyWindow(handle);
    return HWND();
  }
  if (send(handle, WM_CREATE, 0, reinterpret_cast<LPARAM>(param)) == -1 || !find_window(handle)) {
    DestroyWindow(handle);
    return HWND();
  }
  send_size_and_move(handle);
  if (!find_window(handle)) return HWND();
  title_changed(*find_window(handle));
  if (style & WS_MAXIMIZE) {
    ShowWindow(handle, (style & WS_VISIBLE) ? SW_SHOWMAXIMIZED : SW_MAXIMIZE);
  } else if (style & WS_MINIMIZE) {
    ShowWindow(handle, SW_SHOWMINNOACTIVE);
  } else if (style & WS_VISIBLE) {
    ShowWindow(handle, SW_SHOW);
  }
  // Null if a handler destroyed the window while it was being shown, so the caller does not get a
  // dead handle.
  return find_window(handle) ? handle : HWND();
}

BOOL DestroyWindow(HWND window) {
  Window* w = find_window(window);
  if (!w) return FALSE;
  if (w->dying) return TRUE;
  const bool top = is_top_level(*w);
  // Read now, with the owner, because after destroy_tree the record can no longer be looked up.
  const bool was_active = GetActiveWindow() == window;
  const HWND owner = w->owner;
  if (w->visible) {
    w->visible = false;
    mark_window_dirty(*w);
    if (!top) {
      if (Window* parent = find_window(w->parent)) {
        invalidate_tree(*parent, RECT{w->rect.left, w->rect.top, w->rect.right, w->rect.bottom},
                        true);
      }
    }
  }
  if (is_descendant(window, GetFocus())) {
    // The focus leaves while its window still lives, so it hears WM_KILLFOCUS.
    SetFocus(top ? HWND() : w->parent);
    // A handler may have put the focus back inside the window; it is then dropped, so that it does
    // not stay on a window about to vanish.
    if (is_descendant(window, GetFocus())) drop_focus();
  }
  destroy_tree(window);
  if (top && was_active) {
    // The activation is passed on only after the window has left the z-order, so it cannot be
    // chosen again.
    drop_active();
    activate_next(window, owner);
  }
  return TRUE;
}

// ---- Showing and placement -----------------------------------------------------

namespace {

void paint_tree_now(HWND window) {
  Window* w = find_window(window);
  if (!w || !is_shown(*w)) return;
  draw_frame_if_invalid(*w);
  if (needs_paint(*w)) send(window, WM_PAINT);
  if (!(w = find_window(window))) return;
  for (HWND child : std::vector<HWND>(w->children)) paint_tree_now(child);
}

}  // namespace

// What UpdateWindow paints is on the screen when it returns, as drawing on
// Windows is, even if the program goes on working before it next waits for
// input.
void UpdateWindow(HWND window) {
  paint_tree_now(window);
  present_desktop();
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
  Window* w = find_window(window);
  if (!w) return FALSE;
  const RECT old = w->rect;
  const RECT wanted{x, y, x + std::max(0, width), y + std::max(0, height)};
  const bool top = is_top_level(*w);
  if (top && w->show != ShowState::Normal) {
    w->restore_rect = wanted;
    return TRUE;
  }
  if (old.left == wanted.left && old.top == wanted.top && old.right == wanted.right &&
      old.bottom == wanted.bottom) {
    if (repaint) invalidate_all(*w);
    return TRUE;
  }
  mark_window_dirty(*w);
  w->rect = wanted;
  const bool resized = (old.right - old.left) != (wanted.right - wanted.left) ||
                       (old.bottom - old.top) != (wanted.bottom - wanted.top);
  if (top) {
    const bool refitted = fit_surface(*w);
    if (resized || repaint || refitted) {
      invalidate_frame(*w);
      invalidate_all(*w);
    }
  } else {
    // A child draws into its top-level's surface: what it covered before is
    // the parent's to paint again, and it paints itself at its new place.
    if (Window* parent = find_window(w->parent)) invalidate_tree(*parent, old, true);
    invalidate_frame(*w);
    invalidate_all(*w);
  }
  mark_window_dirty(*w);
  if (resized) {
    send_size_and_move(window);
  } else {
    const RECT c = client_in_window(*w);
    send(
        window, WM_MOVE, 0,
        MAKELPARAM(static_cast<WORD>(wanted.left + c.left), static_cast<WORD>(wanted.top + c.top)));
  }
  return TRUE;
}

void GetClientRect(HWND window, RECT* rect) {
  if (!rect) return;
  Window* w = find_window(window);
  if (!w) {
    *rect = RECT{};
    return;
  }
  const RECT c = client_in_window(*w);
  *rect = RECT{0, 0, std::max(0, c.right - c.left), std::max(0, c.bottom - c.top)};
}

void GetWindowRect(HWND window, RECT* rect) {
  if (!rect) return;
  Window* w = find_window(window);
  *rect = w ? screen_rect(*w) : RECT{};
}

void ScreenToClient(HWND window, POINT* point) {
  Window* w = find_window(window);
  if (!w || !point) return;
  const POINT o = client_origin(*w);
  point->x -= o.x;
  point->y -= o.y;
}

void ClientToScreen(HWND window, POINT* point) {
  Window* w = find_window(window);
  if (!w || !point) return;
  const POINT o = client_origin(*w);
  point->x += o.x;
  point->y += o.y;
}

// ---- Texts -------------------------------------------------------------------------

void SetWindowText(HWND window, LPCSTR text) {
  // Goes through the procedure, as the two readers below do, so a control can keep its text in its
  // own way. Null counts as an empty text.
  send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : ""));
}

int GetWindowText(HWND window, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  // Ended beforehand, so the caller has a valid empty string even if the procedure writes nothing.
  buffer[0] = '\0';
  return static_cast<int>(
      send(window, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND window) { return static_cast<int>(send(window, WM_GETTEXTLENGTH)); }

// ---- Queries and words -----------------------------------------------------------------

BOOL IsWindow(HWND window) { return find_window(window) ? TRUE : FALSE; }

// A minimised window and its children still count as visible here, unlike in is_shown.
BOOL IsWindowVisible(HWND window) {
  Window* w = find_window(window);
  if (!w) return FALSE;
  for (Window* v = w; v; v = find_window(v->parent)) {
    if (!v->visible) return FALSE;
    if (is_top_level(*v)) break;
  }
  return TRUE;
}

BOOL EnableWindow(HWND window, BOOL enable) {
  Window* w = find_window(window);
  if (!w) return FALSE;
  const BOOL was_disabled = w->enabled ? FALSE : TRUE;
  const bool now = enable != FALSE;
  if (w->enabled == now) return was_disabled;
  w->enabled = now;
  if (now) {
    w->style &= ~WS_DISABLED;
  } else {
    w->style |= WS_DISABLED;
    if (is_descendant(window, GetFocus())) SetFocus(HWND());
    release_capture_of(window);
  }
  send(window, WM_ENABLE, now ? TRUE : FALSE, 0);
  // A control shows its state in its client area; a top-level window (an
  // owner under a modal dialog) keeps what it has painted.
  if ((w = find_window(window))) {
    invalidate_frame(*w);
    if (!is_top_level(*w)) invalidate_all(*w);
  }
  return was_disabled;
}

BOOL IsWindowEnabled(HWND window) {
  Window* w = find_window(window);
  return w && w->enabled ? TRUE : FALSE;
}

HWND GetParent(HWND window) {
  Window* w = find_window(window);
  if (!w) return HWND();
  // For a top-level window this is the owner, which may be null.
  return is_top_level(*w) ? w->owner : w->parent;
}

int GetDlgCtrlID(HWND window) {
  Window* w = find_window(window);
  return w && !is_top_level(*w) ? w->id : 0;
}

WORD GetWindowWord(HWND window, int index) {
  Window* w = find_window(window);
  if (!w) return 0;
  switch (index) {
    case GWW_HINSTANCE:
      return w->instance.value;
    case GWW_HWNDPARENT:
      return GetParent(window).value;
    case GWW_ID:
      return static_cast<WORD>(w->id);
    default:
      return 0;
  }
}

LONG GetWindowLong(HWND window, int index) {
  Window* w = find_window(window);
  if (!w || index != GWL_STYLE) return 0;
  DWORD style = w->style;
  // Visibility is taken from the flag, which counts even if the style word lacks the bit. Indexes
  // other than GWL_STYLE give 0.
  if (w->visible) style |= WS_VISIBLE;
  return static_cast<LONG>(style);
}

BOOL FlashWindow(HWND window, BOOL invert) {
  Window* w = find_window(window);
  if (!w) return FALSE;
  const BOOL was_active = GetActiveWindow() == window ? TRUE : FALSE;
  w->flashed = invert ? !w->flashed : false;
  invalidate_frame(*w);
  mark_window_dirty(*w);
  return was_active;
}

BOOL EnumWindows(WNDENUMPROC callback, LPARAM value) {
  if (!callback) return FALSE;
  // The callback may create or destroy windows, so the walk uses a copy: destroyed ones are passed
  // over and new ones not visited. Hidden and owned windows are included. FALSE means the callback
  // stopped the walk.
  for (HWND h : std::vector<HWND>(table().zorder)) {
    if (!find_window(h)) continue;
    if (!callback(h, value)) return FALSE;
  }
  return TRUE;
}

HTASK GetWindowTask(HWND window) {
  Window* w = find_window(window);
  if (!w) return HTASK();
  const HTASK task = kernel::task_of_instance(w->instance);
  // A window whose instance has no task of its own counts as the program's.
  return task ? task : kernel::kProgramTask;
}

// The procedure serves as its own instance thunk, so FreeProcInstance has nothing to release.
FARPROC MakeProcInstance(FARPROC procedure, HINSTANCE) { return procedure; }
void FreeProcInstance(FARPROC) {}

// ---- Window state for the controls ---------------------------------------------------

void plat::user::set_window_state(HWND window, std::shared_ptr<void> window_state) {
  // The window shares ownership and lets go of any earlier state. With an unknown handle nothing
  // is stored.
  if (Window* w = find_window(window)) w->state = std::move(window_state);
}

// The pointer is lent, not owned: it is good while the window keeps this state. A control that
// sends messages should fetch it again afterwards.
void* plat::user::window_state(HWND window) {
  Window* w = find_window(window);
  return w ? w->state.get() : nullptr;
}
