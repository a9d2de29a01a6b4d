// notepad_host: a program that only starts the built-in editor on the file
// that NOTEPAD_FILE names and ends when the editor's task ends, for runs of
// the editor on the SDL screen.
#include <cstdlib>
#include <string>

#include "program.h"
#include "win.h"

int WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  const char* file = std::getenv("NOTEPAD_FILE");
  const std::string line = std::string("notepad.exe ") + (file ? file : "");
  const UINT instance = WinExec(line.c_str(), static_cast<UINT>(show));
  if (instance < 32) return 1;
  const HTASK task = GetInstanceTask(HINSTANCE(static_cast<WORD>(instance)));
  MSG message;
  while (IsTask(task) && GetMessage(&message, HWND(), 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return 0;
}

const char* ProgramResourceScript() { return ""; }

const ProgramUsage& ProgramUsageText() {
  static constexpr char kUsage[] =
      "Usage: NOTEPAD_FILE=FILE notepad_host\nThe built-in editor alone, on FILE.\n";
  static constexpr ProgramUsage usage = {kUsage, kUsage, "notepad_host", 0};
  return usage;
}
