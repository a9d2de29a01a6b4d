// The one search engine for a text in the messages of a log, used by the
// find commands (the open log, App's index) and by the search of every log
// of a directory (any log, on worker threads).
//
// Searching a log from a worker thread:
//   std::atomic<bool> stop{false};            // set by the window thread
//   std::vector<MessageHit> hits;
//   const LogSearchResult r = SearchLogFile(path, text, match_case, &stop, hits);
// `path` is a CP932 path, as OpenFile takes it (a directory's path and a
// name that ListDirectory gave). SearchLogFile touches neither App nor the
// window system and calls no window function: it opens the file with
// OpenThreadFile, indexes it into an index of its own (the messages that
// opening the log gives, the first 1000), and searches every message in
// order. `stop` is read before every block of the log: once it is true the
// search ends within one block (256 KiB) with kStopped, and `hits` holds
// the messages found so far. Memory: one block and one index per call,
// whatever the size of the log. The log's lines are matched exactly as the
// find commands match them.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "log/message_index.h"
#include "win.h"

namespace velna {

// The longest text searched: longer texts find nothing.
inline constexpr std::size_t kMaxSearchTextSize = 255;

// A text prepared for the search. Without `match_case` the single-byte
// ASCII letters match either case; nothing else is folded (the second byte
// of a double-byte character is compared as it stands).
struct SearchText {
  std::string bytes;
  bool match_case = false;
  // False for an empty text, one longer than kMaxSearchTextSize, and one
  // that ends inside a double-byte character: these find nothing.
  bool searchable = false;
  // The search uses the widest vectors that the processor has; the
  // portable ones find the same (tests compare them).
  bool widest_vectors = true;
  bool lead[256] = {};                  // the lead bytes of Shift-JIS
  bool folds[kMaxSearchTextSize] = {};  // a byte that matches either case
};
SearchText PrepareSearchText(std::string_view text, bool match_case);

// Where `text` first stands in `line` at or after byte `from`: a hit begins
// on a character boundary of `line` (decided from its start, never at the
// second byte of a double-byte character) and covers whole characters.
// npos when there is none.
std::size_t FindInLine(const SearchText& text, std::string_view line, std::size_t from = 0);
std::size_t FindInLine(std::string_view line, std::string_view text, bool match_case,
                       std::size_t from = 0);

// A log read forward in large blocks, never whole.
struct LogBlocks;
struct LogBlocksDeleter {
  void operator()(LogBlocks* blocks) const;
};
using LogReader = std::unique_ptr<LogBlocks, LogBlocksDeleter>;
// Blocks are read of up to `block_size` bytes (at least kMinBlockSize).
inline constexpr std::size_t kBlockSize = 256 * 1024;
inline constexpr std::size_t kMinBlockSize = 2048;
LogReader StartReading(const LogFile& log, std::size_t block_size = kBlockSize);
// True once a read failed (also when the log's stop flag was seen).
bool ReadFailed(const LogBlocks& blocks);

// The first hit in the message that begins at `offset`: its three header
// lines, then its body lines up to the next stop line, each line whole (the
// bytes before its CR, or up to the end of the file), as "コピー" takes them.
// A hit never spans two lines.
struct MessageSearch {
  bool hit = false;
  std::int64_t hit_offset = -1;  // in the log
  std::int32_t hit_line = -1;    // the line of the hit (0 to 2: header lines)
  std::int32_t lines = 0;        // with `count_lines`: the message's lines, 3 header lines counted
};
MessageSearch SearchMessage(LogBlocks& blocks, std::int32_t offset, const SearchText& text,
                            bool count_lines);

// What the find commands find in the open log (App's index).
struct FoundMessage {
  bool log_opened = true;     // false: the log could not be read (told to the user)
  std::int16_t message = -1;  // -1: no message holds the text
  std::int32_t line = 0;      // the message's first line with a hit (0 to 2: header lines)
  std::int32_t lines = 0;     // the message's lines, header lines included
};

// Looks for `text` in messages first, first + 1, … (forward) or first,
// first - 1, … (backward), without wrapping; a `first` outside 0 …
// MsgCount - 1 searches nothing. A log that cannot be opened or read is
// told to the user in a box owned by `owner`.
FoundMessage FindMessage(HWND owner, std::string_view text, bool match_case, bool forward,
                         int first);

// One message of a log with a hit, as SearchLogFile reports it.
struct MessageHit {
  int message = 0;              // its number in the log's index, from 0
  std::int32_t offset = 0;      // where it begins in the log
  std::string list_text;        // the text the List shows for it
  std::string header_lines[3];  // its header lines as they stand in the log, at most
                                // kLineBufSize bytes each (empty past the end)
  std::int64_t hit_offset = 0;  // its first hit, in the log
  std::int32_t hit_line = 0;    // the line of that hit (0 to 2: header lines)
};

enum class LogSearchResult {
  kSearched,    // every message searched
  kStopped,     // the stop flag was set
  kUnreadable,  // the file could not be opened or read (hits found before a read error stay)
};
LogSearchResult SearchLogFile(const char* path, std::string_view text, bool match_case,
                              const std::atomic<bool>* stop, std::vector<MessageHit>& hits);

}  // namespace velna
