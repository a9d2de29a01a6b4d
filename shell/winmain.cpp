// The program's entry point: registers the two window classes, creates the
// main window and the owned list window, obtains the index tables and runs
// the one message loop until the main window is destroyed.
#include "platform/program.h"
#include "settings/settings_file.h"
#include "shell/archive_dialog.h"
#include "shell/list_window.h"
#include "shell/main_window.h"
#include "shell/open_log.h"
#include "shell/startup.h"
#include "shell/window_places.h"
#include "state/app_state.h"

namespace velna {

namespace {

bool RegisterWindowClass(HINSTANCE instance, const char* name, WNDPROC procedure, const char* icon,
                         const char* menu) {
  App.WindowColor = GetSysColor(COLOR_WINDOW);
  App.TextColor = GetSysColor(COLOR_WINDOWTEXT);
  WNDCLASS wc;
  wc.lpfnWndProc = procedure;
  wc.hInstance = instance;
  wc.hIcon = icon ? LoadIcon(instance, icon) : nullptr;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = CreateSolidBrush(
      RGB(GetRValue(App.WindowColor), GetGValue(App.WindowColor), GetBValue(App.WindowColor)));
  wc.lpszMenuName = menu;
  wc.lpszClassName = name;
  return RegisterClass(&wc) != 0;
}

}  // namespace

bool StartProgram(HINSTANCE instance, HINSTANCE previous, int show) {
  if (!previous) {
    if (!RegisterWindowClass(instance, "GenericWClass", MAINWNDPROC, "FIRE2", "VELNAMENU")) {
      MessageBox(nullptr, "App Error", "ERROR", MB_OK);
      return false;
    }
    if (!RegisterWindowClass(instance, "ListClass", SUBWNDPROC, nullptr, nullptr)) {
      MessageBox(nullptr, "App2 Error", "ERROR", MB_OK);
      return false;
    }
  } else {
    App.WindowColor = GetSysColor(COLOR_WINDOW);
    App.TextColor = GetSysColor(COLOR_WINDOWTEXT);
  }

  App.Instance = instance;
  // Every file beside the program is named from its directory: one too
  // long for the path fields, or one it cannot name, would name wrong files.
  if (!LoadModuleDir()) {
    ReportUnusableModuleDir();
    return false;
  }
  RemoveDeadWrites();
  // The places of the last run where they can still be reached, else the
  // usual ones.
  const WindowPlaces places = LoadWindowPlaces();
  const int w = GetSystemMetrics(SM_CXSCREEN) / 10;
  const int h = GetSystemMetrics(SM_CYSCREEN) / 10;
  const RECT main = places.main_known ? places.main : RECT{w, h, 9 * w, 9 * h};
  App.MainWindow = CreateWindow("GenericWClass", kProgramTitle, WS_OVERLAPPEDWINDOW | WS_VSCROLL,
                                main.left, main.top, main.right - main.left, main.bottom - main.top,
                                nullptr, nullptr, instance, nullptr);
  if (!App.MainWindow) return false;
  ShowWindow(App.MainWindow,
             places.main_maximized && show == SW_SHOWNORMAL ? SW_SHOWMAXIMIZED : show);
  UpdateWindow(App.MainWindow);

  // The first size is wide enough to show the whole title beside the
  // caption's three boxes.
  const RECT list_place = places.list_known ? places.list : RECT{100, 100, 212, 300};
  const HWND list =
      CreateWindow("ListClass", "List", WS_OVERLAPPEDWINDOW, list_place.left, list_place.top,
                   list_place.right - list_place.left, list_place.bottom - list_place.top,
                   App.MainWindow, nullptr, instance, nullptr);
  if (list) {
    ShowWindow(list, SW_SHOWNORMAL);
    UpdateWindow(list);
  }

  AllocateIndexTables();
  return true;
}

}  // namespace velna

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show) {
  if (!velna::StartProgram(instance, previous, show)) return 0;
  velna::OpenLogOfCommandLine(velna::App.MainWindow, command_line);
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0)) {
    if (velna::TakeArchiveDialogMessage(&message)) continue;
    if (velna::TranslateListKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return static_cast<int>(message.wParam);
}
