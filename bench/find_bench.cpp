// In-process figures of the find command's search, a text that no message
// holds: on the largest log, where messages are about 1 % of the bytes,
// and on the logs whose 1000 messages fill the file ("QF" logs), where the
// find reads nearly every byte, as grep does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "bench_program.h"
#include "log/search.h"
#include "state/app_state.h"

namespace velna::bench {

namespace {

void FindAbsent(benchmark::State& state, const std::string& log, const char* text) {
  StartProgramOn(log);
  for (auto _ : state) {
    const FoundMessage found = FindMessage(App.MainWindow, text, false, true, 0);
    if (found.message != -1) state.SkipWithError("the log holds the text looked for");
  }
  StopProgram();
}

}  // namespace

void RegisterFindBenchmarks() {
  benchmark::RegisterBenchmark("find_absent_text", [](benchmark::State& state) {
    FindAbsent(state, Logs().back(), kAbsentText);
  })->Unit(benchmark::kMillisecond);
  for (const std::string& log : Logs()) {
    const std::string name = std::filesystem::path(log).filename().string();
    if (!name.starts_with("QF")) continue;
    benchmark::RegisterBenchmark(
        ("find_filled/ascii/" + name).c_str(),
        [log](benchmark::State& state) { FindAbsent(state, log, kAbsentText); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        ("find_filled/sjis/" + name).c_str(),
        [log](benchmark::State& state) { FindAbsent(state, log, kAbsentSjisText); })
        ->Unit(benchmark::kMillisecond);
  }
}

}  // namespace velna::bench
