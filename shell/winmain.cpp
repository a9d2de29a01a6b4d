// The program's entry point: registers the two window classes, creates the
// main window and the owned list window, obtains the index tables and runs
// the one message loop until the main window is destroyed.
#include "platform/program.h"
#include "settings/settings_file.h"
#include "shell/list_window.h"
#include "shell/main_window.h"
#include "shell/open_log.h"
#include "shell/startup.h"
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
  RemoveDeadSettingsWrites();
  const int w = GetSystemMetrics(SM_CXSCREEN) / 10;
  const int h = GetSystemMetrics(SM_CYSCREEN) / 10;
  App.MainWindow = CreateWindow("GenericWClass", kProgramTitle, WS_OVERLAPPEDWINDOW | WS_VSCROLL, w,
                                h, 8 * w, 8 * h, nullptr, nullptr, instance, nullptr);
  if (!App.MainWindow) return false;
  ShowWindow(App.MainWindow, show);
  UpdateWindow(App.MainWindow);

  const HWND list = CreateWindow("ListClass", "List", WS_OVERLAPPEDWINDOW, 100, 100, 100, 200,
                                 App.MainWindow, nullptr, instance, nullptr);
  if (list) {
    ShowWindow(list, SW_SHOWNORMAL);
    UpdateWindow(list);
  }

  AllocateIndexTables();
  return true;
}

}  // namespace velna

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR, int show) {
  if (!velna::StartProgram(instance, previous, show)) return 0;
  MSG message;
  while (GetMessage(&message, nullptr, 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return static_cast<int>(message.wParam);
}
