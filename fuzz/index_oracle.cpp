// The index build that reads each 256-byte chunk of pass 1 on its own, one
// seek and one read at a time: the reference that the block build of the
// program must equal in every table and in what it tells the user. Board
// lines past the recorded ones are kept in a list here and read in pass 3.
// Passes 2 and 3, which read only where pass 1 points, are the program's own.
#include "fuzz/index_oracle.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "log/message_index.h"
#include "state/app_state.h"

namespace velna::oracle {

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

std::size_t FirstCr(const char* bytes, std::size_t count) {
  const void* cr = std::memchr(bytes, CR, count);
  return cr ? static_cast<std::size_t>(static_cast<const char*>(cr) - bytes) : count;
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

}  // namespace

std::int16_t BuildChunkIndexOf(HWND owner, HFILE file, std::int32_t offset_limit) {
  LeftOut left_out;
  const int board_lines = FindLineStarts(file, offset_limit, left_out);
  ReadIndexedTexts(file, board_lines);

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
