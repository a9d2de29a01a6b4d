// Menus: HMENUs made from the resource templates, the menu-bar layout, the
// system menu, and the menu loop that runs while a menu is open (mouse and
// keyboard, with `&` mnemonics), ending in WM_COMMAND or WM_SYSCOMMAND.
#include "user/menu.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "kernel/sjis.h"
#include "user/compose.h"
#include "user/context.h"
#include "user/drive.h"
#include "user/icon.h"
#include "user/message.h"
#include "user/metrics.h"
#include "user/nonclient.h"
#include "user/painter.h"
#include "user/resources.h"
#include "user/tracker.h"
#include "user/window.h"

namespace plat::user {

namespace {

// Keeps the menus in a table by 16-bit handle and runs one open menu at a time, whose state lives
// in the shared tracker as a MenuTracker. start_menu sets that state up, menu_input passes events
// to mouse or keyboard, and end_menu takes it down; a chosen command is posted only after that.
// The popup shows its own copy of the menu's items, which drawing and hit tests measure with the
// same layout functions. Sending a message runs the window's code, which may end the menu or
// destroy the window, so open_popup looks both up again after its sends. Most helpers need a
// running tracker.
constexpr int kItemHeight = 18;
constexpr int kSeparatorHeight = 8;
// Blank space on either side of a popup's text. The left one also holds the check mark, so it
// can't shrink below the mark's width.
constexpr int kPopupMargin = 16;

// Adding or erasing one menu leaves pointers to the others valid, as std::map keeps its nodes in
// place.
struct Menus {
  std::map<WORD, Menu> menus;
  // Where make_menu starts its search for a free handle; 0 is skipped, being the null menu.
  WORD next = 1;
  // The highlighted item the window was last told of (WM_MENUSELECT).
  std::optional<std::pair<WPARAM, LPARAM>> told;
};

Menus& menus_record() { return part<Menus>(Part::Menus); }

// Gives only the three states an item stores. Callers add the highlight, popup and mouse bits, and
// CheckMenuItem and EnableMenuItem mask the result to report the former state.
WORD state_flags(const MenuItem& item) {
  return static_cast<WORD>((item.grayed ? MF_GRAYED : 0) | (item.disabled ? MF_DISABLED : 0) |
                           (item.checked ? MF_CHECKED : 0));
}

// The window is found through the tracker, so this has to run before stop_tracking; afterwards it
// does nothing.
void redraw_bar() {
  const MenuTracker* t = tracking<MenuTracker>();
  if (!t) return;
  if (Window* w = find_window(t->window)) {
    invalidate_frame(*w);
    mark_window_dirty(*w);
  }
}

// WM_MENUSELECT of what is highlighted now: a popup's item (its id), else
// the menu-bar item (its popup's handle, or its id) or the system menu; the
// flags in the low word, the menu that holds the item in the high word.
std::pair<WPARAM, LPARAM> selection_notice(const MenuTracker& t, bool by_mouse) {
  const WORD mouse = by_mouse ? MF_MOUSESELECT : 0;
  // A lit popup item takes precedence over the bar item or system menu it hangs from.
  if (t.popup_open && t.popup_item >= 0) {
    const MenuItem& item = t.popup_items[t.popup_item];
    const WORD flags =
        static_cast<WORD>(MF_HILITE | mouse | state_flags(item) | (t.system ? MF_SYSMENU : 0));
    return {item.id, MAKELPARAM(flags, t.popup.value)};
  }
  if (t.system) {
    return {t.popup.value, MAKELPARAM(MF_HILITE | MF_POPUP | MF_SYSMENU | mouse, t.popup.value)};
  }
  Window* w = find_window(t.window);
  Menu* menu = w ? find_menu(w->menu) : nullptr;
  // The empty pair stands for no highlight, and tell_selection sends nothing for it.
  if (!menu || t.bar_item < 0 || t.bar_item >= static_cast<int>(menu->items.size())) return {};
  const MenuItem& item = menu->items[t.bar_item];
  const WORD flags =
      static_cast<WORD>(MF_HILITE | mouse | (item.popup ? MF_POPUP : 0) | state_flags(item));
  return {item.popup ? WPARAM{item.popup.value} : WPARAM{item.id},
          MAKELPARAM(flags, w->menu.value)};
}

// The window hears of each new highlight, however it came.
void tell_selection(bool by_mouse) {
  const MenuTracker* t = tracking<MenuTracker>();
  if (!t) return;
  const std::pair<WPARAM, LPARAM> now = selection_notice(*t, by_mouse);
  std::optional<std::pair<WPARAM, LPARAM>>& told = menus_record().told;
  // The flags are compared too, so an item first reached by key and then by mouse is told again,
  // because MF_MOUSESELECT differs. With nothing highlighted the old record stays, and coming back
  // to the same item in the same way is not told twice.
  if (now == std::pair<WPARAM, LPARAM>{} ||
      (told && told->first == now.first && LOWORD(told->second) == LOWORD(now.second) &&
       HIWORD(told->second) == HIWORD(now.second))) {
    return;
  }
  // Recorded before the send: the handler may end the menu, and end_menu clears this record.
  // Storing it afterwards would bring a stale one back.
  told = now;
  send(t->window, WM_MENUSELECT, now.first, now.second);
}

// The two extra pixels match the shadow strips of draw_menu_overlay. Without them, closing a popup
// would leave its shadow on the desktop.
RECT popup_area_with_shadow(const RECT& r) {
  return RECT{r.left, r.top, r.right + 2, r.bottom + 2};
}

// Leaves t.popup alone, so that end_menu and step_across_menus can still destroy the handle made
// for a system menu.
void close_popup() {
  MenuTracker* running = tracking<MenuTracker>();
  if (!running) return;
  MenuTracker& t = *running;
  if (t.popup_open) mark_dirty(popup_area_with_shadow(t.popup_rect));
  t.popup_open = false;
  t.popup_items.clear();
  t.popup_item = -1;
}

// Steps from `from`, wrapping at both ends, and passes over separators only; grey items can be
// reached. With 3 items, from -1 by 1 gives 0, and from 0 by -1 gives (-1 % 3 + 3) % 3 = 2. The
// last try is `from` itself when it is a valid index. Returns -1 when there are no items or only
// separators.
int first_selectable(const std::vector<MenuItem>& items, int from, int step) {
  const int n = static_cast<int>(items.size());
  for (int k = 1; k <= n; ++k) {
    const int i = ((from + step * k) % n + n) % n;
    if (!items[i].separator) return i;
  }
  return -1;
}

// Places a popup at `origin`, kept on the desktop; above `origin` when
// `above` (the menu of an icon).
void place_popup(POINT origin, bool above) {
  MenuTracker& t = *tracking<MenuTracker>();
  RECT whole;
  // Measured at the origin, the outer rectangle's right and bottom are the width and height.
  // popup_items must be filled before this point.
  popup_item_rects(t.popup_items, POINT{0, 0}, &whole);
  const int width = whole.right;
  const int height = whole.bottom;
  const RECT desktop = desktop_rect();
  // The inner max keeps the upper bound from falling below 0, which std::clamp requires; a popup
  // wider than the desktop starts at its left edge.
  int x = std::clamp(origin.x, 0, std::max(0, desktop.right - width));
  int y = above ? origin.y - height : origin.y;
  // A popup 100 high at y 400 on a desktop 480 high would end at 500, so it moves up to 380. It
  // may then cover the bar item that opened it.
  if (y + height > desktop.bottom) y = std::max(0, desktop.bottom - height);
  y = std::max(0, y);
  t.popup_rect = RECT{x, y, x + width, y + height};
  mark_dirty(popup_area_with_shadow(t.popup_rect));
}

// Opens the popup of a menu-bar item, or the system menu. The window hears
// WM_INITMENUPOPUP first and may end the menu meanwhile.
void open_popup(int bar_item) {
  // Closing first also makes the next notice name the bar item or the system menu, since no popup
  // item is lit any more.
  close_popup();
  MenuTracker* t = tracking<MenuTracker>();
  if (!t) return;
  const HWND window = t->window;
  Window* w = find_window(window);
  if (!w) return;
  if (t->system) {
    // This menu stays empty in the table: its handle only gives the messages something to name,
    // while the items shown come from system_menu_items.
    if (!t->popup) t->popup = make_menu({});
    tell_selection(!t->keyboard);
    // The handler of the message just sent may have ended the menu, so the old pointer can't be
    // used before this check.
    if (!(t = tracking<MenuTracker>())) return;
    send(window, WM_INITMENUPOPUP, t->popup.value, MAKELPARAM(0, 1));
    if (!(t = tracking<MenuTracker>()) || !(w = find_window(window))) return;
    t->popup_items = system_menu_items(*w);
    t->popup_open = true;
    if (w->show == ShowState::Minimized) {
      const RECT icon = icon_rect(*w);
      place_popup(POINT{icon.left, icon.top}, true);
    } else {
      const NcLayout l = nc_layout(*w);
      const RECT r = screen_rect(*w);
      // The layout is relative to the window, so its corner on the screen is added.
      place_popup(POINT{r.left + l.sysbox.left, r.top + l.sysbox.bottom + 1}, false);
    }
  } else {
    Menu* menu = find_menu(w->menu);
    if (!menu || bar_item < 0 || bar_item >= static_cast<int>(menu->items.size())) return;
    // Set before the checks below, so an item that opens nothing still becomes the current one.
    t->bar_item = bar_item;
    const HMENU popup = menu->items[bar_item].popup;
    if (!popup || !choosable(menu->items[bar_item])) return;
    tell_selection(!t->keyboard);
    if (!(t = tracking<MenuTracker>()) || !(w = find_window(window))) return;
    send(window, WM_INITMENUPOPUP, popup.value, MAKELPARAM(static_cast<WORD>(bar_item), 0));
    if (!(t = tracking<MenuTracker>()) || !(w = find_window(window))) return;
    // Looked up only now, as the handler may have destroyed the popup. Copying the items after
    // WM_INITMENUPOPUP also lets the checks and grey states the program sets there show at once.
    Menu* sub = find_menu(popup);
    if (!sub) return;
    t->popup = popup;
    t->popup_items = sub->items;
    t->popup_open = true;
    const std::vector<RECT> items = menu_bar_items(*w);
    const RECT r = screen_rect(*w);
    const RECT& item = items[bar_item];
    place_popup(POINT{r.left + item.left, r.top + item.bottom + 1}, false);
  }
  // system_menu_double_click measures its half second from here.
  t->opened = Clock::now();
  // Opened by keyboard, a popup starts with its first item that isn't a separator lit; opened by
  // mouse, with none.
  t->popup_item = t->keyboard ? first_selectable(t->popup_items, -1, 1) : -1;
  redraw_bar();
}

// The window is read before end_menu drops the tracker. As the command is posted after that, the
// window hears that the menu closed before it gets the command.
void choose(UINT id, bool system) {
  const HWND window = tracking<MenuTracker>()->window;
  end_menu();
  PostMessage(window, system ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

// An item with a popup opens it, and open_popup itself checks whether it may be chosen; an item
// without one is a command of its own.
void choose_bar_item(int index) {
  MenuTracker& t = *tracking<MenuTracker>();
  Window* w = find_window(t.window);
  Menu* menu = w ? find_menu(w->menu) : nullptr;
  if (!menu || index < 0 || index >= static_cast<int>(menu->items.size())) return;
  const MenuItem& item = menu->items[index];
  if (item.popup) {
    open_popup(index);
  } else if (choosable(item)) {
    choose(item.id, false);
  }
}

// Gives -1 on a separator or the border, which clears the highlight when passed to set_popup_item.
int popup_item_at(POINT p) {
  const MenuTracker& t = *tracking<MenuTracker>();
  const std::vector<RECT> rects =
      popup_item_rects(t.popup_items, POINT{t.popup_rect.left, t.popup_rect.top}, nullptr);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    if (gfx::contains(rects[i], p) && !t.popup_items[i].separator) return static_cast<int>(i);
  }
  return -1;
}

// Gives -1 while the system menu is tracked, so moving over the bar then doesn't switch menus.
// Item rectangles are relative to the window and are shifted to the screen for the test.
int bar_item_at(POINT p) {
  const MenuTracker& t = *tracking<MenuTracker>();
  Window* w = find_window(t.window);
  if (!w || t.system || w->show == ShowState::Minimized) return -1;
  const RECT r = screen_rect(*w);
  const std::vector<RECT> items = menu_bar_items(*w);
  for (std::size_t i = 0; i < items.size(); ++i) {
    const RECT s{items[i].left + r.left, items[i].top + r.top, items[i].right + r.left,
                 items[i].bottom + r.top};
    if (gfx::contains(s, p)) return static_cast<int>(i);
  }
  return -1;
}

void set_popup_item(int index) {
  MenuTracker& t = *tracking<MenuTracker>();
  if (t.popup_item == index) return;
  t.popup_item = index;
  // The shadow doesn't change with the highlight, so the popup's own rectangle is enough.
  mark_dirty(t.popup_rect);
}

// A second press soon after the one that opened a system menu, on the
// icon or the system-menu box that opened it, is a double click there: the
// hit code it is posted with, or HTNOWHERE.
LRESULT system_menu_double_click(const MenuTracker& t, POINT p) {
  Window* w = find_window(t.window);
  if (!t.system || !w || Clock::now() - t.opened >= std::chrono::milliseconds(500)) {
    return HTNOWHERE;
  }
  if (t.from_icon) return gfx::contains(icon_rect(*w), p) ? HTCAPTION : HTNOWHERE;
  const RECT r = screen_rect(*w);
  const RECT box = nc_layout(*w).sysbox;
  const RECT on_screen{r.left + box.left, r.top + box.top, r.left + box.right, r.top + box.bottom};
  return gfx::contains(on_screen, p) ? HTSYSMENU : HTNOWHERE;
}

// Once end_menu, choose or open_popup has run, `t` may refer to a tracker that is gone, so the
// branches return without using it again.
void mouse(const screen::InputEvent& e) {
  MenuTracker& t = *tracking<MenuTracker>();
  const POINT p{e.x, e.y};
  const bool in_popup = t.popup_open && gfx::contains(t.popup_rect, p);
  const int bar = bar_item_at(p);
  switch (e.kind) {
    case screen::InputKind::MouseMove:
      // The popup is tested first because it can lie over the bar. When the pointer leaves it
      // without reaching another bar item, its highlight stays.
      if (in_popup) {
        set_popup_item(popup_item_at(p));
      } else if (bar >= 0 && bar != t.bar_item) {
        t.bar_item = bar;
        redraw_bar();
        // With no popup open and the button up, passing over the bar only moves the highlight.
        if (t.popup_open || t.button_down) open_popup(bar);
      }
      return;
    case screen::InputKind::MouseDown:
      if (e.button != 1) return;
      t.button_down = true;
      if (in_popup) {
        // A press only lights the item; the choice is made when the button is released, so the
        // user can still drag to another one.
        set_popup_item(popup_item_at(p));
        return;
      }
      if (bar >= 0) {
        // Pressing the bar item whose popup is already open closes the menu.
        if (bar == t.bar_item && t.popup_open) {
          end_menu();
        } else {
          t.bar_item = bar;
          redraw_bar();
          open_popup(bar);
        }
        return;
      }
      if (const LRESULT hit = system_menu_double_click(t, p); hit != HTNOWHERE) {
        // The window is copied out, since end_menu drops the tracker that `t` refers to.
        const HWND window = t.window;
        end_menu();
        forget_last_click();  // its button-up opens no menu again
        PostMessage(window, WM_NCLBUTTONDBLCLK, static_cast<WPARAM>(hit),
                    MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
        return;
      }
      end_menu();
      return;
    case screen::InputKind::MouseUp: {
      if (e.button != 1) return;
      t.button_down = false;
      if (in_popup) {
        const int i = popup_item_at(p);
        // Releasing on a separator or an item that can't be chosen leaves the popup open.
        if (i >= 0 && choosable(t.popup_items[i])) choose(t.popup_items[i].id, t.system);
        return;
      }
      Window* w = find_window(t.window);
      Menu* menu = w ? find_menu(w->menu) : nullptr;
      // Bar items with a popup have been dealt with on the press; those without one give their
      // command on release. A valid `bar` comes from the same menu, so it can index the items.
      if (bar >= 0 && menu && !menu->items[bar].popup && choosable(menu->items[bar])) {
        choose(menu->items[bar].id, false);
      }
      return;
    }
    default:
      return;
  }
}

int bar_count() {
  const MenuTracker& t = *tracking<MenuTracker>();
  Window* w = find_window(t.window);
  Menu* menu = w ? find_menu(w->menu) : nullptr;
  return menu ? static_cast<int>(menu->items.size()) : 0;
}

// Left and Right go round the menu-bar items and the system menu, which
// stands before the first item (place -1) and opens as it is reached, since
// its box shows no highlight; a bar item's popup opens when one was open.
void step_across_menus(int step) {
  MenuTracker& t = *tracking<MenuTracker>();
  const Window* w = find_window(t.window);
  if (!w || w->show == ShowState::Minimized) return;
  const int bars = bar_count();
  const int first = (w->style & WS_SYSMENU) ? -1 : 0;
  const int places = bars - first;
  if (places < 2) return;
  const int at = t.system ? -1 : t.bar_item;
  // Shifts the places to start at 0, steps round and shifts back. With a system menu and 3 items
  // there are 4 places: from item 2, Right gives (2 + 1 + 1) % 4 - 1 = -1, the system menu; from
  // there Left gives (-1 % 4 + 4) % 4 - 1 = 2.
  const int next = ((at - first + step) % places + places) % places + first;
  // Read before close_popup clears the flag.
  const bool was_open = t.popup_open;
  close_popup();
  // The system menu's handle is made for each opening; a bar popup's is the
  // menu's own.
  if (t.system && t.popup) DestroyMenu(t.popup);
  // Needed when going from the bar to the system menu: open_popup would otherwise keep the bar
  // popup's handle as the system menu's, and end_menu would then destroy a popup that belongs to
  // the window's menu.
  t.popup = HMENU();
  t.system = next == -1;
  t.bar_item = next;
  redraw_bar();
  if (t.system || was_open) open_popup(next);
}

void keyboard(const screen::InputEvent& e) {
  MenuTracker& t = *tracking<MenuTracker>();
  if (e.kind != screen::InputKind::KeyDown) return;
  t.keyboard = true;
  const UINT key = e.key;
  // Zero for a system menu, so Escape ends it outright and the bar branches below are passed over.
  const int bars = t.system ? 0 : bar_count();
  switch (key) {
    case VK_ESCAPE:
      // The first Escape closes the popup and leaves the bar item lit; the next one ends the menu.
      if (t.popup_open && bars > 0) {
        close_popup();
        redraw_bar();
      } else {
        end_menu();
      }
      return;
    case VK_MENU:
    case VK_F10:
      end_menu();
      return;
    case VK_LEFT:
    case VK_RIGHT:
      step_across_menus(key == VK_RIGHT ? 1 : -1);
      return;
    case VK_DOWN:
    case VK_UP:
      if (t.popup_open) {
        // With nothing lit, Down starts from -1 and reaches the first item, while Up starts from 0
        // and wraps to the last.
        const int from = t.popup_item < 0 ? (key == VK_DOWN ? -1 : 0) : t.popup_item;
        set_popup_item(first_selectable(t.popup_items, from, key == VK_DOWN ? 1 : -1));
      } else if (bars > 0) {
        open_popup(t.bar_item);
      }
      return;
    case VK_RETURN:
      if (t.popup_open) {
        if (t.popup_item >= 0 && choosable(t.popup_items[t.popup_item])) {
          choose(t.popup_items[t.popup_item].id, t.system);
        }
      } else if (bars > 0) {
        choose_bar_item(t.bar_item);
      }
      return;
    default:
      break;
  }
  // The key codes of letters and digits equal their ASCII capitals and digits, so the key can be
  // compared with the mnemonic directly. Other keys are dropped without a beep.
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  if (!letter) return;
  const char wanted = static_cast<char>(key);
  if (t.popup_open) {
    for (const MenuItem& item : t.popup_items) {
      if (!item.separator && menu_display(item.text).mnemonic == wanted) {
        if (choosable(item)) choose(item.id, t.system);
        // choose empties popup_items through end_menu, so the loop must not go on. A match that
        // can't be chosen uses up the key as well.
        return;
      }
    }
  } else if (bars > 0) {
    // A count above zero means bar_count has just found this window and its menu, so neither
    // lookup fails here.
    Menu* menu = find_menu(find_window(t.window)->menu);
    for (int i = 0; i < bars; ++i) {
      if (menu_display(menu->items[i].text).mnemonic == wanted) {
        t.bar_item = i;
        redraw_bar();
        choose_bar_item(i);
        return;
      }
    }
  }
  // Reached only by a letter or digit that matched no mnemonic.
  MessageBeep(0);
}

// Calls make_menu for nested popups, so a whole template tree becomes separate menus linked by
// handle.
void copy_items(const std::vector<MenuTemplateItem>& from, std::vector<MenuItem>& to) {
  for (const MenuTemplateItem& t : from) {
    MenuItem item;
    item.text = t.text;
    item.id = t.id;
    item.separator = t.separator;
    if (t.popup) item.popup = make_menu(t.items);
    to.push_back(std::move(item));
  }
}

}  // namespace

HMENU make_menu(const std::vector<MenuTemplateItem>& items) {
  Menus& s = menus_record();
  // The 16-bit count wraps from 65535 to 0, which is skipped, and handles still in use are passed
  // over.
  WORD handle = s.next;
  while (handle == 0 || s.menus.contains(handle)) handle = static_cast<WORD>(handle + 1);
  s.next = static_cast<WORD>(handle + 1);
  // The empty entry reserves the handle before the items are copied; the nested make_menu calls
  // would otherwise find it free and take it.
  s.menus[handle] = Menu{};
  std::vector<MenuItem> made;
  copy_items(items, made);
  s.menus[handle].items = std::move(made);
  return HMENU(handle);
}

// Returns null for the null handle or one already destroyed. The pointer holds until that menu is
// destroyed, so look it up again after anything that might do so.
Menu* find_menu(HMENU menu) {
  auto& menus = menus_record().menus;
  auto found = menus.find(menu.value);
  return found == menus.end() ? nullptr : &found->second;
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

// Each successful call makes a new menu with its own handles. A numeric name such as 5 is looked
// up as "#5"; a text name is put in capitals first, so its ASCII case doesn't matter.
HMENU LoadMenu(HINSTANCE, LPCSTR name) {
  if (!name) return HMENU();
  const std::string key = IS_INTRESOURCE(name)
                              ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(name))
                              : upper_ascii(name);
  const std::vector<MenuTemplateItem>* items = find_menu_template(key);
  return items ? make_menu(*items) : HMENU();
}

HMENU GetMenu(HWND window) {
  Window* w = find_window(window);
  return w && is_top_level(*w) ? w->menu : HMENU();
}

BOOL DestroyMenu(HMENU menu) {
  Menu* m = find_menu(menu);
  if (!m) return FALSE;
  // The popup handles are copied out because erasing the entry destroys the items that hold them.
  std::vector<HMENU> popups;
  for (const MenuItem& item : m->items) {
    if (item.popup) popups.push_back(item.popup);
  }
  menus_record().menus.erase(menu.value);
  for (HMENU popup : popups) DestroyMenu(popup);
  return TRUE;
}

namespace {

// The item of a menu by command, its popups searched too, or by place.
MenuItem* find_item(HMENU handle, UINT item, UINT flags) {
  Menu* menu = find_menu(handle);
  if (!menu) return nullptr;
  if (flags & MF_BYPOSITION) return item < menu->items.size() ? &menu->items[item] : nullptr;
  for (MenuItem& candidate : menu->items) {
    if (candidate.popup) {
      if (MenuItem* inner = find_item(candidate.popup, item, flags)) return inner;
    } else if (!candidate.separator && candidate.id == item) {
      return &candidate;
    }
  }
  return nullptr;
}

// A popup shown now shows the change at once.
void menu_changed() {
  MenuTracker* t = tracking<MenuTracker>();
  if (!t || t->system || !t->popup_open) return;
  if (const Menu* shown = find_menu(t->popup)) {
    t->popup_items = shown->items;
    mark_dirty(t->popup_rect);
  }
}

}  // namespace

HMENU GetSubMenu(HMENU menu, int position) {
  const MenuItem* item =
      position < 0 ? nullptr : find_item(menu, static_cast<UINT>(position), MF_BYPOSITION);
  return item ? item->popup : HMENU();
}

// Returns the former state, or -1 when there is no such item: checking an unchecked item gives 0,
// and checking it again gives MF_CHECKED.
int CheckMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = find_item(menu, item, flags);
  if (!found) return -1;
  const int previous = state_flags(*found) & MF_CHECKED;
  found->checked = (flags & MF_CHECKED) != 0;
  menu_changed();
  return previous;
}

int EnableMenuItem(HMENU menu, UINT item, UINT flags) {
  MenuItem* found = find_item(menu, item, flags);
  if (!found) return -1;
  const int previous = state_flags(*found) & (MF_GRAYED | MF_DISABLED);
  // Both states are replaced together, so flags with neither bit enable the item.
  found->grayed = (flags & MF_GRAYED) != 0;
  found->disabled = (flags & MF_DISABLED) != 0;
  menu_changed();
  return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
  const MenuItem* found = find_item(menu, item, flags);
  if (!found) return static_cast<UINT>(-1);
  if (found->separator) return MF_SEPARATOR;
  UINT state = state_flags(*found);
  // A popup's item count goes in the second byte: 3 items give 0x0300 with MF_POPUP added. Only a
  // lookup by position gets here with a popup, since a command search never returns one.
  if (const Menu* popup = find_menu(found->popup))
    state |= MF_POPUP | static_cast<UINT>(popup->items.size() << 8);
  return state;
}

int GetMenuItemCount(HMENU menu) {
  const Menu* m = find_menu(menu);
  return m ? static_cast<int>(m->items.size()) : -1;
}

// Gives -1 for a popup or a bad position and 0 for a separator, so 0 doesn't mean failure.
UINT GetMenuItemID(HMENU menu, int position) {
  const MenuItem* item =
      position < 0 ? nullptr : find_item(menu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!item || item->popup) return static_cast<UINT>(-1);
  return item->separator ? 0 : item->id;
}

int GetMenuString(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
  const MenuItem* found = find_item(menu, item, flags);
  if (!found || !buffer || size <= 0) return 0;
  return static_cast<int>(sjis::copy_bounded(buffer, static_cast<std::size_t>(size), found->text));
}

// CheckMenuItem and EnableMenuItem mark only an open popup for repainting, so a program that
// changes a bar item calls this to have the bar drawn again.
void DrawMenuBar(HWND window) {
  Window* w = find_window(window);
  if (!w || !is_top_level(*w) || !w->menu) return;
  invalidate_frame(*w);
  mark_window_dirty(*w);
}

// Widens each tab to two spaces and moves the underline along with the text: "A", tab, "B" with
// the underline at 2 becomes "A", two spaces, "B" with it at 3. Text is stepped through by whole
// Shift-JIS characters, so a two-byte one is not split.
MnemonicText plat::user::menu_display(std::string_view text) {
  const MnemonicText parsed = parse_mnemonic(text);
  MnemonicText shown = parsed;
  shown.text.clear();
  for (std::size_t at = 0; at < parsed.text.size();) {
    if (static_cast<int>(at) == parsed.underline)
      shown.underline = static_cast<int>(shown.text.size());
    const std::size_t length = sjis::char_length(parsed.text, at);
    if (parsed.text[at] == '\t') {
      shown.text += "  ";
    } else {
      shown.text.append(parsed.text, at, length);
    }
    at += length;
  }
  return shown;
}

namespace {

// The items from the left of the bar's first row on; an item that does not
// fit the rest of a row begins the next one, as the bar wraps on Windows.
std::vector<RECT> place_bar_items(const Menu& menu, const RECT& first_row) {
  std::vector<RECT> rects;
  int x = first_row.left;
  int y = first_row.top;
  for (const MenuItem& item : menu.items) {
    const int width = gfx::text_width(menu_display(item.text).text) + 16;
    // The first item of a row is never moved down, even when it is wider than the row, so no row
    // stays empty. In a row from 0 to 100, two items 60 wide end up on two rows.
    if (x > first_row.left && x + width > first_row.right) {
      x = first_row.left;
      y += kMenuBarRow;
    }
    rects.push_back(RECT{x, y, x + width, y + kMenuBarRow - 1});
    x += width;
  }
  return rects;
}

}  // namespace

int plat::user::menu_bar_rows(const Window& w, const RECT& first_row) {
  Menu* menu = find_menu(w.menu);
  if (!menu) return 1;
  const std::vector<RECT> rects = place_bar_items(*menu, first_row);
  // Items are placed from the top row down, so the last one is on the lowest row. If its top is
  // two row heights below the first row, the bar has 3 rows; a bar without items still counts as
  // 1.
  return rects.empty() ? 1 : (rects.back().top - first_row.top) / kMenuBarRow + 1;
}

// The rectangles are relative to the window, so callers add its screen position. Only the first
// row is passed on, as the bar's own rectangle may span several.
std::vector<RECT> plat::user::menu_bar_items(const Window& w) {
  Menu* menu = find_menu(w.menu);
  if (!menu) return {};
  const RECT& bar = nc_layout(w).menubar;
  return place_bar_items(*menu, RECT{bar.left, bar.top, bar.right, bar.top + kMenuBarRow - 1});
}

std::vector<MenuItem> plat::user::system_menu_items(const Window& w) {
  std::vector<MenuItem> items;
  auto add = [&](const char* utf8, WPARAM id, bool grayed) {
    MenuItem item;
    item.text = utf8_to_sjis(utf8);
    item.id = static_cast<UINT>(id);
    item.grayed = grayed;
    items.push_back(std::move(item));
  };
  const bool sizable = (w.style & WS_THICKFRAME) != 0;
  const bool has_min = (w.style & WS_MINIMIZEBOX) != 0;
  const bool has_max = (w.style & WS_MAXIMIZEBOX) != 0;
  // A window with neither a sizing border nor a minimize or maximize box gets only the move and
  // close items.
  const bool overlapped = sizable || has_min || has_max;
  const ShowState show = w.show;
  if (overlapped) add("元のサイズに戻す(&R)", SC_RESTORE, show == ShowState::Normal);
  add("移動(&M)", SC_MOVE, show == ShowState::Maximized);
  if (overlapped) {
    add("サイズ変更(&S)", SC_SIZE, !sizable || show != ShowState::Normal);
    add("アイコン化(&N)", SC_MINIMIZE, !has_min || show == ShowState::Minimized);
    add("最大表示(&X)", SC_MAXIMIZE, !has_max || show == ShowState::Maximized);
  }
  MenuItem separator;
  separator.separator = true;
  items.push_back(separator);
  add("閉じる(&C)", SC_CLOSE, false);
  return items;
}

namespace {

// A popup item's text: before its first tab, with the mnemonic, and after it
// (the keys of an accelerator), which stands in a column of its own.
struct PopupText {
  MnemonicText label;
  std::string keys;
};

PopupText popup_text(std::string_view text) {
  const std::size_t tab = text.find('\t');
  PopupText out;
  // Without a tab, `tab` is npos and substr takes the whole text, leaving the keys empty.
  out.label = parse_mnemonic(text.substr(0, tab));
  if (tab != std::string_view::npos) out.keys = std::string(text.substr(tab + 1));
  return out;
}

// The widths of the widest label and the widest keys of a popup.
std::pair<int, int> popup_columns(const std::vector<MenuItem>& items) {
  int label = 0;
  int keys = 0;
  for (const MenuItem& item : items) {
    if (item.separator) continue;
    const PopupText text = popup_text(item.text);
    label = std::max(label, gfx::text_width(text.label.text));
    keys = std::max(keys, gfx::text_width(text.keys));
  }
  return {label, keys};
}

constexpr int kKeysGap = 16;  // between the labels and the keys column

}  // namespace

std::vector<RECT> plat::user::popup_item_rects(const std::vector<MenuItem>& items, POINT origin,
                                               RECT* whole) {
  const auto [label, keys] = popup_columns(items);
  // Labels 60 wide and keys 40 wide give 60 + 16 + 40 + 32 = 148. A 30-wide label without keys
  // gives 62, which is raised to 80.
  const int width = std::max(80, label + (keys > 0 ? kKeysGap + keys : 0) + 2 * kPopupMargin);
  std::vector<RECT> rects;
  int y = origin.y + 1;
  for (const MenuItem& item : items) {
    const int h = item.separator ? kSeparatorHeight : kItemHeight;
    // Separators get a rectangle too, so an index here is also an index into the items. The
    // one-pixel inset leaves room for the border: three plain items make a popup 3 * 18 + 2 = 56
    // high.
    rects.push_back(RECT{origin.x + 1, y, origin.x + 1 + width, y + h});
    y += h;
  }
  if (whole) *whole = RECT{origin.x, origin.y, origin.x + width + 2, y + 1};
  return rects;
}

void plat::user::start_menu(HWND window, bool system, int bar_item, bool open, bool by_keyboard) {
  Window* w = find_window(window);
  if (!w) return;
  // Ends the running menu properly, so that its window hears of the close and a system menu's
  // handle is destroyed; replacing the tracker alone would do neither.
  if (tracking<MenuTracker>()) end_menu();
  MenuTracker& t = tracker().emplace<MenuTracker>();
  t.window = window;
  t.system = system;
  t.keyboard = by_keyboard;
  t.from_icon = w->show == ShowState::Minimized;
  t.bar_item = system ? -1 : bar_item;
  // GetKeyState is negative while the button is down. A menu opened by a press thus starts as
  // held, and dragging along the bar opens the other popups.
  t.button_down = GetKeyState(VK_LBUTTON) < 0;
  send(window, WM_INITMENU, system ? 0 : w->menu.value, 0);
  // The window may have ended the menu while handling WM_INITMENU.
  if (!tracking<MenuTracker>()) return;
  redraw_bar();
  menus_record().told.reset();
  if (open) open_popup(bar_item);
  // Covers a start without a popup, and the popup item lit by a keyboard start; a highlight
  // open_popup has already told is filtered out.
  tell_selection(!by_keyboard);
}

// The window is told last that the menu has closed: 0xFFFF and no menu.
void plat::user::end_menu() {
  const MenuTracker* t = tracking<MenuTracker>();
  if (!t) return;
  const HWND window = t->window;
  // Closing and redrawing come before stop_tracking, because both find the popup and the window
  // through the tracker.
  close_popup();
  redraw_bar();
  // Only the system menu's handle was made for this run; a bar popup belongs to the window's menu
  // and must live on.
  if (t->system && t->popup) DestroyMenu(t->popup);
  stop_tracking();
  menus_record().told.reset();
  send(window, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
}

int plat::user::lit_bar_item(const Window& w) {
  const MenuTracker* t = tracking<MenuTracker>();
  return t && !t->system && t->window == w.handle ? t->bar_item : -1;
}

// A menu must be running, as mouse and keyboard use the tracker unchecked. If the event ended it,
// tell_selection finds no tracker and sends nothing.
void plat::user::menu_input(const screen::InputEvent& e) {
  switch (e.kind) {
    case screen::InputKind::MouseMove:
    case screen::InputKind::MouseDown:
    case screen::InputKind::MouseUp:
      mouse(e);
      tell_selection(true);
      return;
    case screen::InputKind::KeyDown:
    case screen::InputKind::KeyUp:
      keyboard(e);
      tell_selection(false);
      return;
    default:
      return;
  }
}

namespace {

// The check mark in the item's left margin: a short and a long stroke, two
// pixels thick.
void draw_check_mark(HDC dc, const RECT& item, COLORREF color) {
  const int x = item.left + 3;
  const int y = (item.top + item.bottom) / 2;
  for (int i = 0; i < 3; ++i) paint_vline(dc, x + i, y - 1 + i, y + 1 + i, color);
  // The long stroke starts at the height where the short one ends, y + 1, so the two join. The
  // mark takes 9 columns and stays within the left margin.
  for (int i = 0; i < 6; ++i) paint_vline(dc, x + 3 + i, y + 1 - i, y + 3 - i, color);
}

}  // namespace

void plat::user::draw_menu_overlay(gfx::Surface& desktop, const RECT& clip) {
  const MenuTracker* open = tracking<MenuTracker>();
  if (!open || !open->popup_open) return;
  const MenuTracker& t = *open;
  const HDC dc = gdi::create_dc({&desktop, POINT{0, 0}, clip, nullptr});
  if (!dc) return;
  const RECT& r = t.popup_rect;
  const COLORREF shadow = sys_color(COLOR_BTNSHADOW);
  // The two strips start 2 pixels in from the popup's left and top, so the shadow looks shifted
  // down and to the right.
  paint_fill(dc, RECT{r.left + 2, r.bottom, r.right + 2, r.bottom + 2}, shadow);
  paint_fill(dc, RECT{r.right, r.top + 2, r.right + 2, r.bottom + 2}, shadow);
  paint_fill(dc, r, sys_color(COLOR_MENU));
  paint_outline(dc, r, sys_color(COLOR_WINDOWFRAME));
  SetBkMode(dc, TRANSPARENT);
  const std::vector<RECT> rects = popup_item_rects(t.popup_items, POINT{r.left, r.top}, nullptr);
  // Built from the same margin, label width and gap as the popup's width in popup_item_rects, so a
  // change to one needs the same change in the other.
  const int keys_column = kPopupMargin + popup_columns(t.popup_items).first + kKeysGap;
  for (std::size_t i = 0; i < rects.size(); ++i) {
    const MenuItem& item = t.popup_items[i];
    const RECT& ir = rects[i];
    if (item.separator) {
      paint_hline(dc, ir.left, ir.right, (ir.top + ir.bottom) / 2, sys_color(COLOR_MENUTEXT));
      continue;
    }
    const bool lit = static_cast<int>(i) == t.popup_item;
    if (lit) paint_fill(dc, ir, sys_color(COLOR_HIGHLIGHT));
    // A grey item is lit like any other, its text staying grey.
    const int color = item.grayed ? COLOR_GRAYTEXT : (lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    SetTextColor(dc, sys_color(color));
    const int y = ir.top + (ir.bottom - ir.top - gfx::kFontHeight) / 2;
    const PopupText text = popup_text(item.text);
    draw_mnemonic_text(dc, ir.left + kPopupMargin, y, text.label);
    if (!text.keys.empty())
      TextOut(dc, ir.left + keys_column, y, text.keys.c_str(), static_cast<int>(text.keys.size()));
    // Takes the text's colour, so the mark turns grey or highlighted together with its label.
    if (item.checked) draw_check_mark(dc, ir, sys_color(color));
  }
  gdi::destroy_dc(dc);
}
