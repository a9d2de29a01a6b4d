// The search of every log of a directory, for "すべてのログを検索": worker
// threads that read files only (never a window, never App) search the logs
// newest first and hand each finished log over in that order, through a
// queue that the window thread collects on its timer.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "log/search.h"

namespace velna {

// One log searched: its name and path (Shift-JIS), whether it could be read,
// and its messages with a hit, in message order.
struct ArchiveLog {
  std::string name;
  std::string path;
  bool readable = true;
  std::vector<MessageHit> hits;
};

struct ArchiveProgress {
  bool listed = false;          // the logs to search are known
  bool listing_failed = false;  // the directory could not be read: nothing is searched
  int logs = 0;                 // logs to search
  int searched = 0;             // logs searched so far, in any order
  bool finished = false;        // every log searched, or the search stopped
};

// Whether `name` ends in ".log" in any ASCII case.
bool IsLogName(std::string_view name);

// The logs the search takes from `directory`: the regular files directly in
// it (links to regular files count) whose names end in ".log" in any case,
// newest first by the time of their last write, ties by name; paths
// Shift-JIS. Nullopt when the directory cannot be read.
struct ArchiveFile {
  std::string name;
  std::uint64_t written = 0;  // FILETIME ticks
};
std::optional<std::vector<ArchiveFile>> ListArchive(const std::string& directory);

// A running search; destroying it stops the workers and waits for them,
// which takes at most the read of one block of a log per worker.
class ArchiveSearch {
 public:
  ArchiveSearch(std::string directory, std::string text, bool match_case, int workers);
  ~ArchiveSearch();
  ArchiveSearch(const ArchiveSearch&) = delete;
  ArchiveSearch& operator=(const ArchiveSearch&) = delete;

  // Moves the logs finished since the last call, in search order, to the
  // end of `logs`, and tells how far the search is.
  ArchiveProgress Collect(std::vector<ArchiveLog>& logs);
  void Stop();

 private:
  void Run(int workers);
  void SearchLogs();

  const std::string directory_;
  const std::string text_;
  const bool match_case_;
  std::mutex mutex_;
  // Guarded by mutex_: the logs in search order, each slot filled when its
  // log is done and emptied when collected.
  std::vector<ArchiveFile> files_;
  std::vector<std::optional<ArchiveLog>> done_;
  std::size_t collected_ = 0;
  ArchiveProgress progress_;
  std::atomic<std::size_t> next_ = 0;  // the next log a worker takes
  std::atomic<bool> stop_ = false;
  std::jthread runner_;
};

// The workers of a search on this machine: a few, leaving processors to
// the window thread and the rest of the desktop.
int ArchiveWorkers();

}  // namespace velna
