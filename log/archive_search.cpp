// The archive search's threads: the runner lists the folder while the
// workers take the logs one at a time as the listing finds them, each
// leaving its outcome in its slot; once the listing has ended and the logs
// are sorted, Collect hands the slots over in that order, so rows appear
// newest log first however the workers finish.
#include "log/archive_search.h"

#include <algorithm>

#include "state/bounded_text.h"
#include "win.h"

namespace velna {

namespace {

char FoldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file's kind as the listing tells it: a regular file, read-only or not.
bool IsRegularFile(DWORD attributes) {
  return (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

// The order of names that the log dialog lists: ASCII letters in either
// case alike, a double-byte character by its two bytes (its trail byte may
// look like a letter); names alike so are taken by their bytes.
bool NameBefore(std::string_view a, std::string_view b) {
  for (std::size_t i = 0; i < a.size() && i < b.size();) {
    const std::size_t length = CharLength(a[i]);
    if (length == 1 && CharLength(b[i]) == 1) {
      const auto x = static_cast<unsigned char>(FoldAscii(a[i]));
      const auto y = static_cast<unsigned char>(FoldAscii(b[i]));
      if (x != y) return x < y;
    } else {
      // string_view compares bytes as unsigned.
      const std::string_view x = a.substr(i, length), y = b.substr(i, CharLength(b[i]));
      if (x != y) return x < y;
    }
    i += length;
  }
  return a.size() != b.size() ? a.size() < b.size() : a < b;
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

void ArchiveSearch::Stop() {
  {
    const std::lock_guard lock(mutex_);
    stop_ = true;
  }
  listed_more_.notify_all();
}

// The listing hands its logs over in batches, so that the workers seldom
// wait for the lock.
struct ArchiveSearch::Listing {
  ArchiveSearch* search;
  std::vector<ArchiveFile> batch;
};
constexpr std::size_t kListingBatch = 64;

BOOL ArchiveSearch::AddListed(const WIN32_FIND_DATA* entry, void* listing) {
  Listing& l = *static_cast<Listing*>(listing);
  const std::string_view name = entry->cFileName;
  // A hidden file (a name that begins with ".") is one the log dialog
  // never offers either.
  if (IsRegularFile(entry->dwFileAttributes) && IsLogName(name) && !name.starts_with('.')) {
    const std::uint64_t written = (std::uint64_t{entry->ftLastWriteTime.dwHighDateTime} << 32) |
                                  entry->ftLastWriteTime.dwLowDateTime;
    l.batch.push_back(ArchiveFile{std::string(name), written});
    if (l.batch.size() == kListingBatch) l.search->Publish(l.batch);
  }
  return l.search->stop_ ? FALSE : TRUE;
}

void ArchiveSearch::Publish(std::vector<ArchiveFile>& batch) {
  {
    const std::lock_guard lock(mutex_);
    for (ArchiveFile& file : batch) files_.push_back(std::move(file));
    done_.resize(files_.size());
    progress_.logs = static_cast<int>(files_.size());
  }
  batch.clear();
  listed_more_.notify_all();
}

// The search order, newest first, ties by name; or, when the folder could
// not be read, nothing to search at all.
void ArchiveSearch::EndListing(bool listed) {
  {
    const std::lock_guard lock(mutex_);
    listing_ended_ = true;
    progress_.listed = true;
    progress_.listing_failed = !listed;
    if (listed) {
      order_.resize(files_.size());
      for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
      std::sort(order_.begin(), order_.end(), [this](std::size_t a, std::size_t b) {
        const ArchiveFile &x = files_[a], &y = files_[b];
        return x.written != y.written ? x.written > y.written : NameBefore(x.name, y.name);
      });
    } else {
      progress_.logs = 0;
      next_ = files_.size();
    }
  }
  listed_more_.notify_all();
}

void ArchiveSearch::Run(int workers) {
  {
    std::vector<std::jthread> pool;
    for (int i = 0; i < workers; ++i) pool.emplace_back([this] { SearchLogs(); });
    Listing listing{this, {}};
    const bool listed = ListDirectory(directory_.c_str(), AddListed, &listing);
    Publish(listing.batch);
    EndListing(listed);
  }
  const std::lock_guard lock(mutex_);
  progress_.finished = true;
}

void ArchiveSearch::SearchLogs() {
  for (;;) {
    std::size_t k = 0;
    ArchiveLog log;
    {
      std::unique_lock lock(mutex_);
      listed_more_.wait(lock, [this] { return stop_ || next_ < files_.size() || listing_ended_; });
      if (stop_ || next_ >= files_.size()) return;
      k = next_++;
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
  while (collected_ < order_.size() && done_[order_[collected_]]) {
    std::optional<ArchiveLog>& slot = done_[order_[collected_]];
    logs.push_back(std::move(*slot));
    slot.reset();
    ++collected_;
  }
  return progress_;
}

}  // namespace velna
