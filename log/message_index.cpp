// Builds the message index and the board list of the open log in three
// passes: pass 1 finds header lines and board lines in overlapping 256-byte
// chunks, pass 2 reads the three header lines of each message, pass 3 reads
// each board line. The log is never held in memory.
#include "log/message_index.h"

#include <algorithm>
#include <bit>
#include <bitset>
#include <cstdint>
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

// Pass 1 marks two things in each block it reads, a bit per byte: every LF
// that follows a CR, and every line start whose first byte may begin a form
// that it records ("M"essage, "P"rivate M, "0" of a board line). The lines
// are then found with bit operations on these marks, so each byte of the
// log is looked at once, sixteen or thirty-two to a vector.
// Pass 1's blocks are larger than the log window's own: fewer reads cost the
// system less.
constexpr std::size_t kBlockSize = 256 * 1024;
constexpr std::size_t kBlockWords = kBlockSize / 64;

struct BlockMarks {
  std::uint64_t crlf[kBlockWords];              // bit j: bytes j - 1 and j of the block are CR LF
  std::uint64_t forms[kBlockWords];             // bit j: byte j - 1 is LF, byte j may begin a form
  std::uint64_t form_pairs[kBlockWords / 128];  // bit p: forms[2p] or forms[2p + 1] is not 0
  std::size_t words = 0;      // the words that cover the bytes held, an even number
  bool long_stretch = false;  // two words from an even one on hold no CR LF
};

// Marks are made two words (128 bytes) at a time; `tally` is what that
// counts on the way, kept apart from the marks so that it stays in
// registers.
struct MarkTally {
  std::uint64_t form_pairs = 0;  // the bits of BlockMarks::form_pairs not yet put
  bool long_stretch = false;
};

// The marks of the two words from w on.
struct MarkPair {
  std::uint64_t crlf0, crlf1, forms0, forms1;
};

[[gnu::always_inline]] inline void PutMarks(BlockMarks& marks, MarkTally& tally, std::size_t w,
                                            const MarkPair& pair) {
  marks.crlf[w] = pair.crlf0;
  marks.crlf[w + 1] = pair.crlf1;
  marks.forms[w] = pair.forms0;
  marks.forms[w + 1] = pair.forms1;
  const std::size_t p = w / 2;
  tally.form_pairs |= std::uint64_t{(pair.forms0 | pair.forms1) != 0} << p % 64;
  if (p % 64 == 63 || w + 2 == marks.words) {
    marks.form_pairs[p / 64] = tally.form_pairs;
    tally.form_pairs = 0;
  }
  tally.long_stretch |= (pair.crlf0 | pair.crlf1) == 0;
}

// Marks the block's words two at a time, each by `word` (from the byte
// it starts at, its marks of CR LF and of form starts).
template <typename Word>
[[gnu::always_inline]] inline void MarkWords(const char* bytes, std::size_t held, BlockMarks& marks,
                                             Word word) {
  marks.words = (held + 127) / 128 * 2;
  MarkTally tally;
  for (std::size_t w = 0; w < marks.words; w += 2) {
    MarkPair pair;
    word(bytes + 64 * w, pair.crlf0, pair.forms0);
    word(bytes + 64 * w + 64, pair.crlf1, pair.forms1);
    PutMarks(marks, tally, w, pair);
  }
  marks.long_stretch = tally.long_stretch;
}

using Bytes16 = unsigned char __attribute__((vector_size(16)));
using Words16 = std::uint64_t __attribute__((vector_size(16)));

// The lanes of a comparison's result as sixteen bits, lane k at bit k: each
// half's lanes (0 or 1 after the mask) are gathered into its top byte.
template <typename Lanes>
std::uint64_t LaneBits(Lanes lanes) {
  constexpr std::uint64_t kGather = 0x0102040810204080;
  const auto words = reinterpret_cast<Words16>(lanes & 1);
  return (words[0] * kGather) >> 56 | (words[1] * kGather) >> 56 << 8;
}

// Marks the block of `held` bytes at `bytes`. The bytes after them up to a
// multiple of 128 are 0, the byte before them is CR.
void MarkBlock(const char* bytes, std::size_t held, BlockMarks& marks) {
  std::uint64_t lf_before = 0;
  std::uint64_t cr_before = 1;
  MarkWords(bytes, held, marks, [&](const char* at, std::uint64_t& crlf, std::uint64_t& forms) {
    std::uint64_t lf = 0;
    std::uint64_t cr = 0;
    std::uint64_t first_bytes = 0;
    for (std::size_t v = 0; v < 4; ++v) {
      Bytes16 here;
      std::memcpy(&here, at + 16 * v, sizeof here);
      lf |= LaneBits(here == LF) << 16 * v;
      cr |= LaneBits(here == CR) << 16 * v;
      first_bytes |= LaneBits((here == 'M') | (here == 'P') | (here == '0')) << 16 * v;
    }
    crlf = lf & (cr << 1 | cr_before);
    forms = first_bytes & (lf << 1 | lf_before);
    lf_before = lf >> 63;
    cr_before = cr >> 63;
  });
}

#if defined(__x86_64__)
// The same marks from 32-byte vectors, for processors that have them.
__attribute__((target("avx2"))) std::uint64_t LaneBits(__m256i lanes) {
  return std::uint64_t{static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes))};
}

// The marks of the 32 bytes at `at` as bits: of CR LF in `crlf`, of a LF
// before a byte that may begin a form in `forms`.
__attribute__((target("avx2"))) void WideMarks(const char* at, std::uint64_t& crlf,
                                               std::uint64_t& forms) {
  // A byte that may begin a form is the one its high four bits pick here.
  const __m256i first_bytes =
      _mm256_setr_epi8(-1, 0, 0, '0', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  //
                       -1, 0, 0, '0', 'M', 'P', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  const __m256i here = _mm256_load_si256(reinterpret_cast<const __m256i*>(at));
  const __m256i before = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at - 1));
  const __m256i high_bits = _mm256_and_si256(_mm256_srli_epi16(here, 4), _mm256_set1_epi8(0x0F));
  const __m256i first = _mm256_cmpeq_epi8(_mm256_shuffle_epi8(first_bytes, high_bits), here);
  crlf = LaneBits(_mm256_and_si256(_mm256_cmpeq_epi8(here, _mm256_set1_epi8(LF)),
                                   _mm256_cmpeq_epi8(before, _mm256_set1_epi8(CR))));
  forms = LaneBits(_mm256_and_si256(_mm256_cmpeq_epi8(before, _mm256_set1_epi8(LF)), first));
}

// `bytes` is at a multiple of 32.
__attribute__((target("avx2"))) void WideMarkBlock(const char* bytes, std::size_t held,
                                                   BlockMarks& marks) {
  MarkWords(
      bytes, held, marks, [
      ](const char* at, std::uint64_t& crlf, std::uint64_t& forms) __attribute__((target("avx2"))) {
        std::uint64_t low_crlf, low_forms, high_crlf, high_forms;
        WideMarks(at, low_crlf, low_forms);
        WideMarks(at + 32, high_crlf, high_forms);
        crlf = low_crlf | high_crlf << 32;
        forms = low_forms | high_forms << 32;
      });
}
#endif

// The searches that pass 1 runs: with the processor's widest vectors, or
// the portable ones.
struct Searches {
  bool wide = false;
  void Mark(const char* bytes, std::size_t held, BlockMarks& marks) const {
#if defined(__x86_64__)
    if (wide) return WideMarkBlock(bytes, held, marks);
#endif
    MarkBlock(bytes, held, marks);
  }
};

// The highest bit set in `bits` from `low` to `high`, or -1.
std::ptrdiff_t LastMark(const std::uint64_t* bits, std::size_t low, std::size_t high) {
  if (low > high) return -1;
  std::size_t w = high / 64;
  std::uint64_t word = bits[w] & (~std::uint64_t{0} >> (63 - high % 64));
  while (word == 0) {
    if (w * 64 <= low) return -1;
    word = bits[--w];
  }
  const std::size_t at = w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(word));
  return at >= low ? static_cast<std::ptrdiff_t>(at) : -1;
}

// The first form start marked from `from` on, or kNoMark.
constexpr std::size_t kNoMark = SIZE_MAX;
std::size_t NextFormStart(const BlockMarks& marks, std::size_t from) {
  std::size_t w = from / 64;
  if (w >= marks.words) return kNoMark;
  std::uint64_t word = marks.forms[w] & (~std::uint64_t{0} << from % 64);
  if (word == 0 && w % 2 == 0) word = marks.forms[++w];
  while (word == 0) {
    // The next pair of words with a form start, by the bits of form_pairs.
    std::size_t pair = w / 2 + 1;
    if (pair * 2 >= marks.words) return kNoMark;
    std::uint64_t rest = marks.form_pairs[pair / 64] & (~std::uint64_t{0} << pair % 64);
    while (rest == 0) {
      pair = (pair / 64 + 1) * 64;
      if (pair * 2 >= marks.words) return kNoMark;
      rest = marks.form_pairs[pair / 64];
    }
    w = (pair / 64 * 64 + static_cast<std::size_t>(std::countr_zero(rest))) * 2;
    word = marks.forms[w];
    if (word == 0) word = marks.forms[++w];
  }
  return w * 64 + static_cast<std::size_t>(std::countr_zero(word));
}

// Pass 1 reads the log in large blocks and applies the rule of 256-byte
// chunks to the bytes in memory: every offset recorded is exactly one that
// reading each chunk on its own records.
//
// The rule. Each chunk after the first begins with the LF of the previous
// chunk's last line end, so every line that follows a LF is examined once,
// with all of its bytes up to that line end in view. A full chunk without a
// CR LF (a line of 254 bytes or more) is cut at its last LF instead, or,
// without one, after 255 bytes, so that the scan always moves on and every
// offset recorded is a true line start. A line longer than a chunk is
// recorded only once a later chunk shows a line end after it: a last line
// without one is never indexed, whatever its length.
//
// Where no 255 bytes after a CR LF are without another, every chunk ends at
// a CR LF and every line start before the last CR LF (of the log, or below
// the limit) is examined; which chunk examines a line then matters only for
// a line that begins "0", has a LF within its next three bytes and ": " at
// its bytes 4 and 5 (a board line in view only while the chunk goes on past
// that LF). So the scan runs in two ways: it examines the lines of such
// stretches without cutting chunks, and it cuts the chunks one by one from
// a chunk start known exactly (the log's start, or a CR LF that 255 bytes
// without another follow, where every chain of chunks cut before it ends)
// through longer lines, and up to a line of that one form.

// A chunk, and the first bytes of a board line that begins inside it.
constexpr std::int64_t kChunkReach = kLineBufSize + kBoardLineMinimum;
// The block that examines lines without cutting chunks is read anew once
// fewer bytes than this follow where the scan stands.
constexpr std::int64_t kLinesReach = 4096;
// The bytes before the block in its buffer: the byte before the first one
// is read by the vector searches.
constexpr std::size_t kBlockFront = 64;

struct LineScan {
  LineScan(const LogFile& log, char* bytes, std::int32_t limit_, Searches searches_,
           LineStarts& found_)
      : block{log, bytes}, limit(limit_), searches(searches_), found(found_) {
    block.block_size = kBlockSize;
  }
  LogWindow block;
  BlockMarks marks;
  std::int64_t marked_start = -1;  // the block that `marks` are of
  std::int64_t marked_end = -1;
  std::int32_t limit;
  Searches searches;
  LineStarts& found;
  std::int64_t pos = 0;   // the start of a chunk, known exactly
  std::int64_t done = 0;  // every line start up to here has been examined (pos <= done)
  // Chunks are to be cut from pos on, at least one, up to done and past a
  // line longer than a chunk, before lines are examined again.
  bool cut_due = false;
  bool finished = false;
  char long_line[kBoardLineMinimum];  // the first bytes of a line longer than a chunk
  std::size_t long_line_size = 0;
  std::int64_t long_line_offset = -1;
  std::size_t form_start = 0;  // the next form start of the chunks cut, relative to the block
};

// Makes the block hold the bytes from `at` on for `reach` bytes, or up to
// the end of the file, and marks a block read anew; false after a read
// error.
bool CoverMarked(LineScan& scan, std::int64_t at, std::int64_t reach) {
  LogWindow& block = scan.block;
  if (!Cover(block, at, reach)) {
    scan.found.read_failed = true;
    return false;
  }
  if (block.start != scan.marked_start || block.end != scan.marked_end) {
    const auto held = static_cast<std::size_t>(block.end - block.start);
    std::memset(block.bytes + held, 0, (held + 127) / 128 * 128 - held);
    scan.searches.Mark(block.bytes, held, scan.marks);
    scan.marked_start = block.start;
    scan.marked_end = block.end;
    scan.form_start = 0;
  }
  return true;
}

void RecordForm(LineScan& scan, std::size_t at, std::size_t view_size) {
  const char* const line = scan.block.bytes + at;
  const auto held = static_cast<std::size_t>(scan.block.end - scan.block.start);
  RecordLineStart(std::string_view(line, view_size),
                  std::string_view(line, std::min(kBoardLineMinimum, held - at)),
                  static_cast<std::int32_t>(scan.block.start + static_cast<std::int64_t>(at)),
                  scan.found);
}

// Cuts the chunk at scan.pos, and before it the chunks in the block that
// end at a CR LF while the scan stands before scan.done; records the forms
// they examine past scan.done.
void CutChunks(LineScan& scan) {
  if (!CoverMarked(scan, scan.pos, kChunkReach)) {
    scan.finished = true;
    return;
  }
  LogWindow& block = scan.block;
  const BlockMarks& marks = scan.marks;
  LineStarts& found = scan.found;
  // The next form start past the chunk's first byte and past scan.done.
  const auto seek_forms = [&] {
    const auto after = static_cast<std::size_t>(std::max(scan.done, scan.pos) - block.start);
    if (scan.form_start <= after) scan.form_start = NextFormStart(marks, after + 1);
  };
  seek_forms();
  if (scan.long_line_offset < 0) {
    // Chunks wholly in the block and below the limit that end at a CR LF.
    const std::int64_t last =
        std::min({block.end - (block.at_file_end ? std::int64_t{kLineBufSize} : kChunkReach),
                  std::int64_t{scan.limit} - std::int64_t{kLineBufSize},
                  scan.done - std::int64_t{1}}) -
        block.start;
    std::size_t chunk = static_cast<std::size_t>(scan.pos - block.start);
    while (static_cast<std::int64_t>(chunk) <= last) {
      const std::ptrdiff_t last_end = LastMark(marks.crlf, chunk + 1, chunk + kLineBufSize - 1);
      if (last_end < 0) break;
      const auto cut = static_cast<std::size_t>(last_end);
      for (; scan.form_start <= cut; scan.form_start = NextFormStart(marks, scan.form_start + 1))
        RecordForm(scan, scan.form_start, cut + 1 - scan.form_start);
      chunk = cut;
    }
    scan.pos = block.start + static_cast<std::int64_t>(chunk);
    if (!CoverMarked(scan, scan.pos, kChunkReach)) {
      scan.finished = true;
      return;
    }
  }
  seek_forms();
  const auto held = static_cast<std::size_t>(block.end - block.start);
  const std::int64_t pos = scan.pos;
  const auto chunk = static_cast<std::size_t>(pos - block.start);
  const char* const buf = block.bytes + chunk;
  std::size_t n = std::min<std::size_t>(kLineBufSize, held - chunk);
  if (pos + static_cast<std::int64_t>(n) > scan.limit) {
    n = static_cast<std::size_t>(scan.limit - pos);
    found.losses.beyond_limit = true;
  }
  std::size_t valid = 0;  // bytes in view for the lines examined here
  std::size_t next = 0;   // where the next chunk begins, relative to pos
  if (const std::ptrdiff_t i = n > 1 ? LastMark(marks.crlf, chunk + 1, chunk + n - 1) : -1; i > 0) {
    next = static_cast<std::size_t>(i) - chunk;
    valid = next + 1;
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
        scan.long_line_size = std::min(sizeof scan.long_line, n - 1);
        std::memcpy(scan.long_line, buf + 1, scan.long_line_size);
        scan.long_line_offset = pos + 1;
      }
      next = n - 1;
    }
  }
  if (valid > 0 && scan.long_line_offset >= 0) {
    const std::string_view line(scan.long_line, scan.long_line_size);
    RecordLineStart(line, line, static_cast<std::int32_t>(scan.long_line_offset), found);
    scan.long_line_offset = -1;
  }
  // Every LF before the last byte in view begins a line; only those that
  // begin with a byte of a recognised form are looked at.
  for (; scan.form_start < chunk + valid;
       scan.form_start = NextFormStart(marks, scan.form_start + 1)) {
    RecordForm(scan, scan.form_start, chunk + valid - scan.form_start);
  }
  scan.pos += static_cast<std::int64_t>(next);
  scan.done = std::max(scan.done, scan.pos);
  scan.cut_due = scan.pos < scan.done || scan.long_line_offset >= 0;
  scan.finished = n != kLineBufSize || found.losses.beyond_limit;
}

// Whether the line that begins at `at` may be a board line only while the
// chunk that examines it goes on past a LF in its first four bytes.
bool BoardLineByChunk(const LineScan& scan, std::size_t at) {
  const char* const line = scan.block.bytes + at;
  if (line[0] != '0' || at + 5 >= static_cast<std::size_t>(scan.block.end - scan.block.start))
    return false;
  return line[4] == ':' && line[5] == ' ' && (line[1] == LF || line[2] == LF || line[3] == LF);
}

// Examines the form starts after scan.done up to `last`, relative to the
// block; false when one of them needs its chunk cut first (the chunks are
// then due to be cut from scan.pos on).
bool ExamineForms(LineScan& scan, std::size_t last) {
  const BlockMarks& marks = scan.marks;
  const auto held = static_cast<std::size_t>(scan.block.end - scan.block.start);
  const auto from = static_cast<std::size_t>(scan.done - scan.block.start) + 1;
  for (std::size_t at = NextFormStart(marks, from); at <= last; at = NextFormStart(marks, at + 1)) {
    if (BoardLineByChunk(scan, at)) {
      scan.done = scan.block.start + static_cast<std::int64_t>(at) - 1;
      scan.cut_due = true;
      return false;
    }
    RecordForm(scan, at, std::min(kBoardLineMinimum, held - at));
  }
  scan.done = scan.block.start + static_cast<std::int64_t>(last);
  return true;
}

// Examines the lines of the block after scan.done without cutting chunks,
// up to its last CR LF before the bytes that the next block holds again,
// or to the end of the log, or to where chunks must be cut (scan.cut_due).
void ExamineLines(LineScan& scan) {
  if (!CoverMarked(scan, scan.done, kLinesReach)) {
    scan.finished = true;
    return;
  }
  const LogWindow& block = scan.block;
  const std::uint64_t* const crlf = scan.marks.crlf;
  const auto held = static_cast<std::size_t>(block.end - block.start);
  const auto from = static_cast<std::size_t>(scan.done - block.start);
  const std::int64_t limit = std::int64_t{scan.limit} - block.start;
  // The last block ends at the end of the file or at the limit; the lines
  // of any other end before the bytes that a chunk and a board line's first
  // bytes take, and the CR LF that follow are in view up to its end.
  const bool last_block =
      block.at_file_end || limit < static_cast<std::int64_t>(held - kBoardLineMinimum);
  const std::size_t end =
      last_block
          ? static_cast<std::size_t>(std::min<std::int64_t>(static_cast<std::int64_t>(held), limit))
          : held - kChunkReach + 1;
  const std::size_t seen = last_block ? end : held;
  const std::ptrdiff_t last_end = end > from + 1 ? LastMark(crlf, from + 1, end - 1) : -1;
  const std::size_t last = last_end >= 0 ? static_cast<std::size_t>(last_end) : from;
  if (scan.marks.long_stretch) {
    // The first line end (or from) that 255 bytes without another follow;
    // the last one of the last block is looked at below.
    for (std::size_t at = from; at < last || (at == last && !last_block);) {
      const std::ptrdiff_t next = LastMark(crlf, at + 1, std::min(at + kLineBufSize - 1, seen - 1));
      if (next < 0) {
        if (ExamineForms(scan, at)) {
          scan.pos = scan.done;
          scan.cut_due = true;
        }
        return;
      }
      at = static_cast<std::size_t>(next);
    }
  }
  if (!ExamineForms(scan, last) || !last_block) return;
  if (end - last >= kLineBufSize) {
    // A last line of a chunk or more.
    scan.pos = scan.done;
    scan.cut_due = true;
    return;
  }
  scan.found.losses.beyond_limit = limit < static_cast<std::int64_t>(held) || !block.at_file_end;
  scan.finished = true;
}

void ShowFirstMessages(const LogFile& log, LineStarts& found);

void FindLineStarts(const LogFile& log, std::int32_t limit, Searches searches, LineStarts& found) {
  alignas(64) char block_bytes[kBlockFront + kBlockSize];
  block_bytes[kBlockFront - 1] = CR;
  LineScan scan(log, block_bytes + kBlockFront, limit, searches, found);
  found.tables.count = 0;
  while (!scan.finished) {
    if (scan.cut_due) {
      CutChunks(scan);
    } else {
      ExamineLines(scan);
    }
    if (found.first != nullptr && !scan.finished &&
        (found.tables.count >= found.first->wanted || scan.done >= found.first->reach))
      ShowFirstMessages(log, found);
  }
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
