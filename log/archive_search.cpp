// The archive search's threads: one runner lists the directory and then
// runs the workers, which take the logs one at a time in search order and
// leave each outcome in its slot; Collect hands the slots over in order,
// so rows appear newest log first however the workers finish.
#include "log/archive_search.h"

#include <algorithm>

#include "win.h"

namespace velna {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file's kind as the listing tells it: a regular file, read-only or not.
bool IsRegularFile(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

BOOL AddLog(const WIN32_FIND_DATA* entry, void* context) {
  const std::string_view name = entry->cFileName;
  if (IsRegularFile(entry->dwFileAttributes) && IsLogName(name)) {
    const std::uint64_t written = (std::uint64_t{entry->ftLastWriteTime.dwHighDateTime} << 32) |
                                  entry->ftLastWriteTime.dwLowDateTime;
    static_cast<std::vector<ArchiveFile>*>(context)->push_back(
        ArchiveFile{std::string(name), written});
  }
  return TRUE;
}

std::string PathIn(const std::string& directory, const std::string& name) {
  if (directory.empty()) return name;
  return directory.back() == '/' ? directory + name : directory + '/' + name;
}

}  // namespace

bool IsLogName(std::string_view name) {
  constexpr std::string_view kSuffix = ".log";
  if (name.size() < kSuffix.size()) return false;
  // The "." before the suffix is never the second byte of a double-byte
  // character, so the suffix stands on character boundaries.
  const std::string_view end = name.substr(name.size() - kSuffix.size());
  return std::equal(end.begin(), end.end(), kSuffix.begin(),
                    [](char a, char b) { return FoldAscii(a) == b; });
}

std::optional<std::vector<ArchiveFile>> ListArchive(const std::string& directory) {
  std::vector<ArchiveFile> files;
  if (!ListDirectory(directory.c_str(), AddLog, &files)) return std::nullopt;
  std::sort(files.begin(), files.end(), [](const ArchiveFile& a, const ArchiveFile& b) {
    return a.written != b.written ? a.written > b.written : a.name < b.name;
  });
  return files;
}

int ArchiveWorkers() {
  const unsigned processors = std::thread::hardware_concurrency();
  return static_cast<int>(std::clamp(processors / 2, 1u, 4u));
}

ArchiveSearch::ArchiveSearch(std::string directory, std::string text, bool match_case, int workers)
    : directory_(std::move(directory)),
      text_(std::move(text)),
      match_case_(match_case),
      runner_([this, workers] { Run(workers); }) {}

// The runner is the last member: it is joined before the rest goes.
ArchiveSearch::~ArchiveSearch() { Stop(); }

void ArchiveSearch::Stop() { stop_ = true; }

void ArchiveSearch::Run(int workers) {
  std::optional<std::vector<ArchiveFile>> files = ListArchive(directory_);
  {
    const std::lock_guard lock(mutex_);
    progress_.listed = true;
    progress_.listing_failed = !files;
    if (files) {
      files_ = std::move(*files);
      done_.resize(files_.size());
      progress_.logs = static_cast<int>(files_.size());
    }
  }
  if (files) {
    std::vector<std::jthread> pool;
    for (int i = 1; i < workers; ++i) pool.emplace_back([this] { SearchLogs(); });
    SearchLogs();
  }
  const std::lock_guard lock(mutex_);
  progress_.finished = true;
}

void ArchiveSearch::SearchLogs() {
  for (;;) {
    if (stop_) return;
    const std::size_t k = next_++;
    ArchiveLog log;
    {
      const std::lock_guard lock(mutex_);
      if (k >= files_.size()) return;
      log.name = files_[k].name;
    }
    log.path = PathIn(directory_, log.name);
    const LogSearchResult result =
        SearchLogFile(log.path.c_str(), text_, match_case_, &stop_, log.hits);
    if (result == LogSearchResult::kStopped) return;
    log.readable = result == LogSearchResult::kSearched;
    const std::lock_guard lock(mutex_);
    done_[k] = std::move(log);
    ++progress_.searched;
  }
}

ArchiveProgress ArchiveSearch::Collect(std::vector<ArchiveLog>& logs) {
  const std::lock_guard lock(mutex_);
  while (collected_ < done_.size() && done_[collected_]) {
    logs.push_back(std::move(*done_[collected_]));
    done_[collected_].reset();
    ++collected_;
  }
  return progress_;
}

}  // namespace velna
