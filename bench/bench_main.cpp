// The in-process benchmarks: velna_bench [benchmark flags] LOG...
// (the generated logs, smallest first).
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_program.h"

namespace velna::bench {
void RegisterViewBenchmarks();
void RegisterComposeBenchmarks();
void RegisterEditBenchmarks();
void RegisterFindBenchmarks();
}  // namespace velna::bench

int main(int argc, char** argv) {
  // Initialize takes the flags it knows out of argv and lowers argc, so the count checked next
  // covers only the program name and the logs.
  benchmark::Initialize(&argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: velna_bench [benchmark flags] LOG...\n");
    return 2;
  }
  // The list must be set before registration: RegisterFindBenchmarks walks Logs() to add two
  // benchmarks for each QF log.
  velna::bench::SetLogs(std::vector<std::string>(argv + 1, argv + argc));
  velna::bench::RegisterViewBenchmarks();
  velna::bench::RegisterComposeBenchmarks();
  velna::bench::RegisterEditBenchmarks();
  velna::bench::RegisterFindBenchmarks();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
