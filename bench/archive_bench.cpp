// In-process figures of the search of all logs: one search of an archive
// beside the logs for a text that no log holds, from its start to the last
// log collected, as wall time and as the processor time of every thread.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <thread>

#include "bench_program.h"
#include "log/archive_search.h"

namespace velna::bench {

namespace {

// The archives of bench/run.sh, beside the generated logs.
std::string Archive(const char* name) {
  return (std::filesystem::path(Logs().front()).parent_path() / name).string();
}

struct Spent {
  double wall_seconds;
  double processor_seconds;
};

Spent SearchOnce(const std::string& folder) {
  const auto wall = std::chrono::steady_clock::now();
  const std::clock_t processor = std::clock();
  ArchiveSearch search(folder, kAbsentText, false, ArchiveWorkers());
  std::vector<ArchiveLog> logs;
  while (!search.Collect(logs).finished) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return Spent{std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count(),
               static_cast<double>(std::clock() - processor) / CLOCKS_PER_SEC};
}

void Register(const char* name, const char* folder, bool processor) {
  benchmark::RegisterBenchmark(
      name,
      [folder, processor](benchmark::State& state) {
        const std::string path = Archive(folder);
        for (auto _ : state) {
          const Spent spent = SearchOnce(path);
          state.SetIterationTime(processor ? spent.processor_seconds : spent.wall_seconds);
        }
      })
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
  Register("archive_wall/big", "archive_big", false);
  Register("archive_processor/big", "archive_big", true);
  Register("archive_wall/small", "archive_small", false);
  Register("archive_processor/small", "archive_small", true);
  return true;
}();

}  // namespace

}  // namespace velna::bench
