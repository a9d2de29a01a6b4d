// The index build that reads each 256-byte chunk of pass 1 on its own, one
// seek and one read at a time: the reference that the block build of the
// program must equal in every table and in what it tells the user. Board
// lines past the recorded ones are kept in a list here and read in pass 3.
#include "fuzz/index_oracle.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna::oracle {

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

struct LeftOut {
  int messages = 0;
  std::vector<std::int32_t> board_lines;  // past the recorded ones
  bool beyond_limit = false;
};

// Records one line start found by pass 1, or counts it as left out.
void RecordLineStart(std::string_view line, std::int32_t offset, LeftOut& left_out,
                     int& board_lines) {
  if (IsMessageHeader(line) || IsMailHeader(line)) {
    if (App.MsgCount < kMaxMessages) {
      App.MsgOffsets[App.MsgCount++] = offset;
    } else {
      ++left_out.messages;
    }
  }
  if (IsBoardLine(line)) {
    if (board_lines < kMaxBoards) {
      App.BoardLineOffsets[board_lines++] = offset;
    } else {
      left_out.board_lines.push_back(offset);
    }
  }
}

// The number of the board line at `offset` read as pass 3 reads it; -1 when
// the line would not enter the board list (shorter than 50 bytes), or with
// `any_length`, whatever its length.
int BoardNumberAt(HFILE file, std::int32_t offset, bool any_length) {
  char work[kLineBufSize];
  const UINT n = ReadAt(file, offset, work);
  if (n == LREAD_ERROR) return -1;
  if (!any_length && (n < 50 || FirstCr(work, 50) < 50)) return -1;
  int number = 0;
  for (UINT c = 0; c < 4 && c < n && work[c] >= '0' && work[c] <= '9'; ++c)
    number = number * 10 + (work[c] - '0');
  return number;
}

// Pass 1. Each chunk after the first begins with the LF of the previous
// chunk's last line end, so every line that follows a LF is examined once,
// with all of its bytes up to that line end in view. A full chunk without a
// CR LF (a line of 254 bytes or more) is cut at its last LF instead, or,
// without one, after 255 bytes, so that the scan always moves on and every
// offset recorded is a true line start. A line longer than a chunk is
// recorded only once a later chunk shows a line end after it: a last line
// without one is never indexed, whatever its length.
int FindLineStarts(HFILE file, std::int32_t limit, LeftOut& left_out) {
  char* const buf = App.LineBuf;
  std::int64_t pos = 0;
  int board_lines = 0;
  App.MsgCount = 0;
  char long_line[16];  // the first bytes of a line longer than a chunk
  std::size_t long_line_size = 0;
  std::int64_t long_line_offset = -1;
  UINT n = 0;
  do {
    n = ReadAt(file, static_cast<std::int32_t>(pos), buf);
    if (n == LREAD_ERROR) break;
    if (pos + n > limit) {
      n = static_cast<UINT>(limit - pos);
      left_out.beyond_limit = true;
    }
    std::size_t valid = 0;  // bytes in view for the lines examined here
    std::size_t next = 0;   // where the next chunk begins, relative to pos
    for (std::size_t end = n; end > 1;) {
      const void* lf = memrchr(buf + 1, LF, end - 1);
      if (lf == nullptr) break;
      const auto i = static_cast<std::size_t>(static_cast<const char*>(lf) - buf);
      if (buf[i - 1] == CR) {
        valid = i + 1;
        next = i;
        break;
      }
      end = i;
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
          long_line_size = std::min(sizeof long_line, std::size_t{n} - 1);
          std::memcpy(long_line, buf + 1, long_line_size);
          long_line_offset = pos + 1;
        }
        next = n - 1;
      }
    }
    if (valid > 0 && long_line_offset >= 0) {
      RecordLineStart(std::string_view(long_line, long_line_size),
                      static_cast<std::int32_t>(long_line_offset), left_out, board_lines);
      long_line_offset = -1;
    }
    // Every LF before the last byte in view begins a line.
    const char* const view_end = buf + valid;
    for (const char* at = buf; at + 1 < view_end;) {
      const void* lf = std::memchr(at, LF, static_cast<std::size_t>(view_end - 1 - at));
      if (lf == nullptr) break;
      const char* const line = static_cast<const char*>(lf) + 1;
      RecordLineStart(std::string_view(line, static_cast<std::size_t>(view_end - line)),
                      static_cast<std::int32_t>(pos + (line - buf)), left_out, board_lines);
      at = line;
    }
    pos += next;
  } while (n == kLineBufSize && !left_out.beyond_limit);
  return board_lines;
}

// The CR that ends a header line is looked for at most this far from the
// line's beginning: a log whose lines end without CR (LF only, or no line
// ends at all) then costs pass 2 a bounded read per message instead of a
// read to the end of the file. A header line that long has no next line.
constexpr std::int64_t kHeaderLineReach = 64 * 1024;

// NextLineStart with the CR looked for below start + reach only.
std::int32_t NextLineStartWithin(HFILE file, std::int32_t start, std::int64_t reach, char* buffer,
                                 UINT& count, UINT& length) {
  count = ReadAt(file, start, buffer);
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
      const UINT got = ReadAt(file, static_cast<std::int32_t>(at), scan);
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
void ReadMessageTexts(HFILE file, int k) {
  char* const buf = App.LineBuf;
  UINT count = 0;
  UINT length = 0;

  const std::int32_t line2 =
      NextLineStartWithin(file, App.MsgOffsets[k], kHeaderLineReach, buf, count, length);
  const std::string_view line1 = LineText(buf, length, 63, false);
  char head[64] = "";
  const bool mail = line1.size() > 8 && line1[0] == 'P' && line1[8] == 'M';
  if (mail) {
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
    CopyText(head, "Mail from ");
    AppendText(head, From(text, 25));
  } else {
    CopyText(head, line1.substr(std::min<std::size_t>(9, line1.size()), 5));
    AppendText(head, " ");
    AppendText(head, From(line1, 24));
  }
  CopyText(App.MsgHeads[k], TextOf(head));

  std::int32_t line3 = -1;
  if (line2 >= 0) {
    line3 = NextLineStartWithin(file, line2, kHeaderLineReach, buf, count, length);
    const std::string_view info = LineText(buf, length, 63, true);
    CopyText(App.MsgInfos[k], mail ? std::string_view() : From(info, 24));
  } else {
    App.MsgInfos[k][0] = '\0';
  }
  if (line3 >= 0) {
    NextLineStartWithin(file, line3, kHeaderLineReach, buf, count, length);
    const std::string_view title = LineText(buf, length, 69, true);
    CopyText(App.MsgTitles[k], mail ? title : From(title, 6));
  } else {
    App.MsgTitles[k][0] = '\0';
  }
}

// Pass 3 for one board line; appends a board unless the line is short or
// its number is already listed.
void ReadBoardLine(HFILE file, std::int32_t offset) {
  char work[kLineBufSize];
  const UINT n = ReadAt(file, offset, work);
  if (n == LREAD_ERROR || n < 50 || FirstCr(work, 50) < 50) return;
  int number = 0;
  for (int c = 0; c < 4 && work[c] >= '0' && work[c] <= '9'; ++c)
    number = number * 10 + (work[c] - '0');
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

}  // namespace

std::int16_t BuildChunkIndexOf(HWND owner, HFILE file, std::int32_t offset_limit) {
  LeftOut left_out;
  const int board_lines = FindLineStarts(file, offset_limit, left_out);
  for (int k = 0; k < App.MsgCount; ++k) ReadMessageTexts(file, k);

  for (int b = 0; b < kMaxBoards; ++b) {
    App.BoardNames[b][0] = '\0';
    App.BoardNumbers[b] = 0;
  }
  App.BoardCount = 0;
  for (int b = 0; b < board_lines; ++b) ReadBoardLine(file, App.BoardLineOffsets[b]);

  IndexLosses losses;
  losses.messages = left_out.messages;
  losses.beyond_limit = left_out.beyond_limit;
  std::vector<int> recorded;
  for (int b = 0; b < board_lines; ++b)
    recorded.push_back(BoardNumberAt(file, App.BoardLineOffsets[b], true));
  for (const std::int32_t offset : left_out.board_lines) {
    const int number = BoardNumberAt(file, offset, false);
    if (number >= 0 && std::find(recorded.begin(), recorded.end(), number) == recorded.end())
      losses.boards.set(static_cast<std::size_t>(number));
  }
  _lclose(file);
  TellIndexLosses(owner, losses);
  return 1;
}

}  // namespace velna::oracle
