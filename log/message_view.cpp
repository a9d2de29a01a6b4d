// Paints the current message: its three header texts from the index, its
// body read afresh from the log line by line up to the next stop line, and
// the Mark tag of a marked message.
#include "log/message_view.h"

#include <algorithm>
#include <string_view>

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

void DrawText(HDC dc, int x, std::int64_t y, std::string_view text) {
  // Lines far outside the window are clipped by the platform; y is kept
  // within the platform's 32-bit coordinates.
  if (y < INT32_MIN / 2 || y > INT32_MAX / 2) return;
  const std::string_view find = TextOf(App.FindText);
  const bool match_case = App.FindMatchCase != 0;
  const std::size_t first_hit = App.FindHighlightMsg == App.CurMsg
                                    ? FindInLine(text, find, match_case)
                                    : std::string_view::npos;
  if (first_hit == std::string_view::npos) {
    TextOut(dc, x, static_cast<int>(y), text.data(), static_cast<int>(text.size()));
    return;
  }
  // The hits of the last find in the colours of a selection, the rest of
  // the line around them as usual.
  std::size_t done = 0;
  auto draw = [&](std::size_t end) {
    if (end == done) return;
    const auto n = static_cast<int>(end - done);
    TextOut(dc, x, static_cast<int>(y), text.data() + done, n);
    x += LOWORD(GetTextExtent(dc, text.data() + done, n));
    done = end;
  };
  for (std::size_t hit = first_hit; hit != std::string_view::npos;
       hit = FindInLine(text, find, match_case, done)) {
    draw(hit);
    SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
    SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
    draw(hit + find.size());
    SetBkColor(dc, App.WindowColor);
    SetTextColor(dc, App.TextColor);
  }
  draw(text.size());
}

}  // namespace

std::int16_t PaintMessage(HWND window, HDC dc) {
  const std::int16_t k = App.CurMsg;
  const bool marked = IsMarked(k);
  const int pos = GetScrollPos(window, SB_VERT);
  const int line = App.LineHeight;
  SetBkColor(dc, App.WindowColor);
  SetTextColor(dc, App.TextColor);

  DrawText(dc, 0, -pos, std::string_view(App.MsgHeads[k]));
  DrawText(dc, 0, line - pos, std::string_view(App.MsgInfos[k]));
  DrawText(dc, 0, 2 * line - pos, std::string_view(App.MsgTitles[k]));
  App.BodyLines = 0;

  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) {
    MessageBox(window, "Not found file", "File Open6", MB_OK);
    ValidateRect(window, nullptr);
    return 0;
  }

  char* const buf = App.LineBuf;
  UINT count = 0;
  UINT length = 0;
  std::int32_t next = App.MsgOffsets[k];
  for (int header = 0; header < 3 && next >= 0; ++header)
    next = NextLineStart(file, next, buf, count, length);

  std::int64_t y = 3 * line;
  while (next >= 0) {
    const std::int32_t start = next;
    next = NextLineStart(file, start, buf, count, length);
    const std::string_view text(buf, length);
    if (count == 0 || IsStopLine(text)) break;
    DrawText(dc, 0, y - pos, text);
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
