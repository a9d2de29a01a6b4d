// Automation scripts: each command runs when the program is idle and turns
// into the input events a person would produce (clicks on menus, buttons,
// caption and scroll bars, key presses, committed text), one event per idle
// moment so that every event meets the state the previous one left. After
// the last command of VELNA_SCRIPT the session ends as a logoff would.
#include "automation/automation.h"

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "kernel/codepage.h"
#include "kernel/process.h"
#include "user/drive.h"
#include "user/mnemonic.h"
#include "user/observe.h"
#include "user/startup.h"

namespace plat::automation {

namespace {

using namespace user;
using namespace user::observe;
using Clock = std::chrono::steady_clock;
using screen::InputEvent;
using screen::InputKind;

// Thrown by fail() in an in-process script to unwind to run_script. It carries nothing, because
// the message is already in ScriptRun::error by then.
struct ScriptError {};

struct ScriptCommand {
  // Counted from 1 over every line of the script, blank lines and comments included, so that an
  // error names the line an editor shows.
  int line = 0;
  std::string text;  // UTF-8, as written, from the command word on
};

// The whole state of one script. The steps of the current command run out first, then its wait,
// and then commands[next] starts.
struct ScriptRun {
  std::vector<ScriptCommand> commands;
  // Moved on before the command runs, so during a command it already points past it.
  std::size_t next = 0;
  bool in_process = false;
  std::deque<std::function<void()>> steps;  // input of the current command, one per idle
  // The line of the command started last. Steps run after their command has returned, and their
  // failures are reported under this number too.
  int step_line = 0;
  // Set while a wait is on. A non-empty wait_text makes it a wait for a text, a non-empty
  // wait_exit_pattern one for a process; with both empty it is a plain pause.
  std::optional<Clock::time_point> wait_until;
  std::string wait_exit_pattern;
  // waittext: the window's title and the text awaited, both UTF-8.
  std::string wait_text_title;
  std::string wait_text;
  int wait_text_ms = 0;
  // The loop returns counted when the waited-for process was seen gone.
  std::optional<std::uint64_t> exit_seen_at;
  std::map<std::string, std::function<void()>> hooks;  // in-process "call NAME"
  bool finished = false;
  int modal_depth = 0;  // dialog loops running when an in-process script started
  std::string error;
};

// The script runs as the window manager's idle hook, which owns it.
class ScriptRunner final : public IdleHook {
 public:
  explicit ScriptRunner(ScriptRun script) : script(std::move(script)) {}
  bool run() override;
  std::optional<Clock::time_point> deadline() const override;
  ScriptRun script;
};

// Null when no idle hook is set or the hook is of another type. current() does not check for that,
// so it needs a ScriptRunner installed.
ScriptRunner* runner() { return dynamic_cast<ScriptRunner*>(idle_hook()); }
ScriptRun& current() { return runner()->script; }

// Ends the script with "line: reason" and does not return. In process, the error is stored and
// `finished` set before the throw, so that run() does nothing more; otherwise the message goes to
// stderr and the program exits with code 3.
[[noreturn]] void fail(const std::string& reason) {
  ScriptRun& r = current();
  const std::string message = std::to_string(r.step_line) + ": " + reason;
  if (r.in_process) {
    r.error = message;
    r.finished = true;
    throw ScriptError{};
  }
  std::fprintf(stderr, "automation: %s\n", message.c_str());
  std::fflush(stderr);
  std::exit(3);
}

POINT center(const RECT& r) { return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }

void add_event(const InputEvent& e) {
  // The event is copied into the step and routed when the step runs, not when the command is read.
  current().steps.push_back([e] { route_input(e); });
}

InputEvent mouse_event(InputKind kind, POINT p) {
  InputEvent e;
  e.kind = kind;
  e.x = p.x;
  e.y = p.y;
  e.button = kind == InputKind::MouseMove ? 0 : 1;
  return e;
}

// Separate commands never make a double click together, however quickly
// they follow each other.
void forget_last_click() {
  current().steps.push_back([] { user::forget_last_click(); });
}

// Puts the click at the end of the queue. With clicks = 2 that is six steps: forget, move, down,
// up, down, up. The earlier click is forgotten once, before the first press, so the two presses
// can still count as a double click.
void add_click(POINT p, int clicks = 1) {
  forget_last_click();
  add_event(mouse_event(InputKind::MouseMove, p));
  for (int i = 0; i < clicks; ++i) {
    add_event(mouse_event(InputKind::MouseDown, p));
    add_event(mouse_event(InputKind::MouseUp, p));
  }
}

// Steps made while a step runs go before the rest of the command.
void then(std::function<void()> step) { current().steps.push_front(std::move(step)); }

// A click for code that is itself running as a step and has just learned where to click. It goes
// before the steps still waiting.
void click_now(POINT p) {
  std::deque<std::function<void()>> mine;
  mine.push_back([] { user::forget_last_click(); });
  mine.push_back([p] { route_input(mouse_event(InputKind::MouseMove, p)); });
  mine.push_back([p] { route_input(mouse_event(InputKind::MouseDown, p)); });
  mine.push_back([p] { route_input(mouse_event(InputKind::MouseUp, p)); });
  // Each call of then() puts its step in front of the previous one, so the list is walked
  // backwards: up, down, move, forget go in, and forget, move, down, up come out.
  for (auto it = mine.rbegin(); it != mine.rend(); ++it) then(*it);
}

// Script texts are UTF-8 while window, menu and control texts are CP932, so a text is converted
// before it is compared or typed. One that cannot be converted fails the script.
std::string sjis(const std::string& utf8) {
  std::string out;
  if (!kernel::utf8_to_cp932(utf8, out)) fail("\"" + utf8 + "\" has no Shift-JIS form");
  return out;
}

std::string trim(const std::string& text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

// Splits off the first argument: a word, or a string in double quotes.
std::string take_word(std::string& rest) {
  rest = trim(rest);
  std::string word;
  // There is no escape for a quote inside a quoted string. From `"My log" 5` the word is `My log`
  // and `5` is left. An empty rest gives an empty word without failing, so callers check what they
  // need.
  if (!rest.empty() && rest[0] == '"') {
    const std::size_t close = rest.find('"', 1);
    if (close == std::string::npos) fail("a quoted title is not closed");
    word = rest.substr(1, close - 1);
    rest = rest.substr(close + 1);
  } else {
    const std::size_t blank = rest.find_first_of(" \t");
    word = rest.substr(0, blank);
    rest = blank == std::string::npos ? "" : rest.substr(blank);
  }
  rest = trim(rest);
  return word;
}

// The whole word must be a decimal number: "12x" and a missing word fail, "-3" passes. Callers
// check the range themselves.
int take_number(std::string& rest, const char* what) {
  const std::string word = take_word(rest);
  char* end = nullptr;
  const long value = std::strtol(word.c_str(), &end, 10);
  if (word.empty() || *end != '\0') fail(std::string(what) + " must be a number");
  return static_cast<int>(value);
}

void no_more(const std::string& rest) {
  if (!trim(rest).empty()) fail("unexpected \"" + trim(rest) + "\"");
}

// Gives the first match in the order of top_level_windows(). Blanks around the window's own text
// are dropped but those in the wanted title are not, so a quoted title with outer blanks matches
// nothing.
std::optional<WindowView> find_window_titled(const std::string& title_utf8) {
  const std::string wanted = sjis(title_utf8);
  for (HWND h : top_level_windows()) {
    const std::optional<WindowView> w = describe(h);
    std::string text = w ? w->text : "";
    const std::size_t first = text.find_first_not_of(' ');
    text = first == std::string::npos ? ""
                                      : text.substr(first, text.find_last_not_of(' ') - first + 1);
    // Without the test of `w`, a window that cannot be described would have the text "" and match
    // an empty title.
    if (w && text == wanted) return w;
  }
  return std::nullopt;
}

WindowView window_titled(const std::string& title_utf8) {
  std::optional<WindowView> w = find_window_titled(title_utf8);
  if (!w) fail("no window titled \"" + title_utf8 + "\"");
  return std::move(*w);
}

WindowView active_window() {
  const std::optional<WindowView> w = describe(GetActiveWindow());
  if (!w) fail("no window is active");
  return *w;
}

// The controls of a window, each described.
std::vector<WindowView> controls_of(const WindowView& w) {
  std::vector<WindowView> out;
  for (HWND h : descendants(w.handle)) {
    // A handle that describe() has no answer for is left out instead of failing the command.
    if (std::optional<WindowView> c = describe(h)) out.push_back(std::move(*c));
  }
  return out;
}

// ---- Commands ------------------------------------------------------------

// A menu text matches as shown, or up to its tab: what follows the tab (the
// keys of an accelerator) need not be written.
bool menu_text_matches(const std::string& item_text, const std::string& wanted) {
  if (shown_text(item_text) == wanted) return true;
  // With an item shown as "Open", a tab and "Ctrl+O", the wanted text "Open" matches here, though
  // the comparison above failed.
  const std::string parsed = parse_mnemonic(item_text).text;
  const std::size_t tab = parsed.find('\t');
  return tab != std::string::npos && parsed.substr(0, tab) == wanted;
}

// Why a menu entry cannot be chosen ("greyed", "disabled"); null when it can.
const char* refusal(const MenuEntry& entry) {
  return entry.grayed ? "greyed" : entry.disabled ? "disabled" : nullptr;
}

// Takes "menu" or "menu/item". The entry on the bar is found and checked now; the item is looked
// up in a later step, because the popup's items and their places can be asked for once the click
// has opened it.
void menu_command(std::string rest) {
  rest = trim(rest);
  // The first slash divides, so an item's text may hold further slashes but a bar entry's text may
  // not.
  const std::size_t slash = rest.find('/');
  const std::string bar_utf8 = trim(rest.substr(0, slash));
  const std::string bar_text = sjis(bar_utf8);
  const bool has_item = slash != std::string::npos;
  const std::string item_utf8 = has_item ? trim(rest.substr(slash + 1)) : "";
  // A click on the menu bar of an inactive window activates it and opens
  // the menu at once, so the menu of the topmost window that has one serves
  // when the active window has none.
  WindowView w = active_window();
  if (!w.menu) {
    for (HWND h : top_level_windows()) {
      std::optional<WindowView> other = describe(h);
      if (other && other->shown != Shown::Hidden && other->shown != Shown::Minimized &&
          other->menu) {
        w = std::move(*other);
        break;
      }
    }
  }
  if (!w.menu) fail("no window on the screen has a menu bar");
  const std::vector<MenuEntry>& menu = *w.menu;
  const std::vector<RECT> rects = menu_bar_item_rects(w.handle);
  int index = -1;
  for (std::size_t i = 0; i < menu.size(); ++i) {
    // The loop runs on after a match, so of two entries with the same text the last is taken.
    if (menu_text_matches(menu[i].text, bar_text)) index = static_cast<int>(i);
  }
  if (index < 0) fail("no menu \"" + bar_utf8 + "\"");
  const bool popup = menu[index].popup;
  if (const char* why = refusal(menu[index])) fail("menu \"" + bar_utf8 + "\" is " + why);
  if (!has_item) {
    // An entry of the bar without a popup is a command by itself and is clicked directly; one with
    // a popup needs an item named.
    if (popup) fail("menu \"" + rest + "\" opens a popup; name one of its items");
    add_click(center(rects[index]));
    return;
  }
  if (!popup) fail("menu \"" + bar_utf8 + "\" has no items");
  const std::string item_text = sjis(item_utf8);
  add_click(center(rects[index]));
  // The texts are captured by value, since this step runs after menu_command has returned. It is
  // queued behind the click's own steps and so meets the opened menu.
  current().steps.push_back([item_text, item_utf8] {
    const std::optional<OpenMenu> open = open_menu();
    if (!open || !open->popup_open) fail("the menu did not open");
    for (std::size_t i = 0; i < open->items.size(); ++i) {
      const MenuEntry& item = open->items[i];
      if (item.separator || !menu_text_matches(item.text, item_text)) continue;
      if (const char* why = refusal(item)) {
        // fail() does not return, so the menu is closed first. A caller of run_script goes on
        // after the error and would otherwise find it still open.
        close_open_menu();
        fail("menu item \"" + item_utf8 + "\" is " + why);
      }
      click_now(center(open->item_rects[i]));
      return;
    }
    close_open_menu();
    fail("no menu item \"" + item_utf8 + "\"");
  });
}

// Allows for a key letter in brackets after the text: "Yes" matches "Yes(Y)", but not "Yesterday",
// whose next character is no bracket.
bool button_matches(const std::string& shown, const std::string& wanted) {
  if (shown == wanted) return true;
  return shown.size() > wanted.size() && shown.compare(0, wanted.size(), wanted) == 0 &&
         shown[wanted.size()] == '(';
}

// Takes the first visible button of the active window that matches. If that one is disabled the
// script fails, without a look for another of the same text.
void button_command(const std::string& text_utf8) {
  const std::string wanted = sjis(trim(text_utf8));
  for (const WindowView& c : controls_of(active_window())) {
    // The low four bits of a button's style hold its kind.
    const bool group_box = (c.style & 0x0F) == BS_GROUPBOX;  // a frame, nothing to click
    if (!is_class(c, "BUTTON") || group_box || c.shown == Shown::Hidden) continue;
    if (!button_matches(shown_text(c.text), wanted)) continue;
    if (!c.enabled) fail("button \"" + trim(text_utf8) + "\" is disabled");
    add_click(center(c.rect));
    return;
  }
  fail("no button \"" + trim(text_utf8) + "\" in the active window");
}

void key_command(const std::string& name_utf8) {
  const std::string name = trim(name_utf8);
  // Key name, virtual key.
  static const std::pair<const char*, UINT> kKeys[] = {
      {"Enter", VK_RETURN},   {"Escape", VK_ESCAPE}, {"Esc", VK_ESCAPE},  {"Tab", VK_TAB},
      {"Up", VK_UP},          {"Down", VK_DOWN},     {"Left", VK_LEFT},   {"Right", VK_RIGHT},
      {"PageUp", VK_PRIOR},   {"PageDown", VK_NEXT}, {"Home", VK_HOME},   {"End", VK_END},
      {"Backspace", VK_BACK}, {"Delete", VK_DELETE}, {"Space", VK_SPACE}, {"Alt", VK_MENU},
      {"Insert", VK_INSERT},  {"F1", VK_F1},         {"F2", VK_F2},       {"F3", VK_F3},
      {"F4", VK_F4},          {"F5", VK_F5},         {"F6", VK_F6},       {"F7", VK_F7},
      {"F8", VK_F8},          {"F9", VK_F9},         {"F10", VK_F10},     {"F11", VK_F11},
      {"F12", VK_F12},
  };
  // Shift+, Ctrl+ and Alt+ in any order and combination, each held down
  // before the key in the order written and let go after it the other way.
  static const std::pair<const char*, std::pair<std::uint32_t, UINT>> kModifiers[] = {
      {"Shift+", {screen::kModShift, VK_SHIFT}},
      {"Ctrl+", {screen::kModCtrl, VK_CONTROL}},
      {"Alt+", {screen::kModAlt, VK_MENU}},
  };
  std::uint32_t modifiers = 0;
  std::vector<std::pair<std::uint32_t, UINT>> held;
  std::string_view key_name = name;
  // Takes one prefix after another off the name until a pass finds none. "Ctrl+Shift+F4" loses
  // "Ctrl+" in the first pass and "Shift+" in the second, which leaves "F4"; the third pass ends
  // the loop.
  for (bool more = true; more;) {
    more = false;
    for (const auto& [prefix, modifier] : kModifiers) {
      const std::string_view p = prefix;
      // A prefix is taken only if something is left after it and its modifier is not held yet. So
      // "Ctrl+Ctrl+A" leaves "Ctrl+A", which is no key name, and fails below.
      if (key_name.size() > p.size() && key_name.starts_with(p) && !(modifiers & modifier.first)) {
        modifiers |= modifier.first;
        held.push_back(modifier);
        key_name.remove_prefix(p.size());
        more = true;
      }
    }
  }
  UINT key = 0;
  for (const auto& [n, vk] : kKeys) {
    if (key_name == n) key = vk;
  }
  // The virtual keys of letters and digits are their ASCII codes in upper case, so "a" and "A"
  // both give 65. Neither adds a Shift; that has to be written out.
  if (!key && key_name.size() == 1) {
    const char c = key_name[0];
    if (c >= 'a' && c <= 'z') key = static_cast<UINT>(c - 'a' + 'A');
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) key = static_cast<UINT>(c);
  }
  if (!key) fail("unknown key \"" + name + "\"");
  InputEvent e;
  e.kind = InputKind::KeyDown;
  for (const auto& [mask, vk] : held) {
    // `e` collects the modifiers, so each event carries all that are held at that moment, its own
    // included. For "Ctrl+Shift+F4" the events are Ctrl down, Shift down, F4 down, F4 up, Shift
    // up, Ctrl up.
    e.modifiers |= mask;
    e.key = vk;
    add_event(e);
  }
  e.key = key;
  add_event(e);
  e.kind = InputKind::KeyUp;
  add_event(e);
  for (auto it = held.rbegin(); it != held.rend(); ++it) {
    // The bit is cleared before the release is queued, so a modifier's own key-up no longer shows
    // it as held, while those pressed earlier still do.
    e.modifiers &= ~it->first;
    e.key = it->second;
    add_event(e);
  }
}

// The whole text goes in as one event, so it is one step however long it is. The focus is checked
// when the command starts.
void type_command(const std::string& rest) {
  if (!describe(GetFocus())) fail("no window has the focus");
  InputEvent e;
  e.kind = InputKind::Text;
  e.text = sjis(rest);
  add_event(e);
}

// Uses the first list box among the window's controls. The index counts from 0 and is checked when
// the command starts; the row's place is worked out in the step, right before the click.
void select_command(std::string rest) {
  const WindowView w = window_titled(take_word(rest));
  const int index = take_number(rest, "the index");
  no_more(rest);
  HWND handle;
  for (const WindowView& c : controls_of(w)) {
    if (is_class(c, "LISTBOX")) {
      handle = c.handle;
      break;
    }
  }
  if (!handle) fail("the window has no list box");
  const LRESULT count = SendMessage(handle, LB_GETCOUNT, 0, 0);
  if (index < 0 || index >= count) fail("the list box has no item " + std::to_string(index));
  current().steps.push_back([handle, index] {
    if (!describe(handle)) fail("the list box is gone");
    // The item is scrolled into view if it is not wholly in view, then its
    // row, as the list box reports it, is clicked.
    RECT client;
    GetClientRect(handle, &client);
    RECT row;
    SendMessage(handle, LB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&row));
    // Scrolling moves the rows, so the rectangle has to be asked for again afterwards.
    if (row.top < client.top || row.bottom > client.bottom) {
      SendMessage(handle, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
      SendMessage(handle, LB_GETITEMRECT, static_cast<WPARAM>(index),
                  reinterpret_cast<LPARAM>(&row));
    }
    POINT point = center(row);
    // LB_GETITEMRECT answers in client coordinates, while input events take screen coordinates.
    ClientToScreen(handle, &point);
    click_now(point);
  });
}

void focus_command(std::string rest) {
  const WindowView w = window_titled(take_word(rest));
  const int id = take_number(rest, "the control id");
  no_more(rest);
  for (const WindowView& c : controls_of(w)) {
    if (c.id == id) {
      const HWND handle = c.handle;
      // Sets the focus directly instead of by a click, so the control gets no mouse input that
      // could change it.
      current().steps.push_back([handle] { SetFocus(handle); });
      return;
    }
  }
  fail("the window has no control " + std::to_string(id));
}

void sys_command(std::string rest) {
  const WindowView w = window_titled(take_word(rest));
  const std::string command = take_word(rest);
  no_more(rest);
  // 0 stands for an unknown word; none of the SC_ codes below is 0.
  WPARAM code = 0;
  if (command == "close") code = SC_CLOSE;
  if (command == "minimize") code = SC_MINIMIZE;
  if (command == "maximize") code = SC_MAXIMIZE;
  if (command == "restore") code = SC_RESTORE;
  if (!code) fail("unknown system command \"" + command + "\"");
  if (!(w.style & WS_SYSMENU)) fail("the window has no system menu");
  if (!w.enabled) fail("the window is disabled");
  // A minimized window is restored by a double click on its icon, with no menu involved. Its other
  // commands open the system menu by a single click on the icon, and those of a window that is not
  // minimized by a click on the system box.
  if (w.shown == Shown::Minimized && code == SC_RESTORE) {
    add_click(center(icon_rect(w.handle)), 2);
    return;
  }
  if (w.shown == Shown::Minimized) {
    add_click(center(icon_rect(w.handle)));
  } else {
    add_click(center(system_box_rect(w.handle)));
  }
  current().steps.push_back([code, command] {
    const std::optional<OpenMenu> open = open_menu();
    if (!open || !open->system || !open->popup_open) fail("the system menu did not open");
    for (std::size_t i = 0; i < open->items.size(); ++i) {
      // Items are found by command id, not by text, so the wording of the system menu does not
      // matter.
      if (open->items[i].separator || open->items[i].id != code) continue;
      if (open->items[i].grayed) {
        close_open_menu();
        fail("\"" + command + "\" is not available in the system menu");
      }
      click_now(center(open->item_rects[i]));
      return;
    }
    close_open_menu();
    fail("the system menu has no \"" + command + "\"");
  });
}

// Turns "move" (a, b: the new left and top) or "size" (a, b: the new width and height) into one
// mouse drag. Both are worked out from the window's place when the command starts.
void move_command(std::string rest, bool size) {
  const WindowView w = window_titled(take_word(rest));
  const int a = take_number(rest, size ? "the width" : "x");
  const int b = take_number(rest, size ? "the height" : "y");
  no_more(rest);
  if (w.shown != Shown::Normal) fail("the window is not in its normal state");
  const RECT r = w.placement;
  POINT from;
  POINT to;
  if (size) {
    if (!(w.style & WS_THICKFRAME)) fail("the window cannot be sized");
    // Grabs the frame 2 pixels inside the lower right corner, and the target keeps the same 2
    // pixels. With left 100, right 300 and a width of 250, the drag goes from x 298 to 348, which
    // brings the right edge to 350.
    from = POINT{r.right - 2, r.bottom - 2};
    to = POINT{r.left + a - 2, r.top + b - 2};
  } else {
    const RECT caption = caption_rect(w.handle);
    if (gfx::is_empty(caption)) fail("the window has no caption");
    const RECT sysbox = system_box_rect(w.handle);
    // Halfway between the system box and a point a quarter of the caption's width before its right
    // end, to keep clear of what stands at either end. With a caption from 0 to 400 and a system
    // box ending at 20, x is (20 + 400 - 100) / 2 = 160.
    from = POINT{(sysbox.right + caption.right - (caption.right - caption.left) / 4) / 2,
                 (caption.top + caption.bottom) / 2};
    // Keeps the distance from the grabbed point to the window's corner. Grabbed at x 210 in a
    // window whose left is 50, a move to x 10 lets go at 170.
    to = POINT{a + (from.x - r.left), b + (from.y - r.top)};
  }
  forget_last_click();
  add_event(mouse_event(InputKind::MouseMove, from));
  add_event(mouse_event(InputKind::MouseDown, from));
  add_event(mouse_event(InputKind::MouseMove, to));
  add_event(mouse_event(InputKind::MouseUp, to));
}

void scroll_command(std::string rest) {
  const WindowView w = window_titled(take_word(rest));
  const std::string code = take_word(rest);
  no_more(rest);
  const std::optional<ScrollBarPlaces> g = scroll_bar(w.handle, SB_VERT);
  if (!g) fail("the window has no vertical scroll bar");
  POINT p;
  if (code == "lineup") {
    p = center(g->up);
  } else if (code == "linedown") {
    p = center(g->down);
  } else if (code == "pageup" || code == "pagedown") {
    const bool up = code == "pageup";
    RECT area = g->shaft;
    // A page is scrolled by a click on the shaft between the thumb and an arrow. With a shaft from
    // 20 to 220 and a thumb from 60 to 80, "pageup" clicks at y 40 and "pagedown" at y 150.
    // Without a thumb, the upper and lower halves of the shaft serve.
    if (!gfx::is_empty(g->thumb)) {
      area = up ? RECT{g->shaft.left, g->shaft.top, g->shaft.right, g->thumb.top}
                : RECT{g->shaft.left, g->thumb.bottom, g->shaft.right, g->shaft.bottom};
    } else {
      const int middle = (g->shaft.top + g->shaft.bottom) / 2;
      area = up ? RECT{g->shaft.left, g->shaft.top, g->shaft.right, middle}
                : RECT{g->shaft.left, middle, g->shaft.right, g->shaft.bottom};
    }
    // The area is empty when the thumb touches that end of the shaft, so there is nowhere to
    // click.
    if (gfx::is_empty(area)) fail("the scroll bar has no room to " + code);
    p = center(area);
  } else {
    fail("unknown scroll code \"" + code + "\"");
  }
  add_click(p);
}

void waitexit_command(std::string rest) {
  const std::string pattern = take_word(rest);
  const int ms = take_number(rest, "the time");
  no_more(rest);
  kernel::reap_children();
  bool started = false;
  for (const kernel::Child& child : kernel::children()) {
    // Children that have already ended count as well: a process that was quicker than the script
    // is no error, and waiting() then finds it gone at once.
    started = started || child.command_line_utf8.find(pattern) != std::string::npos;
  }
  if (!started) fail("no process was started with \"" + pattern + "\" in its command line");
  current().wait_exit_pattern = pattern;
  current().wait_until = Clock::now() + std::chrono::milliseconds(std::max(0, ms));
}

// Stores the wait; waiting() does the looking. The title is kept rather than a handle, so the
// window may appear, or be replaced, while the script waits.
void waittext_command(std::string rest) {
  ScriptRun& r = current();
  r.wait_text_title = take_word(rest);
  r.wait_text = take_word(rest);
  r.wait_text_ms = take_number(rest, "the time");
  no_more(rest);
  sjis(r.wait_text_title);  // fails at once for a title no window can have
  if (r.wait_text.empty()) fail("a text to wait for is needed");
  r.wait_until = Clock::now() + std::chrono::milliseconds(std::max(0, r.wait_text_ms));
}

// Whether a control of the window titled as awaited shows the text; a
// window that is not there yet may still come.
bool text_shown() {
  const ScriptRun& r = current();
  const std::optional<WindowView> w = find_window_titled(r.wait_text_title);
  if (!w) return false;
  for (HWND control : descendants(w->handle)) {
    // The lossy conversion lets a control whose text has no exact UTF-8 form be searched too,
    // where a strict one would have to fail.
    const std::string text = kernel::cp932_to_utf8_lossy(control_text(control));
    if (text.find(r.wait_text) != std::string::npos) return true;
  }
  return false;
}

void write_command(std::string rest, bool png) {
  const std::string path = trim(rest);
  if (path.empty()) fail("a file name is needed");
  // Written in a step of its own, so the picture or the dump shows the state at the next idle
  // moment.
  current().steps.push_back([path, png] {
    if (png) {
      if (!gfx::write_png(desktop_surface(), path)) fail("cannot write " + path);
      return;
    }
    std::ofstream out(path, std::ios::binary);
    out << automation::dump_json();
    if (!out) fail("cannot write " + path);
  });
}

// Reads one command and queues its steps or sets its wait. Most mistakes in its arguments fail
// here, before any of its input is sent.
void run_command(const ScriptCommand& command) {
  // Set before anything is parsed, because fail() takes the line number from here.
  current().step_line = command.line;
  std::string rest = command.text;
  // take_word trims what it leaves in `rest`, which would lose blanks that belong to a text;
  // `type` therefore goes back to command.text.
  const std::string verb = take_word(rest);
  if (verb == "menu") {
    menu_command(rest);
  } else if (verb == "button") {
    button_command(rest);
  } else if (verb == "key") {
    key_command(rest);
  } else if (verb == "type") {
    // Every byte after the one blank that ends the command word.
    type_command(command.text.size() > 4 ? command.text.substr(5) : "");
  } else if (verb == "click" || verb == "dblclick") {
    const int x = take_number(rest, "x");
    const int y = take_number(rest, "y");
    no_more(rest);
    add_click(POINT{x, y}, verb == "click" ? 1 : 2);
  } else if (verb == "select") {
    select_command(rest);
  } else if (verb == "focus") {
    focus_command(rest);
  } else if (verb == "sys") {
    sys_command(rest);
  } else if (verb == "move" || verb == "size") {
    move_command(rest, verb == "size");
  } else if (verb == "scroll") {
    scroll_command(rest);
  } else if (verb == "wait") {
    const int ms = take_number(rest, "the time");
    no_more(rest);
    current().wait_until = Clock::now() + std::chrono::milliseconds(std::max(0, ms));
  } else if (verb == "waitexit") {
    waitexit_command(rest);
  } else if (verb == "waittext") {
    waittext_command(rest);
  } else if (verb == "dump" || verb == "snap") {
    write_command(rest, verb == "snap");
  } else if (verb == "call" && current().in_process) {
    const std::string name = trim(rest);
    auto hook = current().hooks.find(name);
    if (hook == current().hooks.end()) fail("no hook \"" + name + "\"");
    auto fn = hook->second;
    current().steps.push_back(fn);
  } else {
    fail("unknown command \"" + verb + "\"");
  }
}

// True while the script has to hold still. When a wait is over, its fields are cleared before
// returning false; a pattern or text left behind would turn the next plain `wait` into the wrong
// kind.
bool waiting() {
  ScriptRun& r = current();
  if (!r.wait_until) return false;
  if (!r.wait_text.empty()) {
    // The text is looked for before the clock is read, so a time of 0 still gives one look, and a
    // text that shows up late but before this look counts.
    if (!text_shown()) {
      if (Clock::now() < *r.wait_until) return true;
      fail("no control of \"" + r.wait_text_title + "\" showed \"" + r.wait_text + "\" within " +
           std::to_string(r.wait_text_ms) + " ms");
    }
    r.wait_until.reset();
    r.wait_text.clear();
    return false;
  }
  if (!r.wait_exit_pattern.empty()) {
    // Brings the `running` flags up to date before they are read.
    kernel::reap_children();
    bool running = false;
    for (const kernel::Child& child : kernel::children()) {
      running = running || (child.running &&
                            child.command_line_utf8.find(r.wait_exit_pattern) != std::string::npos);
    }
    if (running) {
      if (Clock::now() >= *r.wait_until) fail("\"" + r.wait_exit_pattern + "\" is still running");
      return true;
    }
    // The process is gone, but the loop that waits for it (it runs this hook
    // from inside its GetMessage) has yet to see that: a wake-up lets the
    // call return, and the wait ends at the first idle moment after it.
    if (!r.exit_seen_at) {
      r.exit_seen_at = loop_returns();
      PostMessage(HWND(), WM_NULL, 0, 0);
      return true;
    }
    // An unchanged count means that the loop has not yet come back from the call during which the
    // process was seen gone. The deadline set by waitexit covers this second phase as well.
    if (loop_returns() == *r.exit_seen_at) {
      if (Clock::now() >= *r.wait_until)
        fail("the program has not returned to its loop since \"" + r.wait_exit_pattern +
             "\" ended");
      return true;
    }
    r.wait_until.reset();
    r.wait_exit_pattern.clear();
    r.exit_seen_at.reset();
    return false;
  }
  if (Clock::now() < *r.wait_until) return true;
  r.wait_until.reset();
  return false;
}

std::vector<ScriptCommand> parse(std::string_view text) {
  std::vector<ScriptCommand> commands;
  int line_number = 0;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(start, end - start));
    ++line_number;
    // Takes off the CR of a CR LF line end, which would otherwise become part of the last
    // argument.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Blanks at the end stay: they are part of the text of a `type`.
    const std::size_t first = line.find_first_not_of(" \t");
    if (first != std::string::npos && line[first] != '#')
      commands.push_back(ScriptCommand{line_number, line.substr(first)});
    if (end == text.size()) break;
    start = end + 1;
  }
  return commands;
}

// Does at most one thing per call: a queued step, or the start of the next command, or the end of
// the script. Returns true if it did something, false while waiting or once finished.
bool ScriptRunner::run() {
  ScriptRun& r = script;
  if (r.finished) return false;
  if (!r.steps.empty()) {
    auto step = std::move(r.steps.front());
    // Removed before it runs, because a step may put new steps at the front through then();
    // popping afterwards would throw away one of those.
    r.steps.pop_front();
    step();
    return true;
  }
  if (waiting()) return false;
  if (r.next >= r.commands.size()) {
    r.finished = true;
    if (r.in_process) {
      // The test's loop can only get control back once the dialogs that the
      // script opened are closed.
      if (modal_depth() > r.modal_depth) fail("the script ended with a dialog still open");
      // Wakes the GetMessage in run_script, whose loop tests `finished` only after that call has
      // returned.
      PostMessage(HWND(), WM_NULL, 0, 0);
    } else {
      end_session();
    }
    return true;
  }
  run_command(r.commands[r.next++]);
  return true;
}

std::optional<Clock::time_point> ScriptRunner::deadline() const {
  if (script.finished) return std::nullopt;
  // With no wait set, a step, a command or the end of the script is due, so the time given is now.
  // The waits for a process or a text are polled instead, at short intervals cut off at
  // wait_until: with 20 ms left, a process wait asks for 20 ms and not 50.
  if (!script.wait_until) return Clock::now();
  // Soon after the wake-up, while the program's loop takes it.
  if (script.exit_seen_at)
    return std::min(*script.wait_until, Clock::now() + std::chrono::milliseconds(5));
  if (!script.wait_exit_pattern.empty())
    return std::min(*script.wait_until, Clock::now() + std::chrono::milliseconds(50));
  if (!script.wait_text.empty())
    return std::min(*script.wait_until, Clock::now() + std::chrono::milliseconds(10));
  return script.wait_until;
}

}  // namespace

// Having no script is no failure: an unset or empty VELNA_SCRIPT gives true. False means that the
// named file could not be opened.
bool start_from_environment() {
  const char* path = std::getenv("VELNA_SCRIPT");
  if (!path || !*path) return true;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "automation: cannot read %s\n", path);
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  ensure_started();
  ScriptRun script;
  script.commands = parse(text.str());
  set_idle_hook(std::make_unique<ScriptRunner>(std::move(script)));
  return true;
}

// Runs a script to its end from inside the caller, pumping messages meanwhile, since the script
// advances as the idle hook of GetMessage. Returns "" on success, otherwise "line: reason".
std::string run_script(std::string_view text,
                       const std::map<std::string, std::function<void()>>& hooks) {
  ensure_started();
  // runner() is tested first because current() needs it. A runner that has finished is no obstacle
  // and is replaced below.
  if (runner() && !current().finished) return "0: a script is already running";
  ScriptRun script;
  script.commands = parse(text);
  script.in_process = true;
  script.hooks = hooks;
  // Dialogs that are already open belong to the caller; the check at the end of the script objects
  // to deeper nesting than this.
  script.modal_depth = modal_depth();
  set_idle_hook(std::make_unique<ScriptRunner>(std::move(script)));
  try {
    MSG m;
    while (!current().finished) {
      if (!GetMessage(&m, HWND(), 0, 0)) {
        // The program ended its loop; that is fine once every command ran.
        PostQuitMessage(static_cast<int>(m.wParam));
        ScriptRun& r = current();
        // `next` is already past the command that runs, so a quit caused by the last command is no
        // error, while one with commands still to start is.
        if (r.next < r.commands.size()) {
          r.error = std::to_string(r.step_line) + ": the program quit before the script ended";
        }
        break;
      }
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  } catch (const ScriptError&) {
  }
  // Copied out before the hook is removed, because the runner that holds it goes away with the
  // hook.
  std::string error = current().error;
  set_idle_hook(nullptr);
  return error;
}

// Needs a script to be installed, as the click goes to the front of that script's queue and is
// played before its remaining steps.
void click_next(POINT screen) { click_now(screen); }

}  // namespace plat::automation
