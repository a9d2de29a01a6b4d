// Paint of the message view and of the status view over a large log: every
// paint reads its lines afresh from the file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "kernel/process.h"
#include "log/message_index.h"
#include "platform/program.h"
#include "shell/list_window.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/user_internal.h"
#include "user/user_state.h"

namespace {

// A status stretch of 20,000 lines and a message of 20,000 lines.
std::string WriteLog() {
  const std::string path =
      (std::filesystem::temp_directory_path() / "velna-view-bench.log").string();
  std::ofstream out(path, std::ios::binary);
  out << "top\r\nUSERID QN00001\r\n";
  for (int i = 0; i < 20000; ++i) out << "status line " << i << std::string(30, '.') << "\r\n";
  out << "MAIN menu\r\nMessage  #0001          From: a\r\n"
      << std::string(24, ' ') << "Board No1: x\r\nTitle:t\r\n";
  for (int i = 0; i < 20000; ++i) out << "body line " << i << std::string(30, '.') << "\r\n";
  return path;
}

void Start(const std::string& path) {
  plat::user::reset_state();
  plat::gdi::reset_state();
  plat::kernel::reset_state();
  plat::user::load_resource_script(ProgramResourceScript(), nullptr);
  velna::App = velna::AppState{};
  velna::StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL);
  velna::CopyText(velna::App.LogPath, path);
  velna::BuildMessageIndex(velna::App.MainWindow);
  velna::FillMessageList();
}

void Paint(benchmark::State& state, std::int16_t view_mode) {
  const std::string path = WriteLog();
  Start(path);
  velna::App.CurMsg = 0;
  velna::App.ViewMode = view_mode;
  for (auto _ : state) {
    InvalidateRect(velna::App.MainWindow, nullptr, TRUE);
    UpdateWindow(velna::App.MainWindow);
  }
  DestroyWindow(velna::App.MainWindow);
  std::filesystem::remove(path);
}

void BM_PaintMessageOf20000Lines(benchmark::State& state) { Paint(state, 0); }
void BM_PaintStatusViewOf20000Lines(benchmark::State& state) { Paint(state, 1); }
BENCHMARK(BM_PaintMessageOf20000Lines)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PaintStatusViewOf20000Lines)->Unit(benchmark::kMillisecond);

}  // namespace
