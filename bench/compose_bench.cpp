// In-process figures of the compositor: the whole 1024 x 768 desktop with
// the main window, the list window and a dialog open, the composite after a
// one-line scroll of the main window, and one copy of the frame buffer as
// the baseline of both.
#include <benchmark/benchmark.h>
#include <time.h>

#include <cstring>
#include <vector>

#include "bench_program.h"
#include "kernel/process.h"
#include "state/app_state.h"
#include "user/drive.h"
#include "user/testing.h"

namespace velna::bench {

namespace {

// The dialog runs the benchmark from inside its modal loop, once everything
// on the desktop has been painted.
benchmark::State* running = nullptr;
void (*measure)(benchmark::State&) = nullptr;

BOOL BENCHDIALOGPROC(HWND dialog, UINT message, WPARAM, LPARAM) {
  if (message == WM_INITDIALOG) {
    PostMessage(dialog, WM_USER, 0, 0);
    return TRUE;
  }
  if (message != WM_USER) return FALSE;
  MSG pending;
  while (PeekMessage(&pending, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&pending);
  measure(*running);
  EndDialog(dialog, 1);
  return TRUE;
}

void WithDialogOpen(benchmark::State& state, void (*body)(benchmark::State&)) {
  StartProgramOn(Logs().back());
  App.CurMsg = static_cast<std::int16_t>(LongestMessage());
  running = &state;
  measure = body;
  DialogBox(plat::kernel::kProgramInstance, "ABOUTBOX", App.MainWindow, BENCHDIALOGPROC);
  StopProgram();
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void ComposeFull(benchmark::State& state) {
  for (auto _ : state) plat::user::compose_desktop(true);
}

void ComposeAfterScroll(benchmark::State& state) {
  // Only the composite is timed, not the scroll and paint before it; in
  // processor time, as the other in-process figures.
  for (auto _ : state) {
    SendMessage(App.MainWindow, WM_VSCROLL, SB_LINEDOWN, 0);
    UpdateWindow(App.MainWindow);
    const double start = ThreadSeconds();
    plat::user::compose_desktop(false);
    state.SetIterationTime(ThreadSeconds() - start);
  }
}

void FrameCopy(benchmark::State& state) {
  const plat::gfx::Surface& desk = plat::user::desktop_surface();
  std::vector<plat::gfx::Pixel> frame(desk.pixels.size());
  for (auto _ : state) {
    std::memcpy(frame.data(), desk.pixels.data(), frame.size() * sizeof(plat::gfx::Pixel));
    benchmark::ClobberMemory();
  }
}

}  // namespace

void RegisterComposeBenchmarks() {
  benchmark::RegisterBenchmark("compose_full", WithDialogOpen, ComposeFull)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("compose_after_scroll", WithDialogOpen, ComposeAfterScroll)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime()
      ->Iterations(400);
  benchmark::RegisterBenchmark("frame_copy", WithDialogOpen, FrameCopy)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace velna::bench
