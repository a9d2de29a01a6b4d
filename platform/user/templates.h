// Dialog templates and resource scripts: a template parsed or built in
// code, a modal dialog run from one (the file dialog, message boxes), and
// the loading of a program's resource script.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "user/user.h"

namespace plat::user {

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
// The same for a script in CP932, whose strings are taken as they stand.
bool load_cp932_resource_script(std::string_view cp932, std::string* error);
// A loaded dialog template by name in any ASCII case; null when none is.
const DialogTemplate* find_dialog_template(std::string_view name);

}  // namespace plat::user
