// Reads the whole log line by line on every paint and draws the lines of
// each stretch: from a "USERID" line up to the next "MAIN" line (status
// view), or from a one-line board line up to the next other board line or
// "MAIN" line (one-line board view).
#include "log/raw_view.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

// Whether a line starts, ends or keeps up a stretch of the view.
bool NextShowing(std::string_view line, bool showing) {
  if (App.ViewMode == kStatusView) {
    if (LineBegins(line, "USERID")) showing = true;
    if (LineBegins(line, "MAIN")) showing = false;
    return showing;
  }
  if (IsBoardLine(line)) return line.size() > 6 && line[6] == '#';
  if (LineBegins(line, "MAIN")) return false;
  return showing;
}

// Calls `show` with each line (or piece of a line longer than the buffer)
// that the view of ViewMode shows, in the order of the log, and whether the
// piece continues the line before it.
template <typename Show>
void ForEachShownLine(HFILE file, Show show) {
  char* const buf = App.LineBuf;
  std::int64_t offset = 0;
  bool showing = false;
  bool continued = false;  // the read begins inside a line longer than the buffer
  for (;;) {
    if (offset > kMaxIndexedOffset) break;
    const UINT count = ReadAt(file, static_cast<std::int32_t>(offset), buf);
    if (count == 0 || count == LREAD_ERROR) break;
    std::string_view piece;
    bool line_ends = true;
    if (const void* lf = std::memchr(buf, '\n', count)) {
      const auto i = static_cast<std::size_t>(static_cast<const char*>(lf) - buf);
      piece = std::string_view(buf, i > 0 ? i - 1 : 0);
      offset += i + 1;
    } else if (count < kLineBufSize) {
      // The last line of the log, without a line end.
      piece = std::string_view(buf, count > 1 && buf[count - 1] == '\r' ? count - 1 : count);
      offset += count;
    } else {
      // A piece of a long line, cut between characters. A CR at its end may
      // begin the line end, so it is left to the next read.
      const std::size_t end = buf[count - 1] == '\r' ? count - 1 : count;
      std::size_t length = CompleteLength(std::string_view(buf, end));
      if (length == 0) length = end;
      piece = std::string_view(buf, length);
      offset += length;
      line_ends = false;
    }
    // Only a line's first piece can start or end a stretch; the others are
    // shown with it, and a last piece that holds nothing but the line end is
    // no line of its own.
    if (!continued) showing = NextShowing(piece, showing);
    if (showing && !(continued && piece.empty())) show(piece, continued);
    continued = !line_ends;
  }
}

}  // namespace

std::int16_t PaintRawView(HWND window, HDC dc) {
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) return 0;
  const HGDIOBJ previous_font = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  SetBkColor(dc, App.WindowColor);
  SetTextColor(dc, App.TextColor);
  const int pos = GetScrollPos(window, SB_VERT);
  RECT client;
  GetClientRect(window, &client);

  std::int64_t y = -pos;
  ForEachShownLine(file, [&](std::string_view piece, bool) {
    if (y < client.bottom && y > -18)
      TextOut(dc, 0, static_cast<int>(y), piece.data(), static_cast<int>(piece.size()));
    y += App.LineHeight;
  });
  _lclose(file);
  SelectObject(dc, previous_font);
  const std::int64_t height = y + pos;
  SetScrollRange(window, SB_VERT, 0, static_cast<int>(std::min<std::int64_t>(height, INT32_MAX)),
                 TRUE);
  return 1;
}

bool RawViewText(std::string& text) {
  text.clear();
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) return false;
  bool first = true;
  // The pieces of a long line, drawn one under the other, are one line here.
  ForEachShownLine(file, [&](std::string_view piece, bool continued) {
    if (!first && !continued) text += "\r\n";
    text += piece;
    first = false;
  });
  _lclose(file);
  return true;
}

}  // namespace velna
