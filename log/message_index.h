// The message index and the board list of a log file, built in three
// passes over the file named by App.LogPath, and the line forms that the
// readers of a log recognise.
#pragma once

#include <atomic>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "state/app_state.h"
#include "win.h"

namespace velna {

// Offsets are 32-bit signed: only the part of a log below 2 GiB is indexed.
inline constexpr std::int32_t kMaxIndexedOffset = INT32_MAX;

// Rebuilds MsgCount, the message tables, the board list and BoardCount.
// Returns 1 after the log was read, 0 when it could not be opened (the
// index is then unchanged) or no index tables exist.
std::int16_t BuildMessageIndex(HWND owner);

// The same with a lower limit on the offsets indexed (tests).
std::int16_t BuildMessageIndexWithin(HWND owner, std::int32_t offset_limit);

// The build in its two steps, for a caller that keeps the open log when the
// new one cannot be opened: opening App.LogPath (HFILE_ERROR after telling
// the user), then building from it, which closes it. The index tables must
// exist.
// Pass 1 searches the log with the widest vectors that the processor has;
// the portable ones give the same index (tests compare them).
enum class IndexSearches { kWidest, kPortable };
// A long log's first messages, shown before pass 1 has read the rest: once
// pass 1 has found `wanted` messages or come `reach` bytes into the log,
// their header texts are read and `show` is called with their count (the
// index then holds them, and App.MsgCount says how many). It is called at
// most once, and not at all when pass 1 ends first.
struct FirstMessages {
  int wanted = 0;
  std::int64_t reach = 0;
  void (*show)(int count) = nullptr;
};
HFILE OpenLogToIndex(HWND owner);
std::int16_t BuildMessageIndexOf(HWND owner, HFILE file, std::int32_t offset_limit,
                                 IndexSearches searches = IndexSearches::kWidest,
                                 const FirstMessages* first = nullptr);

// A log being read: a handle of OpenFile (window thread only), or, when
// `shared` is set, a file that any thread may read.
// A read fails once `stop` (when given) is true.
struct LogFile {
  HFILE file = HFILE_ERROR;
  const THREADFILE* shared = nullptr;
  const std::atomic<bool>* stop = nullptr;
};
// Reads up to `count` bytes at `offset`; the count read or LREAD_ERROR.
UINT ReadLog(const LogFile& log, std::int64_t offset, char* buffer, UINT count);

// The message tables of a log of the caller's own, for threads that must
// not touch App: the messages that opening the log gives, in the same
// entries (the first kMaxMessages of them).
struct LogIndex {
  std::int16_t count = 0;
  std::int32_t offsets[kMaxMessages] = {};
  HeadEntry heads[kMaxMessages] = {};
  HeadEntry infos[kMaxMessages] = {};
  TitleEntry titles[kMaxMessages] = {};
};
// Passes 1 and 2 into `index`: what BuildMessageIndex puts in App's message
// tables, without the board list and without telling anything. False when
// a read of the log failed (the index holds what came before).
bool IndexLog(const LogFile& log, LogIndex& index);

// The text the List shows for a message with these three header texts.
std::string MessageListText(std::string_view head, std::string_view info, std::string_view title);

// Where the bytes of a message's header texts (MsgHeads, MsgInfos,
// MsgTitles) stand in its header lines: each text is up to two pieces of its
// line, each after some bytes of the program's own (the blank between the
// number and the sender, "Mail from "), then cut to its field.
struct HeadTextPiece {
  std::string_view before;  // the program's own bytes before the piece
  std::size_t line_at = 0;
  std::size_t size = 0;
};
struct HeadTextPieces {
  HeadTextPiece piece[2];
  int count = 0;
};
// Whether the message is a mail, told by its first header line.
bool IsMailHead(std::string_view first_line);
// The pieces of header text `which` (0 to 2) in its header line `line`
// (the bytes before its CR within the kLineBufSize bytes at its start).
HeadTextPieces HeadTextSources(int which, bool mail, std::string_view line);

// Passes 2 and 3, after pass 1 found App.MsgCount messages and
// `board_lines` board lines (App.MsgOffsets, App.BoardLineOffsets): each
// message's header texts, then the board list. Every build of the index
// shares them.
void ReadIndexedTexts(HFILE file, int board_lines);

// What a build could not record, told to the user in one box: messages past
// the tables' room, boards that only board lines past the recorded ones
// name, and the part of the log beyond the offset limit. Board lines past
// the limit whose boards the recorded lines name are no loss.
inline constexpr std::size_t kBoardNumberCount = 1000;  // "0" and three digits
struct IndexLosses {
  int messages = 0;
  std::bitset<kBoardNumberCount> boards;
  bool beyond_limit = false;
};
// The box "Index", or nothing when nothing was lost.
void TellIndexLosses(HWND owner, const IndexLosses& losses);

// A board line enters the board list only with this many bytes before its CR.
inline constexpr std::size_t kBoardLineMinimum = 50;
// The board number of a board line: the digits from column 0, four at most.
int BoardNumberOf(std::string_view line);
// Whether a board line whose first bytes are `head` (all it has, or at
// least kBoardLineMinimum) is long enough for the board list.
bool BoardLineLongEnough(std::string_view head);

// Line forms, tested on the first bytes of a line. They run on every line
// of a log, so they are inline.
inline bool LineBegins(std::string_view line, std::string_view prefix) {
  return line.size() >= prefix.size() &&
         std::memcmp(line.data(), prefix.data(), prefix.size()) == 0;
}
inline bool IsMessageHeader(std::string_view line) { return LineBegins(line, "Message"); }
inline bool IsMailHeader(std::string_view line) { return LineBegins(line, "Private M"); }
// "0", ":" at 4
inline bool IsBoardLikeLine(std::string_view line) {
  return line.size() > 4 && line[0] == '0' && line[4] == ':';
}
// "0", ":" at 4, blank at 5
inline bool IsBoardLine(std::string_view line) {
  return IsBoardLikeLine(line) && line.size() > 5 && line[5] == ' ';
}
inline bool IsMenuLine(std::string_view line) { return LineBegins(line, "MAIN "); }
// A line that ends the body of a message.
inline bool IsStopLine(std::string_view line) {
  return IsMessageHeader(line) || IsMailHeader(line) || IsBoardLikeLine(line) || IsMenuLine(line);
}

// Reads up to kLineBufSize bytes at `offset` into `buffer`; the count read.
UINT ReadAt(HFILE file, std::int32_t offset, char* buffer);

// The offset of the line that follows the line beginning at `start`: two
// bytes past its first CR. A line of 256 bytes or more is stepped over by
// reading on; -1 when no CR follows before the end of the file. `buffer`
// (kLineBufSize bytes) holds the line's first piece afterwards, `count` its
// byte count and `length` the line's length within it (the bytes before the
// CR, or all bytes read when there is none).
std::int32_t NextLineStart(HFILE file, std::int32_t start, char* buffer, UINT& count, UINT& length);

}  // namespace velna
