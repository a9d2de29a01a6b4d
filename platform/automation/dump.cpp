// The JSON dump of the screen: every top-level window (topmost first) with
// its state, menu, scroll bars, the text runs of its last paint and its
// controls (with list box items and scroll bar positions).
#include <cstdio>
#include <string>

#include "automation/automation.h"
#include "kernel/codepage.h"
#include "user/drive.h"
#include "user/observe.h"

namespace plat::automation {

namespace {

using user::observe::MenuEntry;
using user::observe::Shown;
using user::observe::WindowView;

// Writes a quoted JSON string from text that must already be UTF-8. The bytes are taken as
// unsigned char because a signed char would make the bytes of multi-byte characters negative, so
// they would pass the c < 0x20 test and be escaped one by one instead of being copied.
void append_string(std::string& out, std::string_view utf8) {
  out += '"';
  for (unsigned char c : utf8) {
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          char buffer[8];
          std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
          out += buffer;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

// Converts before escaping, and the order matters: the second byte of a CP932 character can be
// 0x5C, the backslash, and escaping the raw bytes would split such a character.
void append_sjis(std::string& out, std::string_view sjis) {
  append_string(out, kernel::cp932_to_utf8_lossy(sjis));
}

void append_color(std::string& out, COLORREF c) {
  out += "[" + std::to_string(GetRValue(c)) + "," + std::to_string(GetGValue(c)) + "," +
         std::to_string(GetBValue(c)) + "]";
}

// Writes x, y, width and height, not the right and bottom edges: left 10, top 20, right 110,
// bottom 70 gives [10, 20, 100, 50].
void append_rect(std::string& out, const RECT& r) {
  out += "[" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " +
         std::to_string(r.right - r.left) + ", " + std::to_string(r.bottom - r.top) + "]";
}

// Strips only the space character 0x20 from both ends; text that is empty or all spaces gives "".
// It can run on CP932 bytes, since 0x20 is never the second byte of a character.
std::string trimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  const std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

void append_scroll(std::string& out, const user::observe::ScrollRange& range) {
  out += "{\"pos\": " + std::to_string(range.pos) + ", \"min\": " + std::to_string(range.min) +
         ", \"max\": " + std::to_string(range.max) + "}";
}

// Writes two levels: the entries of the bar and, for a popup, the labels of its items. A popup
// inside a popup appears only as its label.
void append_menu(std::string& out, const std::vector<MenuEntry>& menu) {
  out += "[";
  bool first = true;
  for (const MenuEntry& item : menu) {
    if (item.separator) continue;
    if (!first) out += ", ";
    first = false;
    out += "{\"text\": ";
    append_sjis(out, item.shown);
    // The state key is left out for a plain entry, and grayed wins when both flags are set.
    if (item.grayed || item.disabled)
      out += item.grayed ? ", \"state\": \"grayed\"" : ", \"state\": \"disabled\"";
    if (item.popup) {
      out += ", \"items\": [";
      // The places among the items (separators left out) of those that are
      // not plain enabled, unchecked items.
      std::string grayed, disabled, checked;
      int place = 0;
      for (const MenuEntry& sub : item.items) {
        if (sub.separator) continue;
        if (place > 0) out += ", ";
        append_sjis(out, sub.shown);
        // Numbers count from 0 over the labels written so far, so they index the "items" array:
        // for Open, a separator, a grayed Save and a checked Exit, grayed is [1] and checked is
        // [2].
        const std::string number = std::to_string(place++);
        // An enabled item also picks a list here, but the next line adds nothing to it. Checked is
        // independent, so one item can be in both checked and grayed.
        std::string& list = sub.grayed ? grayed : disabled;
        if (sub.grayed || sub.disabled) list += (list.empty() ? "" : ", ") + number;
        if (sub.checked) checked += (checked.empty() ? "" : ", ") + number;
      }
      out += "]";
      if (!grayed.empty()) out += ", \"grayed\": [" + grayed + "]";
      if (!disabled.empty()) out += ", \"disabled\": [" + disabled + "]";
      if (!checked.empty()) out += ", \"checked\": [" + checked + "]";
    }
    out += "}";
  }
  out += "]";
}

// Continues the object that append_control has open, hence the leading comma.
void append_list_box(std::string& out, HWND list) {
  // An error answer is negative, so the loop does not run and both arrays come out empty.
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  out += ", \"items\": [";
  std::string selected;
  for (LRESULT i = 0; i < count; ++i) {
    const LRESULT length = SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0);
    // LB_GETTEXTLEN leaves out the terminator that LB_GETTEXT writes, so the buffer has one more
    // byte; the resize below drops it again.
    std::string text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
    const LRESULT got = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i),
                                    reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::clamp<LRESULT>(got, 0, length)));
    if (i) out += ", ";
    append_sjis(out, text);
    // Tests for more than zero because LB_ERR is -1 and would otherwise count as selected.
    if (SendMessage(list, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0) {
      if (!selected.empty()) selected += ", ";
      selected += std::to_string(i);
    }
  }
  out += "], \"selected\": [" + selected + "]";
}

void append_control(std::string& out, const WindowView& c) {
  out += "{\"class\": ";
  append_string(out, c.class_name);
  out += ", \"id\": " + std::to_string(c.id) + ", \"rect\": ";
  append_rect(out, c.placement);
  out += ", \"text\": ";
  // Asks the control itself rather than using the view's text, since an edit keeps its own.
  append_sjis(out, control_text(c.handle));
  if (user::observe::is_class(c, "LISTBOX")) append_list_box(out, c.handle);
  // The values come from the view's vscroll without a look at the bar's direction.
  if (user::observe::is_class(c, "SCROLLBAR")) {
    out += ", \"pos\": " + std::to_string(c.vscroll.pos) +
           ", \"min\": " + std::to_string(c.vscroll.min) +
           ", \"max\": " + std::to_string(c.vscroll.max);
  }
  // Anything but Hidden counts as visible here; append_window tells the states apart by name.
  out += std::string(", \"visible\": ") + (c.shown != Shown::Hidden ? "true" : "false");
  out += std::string(", \"enabled\": ") + (c.enabled ? "true" : "false");
  out += std::string(", \"focused\": ") + (GetFocus() == c.handle ? "true" : "false");
  out += "}";
}

void append_window(std::string& out, const WindowView& w) {
  out += "  {\"title\": ";
  append_sjis(out, trimmed(w.text));
  out += ", \"class\": ";
  append_string(out, w.class_name);
  out += ", \"rect\": ";
  append_rect(out, w.rect);
  const char* shown = "normal";
  if (w.shown == Shown::Hidden) {
    shown = "hidden";
  } else if (w.shown == Shown::Minimized) {
    shown = "minimized";
  } else if (w.shown == Shown::Maximized) {
    shown = "maximized";
  }
  out += std::string(",\n   \"state\": \"") + shown + "\"";
  out += std::string(", \"active\": ") + (GetActiveWindow() == w.handle ? "true" : "false");
  out += std::string(", \"enabled\": ") + (w.enabled ? "true" : "false");
  out += ", \"owner\": ";
  // null means that no owner could be described; an owner with a blank title gives "" instead.
  if (const auto owner = user::observe::describe(w.owner)) {
    append_sjis(out, trimmed(owner->text));
  } else {
    out += "null";
  }
  if (w.menu) {
    out += ",\n   \"menu\": ";
    append_menu(out, *w.menu);
  }
  // The style bit decides whether the key appears, so a reader can tell a window without a bar
  // from one whose range is all zeros.
  if (w.style & WS_VSCROLL) {
    out += ",\n   \"vscroll\": ";
    append_scroll(out, w.vscroll);
  }
  if (w.style & WS_HSCROLL) {
    out += ",\n   \"hscroll\": ";
    append_scroll(out, w.hscroll);
  }
  out += ",\n   \"text\": [";
  bool first = true;
  for (const gdi::TextRun& run : w.painted_text) {
    out += first ? "\n    " : ",\n    ";
    first = false;
    out += "{\"x\": " + std::to_string(run.x) + ", \"y\": " + std::to_string(run.y) + ", \"s\": ";
    append_sjis(out, run.text);
    out += ", \"fg\": ";
    append_color(out, run.foreground);
    out += ", \"bg\": ";
    append_color(out, run.background);
    out += "}";
  }
  out += "],\n   \"controls\": [";
  first = true;
  for (HWND child : w.children) {
    const auto c = user::observe::describe(child);
    // Skipped before the separator is written, so a child that cannot be described leaves no stray
    // comma.
    if (!c) continue;
    out += first ? "\n    " : ",\n    ";
    first = false;
    append_control(out, *c);
  }
  out += "]}";
}

}  // namespace

std::string control_text(HWND control) {
  // The extra byte holds the terminator. Returning through c_str() cuts the text at the first NUL,
  // so unused bytes at the end of the buffer do not reach the caller.
  std::string text(static_cast<std::size_t>(GetWindowTextLength(control)) + 1, '\0');
  GetWindowText(control, text.data(), static_cast<int>(text.size()));
  return text.c_str();
}

// Builds the whole text in one string by calling append_window for each window that can still be
// described; with none, "windows" is an empty array.
std::string dump_json() {
  const gfx::Surface& desktop = user::desktop_surface();
  std::string out = "{\"screen\": {\"width\": " + std::to_string(desktop.width) +
                    ", \"height\": " + std::to_string(desktop.height) + "}, \"cursor\": ";
  switch (user::observe::cursor()) {
    case screen::CursorShape::Wait:
      out += "\"wait\"";
      break;
    case screen::CursorShape::Hidden:
      out += "\"hidden\"";
      break;
    // Every shape other than Wait and Hidden is reported as an arrow.
    default:
      out += "\"arrow\"";
  }
  out += ",\n \"windows\": [";
  bool first = true;
  for (HWND h : user::observe::top_level_windows()) {
    const auto w = user::observe::describe(h);
    if (!w) continue;
    out += first ? "\n" : ",\n";
    first = false;
    append_window(out, *w);
  }
  out += "]}\n";
  return out;
}

}  // namespace plat::automation
