// Fuzz target of the automation scripts: an arbitrary script run against a
// small desktop of the platform's own (a window with the program's menu bar,
// a push button, a list box, an edit control and a scroll bar; a menu
// command opens a message box). Commands that would touch files outside the
// scratch directory or wait on the clock are pointed at harmless forms, so
// that every run is quick and the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "automation/automation.h"
#include "fuzz/fuzz_support.h"
#include "kernel/process.h"
#include "platform/program.h"
#include "user/templates.h"

namespace {

LRESULT DesktopProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam == 0) {
    MessageBox(window, "Command", "Fuzz", MB_YESNO);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

void MakeDesktop() {
  plat::user::load_cp932_resource_script(ProgramResourceScript(), nullptr);
  const HINSTANCE instance = plat::kernel::kProgramInstance;
  WNDCLASS window_class{};
  window_class.lpfnWndProc = DesktopProc;
  window_class.hInstance = instance;
  window_class.lpszClassName = "FuzzDesktop";
  RegisterClass(&window_class);
  const HWND main =
      CreateWindow("FuzzDesktop", "Desk", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 10, 10, 300, 200,
                   HWND(), LoadMenu(instance, "VELNAMENU"), instance, nullptr);
  const DWORD child = WS_CHILD | WS_VISIBLE | WS_TABSTOP;
  CreateWindow("BUTTON", "OK", child | BS_PUSHBUTTON, 10, 10, 60, 24, main, HMENU(1), instance,
               nullptr);
  const HWND list = CreateWindow("LISTBOX", "", child | WS_VSCROLL | LBS_NOTIFY, 10, 40, 120, 100,
                                 main, HMENU(2), instance, nullptr);
  for (const char* item : {"alpha", "beta", "gamma", "delta", "epsilon", "zeta", "eta"})
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  CreateWindow("EDIT", "text", child | WS_BORDER, 140, 10, 120, 24, main, HMENU(3), instance,
               nullptr);
  CreateWindow("SCROLLBAR", "", child | SBS_HORZ, 140, 40, 120, 16, main, HMENU(4), instance,
               nullptr);
  ShowWindow(main, SW_SHOWNORMAL);
  UpdateWindow(main);
}

// The script with its dump and snap files in the scratch directory and its
// waits cut to nothing.
std::string Tamed(std::string_view script) {
  std::string out;
  std::size_t at = 0;
  while (at <= script.size()) {
    std::size_t end = script.find('\n', at);
    if (end == std::string_view::npos) end = script.size();
    std::string line(script.substr(at, end - at));
    at = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    const std::string verb = first == std::string::npos
                                 ? ""
                                 : line.substr(first, line.find_first_of(" \t", first) - first);
    if (verb == "dump" || verb == "snap") {
      line = verb + " " + velna::fuzz::ScratchDir() + (verb == "dump" ? "/dump.json" : "/snap.png");
    } else if (verb == "wait" || verb == "waitexit") {
      line = "wait 0";
    }
    out += line + "\n";
    if (end == script.size()) break;
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 4096) return -1;
  velna::fuzz::FreshPlatform(false);
  MakeDesktop();
  plat::automation::run_script(Tamed(std::string_view(reinterpret_cast<const char*>(data), size)));
  plat::automation::dump_json();
  velna::fuzz::StopProgram();
  return 0;
}
