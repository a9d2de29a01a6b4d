// Finding a text in the messages of the open log. Each message is read from
// its indexed offset exactly as the message view reads it (three header
// lines, then body lines up to the next stop line, each line the bytes
// before its first CR within the 256 bytes read at its beginning), so a hit
// is always on a line that the view shows.
#include "log/search.h"

#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

char FoldAscii(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Whether `text` stands in `line` from byte `at`, compared character by
// character of the line, so that a double-byte character of the line only
// ever meets the same two bytes.
bool MatchesAt(std::string_view line, std::size_t at, std::string_view text, bool match_case) {
  std::size_t t = 0;
  while (t < text.size()) {
    if (at >= line.size()) return false;
    const std::size_t step = CharLength(line[at]);
    if (step == 2) {
      if (at + 2 > line.size() || t + 2 > text.size() || line[at] != text[t] ||
          line[at + 1] != text[t + 1])
        return false;
    } else if (match_case ? line[at] != text[t] : FoldAscii(line[at]) != FoldAscii(text[t])) {
      return false;
    }
    at += step;
    t += step;
  }
  return true;
}

// Reads message k line by line and reports the first line with a hit and
// the count of its lines. False when the message holds no hit.
bool SearchMessage(HFILE file, int k, std::string_view text, bool match_case, FoundMessage& found) {
  char* const buf = App.LineBuf;
  UINT count = 0;
  UINT length = 0;
  std::int32_t hit_line = -1;
  auto look = [&](std::int32_t line) {
    if (hit_line < 0 &&
        FindInLine(std::string_view(buf, length), text, match_case) != std::string_view::npos)
      hit_line = line;
  };
  std::int32_t next = App.MsgOffsets[k];
  for (std::int32_t header = 0; header < 3 && next >= 0; ++header) {
    next = NextLineStart(file, next, buf, count, length);
    look(header);
  }
  std::int32_t body_lines = 0;
  while (next >= 0) {
    next = NextLineStart(file, next, buf, count, length);
    if (count == 0 || IsStopLine(std::string_view(buf, length))) break;
    look(3 + body_lines);
    ++body_lines;
  }
  if (hit_line < 0) return false;
  found.message = static_cast<std::int16_t>(k);
  found.line = hit_line;
  found.lines = 3 + body_lines;
  return true;
}

}  // namespace

std::size_t FindInLine(std::string_view line, std::string_view text, bool match_case,
                       std::size_t from) {
  if (text.empty()) return std::string_view::npos;
  for (std::size_t at = 0; at + text.size() <= line.size(); at += CharLength(line[at])) {
    if (at >= from && MatchesAt(line, at, text, match_case)) return at;
  }
  return std::string_view::npos;
}

FoundMessage FindMessage(HWND owner, std::string_view text, bool match_case, bool forward,
                         int first) {
  FoundMessage found;
  if (text.empty() || first < 0 || first >= App.MsgCount) return found;
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) {
    MessageBox(owner, "Not found file", "File Open6", MB_OK);
    found.log_opened = false;
    return found;
  }
  const int step = forward ? 1 : -1;
  for (int k = first; k >= 0 && k < App.MsgCount; k += step) {
    if (SearchMessage(file, k, text, match_case, found)) break;
  }
  _lclose(file);
  return found;
}

}  // namespace velna
