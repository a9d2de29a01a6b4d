// In-process start of the program for the benchmarks.
#include "bench_program.h"

#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "kernel/process.h"
#include "log/message_index.h"
#include "platform/program.h"
#include "shell/list_window.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/templates.h"
#include "user/testing.h"

namespace velna::bench {

namespace {
std::vector<std::string>& LogList() {
  static std::vector<std::string> logs;
  return logs;
}
}  // namespace

const std::vector<std::string>& Logs() { return LogList(); }
void SetLogs(std::vector<std::string> logs) { LogList() = std::move(logs); }

void StartProgramOn(const std::string& log) {
  plat::user::reset_state();
  plat::gdi::reset_state();
  plat::kernel::reset_state();
  plat::user::load_cp932_resource_script(ProgramResourceScript(), nullptr);
  plat::user::set_message_box_hook(
      [](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  // App is global and outlives a run, so it is cleared before StartProgram; the log's path goes in
  // afterwards, or this would wipe it.
  App = AppState{};
  StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL);
  CopyText(App.LogPath, log);
  BuildMessageIndex(App.MainWindow);
  FillMessageList();
}

void StopProgram() {
  DestroyWindow(App.MainWindow);
  plat::user::set_message_box_hook(nullptr);
}

// Compares the gaps between neighbouring offsets: with offsets 0, 100, 400, 450 and MsgCount 4 the
// gaps are 100, 300 and 50, so it returns 1. The last message has no next offset to measure
// against and is left out. The first of equal gaps wins, and with fewer than three messages the
// result is 0.
int LongestMessage() {
  int longest = 0;
  for (int k = 1; k + 1 < App.MsgCount; ++k) {
    if (App.MsgOffsets[k + 1] - App.MsgOffsets[k] >
        App.MsgOffsets[longest + 1] - App.MsgOffsets[longest]) {
      longest = k;
    }
  }
  return longest;
}

}  // namespace velna::bench
