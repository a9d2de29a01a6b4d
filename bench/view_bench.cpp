// In-process figures of the log readers: the index build of each log, a
// paint of each raw view that reads the whole log, one scroll step of each
// raw view of each log, PaintMessage of the long message, and the long
// message's reads alone (the same 256-byte reads, nothing drawn) as its
// baseline.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "bench_program.h"
#include "log/message_index.h"
#include "log/message_view.h"
#include "log/raw_view.h"
#include "state/app_state.h"

namespace velna::bench {

namespace {

// Both long-message figures must be of the same 5,000 body lines.
void CheckLongMessage(benchmark::State& state, int body_lines) {
  if (body_lines != 5000) state.SkipWithError("the longest message is not of 5,000 lines");
}

void Index(benchmark::State& state, const std::string& log) {
  StartProgramOn(log);
  for (auto _ : state) benchmark::DoNotOptimize(BuildMessageIndex(App.MainWindow));
  StopProgram();
}

// A paint as the first one of a log: the whole log read.
void WholeRead(benchmark::State& state, std::int16_t view_mode) {
  StartProgramOn(Logs().back());
  App.ViewMode = view_mode;
  for (auto _ : state) {
    ForgetRawViewPlaces();
    InvalidateRect(App.MainWindow, nullptr, TRUE);
    UpdateWindow(App.MainWindow);
  }
  StopProgram();
}

// One line down or up (in turn) through WM_VSCROLL in the middle of the
// view, and the paint it asks for; the first paint, which read the whole
// log, is not timed.
void ScrollStep(benchmark::State& state, const std::string& log, std::int16_t view_mode) {
  StartProgramOn(log);
  App.ViewMode = view_mode;
  InvalidateRect(App.MainWindow, nullptr, TRUE);
  UpdateWindow(App.MainWindow);
  int minimum = 0;
  int maximum = 0;
  GetScrollRange(App.MainWindow, SB_VERT, &minimum, &maximum);
  SetScrollPos(App.MainWindow, SB_VERT, maximum / 2, TRUE);
  WPARAM code = SB_LINEDOWN;
  for (auto _ : state) {
    SendMessage(App.MainWindow, WM_VSCROLL, code, 0);
    UpdateWindow(App.MainWindow);
    code = code == SB_LINEDOWN ? SB_LINEUP : SB_LINEDOWN;
  }
  StopProgram();
}

// PaintMessage alone, through a device context of the main window's client
// area as a paint has it; the erase of the background is not its part.
void LongMessagePaint(benchmark::State& state) {
  StartProgramOn(Logs().back());
  App.CurMsg = static_cast<std::int16_t>(LongestMessage());
  for (auto _ : state) {
    const HDC dc = GetDC(App.MainWindow);
    PaintMessage(App.MainWindow, dc);
    ReleaseDC(App.MainWindow, dc);
  }
  CheckLongMessage(state, App.BodyLines);
  StopProgram();
}

// The reads of a message paint: three header lines, then each body line up
// to the stop line, every one a seek and a 256-byte read.
void LongMessageReads(benchmark::State& state) {
  StartProgramOn(Logs().back());
  const std::int32_t offset = App.MsgOffsets[LongestMessage()];
  int lines = 0;
  for (auto _ : state) {
    OFSTRUCT info;
    const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
    UINT count = 0;
    UINT length = 0;
    std::int32_t next = offset;
    for (int header = 0; header < 3 && next >= 0; ++header)
      next = NextLineStart(file, next, App.LineBuf, count, length);
    lines = 0;
    while (next >= 0) {
      next = NextLineStart(file, next, App.LineBuf, count, length);
      if (count == 0 || IsStopLine(std::string_view(App.LineBuf, length))) break;
      ++lines;
    }
    _lclose(file);
  }
  CheckLongMessage(state, lines);
  StopProgram();
}

}  // namespace

void RegisterViewBenchmarks() {
  for (const std::string& log : Logs()) {
    const std::string name = "index/" + std::filesystem::path(log).filename().string();
    benchmark::RegisterBenchmark(name.c_str(), Index, log)->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("status_view_whole_read", WholeRead, kStatusView)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("board_view_whole_read", WholeRead, kBoardView)
      ->Unit(benchmark::kMillisecond);
  for (const std::string& log : Logs()) {
    const std::string file = std::filesystem::path(log).filename().string();
    benchmark::RegisterBenchmark(("status_view_step/" + file).c_str(), ScrollStep, log, kStatusView)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("board_view_step/" + file).c_str(), ScrollStep, log, kBoardView)
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("long_message_paint", LongMessagePaint)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("long_message_reads", LongMessageReads)
      ->Unit(benchmark::kMillisecond);
}

}  // namespace velna::bench
