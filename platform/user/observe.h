// What the window system shows, for the automation and its dump: views of
// the windows, their menus and scroll bars, made on request, and the places
// on the screen a person would click. Reading them changes nothing; only
// close_open_menu() acts.
//
//   top_level_windows()   top-level windows, topmost first
//   descendants(window)   its controls, depth first in creation order
//   describe(window)      class, text, rect, show state, enabled, owner,
//                         menu bar, scroll ranges, the text of the last paint
//   cursor()              the pointer's shape
// GetFocus() and GetActiveWindow() (user.h), modal_depth() and
// loop_returns() (drive.h) complete the picture; list box items
// are asked of the list box with its messages.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "screen/screen.h"
#include "user/user.h"

namespace plat::user::observe {

enum class Shown { Hidden, Normal, Minimized, Maximized };

struct ScrollRange {
  int pos = 0;
  int min = 0;
  int max = 0;
};

struct MenuEntry {
  std::string text;   // CP932, as written, with the & marker
  std::string shown;  // CP932, as shown: no marker, a tab as two blanks
  UINT id = 0;
  bool separator = false;
  bool grayed = false;    // drawn grey, not chosen
  bool disabled = false;  // not chosen, drawn as usual
  bool checked = false;
  bool popup = false;            // opens a popup menu
  std::vector<MenuEntry> items;  // of the popup
};

struct WindowView {
  HWND handle;
  std::string class_name;  // as registered
  std::string text;        // CP932: a title, or a control's text
  int id = 0;              // of a control
  DWORD style = 0;
  RECT rect;       // on screen; a minimised window's icon
  RECT placement;  // in the parent's client area; on screen for a top-level window
  Shown shown = Shown::Hidden;
  bool enabled = true;
  HWND owner;
  std::optional<std::vector<MenuEntry>> menu;  // the menu bar, when the window has one
  ScrollRange vscroll;  // the window's bars; a scroll bar control's range is vscroll
  ScrollRange hscroll;
  std::vector<gdi::TextRun> painted_text;  // of the last completed WM_PAINT
  std::vector<HWND> children;              // in creation order
};

std::vector<HWND> top_level_windows();
std::vector<HWND> descendants(HWND window);
// Nothing when the window does not exist.
std::optional<WindowView> describe(HWND window);
// Whether the window is of the class, named in any ASCII case.
bool is_class(const WindowView& view, std::string_view name);
screen::CursorShape cursor();
// A menu item's or a button's text as shown: no & marker, a tab as two
// blanks.
std::string shown_text(std::string_view cp932);

// Places on the screen, in screen coordinates; empty rectangles when the
// window has no such part.
std::vector<RECT> menu_bar_item_rects(HWND window);
RECT caption_rect(HWND window);
RECT system_box_rect(HWND window);
RECT icon_rect(HWND window);
struct ScrollBarPlaces {
  RECT up;
  RECT down;
  RECT shaft;
  RECT thumb;  // empty when the range is empty
};
// A window's bar (SB_VERT, SB_HORZ), or a scroll bar control's (SB_CTL).
std::optional<ScrollBarPlaces> scroll_bar(HWND window, int bar);

// The menu open now, with the items of its open popup and where they are.
struct OpenMenu {
  HWND window;
  bool system = false;  // the system menu
  bool popup_open = false;
  std::vector<MenuEntry> items;
  std::vector<RECT> item_rects;
};
std::optional<OpenMenu> open_menu();
void close_open_menu();

}  // namespace plat::user::observe
