// Menus (menu.cpp): the records of menus and their items, the menu bar's
// rows and items, popups and the menu loop.
#pragma once

#include "user/window.h"

namespace plat::user {

struct MenuItem {
  std::string text;  // CP932, with the & marker
  UINT id = 0;
  HMENU popup;
  bool separator = false;
  bool grayed = false;    // drawn grey and not chosen (MF_GRAYED)
  bool disabled = false;  // not chosen, drawn as usual (MF_DISABLED)
  bool checked = false;
};

// Whether a click, Enter or the mnemonic may choose the item.
inline bool choosable(const MenuItem& item) {
  return !item.separator && !item.grayed && !item.disabled;
}

struct Menu {
  std::vector<MenuItem> items;
};

// A menu as the resource script describes it; LoadMenu makes an HMENU of it.
struct MenuTemplateItem {
  std::string text;  // CP932
  UINT id = 0;
  bool separator = false;
  bool popup = false;
  std::vector<MenuTemplateItem> items;  // of a popup
};

// One row of the menu bar, including the line under the bar.
inline constexpr int kMenuBarRow = 20;

// The rows a window's menu bar takes when its first row is `first_row`.
int menu_bar_rows(const Window& window, const RECT& first_row);

HMENU make_menu(const std::vector<MenuTemplateItem>& items);

Menu* find_menu(HMENU menu);

// An item's text as shown: its mnemonic parsed, a tab shown as two blanks.
MnemonicText menu_display(std::string_view text);

// Menu-bar item rectangles in window-relative coordinates.
std::vector<RECT> menu_bar_items(const Window& window);

// The menu-bar item highlighted by the open menu; -1 when none is.
int lit_bar_item(const Window& window);

std::vector<MenuItem> system_menu_items(const Window& window);

std::vector<RECT> popup_item_rects(const std::vector<MenuItem>& items, POINT origin, RECT* whole);

void start_menu(HWND window, bool system, int bar_item, bool open_popup, bool keyboard);

void draw_menu_overlay(gfx::Surface& desktop, const RECT& clip);

void end_menu();

void menu_input(const screen::InputEvent& event);

}  // namespace plat::user
