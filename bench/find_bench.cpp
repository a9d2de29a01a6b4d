// In-process figure of the find command's search: every message of the
// largest log read through for a text that none of them holds.
#include <benchmark/benchmark.h>

#include "bench_program.h"
#include "log/search.h"
#include "state/app_state.h"

namespace velna::bench {

namespace {

// The table's baseline, grep, counts the same text in the same file.
constexpr char kAbsentText[] = "ZQXJ";

void FindAbsentText(benchmark::State& state) {
  StartProgramOn(Logs().back());
  for (auto _ : state) {
    const FoundMessage found = FindMessage(App.MainWindow, kAbsentText, false, true, 0);
    if (found.message != -1) state.SkipWithError("the log holds the text looked for");
  }
  StopProgram();
}

const auto* const kFindAbsentText = benchmark::RegisterBenchmark("find_absent_text", FindAbsentText)
                                        -> Unit(benchmark::kMillisecond);

}  // namespace

}  // namespace velna::bench
