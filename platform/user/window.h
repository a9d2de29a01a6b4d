// Windows and window classes: the window record (identity, tree, rectangles,
// style, text, show state, and the slots of the records that other files
// keep per window), and window.cpp's services: finding windows, their
// geometry on the screen and in their surfaces, the z-order and names.
//
// The room: each file keeps the state it changes in a record of its own
// (context.h, and WindowPart here for records per window) and offers the
// others its functions in a header of its own name. These headers are the
// room's and its tests'; other rooms use user.h and the headers of their
// audiences (window_state.h, templates.h, startup.h, drive.h, testing.h), and
// the automation reads the window system through observe.h (the room test
// checks this). Where to start reading: window.cpp (windows, their show
// states in phases), tracker.h, message.cpp (the queue, what GetMessage
// waits for, the idle hook), input.cpp (screen events to messages, or to
// the running tracker), focus.cpp, paint.cpp and compose.cpp (surfaces and
// the desktop), nonclient.cpp and defwnd.cpp (frames and default handling,
// one helper a message), frame_drag.cpp, then menu.cpp, scrollbar.cpp,
// dialog.cpp (the dialog manager, which learns what each control is and
// wants from WM_GETDLGCODE) and msgbox.cpp. Each control is one file over
// its model (listbox, edit, button with its kinds, static) registered in
// controls.cpp. Everything draws through GDI device contexts (gdi/gdi.h)
// with the painter (painter.h).
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gdi/gdi_internal.h"
#include "gfx/gfx.h"
#include "kernel/kernel.h"
#include "screen/screen.h"
#include "user/mnemonic.h"
#include "user/user.h"

namespace plat::user {

using Clock = std::chrono::steady_clock;

struct WindowClass {
  std::string name;  // as registered
  WNDCLASS wc;
  std::string menu_name;  // empty when the class has no menu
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

Window* find_window(HWND window);
// Every window that lives, in no particular order.
std::vector<Window*> live_windows();
// A registered class by name in any ASCII case; null when there is none.
WindowClass* find_class(std::string_view name);
// A top-level window's surface fitted to the part of the window on the
// desktop; true when it changed (what it held is then to be painted again).
bool fit_surface(Window& window);
// WM_SIZE and WM_MOVE with the window's client size and place.
void send_size_and_move(HWND window);

// Frees the records of destroyed windows; only while no window procedure
// runs, as one may still use its window's record.
void free_destroyed_windows();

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

void mark_window_dirty(const Window& window);

// The program's main window: the oldest living top-level window without an
// owner. The host window's title follows its title.
HWND main_window();

void title_changed(const Window& window);

// Top-level windows, topmost first.
const std::vector<HWND>& z_order();

// The window goes to the top of the z-order, alone.
void z_to_top(HWND window);

// The window and the windows it owns go below all others, in their order.
void z_to_bottom(HWND window);

std::string upper_ascii(std::string_view text);

bool same_name(std::string_view a, std::string_view b);

std::string utf8_to_sjis(std::string_view utf8);

}  // namespace plat::user
