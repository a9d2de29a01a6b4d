// The resource script: a program's menus, dialog templates and icons as
// text that reads like a resource script. The script is UTF-8, its strings
// becoming Shift-JIS when loaded, or already Shift-JIS (CP932). The
// format, one statement a line:
//
//   # a comment (a line whose first non-blank character is '#'); blank lines are ignored
//
//   MENU name
//     POPUP "text"                 a menu-bar item with a popup; `&` marks the mnemonic
//       MENUITEM "text" id         an item of the popup
//       SEPARATOR                  a separator line
//     END
//     MENUITEM "text" id           a menu-bar item without a popup
//   END
//
//   DIALOG name x y width height   position and client size in dialog units (2 x 2 pixels);
//                                  the position is relative to the owner's client area
//     STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME
//     CAPTION "text"
//     CONTROL id "CLASS" "text" x y width height [style]
//   END
//
//   ICON name
//     32 lines of 32 characters, one per pixel: 0-9 and A-F are the 16 VGA
//     colours (0 black ... F white), '.' is transparent
//   END
//
// In a quoted string \" is a quote, \\ a backslash and \t a tab (which
// puts the keys of a menu item in a column of their own).
// Names (of menus, dialogs, icons) are words or quoted strings and are found
// regardless of ASCII case. Numbers are decimal (a leading '-' allowed) or
// 0x hexadecimal; an id of -1 means none. A style is names of user.h styles
// and numbers joined by '|'. Controls are always WS_CHILD | WS_VISIBLE.
// Strings are in double quotes; \" and \\ stand for a quote and a backslash.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <map>
#include <optional>
#include <string_view>

#include "kernel/codepage.h"
#include "kernel/sjis.h"
#include "user/context.h"
#include "user/menu.h"
#include "user/resources.h"
#include "user/templates.h"
#include "user/window.h"

namespace plat::user {

namespace {

// The loaded resources, by upper-case name.
struct Resources {
  std::map<std::string, std::vector<MenuTemplateItem>> menus;
  std::map<std::string, DialogTemplate> dialogs;
  std::map<std::string, gfx::IndexedImage> icons;
};

Resources& resources() { return part<Resources>(Part::Resources); }

// Keys are stored through name_of(), which upper-cases them, so the name asked for is folded the
// same way here. The result points into the map: it survives later loads of other names, but a
// script that defines the same name again replaces what it points to.
template <typename Map>
const typename Map::mapped_type* find_named(const Map& map, std::string_view name) {
  auto found = map.find(upper_ascii(name));
  return found == map.end() ? nullptr : &found->second;
}

// Style name, value.
constexpr struct {
  std::string_view name;
  DWORD value;
} kStyles[] = {
    {"WS_OVERLAPPED", WS_OVERLAPPED},
    {"WS_POPUP", WS_POPUP},
    {"WS_CHILD", WS_CHILD},
    {"WS_MINIMIZE", WS_MINIMIZE},
    {"WS_VISIBLE", WS_VISIBLE},
    {"WS_DISABLED", WS_DISABLED},
    {"WS_CLIPSIBLINGS", WS_CLIPSIBLINGS},
    {"WS_CLIPCHILDREN", WS_CLIPCHILDREN},
    {"WS_MAXIMIZE", WS_MAXIMIZE},
    {"WS_CAPTION", WS_CAPTION},
    {"WS_BORDER", WS_BORDER},
    {"WS_DLGFRAME", WS_DLGFRAME},
    {"WS_VSCROLL", WS_VSCROLL},
    {"WS_HSCROLL", WS_HSCROLL},
    {"WS_SYSMENU", WS_SYSMENU},
    {"WS_THICKFRAME", WS_THICKFRAME},
    {"WS_GROUP", WS_GROUP},
    {"WS_TABSTOP", WS_TABSTOP},
    {"WS_MINIMIZEBOX", WS_MINIMIZEBOX},
    {"WS_MAXIMIZEBOX", WS_MAXIMIZEBOX},
    {"WS_OVERLAPPEDWINDOW", WS_OVERLAPPEDWINDOW},
    {"DS_MODALFRAME", DS_MODALFRAME},
    {"SBS_HORZ", SBS_HORZ},
    {"SBS_VERT", SBS_VERT},
    {"SBS_TOPALIGN", SBS_TOPALIGN},
    {"SBS_LEFTALIGN", SBS_LEFTALIGN},
    {"LBS_NOTIFY", LBS_NOTIFY},
    {"LBS_SORT", LBS_SORT},
    {"LBS_NOREDRAW", LBS_NOREDRAW},
    {"LBS_MULTIPLESEL", LBS_MULTIPLESEL},
    {"ES_LEFT", ES_LEFT},
    {"ES_CENTER", ES_CENTER},
    {"ES_RIGHT", ES_RIGHT},
    {"ES_MULTILINE", ES_MULTILINE},
    {"ES_AUTOHSCROLL", ES_AUTOHSCROLL},
    {"BS_PUSHBUTTON", BS_PUSHBUTTON},
    {"BS_DEFPUSHBUTTON", BS_DEFPUSHBUTTON},
    {"BS_CHECKBOX", BS_CHECKBOX},
    {"BS_AUTOCHECKBOX", BS_AUTOCHECKBOX},
    {"BS_RADIOBUTTON", BS_RADIOBUTTON},
    {"BS_AUTORADIOBUTTON", BS_AUTORADIOBUTTON},
    {"BS_3STATE", BS_3STATE},
    {"BS_AUTO3STATE", BS_AUTO3STATE},
    {"BS_GROUPBOX", BS_GROUPBOX},
    {"SS_LEFT", SS_LEFT},
    {"SS_CENTER", SS_CENTER},
    {"SS_RIGHT", SS_RIGHT},
    {"SS_ICON", SS_ICON},
    {"SS_BLACKRECT", SS_BLACKRECT},
    {"SS_GRAYRECT", SS_GRAYRECT},
    {"SS_WHITERECT", SS_WHITERECT},
    {"SS_BLACKFRAME", SS_BLACKFRAME},
    {"SS_GRAYFRAME", SS_GRAYFRAME},
    {"SS_WHITEFRAME", SS_WHITEFRAME},
    {"SS_SIMPLE", SS_SIMPLE},
    {"SS_LEFTNOWORDWRAP", SS_LEFTNOWORDWRAP},
    {"SS_NOPREFIX", SS_NOPREFIX},
};

// Both the length of an icon row and the number of rows. The error messages in icon() spell out 32
// and have to follow a change here.
constexpr int kIconSize = 32;

// A token's text lies in the script, except a quoted string with escapes,
// whose text the parser keeps.
struct Token {
  std::string_view text;
  bool quoted = false;
};

struct Parser {
  std::string_view script;
  // The script's charset: in CP932 a double-byte character is stepped over
  // whole (its second byte may be a backslash or a bar), and strings are
  // taken as they stand.
  bool cp932 = false;
  std::size_t at = 0;     // where the next line starts
  std::size_t index = 0;  // of the next line
  std::string error;
  std::deque<std::string> unescaped;  // the texts of strings with escapes
  Resources out;

  bool fail(const std::string& why) { return fail_at(index, why); }
  bool fail_at(std::size_t line, const std::string& why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
  }
  // A block that the script ends before its END is reported at its start.
  bool unended(std::size_t start) {
    // next_line() also returns nothing when a line can't be split into tokens. Its message is then
    // already in error and must not be overwritten by this one.
    return error.empty() ? fail_at(start, "END is missing") : false;
  }

  // The next line that is neither blank nor a comment, split into tokens.
  std::optional<std::vector<Token>> next_line() {
    while (at <= script.size()) {
      const std::size_t end = std::min(script.find('\n', at), script.size());
      const std::string_view line = script.substr(at, end - at);
      at = end + 1;
      ++index;
      const std::size_t first = line.find_first_not_of(" \t\r");
      if (first == std::string_view::npos || line[first] == '#') continue;
      std::vector<Token> tokens;
      if (!tokenize(line, tokens)) return std::nullopt;
      return tokens;
    }
    return std::nullopt;
  }

  std::size_t step(std::string_view text, std::size_t i) const {
    return cp932 ? sjis::char_length(text, i) : 1;
  }

  // \", \\ or \t at i of a string.
  static bool escape_at(std::string_view text, std::size_t i) {
    return text[i] == '\\' && i + 1 < text.size() &&
           (text[i + 1] == '"' || text[i + 1] == '\\' || text[i + 1] == 't');
  }

  static bool ends_word(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '|' || c == '"';
  }

  bool tokenize(std::string_view line, std::vector<Token>& tokens) {
    std::size_t i = 0;
    while (i < line.size()) {
      const char c = line[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '|') {
        tokens.push_back(Token{line.substr(i, 1), false});
        ++i;
      } else if (c == '"') {
        const std::size_t start = ++i;
        bool escaped = false;
        while (i < line.size() && line[i] != '"') {
          const bool escape = escape_at(line, i);
          escaped = escaped || escape;
          i += escape ? 2 : step(line, i);
        }
        if (i >= line.size()) {
          fail("a string is not closed");
          return false;
        }
        const std::string_view raw = line.substr(start, i - start);
        ++i;
        tokens.push_back(Token{escaped ? unescape(raw) : raw, true});
      } else {
        const std::size_t start = i;
        while (i < line.size() && !ends_word(line[i])) i += step(line, i);
        tokens.push_back(Token{line.substr(start, i - start), false});
      }
    }
    return true;
  }

  std::string_view unescape(std::string_view raw) {
    std::string& text = unescaped.emplace_back();
    for (std::size_t i = 0; i < raw.size();) {
      if (escape_at(raw, i)) {
        text += raw[i + 1] == 't' ? '\t' : raw[i + 1];
        i += 2;
      } else {
        const std::size_t length = step(raw, i);
        text += raw.substr(i, length);
        i += length;
      }
    }
    return text;
  }

  bool text_of(const Token& t, std::string& out_text) {
    if (cp932) {
      if (sjis::ends_inside_character(t.text)) return fail("a string ends inside a character");
      out_text.assign(t.text);
      return true;
    }
    if (!kernel::utf8_to_cp932(t.text, out_text))
      return fail("\"" + std::string(t.text) + "\" has no Shift-JIS form");
    return true;
  }

  bool number(const Token& t, int& value) {
    if (t.quoted || t.text.empty()) return fail("a number was expected");
    const std::string text(t.text);
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 0);
    if (*end != '\0') return fail("\"" + text + "\" is not a number");
    value = static_cast<int>(v);
    return true;
  }

  bool style(const std::vector<Token>& tokens, std::size_t from, DWORD& value) {
    value = 0;
    bool expect_term = true;
    for (std::size_t i = from; i < tokens.size(); ++i) {
      const Token& t = tokens[i];
      if (!expect_term) {
        if (t.quoted || t.text != "|") return fail("'|' was expected between styles");
        expect_term = true;
        continue;
      }
      if (t.quoted || t.text == "|") return fail("a style name was expected");
      bool found = false;
      for (const auto& s : kStyles) {
        if (s.name == t.text) {
          value |= s.value;
          found = true;
        }
      }
      if (!found) {
        int n = 0;
        if (!(t.text[0] >= '0' && t.text[0] <= '9'))
          return fail("unknown style " + std::string(t.text));
        if (!number(t, n)) return false;
        value |= static_cast<DWORD>(n);
      }
      expect_term = false;
    }
    if (expect_term && from < tokens.size()) return fail("a style is missing after '|'");
    return true;
  }

  // Keywords match only in upper case and without quotes, unlike the names of resources.
  bool is_keyword(const std::vector<Token>& tokens, std::string_view word) {
    return !tokens.empty() && !tokens[0].quoted && tokens[0].text == word;
  }

  // Reads the items of a menu bar or, called by itself with in_popup set, of one popup. Since a
  // POPUP inside a popup is refused, the recursion is never more than one level deep.
  bool menu_items(std::vector<MenuTemplateItem>& items, bool in_popup) {
    // The header line of the block was read last, so index is its one-based number, and a missing
    // END is reported there and not at the end of the script.
    const std::size_t start = index;
    for (;;) {
      auto line = next_line();
      if (!line) return unended(start);
      const std::vector<Token>& t = *line;
      if (is_keyword(t, "END")) return true;
      // Both SEPARATOR and MENUITEM SEPARATOR are accepted. This test has to come before the one
      // for MENUITEM, which insists on three tokens.
      if (is_keyword(t, "SEPARATOR") ||
          (is_keyword(t, "MENUITEM") && t.size() == 2 && t[1].text == "SEPARATOR")) {
        MenuTemplateItem item;
        item.separator = true;
        items.push_back(item);
        continue;
      }
      if (is_keyword(t, "MENUITEM")) {
        if (t.size() != 3 || !t[1].quoted) return fail("MENUITEM \"text\" id was expected");
        MenuTemplateItem item;
        int id = 0;
        if (!text_of(t[1], item.text) || !number(t[2], id)) return false;
        // An id of -1 turns into the largest UINT here.
        item.id = static_cast<UINT>(id);
        items.push_back(std::move(item));
        continue;
      }
      if (is_keyword(t, "POPUP")) {
        if (in_popup) return fail("a POPUP inside a POPUP is not supported");
        if (t.size() != 2 || !t[1].quoted) return fail("POPUP \"text\" was expected");
        MenuTemplateItem item;
        item.popup = true;
        if (!text_of(t[1], item.text)) return false;
        if (!menu_items(item.items, true)) return false;
        // The popup joins the list only after its own block has been read up to its END.
        items.push_back(std::move(item));
        continue;
      }
      return fail("MENUITEM, POPUP, SEPARATOR or END was expected");
    }
  }

  bool dialog(DialogTemplate& d) {
    const std::size_t start = index;
    for (;;) {
      auto line = next_line();
      if (!line) return unended(start);
      const std::vector<Token>& t = *line;
      if (is_keyword(t, "END")) return true;
      if (is_keyword(t, "STYLE")) {
        if (t.size() < 2) return fail("STYLE needs a style");
        if (!style(t, 1, d.style)) return false;
        continue;
      }
      if (is_keyword(t, "CAPTION")) {
        if (t.size() != 2 || !t[1].quoted) return fail("CAPTION \"text\" was expected");
        if (!text_of(t[1], d.caption)) return false;
        continue;
      }
      if (is_keyword(t, "CONTROL")) {
        if (t.size() < 8 || !t[2].quoted || !t[3].quoted) {
          return fail("CONTROL id \"CLASS\" \"text\" x y width height [style] was expected");
        }
        DialogItem item;
        if (!number(t[1], item.id) || !text_of(t[3], item.text) || !number(t[4], item.x) ||
            !number(t[5], item.y) || !number(t[6], item.width) || !number(t[7], item.height)) {
          return false;
        }
        item.class_name = upper_ascii(t[2].text);
        static constexpr std::string_view kClasses[] = {"BUTTON", "EDIT", "LISTBOX", "STATIC",
                                                        "SCROLLBAR"};
        bool known = false;
        for (std::string_view c : kClasses) known = known || c == item.class_name;
        if (!known) return fail("unknown control class " + std::string(t[2].text));
        if (!style(t, 8, item.style)) return false;
        d.items.push_back(std::move(item));
        continue;
      }
      return fail("STYLE, CAPTION, CONTROL or END was expected");
    }
  }

  // Fills the image row by row with one index per pixel, 1024 in all: 0 to 15 for a colour, so 'A'
  // gives 10 and 'F' gives 15, and -1 for a transparent pixel.
  bool icon(gfx::IndexedImage& image) {
    image.width = kIconSize;
    image.height = kIconSize;
    image.indices.clear();
    const std::size_t start = index;
    for (;;) {
      auto line = next_line();
      if (!line) return unended(start);
      const std::vector<Token>& t = *line;
      // Leaves the loop instead of returning, because the number of rows still has to be checked.
      if (is_keyword(t, "END")) break;
      if (t.size() != 1 || t[0].quoted || t[0].text.size() != kIconSize) {
        return fail("an icon row of 32 characters was expected");
      }
      // Tested before the row is added, so a 33rd row is reported on its own line. Too few rows
      // show up only after END.
      if (image.indices.size() >= kIconSize * kIconSize) return fail("an icon has 32 rows");
      for (char c : t[0].text) {
        if (c == '.') {
          image.indices.push_back(-1);
        } else if (c >= '0' && c <= '9') {
          image.indices.push_back(c - '0');
        } else if (c >= 'A' && c <= 'F') {
          image.indices.push_back(c - 'A' + 10);
        } else {
          return fail(std::string("'") + c + "' is not a colour of an icon");
        }
      }
    }
    if (image.indices.size() != kIconSize * kIconSize) return fail("an icon has 32 rows");
    return true;
  }

  // A quoted name may contain blanks, but an empty one is refused.
  bool name_of(const std::vector<Token>& t, std::string& name) {
    if (t.size() < 2 || t[1].text.empty()) return fail("a name was expected");
    name = upper_ascii(t[1].text);
    return true;
  }

  bool run() {
    for (;;) {
      auto line = next_line();
      // The only successful way out: the script has ended between blocks and no line failed to
      // split.
      if (!line) return error.empty();
      const std::vector<Token>& t = *line;
      std::string name;
      if (is_keyword(t, "MENU")) {
        if (t.size() != 2 || !name_of(t, name))
          return error.empty() ? fail("MENU name was expected") : false;
        std::vector<MenuTemplateItem> items;
        if (!menu_items(items, false)) return false;
        // A name used twice in one script keeps its last definition.
        out.menus[name] = std::move(items);
      } else if (is_keyword(t, "DIALOG")) {
        if (t.size() != 6 || !name_of(t, name)) {
          return error.empty() ? fail("DIALOG name x y width height was expected") : false;
        }
        DialogTemplate d;
        d.name = name;
        if (!number(t[2], d.x) || !number(t[3], d.y) || !number(t[4], d.width) ||
            !number(t[5], d.height)) {
          return false;
        }
        if (!dialog(d)) return false;
        out.dialogs[name] = std::move(d);
      } else if (is_keyword(t, "ICON")) {
        if (t.size() != 2 || !name_of(t, name))
          return error.empty() ? fail("ICON name was expected") : false;
        gfx::IndexedImage image;
        if (!icon(image)) return false;
        out.icons[name] = std::move(image);
      } else {
        return fail("MENU, DIALOG or ICON was expected");
      }
    }
  }
};

bool load_script(std::string_view text, bool cp932, std::string* error) {
  Parser p;
  p.script = text;
  p.cp932 = cp932;
  if (!p.run()) {
    if (error) *error = p.error;
    return false;
  }
  Resources& r = resources();
  for (auto& [name, menu] : p.out.menus) r.menus[name] = std::move(menu);
  for (auto& [name, dialog] : p.out.dialogs) r.dialogs[name] = std::move(dialog);
  for (auto& [name, icon] : p.out.icons) r.icons[name] = std::move(icon);
  return true;
}

}  // namespace

bool load_resource_script(std::string_view utf8, std::string* error) {
  return load_script(utf8, false, error);
}

bool load_cp932_resource_script(std::string_view cp932, std::string* error) {
  return load_script(cp932, true, error);
}

const DialogTemplate* find_dialog_template(std::string_view name) {
  return find_named(resources().dialogs, name);
}

const std::vector<MenuTemplateItem>* find_menu_template(std::string_view name) {
  return find_named(resources().menus, name);
}

const gfx::IndexedImage* find_icon_template(std::string_view name) {
  return find_named(resources().icons, name);
}

}  // namespace plat::user
