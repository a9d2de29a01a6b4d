// Finding a text in the messages of the open log: each message's three
// header lines and its body lines, read as the message view reads them, one
// line at a time, matched on Shift-JIS character boundaries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "win.h"

namespace velna {

// Where `text` first stands in `line` at or after byte `from`: a hit begins
// on a character boundary of `line` (never at the second byte of a
// double-byte character) and covers whole characters. Without `match_case`
// the ASCII letters match either case; nothing else is folded. npos when
// there is none, and for an empty text.
std::size_t FindInLine(std::string_view line, std::string_view text, bool match_case,
                       std::size_t from = 0);

struct FoundMessage {
  bool log_opened = true;     // false: the log could not be read (told to the user)
  std::int16_t message = -1;  // -1: no message holds the text
  std::int32_t line = 0;      // the message's first line with a hit (0 to 2: header lines)
  std::int32_t lines = 0;     // the message's lines, header lines included
};

// Looks for `text` in messages first, first + 1, … (forward) or first,
// first - 1, … (backward), without wrapping; a `first` outside 0 …
// MsgCount - 1 searches nothing. A log that cannot be opened is told to the
// user in a box owned by `owner`.
FoundMessage FindMessage(HWND owner, std::string_view text, bool match_case, bool forward,
                         int first);

}  // namespace velna
