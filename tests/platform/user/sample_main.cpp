// platform_sample: the sample program as an executable on the platform's
// main(), for end-to-end runs with VELNA_SCRIPT and for the SDL screen.
#include "program.h"
#include "sample.h"
#include "win.h"

int WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  if (!sample::start(instance, show)) return 0;
  MSG message;
  while (GetMessage(&message, HWND(), 0, 0)) {
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
  return static_cast<int>(message.wParam);
}

const char* ProgramResourceScript() { return sample::resource_script(); }

const ProgramUsage& ProgramUsageText() {
  static constexpr char kUsage[] = "Usage: platform_sample\nThe window manager's sample program.\n";
  static constexpr ProgramUsage usage = {kUsage, kUsage, "platform_sample", 0};
  return usage;
}
