// The window manager's internal records (windows, menus, timers, the
// trackers for menus, scroll bars and frame drags) and the functions the
// files of the room offer each other. Each file keeps the state it changes
// in a record of its own (context.h). Only the user room and its tests
// include this; other rooms use user.h and user_internal.h, and the
// automation reads the window system through observe.h.
//
// Where to start reading: window.cpp (windows, their show states in
// phases, the tracker variant), message.cpp (the queue, what GetMessage
// waits for, the idle hook), input.cpp (screen events to messages, or to
// the running tracker), focus.cpp, paint.cpp and compose.cpp (surfaces and
// the desktop), nonclient.cpp and defwnd.cpp (frames and default handling,
// one helper a message), frame_drag.cpp, then menu.cpp, scrollbar.cpp,
// dialog.cpp (the dialog manager, which learns what each control is and
// wants from WM_GETDLGCODE) and msgbox.cpp. Each control is one file over
// its model (listbox, edit, button, static) registered in controls.cpp; a
// new control needs nothing more. platform/automation drives all of this
// from outside, through the idle hook and the input path, and looks at it
// through observe.h. Everything draws
// through GDI device contexts (gdi/gdi.h) with the painter (painter.h).
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "gdi/gdi_internal.h"
#include "gfx/gfx.h"
#include "kernel/kernel.h"
#include "screen/screen.h"
#include "user/mnemonic.h"
#include "user/user_internal.h"

namespace plat::user {

using Clock = std::chrono::steady_clock;

struct WindowClass {
  std::string name;  // as registered
  WNDCLASS wc;
  std::string menu_name;  // empty when the class has no menu
};

struct ScrollBarInfo {
  int min = 0;
  int max = 0;
  int pos = 0;
};

enum class ShowState { Normal, Minimized, Maximized };

// The records that files of the room keep per window, one slot each, in
// the manner of the context's parts (context.h): only the owning file names
// the record's type, and the others reach it through its functions.
enum class WindowPart {
  Frame,   // nonclient.cpp: whether the frame is to be drawn again
  Paint,   // paint.cpp: the update region and the text of the last paint
  Scroll,  // scrollbar.cpp: the ranges and positions of the window's bars
  Dialog,  // dialog.cpp: the dialog procedure, result, default and focus
  Count
};

struct Window {
  HWND handle;
  std::string class_name;
  WNDPROC proc = nullptr;
  DWORD style = 0;
  std::string text;   // CP932
  HWND parent;        // child windows only
  HWND owner;         // top-level windows only
  RECT rect;          // parent's client coordinates (screen for top-level windows)
  RECT restore_rect;  // the normal position while minimised or maximised
  HMENU menu;
  int id = 0;
  HINSTANCE instance;
  bool visible = false;
  bool enabled = true;
  bool dying = false;  // WM_DESTROY sent, NCDESTROY to come
  bool destroyed = false;
  bool hidden_with_owner = false;  // hidden because its owner is minimised
  ShowState show = ShowState::Normal;
  int icon_slot = -1;  // place among the desktop's icons while minimised
  bool flashed = false;

  // What files of the room keep per window (window_part).
  std::array<std::shared_ptr<void>, static_cast<std::size_t>(WindowPart::Count)> parts;

  // Creation order, which is their z-order from the top: a new child goes
  // below its siblings, as a dialog's controls stand in template order.
  // They paint in this order, so where siblings overlap the lower one is
  // drawn last.
  std::vector<HWND> children;
  std::shared_ptr<void> state;
  std::unique_ptr<gfx::Surface> surface;  // top-level windows only
  POINT surface_origin;                   // the window point at the surface's top-left
};

// The window's record of a part, made on its first use.
template <typename Record>
Record& window_part(Window& window, WindowPart which) {
  std::shared_ptr<void>& slot = window.parts[static_cast<std::size_t>(which)];
  if (!slot) slot = std::make_shared<Record>();
  return *static_cast<Record*>(slot.get());
}
// The record when it has been made; null before.
template <typename Record>
const Record* existing_window_part(const Window& window, WindowPart which) {
  return static_cast<const Record*>(window.parts[static_cast<std::size_t>(which)].get());
}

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

// Resource icons are shared, one per name, and live as long as the context.
struct Icon {
  gfx::IndexedImage image;
};

struct Timer {
  HWND window;
  UINT id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  Clock::time_point due;
};

// What the menu loop knows while a menu is open.
struct MenuTracker {
  HWND window;
  bool system = false;  // the system menu (of a window or an icon)
  int bar_item = -1;    // highlighted menu-bar item
  bool popup_open = false;
  HMENU popup;
  std::vector<MenuItem> popup_items;  // as shown
  int popup_item = -1;
  RECT popup_rect;  // screen
  bool from_icon = false;
  Clock::time_point opened;
  bool keyboard = false;
  bool button_down = false;
};

// A frame drag: moving by the caption or sizing by a border.
struct FrameTracker {
  HWND window;
  LRESULT hit = HTCAPTION;
  POINT start;
  RECT start_rect;
  bool keyboard = false;  // Move or Size chosen from the system menu
  POINT pointer;          // where the keys have put the pointer
  POINT min_track;        // the sizes a drag may give, from WM_GETMINMAXINFO
  POINT max_track;
};

// A caption button (minimise, maximise) held down: it acts on release
// over it.
struct CaptionButtonTracker {
  HWND window;
  LRESULT hit = HTMINBUTTON;
  bool pressed = true;  // the pointer is over the button
};

enum class ScrollPart { None, LineUp, PageUp, Thumb, PageDown, LineDown };

struct ScrollTracker {
  HWND window;
  int bar = SB_VERT;
  ScrollPart part = ScrollPart::None;
  bool over = true;  // the pointer is still on the part
  Clock::time_point repeat_due;
  int thumb_offset = 0;
  int track_pos = 0;
};

// At most one tracker runs at a time, and while it runs it takes the input.
using Tracker =
    std::variant<std::monostate, MenuTracker, FrameTracker, CaptionButtonTracker, ScrollTracker>;

// ---- Internal services of the window manager ------------------------------

// The running tracker, and the one of a kind while it runs (else null).
Tracker& tracker();
template <typename T>
T* tracking() {
  return std::get_if<T>(&tracker());
}
void stop_tracking();
// The window the running tracker works on; null when none runs.
HWND tracked_window();
Window* find_window(HWND window);
// The logoff has run (end_session).
bool session_ended();
// Frees the records of destroyed windows; only while no window procedure
// runs, as one may still use its window's record.
void free_destroyed_windows();
// Timers and posted messages of a window that goes away.
void forget_messages_of(HWND window);
Window* top_level_of(Window* window);
const WNDCLASS* class_of(const Window& window);
bool is_top_level(const Window& window);
bool is_descendant(HWND ancestor, HWND window);
bool is_shown(const Window& window);  // visible, and every ancestor visible
// Window rectangle in screen coordinates (the icon while minimised).
RECT screen_rect(const Window& window);
// Client area: in window-relative coordinates, and its origin on screen.
RECT client_in_window(const Window& window);
POINT client_origin(const Window& window);
// Where a top-level window's surface stands on the screen: the part of the
// window on the desktop.
RECT surface_on_screen(const Window& top_level);
// Position of the window's top-left inside its top-level surface.
POINT surface_offset(const Window& window);
// Where painting the client may go, in surface coordinates.
RECT client_clip(const Window& window);
// The screen attached; null before the window manager starts.
screen::Screen* attached_screen();
// The desktop's rectangle (empty before a screen is attached).
RECT desktop_rect();
// Asks for the region of the screen to be composed again.
void mark_dirty(const RECT& screen);
void mark_window_dirty(const Window& window);
// The program's main window: the oldest living top-level window without an
// owner. The host window's title follows its title.
HWND main_window();
void title_changed(const Window& window);
void invalidate_tree(Window& window, const RECT& client_rect, bool erase);
// Whether part of the client waits for WM_PAINT.
bool needs_paint(const Window& window);
// The TextOut calls of the window's last completed WM_PAINT.
const gdi::TextLog& painted_text(const Window& window);
// The whole client area (and the children on it), with erasing.
void invalidate_all(Window& window);
void set_active(HWND window, WPARAM how);
// The focus, the activation or the capture let go without messages, as a
// window hides, dies or is disabled.
void drop_focus();
void drop_active();
void release_capture_of(HWND window);
// Activates the owner of a window that stops being active, else the next
// top-level window in z-order.
void activate_next(HWND leaving, HWND owner);
// Top-level windows, topmost first.
const std::vector<HWND>& z_order();
// The window goes to the top of the z-order, alone.
void z_to_top(HWND window);
// The window goes to the top, with its owned windows above it.
void z_raise(HWND window);
// The window and the windows it owns go below all others, in their order.
void z_to_bottom(HWND window);
// Alt+F6, Alt+Tab or Alt+Esc pressed in `window` (Shift held: the other
// way); false for any other key. The Tab order holds until end_switch(),
// when Alt comes up.
bool switch_by_key(HWND window, WPARAM key, bool shift);
void end_switch();
LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
std::string upper_ascii(std::string_view text);
bool same_name(std::string_view a, std::string_view b);
std::string utf8_to_sjis(std::string_view utf8);

// Non-client area: geometry shared by drawing and hit testing.
struct NcLayout {
  int border = 0;
  RECT caption;  // empty when the window has no caption
  RECT sysbox;
  RECT minbox;
  RECT maxbox;
  RECT menubar;
  RECT vscroll;
  RECT hscroll;
  RECT client;
};
NcLayout nc_layout(const Window& window);
// menu_rows: the rows of the menu bar, 0 without one.
NcLayout nc_layout_for(DWORD style, bool child, int menu_rows, int width, int height);
// One row of the menu bar, including the line under the bar.
inline constexpr int kMenuBarRow = 20;
// The rows a window's menu bar takes when its first row is `first_row`.
int menu_bar_rows(const Window& window, const RECT& first_row);
// The frame (caption, menu bar, borders, window scroll bars) is drawn again
// at the next paint; a new window's is from the start.
void invalidate_frame(Window& window);
// Draws the frame when it was invalidated since it was last drawn.
void draw_frame_if_invalid(Window& window);
LRESULT nc_hit_test(const Window& window, POINT screen);
COLORREF sys_color(int index);

// Scroll bars, for the window bars and the SCROLLBAR control.
struct ScrollGeometry {
  bool vertical = true;
  RECT bar;
  RECT up;
  RECT down;
  RECT shaft;
  RECT thumb;  // empty when the range is empty
};
ScrollGeometry scroll_geometry(const RECT& bar, bool vertical, const ScrollBarInfo& info);
// A bar's range and position (SB_VERT, SB_HORZ; SB_CTL for a scroll bar
// control), as the program set them.
ScrollBarInfo bar_info(const Window& window, int bar);
// A bar's info as drawn: while its thumb is dragged, at the tracked place.
ScrollBarInfo shown_info(const Window& window, int bar, const ScrollBarInfo& info);
ScrollPart scroll_part_at(const ScrollGeometry& geometry, POINT point);
// The part of a bar held down by the pointer; None when none is.
ScrollPart pressed_part(const Window& window, int bar);
// Draws the bar at the geometry's place in the context's coordinates, its
// shaft with `shaft` (the parent's WM_CTLCOLOR answer), else COLOR_SCROLLBAR.
void draw_scroll_bar(HDC dc, const ScrollGeometry& geometry, ScrollPart pressed,
                     HBRUSH shaft = HBRUSH());
// The bar of a window (SB_VERT, SB_HORZ) or of a scroll bar control (SB_CTL),
// in screen coordinates.
std::optional<ScrollGeometry> scroll_bar_on_screen(const Window& window, int bar);
void start_scroll_tracking(HWND window, int bar, POINT screen);
void register_scroll_bar_class();

// Menus.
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

// Frame drags.
void start_frame_tracking(HWND window, LRESULT hit, POINT screen);
void frame_input(const screen::InputEvent& event);

// Caption buttons.
void start_caption_button(HWND window, LRESULT hit);
void caption_button_input(const screen::InputEvent& event);
bool caption_button_pressed(const Window& window, LRESULT hit);

// Scroll tracking input and its repeat.
void scroll_input(const screen::InputEvent& event);
void scroll_repeat();

// Where the pointer is, in screen coordinates.
POINT pointer_position();
// The modifier keys held (screen::kMod...), as the last key or button
// event left them; tests hold them around a message sent directly.
void set_modifiers(std::uint32_t modifiers);
// The window of the last left press that the next one may make a double
// click with; null after forget_last_click().
HWND last_press_window();
// Whether Alt went down and up with nothing else between; asking forgets it.
bool take_alt_alone();
// The compositor.
void compose();
// Whether the attached screen shows each frame (the headless screen does not).
bool screen_shows_frames();
RECT icon_rect(const Window& window);
// The distance between neighbouring icons of the desktop, across and up.
int icon_spacing(bool vertical);
// The title under an icon: at most three lines that fit the icon's cell,
// broken after blanks where words allow; the box they fill when `lines`
// lines of at most `width` pixels are shown; and the icon with the room of
// the longest title, which is what a change of the icon redraws.
std::vector<std::string_view> icon_title_lines(std::string_view title);
RECT icon_title_rect(const Window& window, std::size_t lines, int width);
RECT icon_area(const Window& window);
void place_icon(Window& window);
// The window leaves its place among the icons.
void release_icon_slot(Window& window);
HICON class_icon(const Window& window);
const gfx::IndexedImage* icon_image(HICON icon);
// The arrow, shown from the start of the window manager.
void start_cursor();
screen::CursorShape cursor_shape();
void update_screen_cursor();
void caret_dirty();
// The window that has the caret (null: none) and the caret on screen.
HWND caret_window();
RECT caret_screen_rect();
// The window's client clip (client_clip) in screen coordinates.
RECT client_clip_on_screen(const Window& window);
// Nothing when the window has no caret.
void destroy_caret_of(HWND window);
// The input method's composition (an empty text ends it), shown at the
// caret of the window that has it, and drawn over the composed desktop.
void set_composition(const screen::InputEvent& composition);
bool composing();
void draw_composition(gfx::Surface& desktop, const RECT& clip);
// Ends the composition without a trace, as its commit arrived.
void drop_composition();
// Ends the composition by sending its committable text, as WM_CHAR, to the
// window that had it.
void commit_composition();
// Characters without a CP932 form were left out: a beep, the focused
// control's frame flashes and a note stands below it for a while.
void tell_refused_characters();
// Asks for the notice to be drawn again when it changes; returns when it
// next changes (none while none is shown).
std::optional<Clock::time_point> turn_notice();
void draw_notice(gfx::Surface& desktop, const RECT& clip);
// The caret (hidden while composing) over the composed desktop.
void draw_caret(gfx::Surface& desktop, const RECT& clip);
// Whether the caret is in the on half of its blink now.
bool caret_blinks_on();
// Asks for the caret to be drawn again when its blink has turned, and
// returns when it next turns (none while no caret is shown).
std::optional<Clock::time_point> blink_caret();

// Dialogs.
bool is_dialog(const Window& window);
void register_dialog_class();
bool dialog_message(HWND dialog, MSG& message);
// The focus moved to `focus`: in a dialog the default border follows it.
void dialog_focus_changed(HWND focus);

// Resources, by name in any ASCII case; null when none is loaded (dialog
// templates: user_internal.h).
const std::vector<MenuTemplateItem>* find_menu_template(std::string_view name);
const gfx::IndexedImage* find_icon_template(std::string_view name);

// VELNA_TRACE=user asks for every message sent or dispatched on stderr.
void start_tracing();
bool tracing();
void trace_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* how);

}  // namespace plat::user
