// What the rest of the platform (controls, the file dialog, automation)
// needs from the window manager beyond the public functions.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "screen/screen.h"
#include "user/user.h"

namespace plat::user {

// State that a window's procedure keeps with its window (the controls keep
// their structs here); released when the window is destroyed.
void set_window_state(HWND window, std::shared_ptr<void> state);
void* window_state(HWND window);
template <typename T>
T* window_state_as(HWND window) {
  return static_cast<T*>(window_state(window));
}

// Tests: when a hook is set, MessageBox calls it instead of showing a box
// and returns its answer. Texts are CP932.
using MessageBoxHook =
    std::function<int(HWND owner, const std::string& text, const std::string& caption, UINT type)>;
void set_message_box_hook(MessageBoxHook hook);

// What runs when the program is idle: it waits for input and has nothing
// queued and nothing to paint. The automation is one; the window manager
// knows no more of it than this.
class IdleHook {
 public:
  virtual ~IdleHook() = default;
  // Does one thing, if there is something to do; true when it did.
  virtual bool run() = 0;
  // When it wants to run again without input; nullopt: not before input.
  virtual std::optional<std::chrono::steady_clock::time_point> deadline() const = 0;
};
// The hook lives with the platform context; null removes it. Not from
// inside the hook's own run().
void set_idle_hook(std::unique_ptr<IdleHook> hook);
IdleHook* idle_hook();

// The logoff: every main window is destroyed, so that its WM_DESTROY
// handling runs, and the message loops end.
void end_session();
// A fresh window manager, with no window, class or screen (tests).
void reset_state();

// Starts the window manager on first use: the screen, the desktop and the
// predefined classes.
void ensure_started();
// Input from the screen or from automation, as a person would produce it.
void route_input(const screen::InputEvent& event);
// Dialog loops running.
int modal_depth();
// How many times GetMessage and PeekMessage returned to their caller: a
// loop of the program has looked at its own conditions since.
std::uint64_t loop_returns();

// The next click starts afresh: it never makes a double click with the last.
void forget_last_click();

// Sends WM_COMMAND(id, MAKELPARAM(control, code)) to the control's parent.
void notify_parent(HWND control, WORD code);

// The control's group among its siblings, in creation order: from the
// WS_GROUP control at or before it up to the next one (hidden and disabled
// controls included).
std::vector<HWND> dialog_group(HWND control);

// Input-method text input follows the focused edit control: on while it
// has the focus, with the caret as the place for the composition.
void enable_text_input(HWND edit, bool enabled);

// The clipboard's text: CP932 with CR LF line ends. On a screen with a host
// clipboard, text another program put there since the last set is taken
// instead (converted, LF and lone CR becoming CR LF).
void set_clipboard_text(std::string_view cp932);
std::string clipboard_text();

// Dialog units: one horizontal unit is 2 pixels, one vertical unit 2 pixels.
inline constexpr int kDialogUnitX = 2;
inline constexpr int kDialogUnitY = 2;

// A dialog template, parsed from the resource script or built in code.
// Positions and sizes are in dialog units; texts are CP932.
struct DialogItem {
  int id = -1;
  std::string class_name;  // "BUTTON", "EDIT", "LISTBOX", "STATIC", "SCROLLBAR"
  std::string text;
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
};

// A dialog stands at (x, y) of its owner's client area (of the screen when
// it has no owner); x == CW_USEDEFAULT centres it over the owner instead.
// width and height are those of its client area.
struct DialogTemplate {
  std::string name;
  DWORD style = 0;
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  std::string caption;
  std::vector<DialogItem> items;
};

// Runs a modal dialog from a template in memory; `init_param` arrives as
// the lParam of WM_INITDIALOG. Returns the EndDialog result, -1 on failure.
int run_dialog(HINSTANCE instance, const DialogTemplate& dialog, HWND owner, DLGPROC procedure,
               LPARAM init_param);

// Loads a program's resource script (UTF-8 text; the format is described in
// resource_script.cpp). On failure nothing is loaded and `error` names the
// line. Scripts loaded one after another add to each other.
bool load_resource_script(std::string_view utf8, std::string* error);
// A loaded dialog template by name in any ASCII case; null when none is.
const DialogTemplate* find_dialog_template(std::string_view name);

// The screen the window manager draws on. Without one attached, the first
// window-manager call takes the screen chosen from the environment.
void attach_screen(std::unique_ptr<screen::Screen> screen);
screen::Screen& current_screen();
// The desktop with every change composed (automation snapshots, tests).
const gfx::Surface& desktop_surface();
// Composes and presents every change since the last call, on a screen that
// shows frames; the headless screen's desktop is composed when it is read.
void present_desktop();
// Composes the changes since the last compose, or with `whole` the whole
// desktop afresh, whether or not the screen shows frames (the compositor's
// benchmark).
void compose_desktop(bool whole);

}  // namespace plat::user
