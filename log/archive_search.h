// The search of every log of a directory, for "すべてのログを検索": worker
// threads that read files only (never a window, never App) search the logs
// newest first and hand each finished log over in that order, through a
// queue that the window thread collects on its timer.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "log/search.h"
#include "win.h"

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
  int logs = 0;                 // logs to search (so far, while the folder is listed)
  int searched = 0;             // logs searched so far, in any order
  bool finished = false;        // every log searched, or the search stopped
};

// Whether `name` ends in ".log" in any ASCII case.
bool IsLogName(std::string_view name);

// A log of the folder as the listing found it: its name and the time of
// its last write (FILETIME ticks).
struct ArchiveFile {
  std::string name;
  std::uint64_t written = 0;
};

// A running search of the logs of `directory`: the regular files directly
// in it (links to regular files count) whose names end in ".log" in any
// case, hidden files apart, as the log dialog offers them, taken newest
// first by the time of their last write, ties by name.
// The workers search the logs while the folder is still being listed, and
// Collect hands them over in that order once the listing is complete.
// Destroying the search stops the workers and waits for them, which takes
// at most the read of one block of a log per worker.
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
  struct Listing;
  static BOOL AddListed(const WIN32_FIND_DATA* entry, void* listing);
  void Publish(std::vector<ArchiveFile>& batch);
  void EndListing(bool listed);
  void Run(int workers);
  void SearchLogs();

  const std::string directory_;
  const std::string text_;
  const bool match_case_;
  std::mutex mutex_;
  std::condition_variable listed_more_;  // more logs listed, the listing's end, or a stop
  // Guarded by mutex_: the logs in the order the listing found them, each
  // slot of `done_` filled when its log is searched and emptied when
  // collected; once the listing has ended, `order_` holds their places in
  // search order.
  std::vector<ArchiveFile> files_;
  std::vector<std::optional<ArchiveLog>> done_;
  std::vector<std::size_t> order_;
  bool listing_ended_ = false;
  std::size_t next_ = 0;       // the next log a worker takes, in listing order
  std::size_t collected_ = 0;  // of order_
  ArchiveProgress progress_;
  std::atomic<bool> stop_ = false;
  std::jthread runner_;
};

// The workers of a search on this machine: a few, leaving processors to
// the window thread and the rest of the desktop.
int ArchiveWorkers();

}  // namespace velna
