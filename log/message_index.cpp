// Builds the message index and the board list of the open log in three
// passes: pass 1 finds header lines and board lines in overlapping 256-byte
// chunks, pass 2 reads the three header lines of each message, pass 3 reads
// each board line. The log is never held in memory.
#include "log/message_index.h"

#include <algorithm>
#include <bitset>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "log/log_checks.h"
#include "log/log_window.h"
#include "log/raw_view.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// The cut rule of header lines 2 and 3: a last byte in these ranges is
// taken for the first byte of a double-byte character.
bool IsCutLeadByte(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xEE); }

std::size_t FirstCr(const char* bytes, std::size_t count) {
  const void* cr = std::memchr(bytes, CR, count);
  return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : count;
}

// The text of a line from `column` on, empty when the line ends before it.
std::string_view From(std::string_view text, std::size_t column) {
  return column < text.size() ? text.substr(column) : std::string_view();
}

// A header line's text: the bytes before its CR, never more than `cap`
// bytes; with `cut_lead`, a text of exactly `cap` bytes loses a last byte
// that the cut rule takes for a lead byte.
std::string_view LineText(const char* bytes, UINT length, std::size_t cap, bool cut_lead) {
  std::size_t n = std::min<std::size_t>(length, cap);
  if (cut_lead && n == cap && IsCutLeadByte(static_cast<unsigned char>(bytes[n - 1]))) --n;
  return std::string_view(bytes, n);
}

// The tables that one build fills: App's, or a LogIndex of a caller's own.
struct Tables {
  std::int16_t& count;
  std::int32_t* offsets;
  HeadEntry* heads;
  HeadEntry* infos;
  TitleEntry* titles;
  std::int32_t* board_line_offsets;  // kMaxBoards of them
};

Tables AppTables() {
  return Tables{App.MsgCount, App.MsgOffsets, App.MsgHeads,
                App.MsgInfos, App.MsgTitles,  App.BoardLineOffsets};
}

// What pass 1 found, besides the message offsets it records in the tables:
// the board lines recorded, the board numbers they name, and what was lost.
struct LineStarts {
  explicit LineStarts(const Tables& filled) : tables(filled) {}
  Tables tables;
  int board_lines = 0;
  std::bitset<kBoardNumberCount> recorded_boards;
  IndexLosses losses;
  bool read_failed = false;              // the scan stopped at a read error
  const FirstMessages* first = nullptr;  // until they are shown
  int texts_read = 0;                    // messages whose header texts pass 2 has read
};

// Records one line start found by pass 1, or counts what is lost. `view` is
// the line as the chunk rule sees it; `head`, its first bytes in the file
// (kBoardLineMinimum of them unless the file ends before), tells whether a
// board line past the limit would have entered the board list.
void RecordLineStart(std::string_view view, std::string_view head, std::int32_t offset,
                     LineStarts& found) {
  if (IsMessageHeader(view) || IsMailHeader(view)) {
    if (found.tables.count < kMaxMessages) {
      found.tables.offsets[found.tables.count++] = offset;
    } else {
      ++found.losses.messages;
    }
  }
  if (IsBoardLine(view)) {
    const int number = BoardNumberOf(view);
    if (found.board_lines < kMaxBoards) {
      found.tables.board_line_offsets[found.board_lines++] = offset;
      found.recorded_boards.set(static_cast<std::size_t>(number));
    } else if (!found.recorded_boards.test(static_cast<std::size_t>(number)) &&
               BoardLineLongEnough(head)) {
      found.losses.boards.set(static_cast<std::size_t>(number));
    }
  }
}

// Pass 1 looks for two byte patterns, sixteen bytes to a vector: the start
// of a line with the first byte of a form that it records ("M"essage,
// "P"rivate M, "0" of a board line), and CR LF. A lane of these masks is 1
// where the pattern ends, else 0.
using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Words16 = std::uint64_t __attribute__((vector_size(16)));

Bytes16 FormStarts(const char* at) {
  Bytes16 bytes;
  Bytes16 before;
  std::memcpy(&bytes, at, sizeof bytes);
  std::memcpy(&before, at - 1, sizeof before);
  return (before == LF) & ((bytes == 'M') | (bytes == 'P') | (bytes == '0')) & 1;
}

Bytes16 CrLfs(const char* at) {
  Bytes16 bytes;
  Bytes16 before;
  std::memcpy(&bytes, at, sizeof bytes);
  std::memcpy(&before, at - 1, sizeof before);
  return (before == CR) & (bytes == LF) & 1;
}

std::size_t FirstLane(std::uint64_t word) {
  return static_cast<std::size_t>(__builtin_ctzll(word)) / 8;
}
std::size_t LastLane(std::uint64_t word) {
  return static_cast<std::size_t>(63 - __builtin_clzll(word)) / 8;
}

// The first l from `from` (at least 1) below `to` at which a form starts;
// `to` when there is none. Tests sixty-four bytes at a time: up to 63 bytes
// past `to` must be readable (their results are dropped).
constexpr std::size_t kScanStep = 64;
std::size_t NextFormStart(const char* bytes, std::size_t from, std::size_t to) {
  for (std::size_t step = from; step < to; step += kScanStep) {
    const char* const at = bytes + step;
    const auto any = reinterpret_cast<Words16>(FormStarts(at) | FormStarts(at + 16) |
                                               FormStarts(at + 32) | FormStarts(at + 48));
    if ((any[0] | any[1]) == 0) continue;
    for (std::size_t v = 0; v < kScanStep; v += 16) {
      const auto words = reinterpret_cast<Words16>(FormStarts(at + v));
      if (words[0]) return std::min(to, step + v + FirstLane(words[0]));
      if (words[1]) return std::min(to, step + v + 8 + FirstLane(words[1]));
    }
  }
  return to;
}

// The largest i with 1 <= i < top at which `buf` holds CR LF (the LF at
// i), byte by byte; 0 when there is none.
std::size_t LastCrLfBelow(const char* buf, std::size_t top) {
  for (std::size_t i = top; i-- > 1;) {
    if (buf[i] == LF && buf[i - 1] == CR) return i;
  }
  return 0;
}

// The largest i with 1 <= i < n at which `buf` holds CR LF (the LF at i);
// 0 when there is none.
std::size_t LastCrLf(const char* buf, std::size_t n) {
  std::size_t top = n;  // lanes from top on are examined
  while (top >= 17) {
    const std::size_t at = top - 16;
    const auto words = reinterpret_cast<Words16>(CrLfs(buf + at));
    if (words[1]) return at + 8 + LastLane(words[1]);
    if (words[0]) return at + LastLane(words[0]);
    top = at;
  }
  return LastCrLfBelow(buf, top);
}

#if defined(__x86_64__)
// The same two searches in 32-byte vectors, for processors that have them.
__attribute__((target("avx2"))) std::uint32_t FormStartBits(const char* at) {
  const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
  const __m256i forms =
      _mm256_or_si256(_mm256_or_si256(_mm256_cmpeq_epi8(here, _mm256_set1_epi8('M')),
                                      _mm256_cmpeq_epi8(here, _mm256_set1_epi8('P'))),
                      _mm256_cmpeq_epi8(here, _mm256_set1_epi8('0')));
  return static_cast<std::uint32_t>(_mm256_movemask_epi8(
      _mm256_and_si256(_mm256_cmpeq_epi8(before, _mm256_set1_epi8(LF)), forms)));
}

__attribute__((target("avx2"))) std::size_t WideNextFormStart(const char* bytes, std::size_t from,
                                                              std::size_t to) {
  for (std::size_t step = from; step < to; step += kScanStep) {
    const std::uint64_t bits =
        FormStartBits(bytes + step) | std::uint64_t{FormStartBits(bytes + step + 32)} << 32;
    if (bits != 0) return std::min(to, step + static_cast<std::size_t>(__builtin_ctzll(bits)));
  }
  return to;
}

__attribute__((target("avx2"))) std::size_t WideLastCrLf(const char* buf, std::size_t n) {
  std::size_t top = n;  // lanes from top on are examined
  while (top >= 33) {
    const std::size_t at = top - 32;
    const __m256i here = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + at));
    const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(buf + at - 1));
    const auto bits = static_cast<std::uint32_t>(
        _mm256_movemask_epi8(_mm256_and_si256(_mm256_cmpeq_epi8(here, _mm256_set1_epi8(LF)),
                                              _mm256_cmpeq_epi8(before, _mm256_set1_epi8(CR)))));
    if (bits != 0) return at + 31 - static_cast<std::size_t>(__builtin_clz(bits));
    top = at;
  }
  return LastCrLfBelow(buf, top);
}
#endif

// The searches of one build: the wide ones where the processor has them,
// unless the portable ones are asked for.
struct Searches {
  bool wide;
  std::size_t NextFormStartOf(const char* bytes, std::size_t from, std::size_t to) const {
#if defined(__x86_64__)
    if (wide) return WideNextFormStart(bytes, from, to);
#endif
    return NextFormStart(bytes, from, to);
  }
  std::size_t LastCrLfOf(const char* buf, std::size_t n) const {
#if defined(__x86_64__)
    if (wide) return WideLastCrLf(buf, n);
#endif
    return LastCrLf(buf, n);
  }
};

// Pass 1 reads the log in large blocks and applies the rule of 256-byte
// chunks to the bytes in memory: the chunks, and so every offset recorded,
// are exactly those of reading each chunk on its own.
constexpr std::size_t kBlockSize = LogWindow::kBlockSize;
// A chunk, and the first bytes of a board line that begins inside it.
constexpr std::int64_t kChunkReach = kLineBufSize + kBoardLineMinimum;

// The bytes read past a chunk's end by ForEachFormStart stay inside it.
constexpr std::size_t kBlockPadding = kLineBufSize + kScanStep;

// Pass 1. Each chunk after the first begins with the LF of the previous
// chunk's last line end, so every line that follows a LF is examined once,
// with all of its bytes up to that line end in view. A full chunk without a
// CR LF (a line of 254 bytes or more) is cut at its last LF instead, or,
// without one, after 255 bytes, so that the scan always moves on and every
// offset recorded is a true line start. A line longer than a chunk is
// recorded only once a later chunk shows a line end after it: a last line
// without one is never indexed, whatever its length.
void ShowFirstMessages(const LogFile& log, LineStarts& found);

void FindLineStarts(const LogFile& log, std::int32_t limit, Searches searches, LineStarts& found) {
  char block_bytes[kBlockSize + kBlockPadding] = {};
  LogWindow block{log, block_bytes};
  std::int64_t pos = 0;
  found.tables.count = 0;
  char long_line[kBoardLineMinimum];  // the first bytes of a line longer than a chunk
  std::size_t long_line_size = 0;
  std::int64_t long_line_offset = -1;
  std::size_t form_start = 0;  // the next form start found in the block, relative to it
  std::int64_t form_start_block = -1;
  std::size_t n = 0;
  do {
    if (!Cover(block, pos, kChunkReach)) {
      found.read_failed = true;
      break;
    }
    const char* const buf = block.bytes + (pos - block.start);
    n = static_cast<std::size_t>(std::min<std::int64_t>(kLineBufSize, block.end - pos));
    if (pos + static_cast<std::int64_t>(n) > limit) {
      n = static_cast<std::size_t>(limit - pos);
      found.losses.beyond_limit = true;
    }
    std::size_t valid = 0;  // bytes in view for the lines examined here
    std::size_t next = 0;   // where the next chunk begins, relative to pos
    if (const std::size_t i = searches.LastCrLfOf(buf, n); i > 0) {
      valid = i + 1;
      next = i;
    }
    if (valid == 0 && n == kLineBufSize) {
      const void* last_lf = memrchr(buf, LF, n);
      const std::size_t k =
          last_lf ? static_cast<std::size_t>(static_cast<const char*>(last_lf) - buf) : 0;
      if (k >= 1) {
        valid = k + 1;
        next = k;
      } else {
        if (last_lf) {
          // Only the line after the LF at byte 0 begins here, and it is
          // longer than the chunk.
          long_line_size = std::min(sizeof long_line, n - 1);
          std::memcpy(long_line, buf + 1, long_line_size);
          long_line_offset = pos + 1;
        }
        next = n - 1;
      }
    }
    if (valid > 0 && long_line_offset >= 0) {
      const std::string_view line(long_line, long_line_size);
      RecordLineStart(line, line, static_cast<std::int32_t>(long_line_offset), found);
      long_line_offset = -1;
    }
    // Every LF before the last byte in view begins a line; only those that
    // begin with a byte of a recognised form are looked at. The forms are
    // found ahead through the block, so each byte is tested once.
    const auto chunk = static_cast<std::size_t>(pos - block.start);
    const auto held = static_cast<std::size_t>(block.end - block.start);
    if (form_start <= chunk || form_start_block != block.start) {
      form_start = searches.NextFormStartOf(block.bytes, chunk + 1, held);
      form_start_block = block.start;
    }
    while (form_start < chunk + valid) {
      const char* const line = block.bytes + form_start;
      const std::size_t head_size = std::min(kBoardLineMinimum, held - form_start);
      RecordLineStart(
          std::string_view(line, chunk + valid - form_start), std::string_view(line, head_size),
          static_cast<std::int32_t>(block.start + static_cast<std::int64_t>(form_start)), found);
      form_start = searches.NextFormStartOf(block.bytes, form_start + 1, held);
    }
    pos += static_cast<std::int64_t>(next);
    if (found.first != nullptr &&
        (found.tables.count >= found.first->wanted || pos >= found.first->reach))
      ShowFirstMessages(log, found);
  } while (n == kLineBufSize && !found.losses.beyond_limit);
}

// The CR that ends a header line is looked for at most this far from the
// line's beginning: a log whose lines end without CR (LF only, or no line
// ends at all) then costs pass 2 a bounded read per message instead of a
// read to the end of the file. A header line that long has no next line.
constexpr std::int64_t kHeaderLineReach = 64 * 1024;

// NextLineStart with the CR looked for below start + reach only.
std::int32_t NextLineStartWithin(const LogFile& log, std::int32_t start, std::int64_t reach,
                                 char* buffer, UINT& count, UINT& length) {
  count = ReadLog(log, start, buffer, kLineBufSize);
  if (count == LREAD_ERROR) {
    count = 0;
    length = 0;
    return -1;
  }
  length = static_cast<UINT>(FirstCr(buffer, count));
  std::int64_t cr = -1;
  if (length < count) {
    cr = start + static_cast<std::int64_t>(length);
  } else if (count == kLineBufSize) {
    char scan[kLineBufSize];
    const std::int64_t search_end = std::min<std::int64_t>(start + reach, kMaxIndexedOffset);
    for (std::int64_t at = std::int64_t{start} + kLineBufSize; at < search_end;
         at += kLineBufSize) {
      const UINT got = ReadLog(log, at, scan, kLineBufSize);
      if (got == LREAD_ERROR || got == 0) break;
      const std::size_t c = FirstCr(scan, got);
      if (c < got && at + static_cast<std::int64_t>(c) < search_end) {
        cr = at + static_cast<std::int64_t>(c);
        break;
      }
      if (got < kLineBufSize) break;
    }
  }
  if (cr < 0 || cr + 2 > kMaxIndexedOffset) return -1;
  return static_cast<std::int32_t>(cr + 2);
}

// Pass 2 for message k.
void ReadMessageTexts(const LogFile& log, const Tables& tables, int k) {
  char buf[kLineBufSize];
  UINT count = 0;
  UINT length = 0;
  // A header text is its pieces, each after the program's own bytes.
  const auto compose = [&](auto& field, int which, bool mail) {
    const std::string_view line(buf, length);
    const HeadTextPieces pieces = HeadTextSources(which, mail, line);
    char text[64] = "";
    for (int p = 0; p < pieces.count; ++p) {
      AppendText(text, pieces.piece[p].before);
      AppendText(text, line.substr(pieces.piece[p].line_at, pieces.piece[p].size));
    }
    CopyText(field, TextOf(text));
  };

  const std::int32_t line2 =
      NextLineStartWithin(log, tables.offsets[k], kHeaderLineReach, buf, count, length);
  const bool mail = IsMailHead(std::string_view(buf, length));
  compose(tables.heads[k], 0, mail);

  std::int32_t line3 = -1;
  if (line2 >= 0) {
    line3 = NextLineStartWithin(log, line2, kHeaderLineReach, buf, count, length);
    compose(tables.infos[k], 1, mail);
  } else {
    tables.infos[k][0] = '\0';
  }
  if (line3 >= 0) {
    NextLineStartWithin(log, line3, kHeaderLineReach, buf, count, length);
    compose(tables.titles[k], 2, mail);
  } else {
    tables.titles[k][0] = '\0';
  }
}

// Pass 2 for the messages found so far, and the caller's first look at them.
void ShowFirstMessages(const LogFile& log, LineStarts& found) {
  for (int k = found.texts_read; k < found.tables.count; ++k)
    ReadMessageTexts(log, found.tables, k);
  found.texts_read = found.tables.count;
  const FirstMessages* const first = found.first;
  found.first = nullptr;
  first->show(found.tables.count);
}

// Pass 3 for one board line; appends a board unless the line is short or
// its number is already listed.
void ReadBoardLine(const LogFile& log, std::int32_t offset) {
  char work[kLineBufSize];
  const UINT n = ReadLog(log, offset, work, kLineBufSize);
  if (n == LREAD_ERROR || !BoardLineLongEnough(std::string_view(work, n))) return;
  const int number = BoardNumberOf(std::string_view(work, n));
  for (int b = 0; b < App.BoardCount; ++b) {
    if (App.BoardNumbers[b] == number) return;
  }
  std::size_t end = 48;
  for (std::size_t c = 15; c <= 47; ++c) {
    if (static_cast<unsigned char>(work[c + 1]) == 0xA5) {
      end = c;
      break;
    }
  }
  // The name is cut out in place: nothing is allocated while the index is built.
  work[end] = '\0';
  wsprintf(App.BoardNames[App.BoardCount], work[6] == '#' ? "%3d#%s" : "%3d %s", number, work + 15);
  App.BoardNumbers[App.BoardCount] = static_cast<std::int16_t>(number);
  ++App.BoardCount;
}

// Passes 2 and 3 into App, pass 2 from message `first_unread` on.
void ReadTexts(const LogFile& log, int board_lines, int first_unread = 0) {
  const Tables tables = AppTables();
  for (int k = first_unread; k < App.MsgCount; ++k) ReadMessageTexts(log, tables, k);
  for (int b = 0; b < kMaxBoards; ++b) {
    App.BoardNames[b][0] = '\0';
    App.BoardNumbers[b] = 0;
  }
  App.BoardCount = 0;
  for (int b = 0; b < board_lines; ++b) ReadBoardLine(log, App.BoardLineOffsets[b]);
}

}  // namespace

int BoardNumberOf(std::string_view line) {
  int number = 0;
  for (std::size_t c = 0; c < 4 && c < line.size() && line[c] >= '0' && line[c] <= '9'; ++c)
    number = number * 10 + (line[c] - '0');
  return number;
}

bool BoardLineLongEnough(std::string_view head) {
  return head.size() >= kBoardLineMinimum &&
         FirstCr(head.data(), kBoardLineMinimum) == kBoardLineMinimum;
}

bool IsMailHead(std::string_view first_line) {
  const std::string_view line1 =
      LineText(first_line.data(), static_cast<UINT>(first_line.size()), 63, false);
  return line1.size() > 8 && line1[0] == 'P' && line1[8] == 'M';
}

HeadTextPieces HeadTextSources(int which, bool mail, std::string_view line) {
  HeadTextPieces pieces;
  const auto add = [&](std::string_view before, std::string_view part) {
    const std::size_t at = part.empty() ? 0 : static_cast<std::size_t>(part.data() - line.data());
    pieces.piece[pieces.count++] = HeadTextPiece{before, at, part.size()};
  };
  const auto length = static_cast<UINT>(line.size());
  if (which == 0) {
    const std::string_view line1 = LineText(line.data(), length, 63, false);
    if (mail) {
      // The sender: from column 25 up to the first blank that leaves 26 bytes after it.
      std::string_view text = line1;
      if (text.size() > 50) {
        const std::size_t last = text.size() - 26;
        for (std::size_t c = 25; c <= last; ++c) {
          if (text[c] == ' ') {
            text = text.substr(0, c);
            break;
          }
        }
      }
      add("Mail from ", From(text, 25));
    } else {
      add("", line1.substr(std::min<std::size_t>(9, line1.size()), 5));
      add(" ", From(line1, 24));
    }
  } else if (which == 1) {
    if (!mail) add("", From(LineText(line.data(), length, 63, true), 24));
  } else {
    const std::string_view title = LineText(line.data(), length, 69, true);
    add("", mail ? title : From(title, 6));
  }
  return pieces;
}

void TellIndexLosses(HWND owner, const IndexLosses& losses) {
  char text[256] = "";
  if (losses.messages > 0) {
    char line[96];
    wsprintf(line, "メッセージが %d 件を超えたため、%d 件を読み込んでいません。\n", kMaxMessages,
             losses.messages);
    AppendText(text, line);
  }
  if (losses.boards.any()) {
    // The numbers, as many as a line of the box holds, then how many more.
    constexpr int kNumbersShown = 10;
    char line[128];
    wsprintf(line, "ボード行が %d 行を超えたため、ボード", kMaxBoards);
    int shown = 0;
    for (std::size_t number = 0; number < losses.boards.size(); ++number) {
      if (!losses.boards.test(number) || shown == kNumbersShown) continue;
      char item[8];
      wsprintf(item, shown == 0 ? " %d" : ", %d", static_cast<int>(number));
      AppendText(line, item);
      ++shown;
    }
    const int more = static_cast<int>(losses.boards.count()) - shown;
    if (more > 0) {
      char item[24];
      wsprintf(item, " ほか %d", more);
      AppendText(line, item);
    }
    AppendText(line, " が一覧に入っていません。\n");
    AppendText(text, line);
  }
  if (losses.beyond_limit) {
    AppendText(text, "ログの 2GB を超える部分は読み込んでいません。\n");
  }
  if (text[0] != '\0') MessageBox(owner, text, "Index", MB_OK);
}

void ReadIndexedTexts(HFILE file, int board_lines) { ReadTexts(LogFile{file}, board_lines); }

UINT ReadLog(const LogFile& log, std::int64_t offset, char* buffer, UINT count) {
  if (log.stop != nullptr && log.stop->load(std::memory_order_relaxed)) return LREAD_ERROR;
  if (log.shared != nullptr) return ReadThreadFile(log.shared, offset, buffer, count);
  if (offset > kMaxIndexedOffset ||
      _llseek(log.file, static_cast<LONG>(offset), FILE_BEGIN) != offset)
    return LREAD_ERROR;
  return _lread(log.file, buffer, count);
}

UINT ReadAt(HFILE file, std::int32_t offset, char* buffer) {
  return ReadLog(LogFile{file}, offset, buffer, kLineBufSize);
}

std::int32_t NextLineStart(HFILE file, std::int32_t start, char* buffer, UINT& count,
                           UINT& length) {
  return NextLineStartWithin(LogFile{file}, start, kMaxIndexedOffset, buffer, count, length);
}

bool IndexLog(const LogFile& log, LogIndex& index) {
  std::int32_t board_line_offsets[kMaxBoards];
  LineStarts found(Tables{index.count, index.offsets, index.heads, index.infos, index.titles,
                          board_line_offsets});
  FindLineStarts(log, kMaxIndexedOffset, Searches{WideVectorsAvailable()}, found);
  for (int k = 0; k < index.count; ++k) ReadMessageTexts(log, found.tables, k);
  return !found.read_failed;
}

std::string MessageListText(std::string_view head, std::string_view info, std::string_view title) {
  if (head.size() > 9 && head[0] == 'M' && head[5] == 'f' && head[9] == ' ')
    return std::string(head);
  std::string line;
  if (info.size() > 9 && info[9] == ':') {
    line = info.substr(8, 1);
  } else if (info.size() > 8) {
    line = info.substr(8, 2);
  }
  line += ' ';
  line += title;
  return line;
}

std::int16_t BuildMessageIndex(HWND owner) {
  return BuildMessageIndexWithin(owner, kMaxIndexedOffset);
}

std::int16_t BuildMessageIndexWithin(HWND owner, std::int32_t offset_limit) {
  if (!IndexTablesReady()) return 0;
  const HFILE file = OpenLogToIndex(owner);
  if (file == HFILE_ERROR) return 0;
  return BuildMessageIndexOf(owner, file, offset_limit);
}

HFILE OpenLogToIndex(HWND owner) {
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) TellLogNotFound(owner, "File Open7");
  return file;
}

std::int16_t BuildMessageIndexOf(HWND owner, HFILE file, std::int32_t offset_limit,
                                 IndexSearches searches, const FirstMessages* first) {
  ForgetRawViewPlaces();
  RememberIndexedLog(file);
  LineStarts found(AppTables());
  found.first = first;
  const LogFile log{file};
  FindLineStarts(log, offset_limit,
                 Searches{searches == IndexSearches::kWidest && WideVectorsAvailable()}, found);
  ReadTexts(log, found.board_lines, found.texts_read);
  _lclose(file);
  TellIndexLosses(owner, found.losses);
  return 1;
}

}  // namespace velna
