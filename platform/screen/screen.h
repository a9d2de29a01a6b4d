// Where the desktop's pixels go and where input comes from. The window
// manager composes the desktop into one surface and hands it to a screen;
// the screen turns the host's input into InputEvents. Two screens exist:
// headless (tests, automation) and sdl (a real window on the user's desktop).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "gfx/gfx.h"
#include "wintypes.h"

namespace plat::screen {

enum class InputKind {
  MouseMove,
  MouseDown,  // button 1 left, 2 right, 3 middle
  MouseUp,
  MouseWheel,  // wheel > 0 away from the user (scroll up)
  KeyDown,     // key is a VK_ code; repeat set for auto-repeat
  KeyUp,
  Text,          // committed text, CP932 bytes
  Composition,   // IME pre-edit text, CP932 bytes; empty ends the composition
  CloseRequest,  // the host asked to close the program's window
  Exposed,       // the host needs the whole desktop presented again
};

inline constexpr std::uint32_t kModShift = 1;
inline constexpr std::uint32_t kModCtrl = 2;
inline constexpr std::uint32_t kModAlt = 4;

struct InputEvent {
  InputKind kind = InputKind::MouseMove;
  int x = 0;  // desktop coordinates
  int y = 0;
  int button = 0;
  int wheel = 0;
  UINT key = 0;
  std::uint32_t modifiers = 0;
  bool repeat = false;
  std::string text;  // CP932
  // Text and Composition: characters without a CP932 form, left out of a
  // commit and shown as the geta mark while composing.
  int refused = 0;
  // Composition: byte offsets into `text` of the input method's cursor and
  // of the clause it converts (clause_start == clause_end: none), and the
  // text a commit of it gives (`text` less its refused characters).
  int cursor = 0;
  int clause_start = 0;
  int clause_end = 0;
  std::string committable;
  std::uint32_t time_ms = 0;
};

enum class CursorShape { Arrow, Wait, Hidden };

class Screen {
 public:
  virtual ~Screen() = default;
  virtual const char* name() const = 0;
  virtual int width() const = 0;
  virtual int height() const = 0;
  // Shows the desktop; only `dirty` (desktop coordinates) changed since the
  // last call.
  virtual void present(const gfx::Surface& desktop, const RECT& dirty) = 0;
  // Whether present shows anything. The desktop of a screen that shows
  // nothing is composed only when it is looked at (a dump, a snapshot).
  virtual bool shows_frames() const { return true; }
  // Waits up to timeout_ms (-1: no limit, 0: just poll) for one event.
  // Returns false when none arrived.
  virtual bool wait_event(InputEvent& event, int timeout_ms) = 0;
  virtual void set_cursor(CursorShape shape) = 0;
  // Text input (IME) is on while an edit control has the focus; `caret` is
  // where the candidate window should stand (desktop coordinates). Turned
  // off with a composition open, the platform has committed that
  // composition itself (see TextInput).
  virtual void set_text_input(bool enabled, const RECT& caret) = 0;
  // The host window's title (CP932), from the program's main window.
  virtual void set_title(const std::string& sjis_title) = 0;
  virtual void beep() = 0;
  // The host's clipboard, as UTF-8 text with LF line ends. A screen without
  // one keeps nothing and offers nothing.
  virtual void set_clipboard_text(const std::string& /*utf8*/) {}
  virtual bool clipboard_text(std::string& /*utf8*/) { return false; }
};

// Desktop size from VELNA_SCREEN_SIZE ("WxH"), default 800 x 600, the
// desktop the program's window layout was made for.
void desktop_size_from_environment(int& width, int& height);

std::unique_ptr<Screen> make_headless_screen(int width, int height);

// Makes a screen of the given size, or null when it cannot start.
using ScreenMaker = std::unique_ptr<Screen> (*)(int width, int height);

// VELNA_SCREEN=headless|sdl; default sdl when DISPLAY or WAYLAND_DISPLAY is
// set and SDL starts, else headless. `sdl` makes the SDL screen; it is null
// in executables built without it (tests), which always get the headless
// screen. A fallback is said once on stderr.
std::unique_ptr<Screen> make_screen_from_environment(ScreenMaker sdl);

}  // namespace plat::screen
