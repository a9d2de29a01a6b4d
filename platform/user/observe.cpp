// Views of the window system for the automation and its dump, made from the
// window manager's own records.
#include "user/observe.h"

#include "user/icon.h"
#include "user/menu.h"
#include "user/metrics.h"
#include "user/nonclient.h"
#include "user/paint.h"
#include "user/scrollbar.h"
#include "user/tracker.h"
#include "user/window.h"

namespace plat::user::observe {

namespace {

// Moves a rectangle from window coordinates to the screen. Width and height stay the same, so an
// empty one stays empty but is no longer all zeros: {0,0,0,0} moved by (100,50) gives
// {100,50,100,50}.
RECT offset(const RECT& r, POINT by) {
  return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

POINT window_origin(const Window& w) {
  const RECT r = screen_rect(w);
  return POINT{r.left, r.top};
}

// Copies an item by value and descends into its popup, so the result holds the whole tree below it
// and needs no menu handle afterwards.
MenuEntry entry_of(const MenuItem& item) {
  MenuEntry e;
  e.text = item.text;
  e.shown = shown_text(item.text);
  e.id = item.id;
  e.separator = item.separator;
  e.grayed = item.grayed;
  e.disabled = item.disabled;
  e.checked = item.checked;
  // An item counts as a popup only when its menu is found; otherwise `popup` stays false and
  // `items` empty.
  if (const Menu* popup = find_menu(item.popup)) {
    e.popup = true;
    for (const MenuItem& sub : popup->items) e.items.push_back(entry_of(sub));
  }
  return e;
}

ScrollRange range_of(const ScrollBarInfo& info) {
  return ScrollRange{info.pos, info.min, info.max};
}

// Each child goes in before its own children. A handle without a window record is skipped together
// with everything below it.
void add_descendants(const Window& w, std::vector<HWND>& out) {
  for (HWND child : w.children) {
    if (const Window* c = find_window(child)) {
      out.push_back(child);
      add_descendants(*c, out);
    }
  }
}

}  // namespace

std::vector<HWND> top_level_windows() {
  std::vector<HWND> out;
  for (HWND h : z_order()) {
    if (find_window(h)) out.push_back(h);
  }
  return out;
}

// The window itself is not in the list; an unknown handle gives an empty one.
std::vector<HWND> descendants(HWND window) {
  std::vector<HWND> out;
  if (const Window* w = find_window(window)) add_descendants(*w, out);
  return out;
}

std::optional<WindowView> describe(HWND window) {
  const Window* w = find_window(window);
  if (!w) return std::nullopt;
  WindowView v;
  v.handle = w->handle;
  v.class_name = w->class_name;
  v.text = w->text;
  v.id = w->id;
  v.style = w->style;
  v.rect = screen_rect(*w);
  v.placement = w->rect;
  // Visibility is tested before the show state, so a minimized window that is not visible is
  // reported as Hidden.
  if (!w->visible) {
    v.shown = Shown::Hidden;
  } else if (w->show == ShowState::Minimized) {
    v.shown = Shown::Minimized;
  } else if (w->show == ShowState::Maximized) {
    v.shown = Shown::Maximized;
  } else {
    v.shown = Shown::Normal;
  }
  v.enabled = w->enabled;
  v.owner = w->owner;
  // Three outcomes: a menu that is found gives its entries, a handle without a menu behind it
  // gives an empty list, and no handle leaves `menu` without a value.
  if (const Menu* menu = w->menu ? find_menu(w->menu) : nullptr) {
    v.menu.emplace();
    for (const MenuItem& item : menu->items) v.menu->push_back(entry_of(item));
  } else if (w->menu) {
    v.menu.emplace();
  }
  v.vscroll = range_of(bar_info(*w, SB_VERT));
  v.hscroll = range_of(bar_info(*w, SB_HORZ));
  // Both calls return a reference to the same log, so the iterators match. The runs are copied
  // because the next EndPaint swaps that log out.
  v.painted_text.assign(painted_text(*w).begin(), painted_text(*w).end());
  v.children = w->children;
  return v;
}

bool is_class(const WindowView& view, std::string_view name) {
  return same_name(view.class_name, name);
}

screen::CursorShape cursor() { return cursor_shape(); }

std::string shown_text(std::string_view cp932) { return menu_display(cp932).text; }

std::vector<RECT> menu_bar_item_rects(HWND window) {
  std::vector<RECT> out;
  if (const Window* w = find_window(window)) {
    for (const RECT& r : menu_bar_items(*w)) out.push_back(offset(r, window_origin(*w)));
  }
  return out;
}

RECT caption_rect(HWND window) {
  const Window* w = find_window(window);
  if (!w) return RECT{};
  const RECT caption = nc_layout(*w).caption;
  // Without the test, a window with no caption would give a zero-size rectangle at its own corner
  // instead of RECT{}.
  return gfx::is_empty(caption) ? RECT{} : offset(caption, window_origin(*w));
}

RECT system_box_rect(HWND window) {
  const Window* w = find_window(window);
  return w ? offset(nc_layout(*w).sysbox, window_origin(*w)) : RECT{};
}

RECT icon_rect(HWND window) {
  const Window* w = find_window(window);
  // The qualifier is needed: a plain icon_rect would find this function, which takes a handle.
  return w ? user::icon_rect(*w) : RECT{};
}

std::optional<ScrollBarPlaces> scroll_bar(HWND window, int bar) {
  const Window* w = find_window(window);
  if (!w) return std::nullopt;
  const std::optional<ScrollGeometry> g = scroll_bar_on_screen(*w, bar);
  if (!g) return std::nullopt;
  return ScrollBarPlaces{g->up, g->down, g->shaft, g->thumb};
}

std::optional<OpenMenu> open_menu() {
  const MenuTracker* t = tracking<MenuTracker>();
  if (!t) return std::nullopt;
  OpenMenu open;
  open.window = t->window;
  open.system = t->system;
  open.popup_open = t->popup_open;
  // Without an open popup, `items` and `item_rects` both stay empty.
  if (t->popup_open) {
    for (const MenuItem& item : t->popup_items) open.items.push_back(entry_of(item));
    open.item_rects =
        popup_item_rects(t->popup_items, POINT{t->popup_rect.left, t->popup_rect.top}, nullptr);
  }
  return open;
}

void close_open_menu() { end_menu(); }

}  // namespace plat::user::observe
