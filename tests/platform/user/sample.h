// A small program on the platform, for the window manager's tests and as an
// executable (platform_sample) that scripts drive end to end: a main window
// with a menu and a scroll bar, an owned list window that refuses to close,
// a dialog with every control kind, message boxes, and a lock that keeps the
// main window an animated icon for a while.
#pragma once

#include <string>
#include <vector>

#include "wintypes.h"

namespace sample {

inline constexpr int kCmdOpen = 201;
inline constexpr int kCmdDialog = 202;
inline constexpr int kCmdExit = 203;
inline constexpr int kCmdInfo = 211;
inline constexpr int kCmdQuestion = 212;
inline constexpr int kCmdConfirm = 213;
inline constexpr int kCmdLock = 220;

inline constexpr int kIdName = 101;
inline constexpr int kIdList = 102;
inline constexpr int kIdBar = 103;

inline constexpr int kLines = 100;  // lines of the main view
inline constexpr int kLineHeight = 16;
inline constexpr int kExitCode = 5;   // posted by the main window's WM_DESTROY
inline constexpr int kLockTicks = 8;  // timer ticks before the lock ends

// What the sample has seen, for the tests to look at.
struct Record {
  HWND main;
  HWND list_window;
  HWND list;
  std::vector<std::string> events;  // "WM_COMMAND 202", "dialog 1", "box 6" ...
  std::string dialog_name;          // the edit text when the dialog closed with OK
  int dialog_result = 0;
  int box_result = 0;
  int list_choice = -1;
  bool locked = false;
  int ticks = 0;
  int ctlcolor_static = 0;  // WM_CTLCOLOR(CTLCOLOR_STATIC) seen by the dialog
  int ctlcolor_dlg = 0;
  std::string opened_file;
  std::vector<UINT> grey_on_popup;  // items the window greys on WM_INITMENUPOPUP
};

Record& record();
const char* resource_script();
// Registers the classes and creates the two windows; false on failure.
bool start(HINSTANCE instance, int show);

}  // namespace sample
