// The search engine. A message is searched as a run of bytes read in large
// blocks: one vector pass per block looks for the places where the text's
// first and last bytes stand at the right distance, and for the line starts
// that may end the message (a CR, a byte, then "M", "P" or "0"); only those
// places are looked at further. A place found holds a hit when the text's
// bytes stand there, it begins a character of its line (told by the lead
// bytes just before it, back to a place known to begin one), and it is
// inside a line of the message. Lines follow the message view's rule: a
// line is the bytes before its first CR, the next one begins two bytes
// after that CR.
#include "log/search.h"

#include <algorithm>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "log/log_checks.h"
#include "log/log_window.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr char CR = '\r';

// ---- Matching at one place ------------------------------------------------

bool MatchesAt(const SearchText& text, const char* at) {
  const std::size_t n = text.bytes.size();
  for (std::size_t t = 0; t < n; ++t) {
    if (at[t] == text.bytes[t]) continue;
    if (!text.folds[t] || (at[t] | 0x20) != (text.bytes[t] | 0x20)) return false;
  }
  return true;
}

// Whether `hit` begins a character, given that the byte `known` bytes
// before it begins one and no line end stands between: a byte after a
// byte that is no lead byte begins a character, and from there the lead
// bytes pair off with the bytes after them.
bool BeginsCharacter(const SearchText& text, const char* hit, std::size_t known) {
  std::size_t leads = 0;
  while (leads < known &&
         text.lead[static_cast<unsigned char>(hit[-1 - static_cast<std::ptrdiff_t>(leads)])])
    ++leads;
  return leads % 2 == 0;
}

// ---- The vector pass ----------------------------------------------------

using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Mask16 = signed char __attribute__((vector_size(16)));
using Words16 = std::uint64_t __attribute__((vector_size(16)));

// The text's first and last bytes as the pass compares them: a byte or'ed
// with `*_or` equals `*_is` (0x20 folds an ASCII letter's case). The pass
// uses the widest vectors that the processor has.
struct EventScan {
  unsigned char first_or, first_is, last_or, last_is;
  std::size_t last_at;
  bool wide;
};

EventScan ScanOf(const SearchText& text) {
  const auto compared = [&](std::size_t t, unsigned char& with, unsigned char& is) {
    const auto b = static_cast<unsigned char>(text.bytes[t]);
    const bool letter = (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
    const bool fold = !text.match_case && letter;
    with = fold ? 0x20 : 0;
    is = static_cast<unsigned char>(fold ? b | 0x20 : b);
  };
  EventScan scan{};
  scan.last_at = text.bytes.size() - 1;
  compared(0, scan.first_or, scan.first_is);
  compared(scan.last_at, scan.last_or, scan.last_is);
  scan.wide = text.widest_vectors && WideVectorsAvailable();
  return scan;
}

Bytes16 Splat(unsigned char value) {
  Bytes16 v;
  std::memset(&v, value, sizeof v);
  return v;
}

Bytes16 Load(const char* at) {
  Bytes16 v;
  std::memcpy(&v, at, sizeof v);
  return v;
}

// What a pass looks for besides the places of the text: every CR (in the
// header lines), every line start after a CR that may be a stop line (in
// the body), or nothing (the pass over a whole log).
enum class Events { kHeader, kBody, kTextOnly };

// Lanes of -1 where an event stands.
template <Events kEvents>
[[gnu::always_inline]] inline Mask16 EventsAt(const char* at, const EventScan& scan) {
  const Bytes16 here = Load(at);
  Mask16 events = reinterpret_cast<Mask16>((here | Splat(scan.first_or)) == Splat(scan.first_is)) &
                  reinterpret_cast<Mask16>((Load(at + scan.last_at) | Splat(scan.last_or)) ==
                                           Splat(scan.last_is));
  if constexpr (kEvents == Events::kBody) {
    events |= reinterpret_cast<Mask16>(Load(at - 2) == static_cast<unsigned char>(CR)) &
              reinterpret_cast<Mask16>((here == 'M') | (here == 'P') | (here == '0'));
  } else if constexpr (kEvents == Events::kHeader) {
    events |= reinterpret_cast<Mask16>(here == static_cast<unsigned char>(CR));
  }
  return events;
}

std::size_t FirstLane(std::uint64_t word) {
  return static_cast<std::size_t>(__builtin_ctzll(word)) / 8;
}

// The first event at or after `from` and before `to`, or `to`. Reads from
// two bytes before `from` to 63 + last_at bytes past `to`.
constexpr std::size_t kScanStep = 64;
template <Events kEvents>
std::size_t PortableNextEvent(const char* bytes, std::size_t from, std::size_t to,
                              const EventScan& scan) {
  for (std::size_t step = from; step < to; step += kScanStep) {
    const char* const at = bytes + step;
    const auto any = reinterpret_cast<Words16>(
        EventsAt<kEvents>(at, scan) | EventsAt<kEvents>(at + 16, scan) |
        EventsAt<kEvents>(at + 32, scan) | EventsAt<kEvents>(at + 48, scan));
    if ((any[0] | any[1]) == 0) continue;
    for (std::size_t v = 0; v < kScanStep; v += 16) {
      const auto words = reinterpret_cast<Words16>(EventsAt<kEvents>(at + v, scan));
      if (words[0]) return std::min(to, step + v + FirstLane(words[0]));
      if (words[1]) return std::min(to, step + v + 8 + FirstLane(words[1]));
    }
  }
  return to;
}

#if defined(__x86_64__)
// The same in 32-byte vectors.
__attribute__((target("avx2"))) inline __m256i WideLoad(const char* at) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
}
__attribute__((target("avx2"))) inline __m256i WideIs(__m256i v, int byte) {
  return _mm256_cmpeq_epi8(v, _mm256_set1_epi8(static_cast<char>(byte)));
}

template <Events kEvents>
__attribute__((target("avx2"))) inline std::uint32_t WideEventBits(const char* at,
                                                                   const EventScan& scan) {
  const __m256i here = WideLoad(at);
  const __m256i first = WideIs(
      _mm256_or_si256(here, _mm256_set1_epi8(static_cast<char>(scan.first_or))), scan.first_is);
  const __m256i last = WideIs(_mm256_or_si256(WideLoad(at + scan.last_at),
                                              _mm256_set1_epi8(static_cast<char>(scan.last_or))),
                              scan.last_is);
  __m256i events = _mm256_and_si256(first, last);
  if constexpr (kEvents == Events::kBody) {
    const __m256i forms =
        _mm256_or_si256(_mm256_or_si256(WideIs(here, 'M'), WideIs(here, 'P')), WideIs(here, '0'));
    events = _mm256_or_si256(events, _mm256_and_si256(WideIs(WideLoad(at - 2), CR), forms));
  } else if constexpr (kEvents == Events::kHeader) {
    events = _mm256_or_si256(events, WideIs(here, CR));
  }
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(events));
}

template <Events kEvents>
__attribute__((target("avx2"))) std::size_t WideNextEvent(const char* bytes, std::size_t from,
                                                          std::size_t to, const EventScan& scan) {
  for (std::size_t step = from; step < to; step += kScanStep) {
    const std::uint64_t bits = WideEventBits<kEvents>(bytes + step, scan) |
                               std::uint64_t{WideEventBits<kEvents>(bytes + step + 32, scan)} << 32;
    if (bits != 0) return std::min(to, step + static_cast<std::size_t>(__builtin_ctzll(bits)));
  }
  return to;
}
#endif

template <Events kEvents>
std::size_t NextEvent(const char* bytes, std::size_t from, std::size_t to, const EventScan& scan) {
#if defined(__x86_64__)
  if (scan.wide) return WideNextEvent<kEvents>(bytes, from, to, scan);
#endif
  return PortableNextEvent<kEvents>(bytes, from, to, scan);
}

// ---- Reading in blocks ------------------------------------------------------

constexpr std::size_t kFirstRead = 16 * 1024;
// Bytes kept before the place a block is read for, and the bytes past a
// place that must be held to look at it: a text, or a line's first bytes.
constexpr std::size_t kBehind = 16;
constexpr std::size_t kAhead = kMaxSearchTextSize + 16;
// Room past the bytes held for the reads of the vector pass.
constexpr std::size_t kPadding = kScanStep + kMaxSearchTextSize + 16;

}  // namespace

struct LogBlocks {
  LogFile log;
  std::unique_ptr<char[]> buffer;  // kBehind before `bytes`, kPadding after the block
  char* bytes = nullptr;           // the byte at `start`
  std::int64_t start = 0;
  std::int64_t end = 0;  // one past the last byte held
  std::size_t block_size = kBlockSize;
  std::size_t read_size = 0;
  bool at_file_end = false;
  bool failed = false;

  const char* At(std::int64_t offset) const { return bytes + (offset - start); }
};

void LogBlocksDeleter::operator()(LogBlocks* blocks) const { delete blocks; }

LogReader StartReading(const LogFile& log, std::size_t block_size) {
  LogReader reader(new LogBlocks);
  reader->log = log;
  reader->block_size = std::max(block_size, kMinBlockSize);
  reader->read_size = std::min(kFirstRead, reader->block_size);
  // Left unset but for the bytes behind: each read sets the padding after
  // what it read, and a search of many small logs does not pay for
  // clearing a whole block for each.
  reader->buffer.reset(new char[kBehind + reader->block_size + kPadding]);
  std::memset(reader->buffer.get(), 0, kBehind);
  reader->bytes = reader->buffer.get() + kBehind;
  return reader;
}

bool ReadFailed(const LogBlocks& blocks) { return blocks.failed; }

namespace {

// Makes the blocks hold the kBehind bytes before `at` and the bytes from
// `at` up to `through` (at least kAhead past `at`), or up to the end of the
// file; false after a read error. Reading on from the bytes held doubles
// the read, up to kBlockSize; a jump elsewhere reads little, as the find's
// way backward does.
bool Hold(LogBlocks& blocks, std::int64_t at, std::int64_t through = 0) {
  if (blocks.failed) return false;
  const auto behind = static_cast<std::int64_t>(kBehind);
  through = std::max(through, at + static_cast<std::int64_t>(kAhead));
  // Before the file's first byte, the bytes behind are zeros.
  const bool behind_held = at - behind >= blocks.start || (blocks.start == 0 && at >= 0);
  if (behind_held && at <= blocks.end && (blocks.at_file_end || through <= blocks.end)) return true;
  const bool reading_on = at >= blocks.start && at <= blocks.end + behind;
  blocks.read_size = reading_on ? std::min(blocks.block_size, 2 * blocks.read_size)
                                : std::min(kFirstRead, blocks.block_size);
  const std::int64_t from = std::max<std::int64_t>(0, at - behind);
  // Only the part of a log below 2 GiB is read, as only it is indexed.
  const std::int64_t wanted =
      std::min<std::int64_t>(static_cast<std::int64_t>(blocks.read_size), kMaxIndexedOffset - from);
  const UINT got = wanted <= 0 ? 0
                               : ReadLog(blocks.log, from, blocks.buffer.get() + kBehind,
                                         static_cast<UINT>(wanted));
  if (got == LREAD_ERROR) {
    blocks.failed = true;
    return false;
  }
  blocks.bytes = blocks.buffer.get() + kBehind;
  blocks.start = from;
  blocks.end = from + got;
  blocks.at_file_end = static_cast<std::int64_t>(got) < wanted || wanted <= 0;
  std::memset(blocks.bytes + got, 0, kPadding);
  if (from == 0) std::memset(blocks.buffer.get(), 0, kBehind);
  return true;
}

// The bytes of the line that begins at `line` (held) before its CR, within
// its first `most` bytes and the bytes held; empty at the end of the bytes.
std::string_view LineHeld(const LogBlocks& blocks, std::int64_t line, std::int64_t most) {
  const std::int64_t held = std::min(blocks.end - line, most);
  if (held <= 0) return {};
  const char* const at = blocks.At(line);
  const void* cr = std::memchr(at, CR, static_cast<std::size_t>(held));
  return std::string_view(at, cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - at)
                                 : static_cast<std::size_t>(held));
}

// Whether the line that begins at `line` (held, kAhead bytes or up to the end)
// is one that ends a message body.
bool IsStopAt(const LogBlocks& blocks, std::int64_t line) {
  return IsStopLine(LineHeld(blocks, line, 16));
}

// The start of the line after the line end at the CR `cr`: two bytes on;
// a CR right after a line's CR is no line end of its own. `cr` is the last
// of a run of CRs that began at `floor` at the earliest, where a line or
// the scan began.
std::int64_t LineStartAfter(const LogBlocks& blocks, std::int64_t cr, std::int64_t floor) {
  std::int64_t run = cr;
  while (run > floor && *blocks.At(run - 1) == CR) --run;
  return (cr - run) % 2 == 0 ? cr + 2 : cr + 1;
}

// The first CR at or after `from` in the log, or -1 when the file ends
// before one; the blocks hold it afterwards.
std::int64_t NextCr(LogBlocks& blocks, std::int64_t from) {
  for (std::int64_t at = from;;) {
    if (!Hold(blocks, at)) return -1;
    if (at >= blocks.end) return -1;
    const char* const here = blocks.At(at);
    const void* cr = std::memchr(here, CR, static_cast<std::size_t>(blocks.end - at));
    if (cr) return at + (static_cast<const char*>(cr) - here);
    if (blocks.at_file_end) return -1;
    at = blocks.end;
  }
}

// Counts the message's lines from `offset` as the message view walks them,
// and finds the line that holds `hit`; with `whole`, up to the message's
// end, else only up to the hit.
void CountLines(LogBlocks& blocks, std::int64_t offset, std::int64_t hit, bool whole,
                MessageSearch& found) {
  std::int32_t line = 0;
  for (std::int64_t start = offset;;) {
    if (!Hold(blocks, start) || (blocks.at_file_end && start >= blocks.end)) break;
    if (line >= 3 && IsStopAt(blocks, start)) break;
    const std::int64_t cr = NextCr(blocks, start);
    if (hit >= start && (cr < 0 || hit < cr)) {
      found.hit_line = line;
      if (!whole) return;
    }
    ++line;
    if (cr < 0) break;
    start = cr + 2;
  }
  found.lines = std::max<std::int32_t>(line, 3);
}

}  // namespace

SearchText PrepareSearchText(std::string_view text, bool match_case) {
  SearchText prepared;
  prepared.bytes = std::string(text);
  prepared.match_case = match_case;
  for (int b = 0; b < 256; ++b) prepared.lead[b] = IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE;
  if (text.empty() || text.size() > kMaxSearchTextSize || text.find(CR) != std::string_view::npos)
    return prepared;
  std::size_t t = 0;
  while (t < text.size()) {
    const auto b = static_cast<unsigned char>(text[t]);
    if (prepared.lead[b]) {
      t += 2;
      continue;
    }
    prepared.folds[t] = !match_case && (b | 0x20) >= 'a' && (b | 0x20) <= 'z';
    ++t;
  }
  // A text that ends inside a double-byte character never covers whole
  // characters of a line.
  prepared.searchable = t == text.size();
  return prepared;
}

std::size_t FindInLine(const SearchText& text, std::string_view line, std::size_t from) {
  const std::size_t n = text.bytes.size();
  if (!text.searchable || line.size() < n) return std::string_view::npos;
  std::size_t known = 0;  // a place known to begin a character
  for (std::size_t at = from; at + n <= line.size(); ++at) {
    if (!MatchesAt(text, line.data() + at)) continue;
    const bool begins = BeginsCharacter(text, line.data() + at, at - known);
    known = begins ? at : at + 1;
    if (begins) return at;
  }
  return std::string_view::npos;
}

std::size_t FindInLine(std::string_view line, std::string_view text, bool match_case,
                       std::size_t from) {
  return FindInLine(PrepareSearchText(text, match_case), line, from);
}

MessageSearch SearchMessage(LogBlocks& blocks, std::int32_t offset, const SearchText& text,
                            bool count_lines) {
  MessageSearch found;
  if (!text.searchable) return found;
  const EventScan scan = ScanOf(text);
  const auto n = static_cast<std::int64_t>(text.bytes.size());
  // The line being looked at begins at `line`; `known` begins a character
  // of it; no CR stands from `line` up to `clear`. A block is read from
  // `resume`, and its events looked at from `done` on.
  std::int64_t line = offset;
  std::int64_t known = offset;
  std::int64_t clear = offset;
  std::int64_t resume = offset;
  std::int64_t done = offset;
  int header_lines = 0;  // header lines ended so far
  bool body = false;
  auto hit_at = [&](std::int64_t at) {
    found.hit = true;
    found.hit_offset = at;
    CountLines(blocks, offset, at, count_lines, found);
    return found;
  };
  for (;;) {
    // Every event before `done` has been looked at: the block must go on past it.
    if (!Hold(blocks, resume, done + static_cast<std::int64_t>(kAhead) + 1)) return MessageSearch{};
    if (blocks.at_file_end && resume >= blocks.end) return found;
    if (body && resume == line && IsStopAt(blocks, line)) return found;
    const std::int64_t last =
        blocks.at_file_end ? blocks.end : blocks.end - static_cast<std::int64_t>(kAhead);
    const auto rel = [&](std::int64_t at) { return static_cast<std::size_t>(at - blocks.start); };
    bool new_block = false;
    for (std::int64_t from = std::max(done, resume); from < last;) {
      const std::int64_t at =
          blocks.start +
          static_cast<std::int64_t>(
              body ? NextEvent<Events::kBody>(blocks.bytes, rel(from), rel(last), scan)
                   : NextEvent<Events::kHeader>(blocks.bytes, rel(from), rel(last), scan));
      if (at >= last) break;
      from = at + 1;
      const char* const here = blocks.At(at);
      if (body && here[-2] == CR && (*here == 'M' || *here == 'P' || *here == '0')) {
        const std::int64_t cr = at - 2;
        const bool line_start = cr >= clear ? LineStartAfter(blocks, cr, clear) == at : at == line;
        if (line_start) {
          line = known = clear = at;
          if (IsStopAt(blocks, at)) return found;
        }
      }
      if (!body && *here == CR && at >= line) {
        line = known = clear = at + 2;
        if (++header_lines == 3) {
          body = true;
          resume = done = line;
          new_block = true;
          break;
        }
      }
      if (at + n > blocks.end || !MatchesAt(text, here)) continue;
      if (body && at > clear) {
        const char* const from_clear = blocks.At(clear);
        const void* cr = memrchr(from_clear, CR, static_cast<std::size_t>(at - clear));
        if (cr) {
          line = LineStartAfter(blocks, clear + (static_cast<const char*>(cr) - from_clear), clear);
          known = line;
        }
        clear = std::max(at, line);
      }
      if (at < line) continue;  // the byte after a line's CR, in no line
      const bool begins = BeginsCharacter(text, here, static_cast<std::size_t>(at - known));
      known = begins ? at : at + 1;
      if (begins) return hit_at(at);
    }
    if (new_block) continue;
    if (blocks.at_file_end) return found;
    done = last;
    // The next block begins at the last line start before `last`, or, in
    // a line that goes on, at a character boundary near `last`.
    if (clear < last) {
      const char* const from_clear = blocks.At(clear);
      if (const void* cr = memrchr(from_clear, CR, static_cast<std::size_t>(last - clear))) {
        line = LineStartAfter(blocks, clear + (static_cast<const char*>(cr) - from_clear), clear);
        known = clear = line;
      }
    }
    const auto nearby = static_cast<std::int64_t>(blocks.read_size / 4);
    if (line > last - nearby) {
      resume = line;
      done = std::max(done, line);
    } else {
      std::int64_t boundary = last;
      while (boundary > known && text.lead[static_cast<unsigned char>(*blocks.At(boundary - 1))])
        --boundary;
      resume = last - (last - boundary) % 2;
      known = clear = resume;
    }
  }
}

FoundMessage FindMessage(HWND owner, std::string_view text, bool match_case, bool forward,
                         int first) {
  FoundMessage found;
  const SearchText prepared = PrepareSearchText(text, match_case);
  if (!prepared.searchable || first < 0 || first >= App.MsgCount) return found;
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) {
    TellLogNotFound(owner, "File Open6");
    found.log_opened = false;
    return found;
  }
  const LogReader blocks = StartReading(LogFile{file});
  const int step = forward ? 1 : -1;
  for (int k = first; k >= 0 && k < App.MsgCount; k += step) {
    const MessageSearch search = SearchMessage(*blocks, App.MsgOffsets[k], prepared, true);
    if (ReadFailed(*blocks)) break;
    if (search.hit) {
      found.message = static_cast<std::int16_t>(k);
      found.line = search.hit_line;
      found.lines = search.lines;
      break;
    }
  }
  _lclose(file);
  if (ReadFailed(*blocks)) {
    TellLogNotFound(owner, "File Open6");
    return FoundMessage{false};
  }
  return found;
}

namespace {

// The message's three header lines, each the bytes before its CR within
// the kLineBufSize bytes at its start, as the message view reads them.
void ReadHeaderLines(LogBlocks& blocks, std::int32_t offset, std::string (&lines)[3]) {
  std::int64_t start = offset;
  for (std::string& text : lines) {
    if (start < 0 || !Hold(blocks, start) || start >= blocks.end) return;
    text = LineHeld(blocks, start, kLineBufSize);
    const std::int64_t line_end = NextCr(blocks, start);
    start = line_end < 0 ? -1 : line_end + 2;
  }
}

// Whether the text's bytes stand anywhere in the part of the log that is
// indexed, at a character boundary or not, in one pass of large blocks.
// Where they stand nowhere no message holds the text, and neither the index
// nor the search of each message is needed. True also after a read error,
// which the full search then tells.
bool AnywhereInLog(LogBlocks& blocks, const SearchText& text) {
  const EventScan scan = ScanOf(text);
  const auto n = static_cast<std::int64_t>(text.bytes.size());
  for (std::int64_t at = 0;;) {
    if (!Hold(blocks, at, at + static_cast<std::int64_t>(blocks.block_size))) return true;
    // The last place where the whole text is held.
    const std::int64_t last = blocks.end - n;
    const auto rel = [&](std::int64_t offset) {
      return static_cast<std::size_t>(offset - blocks.start);
    };
    for (std::int64_t place = at; place <= last; ++place) {
      place = blocks.start + static_cast<std::int64_t>(NextEvent<Events::kTextOnly>(
                                 blocks.bytes, rel(place), rel(last + 1), scan));
      if (place > last) break;
      if (MatchesAt(text, blocks.At(place))) return true;
    }
    if (blocks.at_file_end) return false;
    at = std::max(at, last + 1);
  }
}

}  // namespace

LogSearchResult SearchLogFile(const char* path, std::string_view text, bool match_case,
                              const std::atomic<bool>* stop, std::vector<MessageHit>& hits) {
  THREADFILE file;
  if (!OpenThreadFile(path, &file)) return LogSearchResult::kUnreadable;
  const LogFile log{HFILE_ERROR, &file, stop};
  const SearchText prepared = PrepareSearchText(text, match_case);
  const LogReader blocks = StartReading(log);
  if (!prepared.searchable || !AnywhereInLog(*blocks, prepared)) {
    CloseThreadFile(&file);
    return LogSearchResult::kSearched;
  }
  const auto index = std::make_unique<LogIndex>();
  if (!IndexLog(log, *index)) {
    CloseThreadFile(&file);
    // The stop flag fails the reads too.
    const bool stopped = stop != nullptr && stop->load(std::memory_order_relaxed);
    return stopped ? LogSearchResult::kStopped : LogSearchResult::kUnreadable;
  }
  for (int k = 0; k < index->count; ++k) {
    const MessageSearch search = SearchMessage(*blocks, index->offsets[k], prepared, false);
    if (ReadFailed(*blocks)) break;
    if (!search.hit) continue;
    MessageHit hit;
    hit.message = k;
    hit.offset = index->offsets[k];
    hit.list_text =
        MessageListText(TextOf(index->heads[k]), TextOf(index->infos[k]), TextOf(index->titles[k]));
    ReadHeaderLines(*blocks, index->offsets[k], hit.header_lines);
    hit.hit_offset = search.hit_offset;
    hit.hit_line = search.hit_line;
    hits.push_back(std::move(hit));
  }
  CloseThreadFile(&file);
  if (stop != nullptr && stop->load(std::memory_order_relaxed)) return LogSearchResult::kStopped;
  return ReadFailed(*blocks) ? LogSearchResult::kUnreadable : LogSearchResult::kSearched;
}

}  // namespace velna
