// Index build over a large log: time, and host reads per build (the
// platform's read-ahead must keep the 256-byte reads from costing one
// system call each).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"
#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace {

// 1000 messages of 40 body lines each, about 2.5 MB.
std::string WriteLargeLog() {
  const std::string path = (std::filesystem::temp_directory_path() / "velna-bench.log").string();
  std::ofstream out(path, std::ios::binary);
  out << "top\r\n";
  for (int b = 0; b < 60; ++b) {
    char board[80];
    std::snprintf(board, sizeof board, "%04d:  board %-30d ", b, b);
    out << board << std::string(20, '\xA5') << "\r\n";
  }
  for (int m = 0; m < 1000; ++m) {
    char header[80];
    std::snprintf(header, sizeof header, "Message  #%4d          From: handle%d", m, m);
    out << header << "\r\n"
        << std::string(24, ' ') << "Board No12 info\r\nTitle:message " << m << "\r\n";
    for (int line = 0; line < 40; ++line)
      out << "body line " << line << " of message " << m << std::string(20, '.') << "\r\n";
  }
  // The stream is closed, and so flushed, when it goes out of scope here; the caller finds the
  // whole file on disk.
  return path;
}

void BM_BuildMessageIndex(benchmark::State& state) {
  plat::kernel::reset_state();
  // App is replaced before the tables are allocated; the other way round, the assignment would
  // overwrite whatever the allocation had set in App.
  velna::App = velna::AppState{};
  velna::AllocateIndexTables();
  const std::string path = WriteLargeLog();
  velna::CopyText(velna::App.LogPath, path);
  std::uint64_t reads = 0;
  for (auto _ : state) {
    // The host's counter keeps running, so the difference is the reads of one build. Each
    // iteration overwrites the last figure, which makes host_reads a count per build and not a
    // sum.
    const std::uint64_t before = plat::kernel::testing::host_read_count();
    benchmark::DoNotOptimize(velna::BuildMessageIndex(nullptr));
    reads = plat::kernel::testing::host_read_count() - before;
  }
  state.counters["messages"] = velna::App.MsgCount;
  state.counters["host_reads"] = static_cast<double>(reads);
  // One iteration goes over the whole file, so the total is iterations times its size. The size
  // has to be taken before the file is removed below.
  state.SetBytesProcessed(state.iterations() *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
  std::filesystem::remove(path);
}
BENCHMARK(BM_BuildMessageIndex)->Unit(benchmark::kMillisecond);

}  // namespace
