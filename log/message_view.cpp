// Paints the current message: its three header texts from the index, its
// body read afresh from the log line by line up to the next stop line, and
// the Mark tag of a marked message.
#include "log/message_view.h"

#include <algorithm>
#include <bitset>
#include <string>
#include <string_view>

#include "log/log_checks.h"
#include "log/message_index.h"
#include "log/search.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

bool IsMarked(std::int16_t message) {
  for (int i = 0; i < App.MarkCount && i < kMaxMarks; ++i) {
    if (App.Marks[i] == message) return true;
  }
  return false;
}

// The bytes of a drawn text that show a hit of the last find.
using Highlights = std::bitset<kLineBufSize>;

// Draws `text`, the characters whose first byte is marked in the colours
// of a selection, the rest as usual.
void DrawText(HDC dc, int x, std::int64_t y, std::string_view text, const Highlights& marked) {
  // Lines far outside the window are clipped by the platform; y is kept
  // within the platform's 32-bit coordinates.
  if (y < INT32_MIN / 2 || y > INT32_MAX / 2) return;
  if (marked.none()) {
    TextOut(dc, x, static_cast<int>(y), text.data(), static_cast<int>(text.size()));
    return;
  }
  std::size_t done = 0;
  bool lit = false;
  auto draw = [&](std::size_t end) {
    if (end == done) return;
    const auto n = static_cast<int>(end - done);
    if (lit) {
      SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    }
    TextOut(dc, x, static_cast<int>(y), text.data() + done, n);
    x += LOWORD(GetTextExtent(dc, text.data() + done, n));
    if (lit) {
      SetBkColor(dc, App.WindowColor);
      SetTextColor(dc, App.TextColor);
    }
    done = end;
  };
  for (std::size_t at = 0; at < text.size(); at += CharLength(text[at])) {
    const bool here = at < marked.size() && marked.test(at);
    if (here != lit) {
      draw(at);
      lit = here;
    }
  }
  draw(text.size());
}

// A line of the message as the paint searches it: the bytes before its CR
// within its first kLineBufSize bytes (`buf`, `length`, `count` as
// NextLineStart left them), and, for a line that goes on, as many more as
// a hit that begins in those bytes can cover.
std::string SearchedLine(HFILE file, std::int32_t start, const char* buf, UINT count, UINT length) {
  std::string line(buf, length);
  if (length < kLineBufSize || count < kLineBufSize) return line;
  char more[kLineBufSize];
  const UINT got = ReadAt(file, start + kLineBufSize, more);
  if (got == LREAD_ERROR) return line;
  const std::string_view rest(more, std::min<std::size_t>(got, kMaxSearchTextSize));
  line.append(rest.substr(0, std::min(rest.size(), rest.find('\r'))));
  return line;
}

// The bytes of a line's drawn beginning (`shown` bytes) that hits of the
// last find cover.
Highlights LineHighlights(const SearchText& text, std::string_view line, std::size_t shown) {
  Highlights marked;
  const std::size_t size = text.bytes.size();
  for (std::size_t hit = FindInLine(text, line); hit < shown;
       hit = FindInLine(text, line, hit + size))
    for (std::size_t b = hit; b < std::min(hit + size, shown); ++b) marked.set(b);
  return marked;
}

// The bytes of a header text that come from bytes of its header line that
// hits cover; the program's own bytes are never marked.
Highlights HeadHighlights(const SearchText& text, std::string_view line, int which, bool mail) {
  const HeadTextPieces pieces = HeadTextSources(which, mail, line.substr(0, kLineBufSize));
  const Highlights in_line = LineHighlights(text, line, kLineBufSize);
  Highlights marked;
  std::size_t at = 0;  // in the text
  for (int p = 0; p < pieces.count; ++p) {
    const HeadTextPiece& piece = pieces.piece[p];
    at += piece.before.size();
    for (std::size_t b = 0; b < piece.size && at + b < marked.size(); ++b)
      marked.set(at + b, in_line.test(piece.line_at + b));
    at += piece.size;
  }
  return marked;
}

}  // namespace

std::int16_t PaintMessage(HWND window, HDC dc) {
  const std::int16_t k = App.CurMsg;
  const bool marked = IsMarked(k);
  const int pos = GetScrollPos(window, SB_VERT);
  const int line = App.LineHeight;
  SetBkColor(dc, App.WindowColor);
  SetTextColor(dc, App.TextColor);

  // The hits of the last find, in the log's lines, while its message is shown.
  const bool highlight = App.FindHighlightMsg == k;
  const SearchText find =
      highlight ? PrepareSearchText(TextOf(App.FindText), App.FindMatchCase != 0) : SearchText{};
  const std::string_view heads[3] = {TextOf(App.MsgHeads[k]), TextOf(App.MsgInfos[k]),
                                     TextOf(App.MsgTitles[k])};
  App.BodyLines = 0;

  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) {
    for (int header = 0; header < 3; ++header)
      DrawText(dc, 0, header * line - pos, heads[header], Highlights());
    TellLogNotFound(window, "File Open6");
    ValidateRect(window, nullptr);
    return 0;
  }

  char* const buf = App.LineBuf;
  UINT count = 0;
  UINT length = 0;
  std::int32_t next = App.MsgOffsets[k];
  bool mail = false;
  for (int header = 0; header < 3; ++header) {
    Highlights marked;
    if (next >= 0) {
      const std::int32_t start = next;
      next = NextLineStart(file, start, buf, count, length);
      if (header == 0) mail = IsMailHead(std::string_view(buf, length));
      if (highlight && count > 0)
        marked = HeadHighlights(find, SearchedLine(file, start, buf, count, length), header, mail);
    }
    DrawText(dc, 0, header * line - pos, heads[header], marked);
  }

  std::int64_t y = 3 * line;
  while (next >= 0) {
    const std::int32_t start = next;
    next = NextLineStart(file, start, buf, count, length);
    const std::string_view text(buf, length);
    if (count == 0 || IsStopLine(text)) break;
    DrawText(dc, 0, y - pos, text,
             highlight ? LineHighlights(find, SearchedLine(file, start, buf, count, length), length)
                       : Highlights());
    y += line;
    ++App.BodyLines;
  }
  const std::int64_t height = y - App.ClientHeight + line;
  App.ViewHeight =
      static_cast<std::int32_t>(std::clamp<std::int64_t>(height, INT32_MIN, INT32_MAX));
  _lclose(file);

  if (marked) {
    SetBkColor(dc, RGB(255, 0, 0));
    SetTextColor(dc, RGB(255, 255, 255));
    RECT client;
    GetClientRect(window, &client);
    TextOut(dc, (client.right / 4) * 3, 0, "Mark", 4);
  }
  return 1;
}

}  // namespace velna
