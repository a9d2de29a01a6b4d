// Draws the lines of each stretch of the log: from a "USERID" line up to
// the next "MAIN" line (status view), or from a one-line board line up to
// the next other board line or "MAIN" line (one-line board view). The
// first paint of a log reads it whole and marks where every 64th shown
// line begins; a later paint of the same, unchanged file reads only from
// the mark before its first visible line to its last visible line, and
// draws exactly what a whole read would.
#include "log/raw_view.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr std::int32_t kFirstStride = 64;
// Lines at or above this far over the window's top are not drawn.
constexpr int kDrawnBelow = -18;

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

// The line loop of a paint: where it reads next and what it has seen.
struct LineLoop {
  std::int64_t offset = 0;
  bool showing = false;
  bool continued = false;  // the read begins inside a line longer than the buffer
};

enum class Piece { kEnd, kFailed, kHidden, kShown };

// Reads the next piece of a line at loop.offset into App.LineBuf and moves
// the loop on; `text` is what the piece shows.
Piece NextPiece(HFILE file, LineLoop& loop, std::string_view& text) {
  if (loop.offset > kMaxIndexedOffset) return Piece::kEnd;
  char* const buf = App.LineBuf;
  const UINT count = ReadAt(file, static_cast<std::int32_t>(loop.offset), buf);
  if (count == LREAD_ERROR) return Piece::kFailed;
  if (count == 0) return Piece::kEnd;
  bool line_ends = true;
  if (const void* lf = std::memchr(buf, '\n', count)) {
    const auto i = static_cast<std::size_t>(static_cast<const char*>(lf) - buf);
    text = std::string_view(buf, i > 0 ? i - 1 : 0);
    loop.offset += i + 1;
  } else if (count < kLineBufSize) {
    // The last line of the log, without a line end.
    text = std::string_view(buf, count > 1 && buf[count - 1] == '\r' ? count - 1 : count);
    loop.offset += count;
  } else {
    // A piece of a long line, cut between characters. A CR at its end may
    // begin the line end, so it is left to the next read.
    const std::size_t end = buf[count - 1] == '\r' ? count - 1 : count;
    std::size_t length = CompleteLength(std::string_view(buf, end));
    if (length == 0) length = end;
    text = std::string_view(buf, length);
    loop.offset += length;
    line_ends = false;
  }
  // Only a line's first piece can start or end a stretch; the others are
  // shown with it, and a last piece that holds nothing but the line end is
  // no line of its own.
  if (!loop.continued) loop.showing = NextShowing(text, loop.showing);
  const bool shown = loop.showing && !(loop.continued && text.empty());
  loop.continued = !line_ends;
  return shown ? Piece::kShown : Piece::kHidden;
}

// What one paint draws into.
struct Canvas {
  HDC dc;
  int bottom;  // of the client area
};

void Draw(const Canvas& canvas, std::int64_t y, std::string_view text) {
  if (y < canvas.bottom && y > kDrawnBelow)
    TextOut(canvas.dc, 0, static_cast<int>(y), text.data(), static_cast<int>(text.size()));
}

bool SameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow && a.nFileSizeHigh == b.nFileSizeHigh &&
         a.nFileSizeLow == b.nFileSizeLow &&
         a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
         a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
}

// Keeps the loop's state before shown line `shown` when it is due for a
// mark; a full table keeps every other mark and marks half as often.
void Mark(RawViewPlaces& places, std::int64_t shown, const LineLoop& before) {
  if (shown % places.Stride != 0) return;
  if (places.MarkCount == kRawViewMarks) {
    for (int k = 0; k < kRawViewMarks / 2; ++k) places.Marks[k] = places.Marks[2 * k];
    places.MarkCount = kRawViewMarks / 2;
    places.Stride *= 2;
    if (shown % places.Stride != 0) return;
  }
  places.Marks[places.MarkCount++] =
      RawViewMark{static_cast<std::int32_t>(before.offset), before.showing, before.continued};
}

// The whole log from its first byte, marking the shown lines. A read error
// ends the paint like the end of the file, and the marks are not kept.
void PaintWhole(HFILE file, const Canvas& canvas, int pos, RawViewPlaces& places) {
  places.Stride = kFirstStride;
  places.MarkCount = 0;
  places.ShownLines = 0;
  LineLoop loop;
  for (;;) {
    const LineLoop before = loop;
    std::string_view text;
    const Piece piece = NextPiece(file, loop, text);
    if (piece == Piece::kFailed) places.Valid = false;
    if (piece == Piece::kFailed || piece == Piece::kEnd) return;
    if (piece == Piece::kHidden) continue;
    Mark(places, places.ShownLines, before);
    Draw(canvas, places.ShownLines * App.LineHeight - pos, text);
    ++places.ShownLines;
  }
}

// The lines in view from the mark before the first of them; false, having
// drawn nothing, when the mark is no line start of the file any more.
bool PaintFromMark(HFILE file, const Canvas& canvas, int pos, RawViewPlaces& places) {
  if (places.MarkCount == 0) return true;
  const std::int64_t mark_height = std::int64_t{places.Stride} * App.LineHeight;
  const std::int64_t above = std::int64_t{pos} + kDrawnBelow;
  const int k = static_cast<int>(
      std::min<std::int64_t>(above > 0 ? above / mark_height : 0, places.MarkCount - 1));
  const RawViewMark& mark = places.Marks[k];
  if (mark.offset > 0 && !mark.continued) {
    const UINT count = ReadAt(file, mark.offset - 1, App.LineBuf);
    if (count == 0 || count == LREAD_ERROR || App.LineBuf[0] != '\n') return false;
  }
  LineLoop loop{mark.offset, mark.showing, mark.continued};
  std::int64_t shown = std::int64_t{k} * places.Stride;
  for (std::int64_t y = shown * App.LineHeight - pos;
       y < canvas.bottom && shown < places.ShownLines;) {
    std::string_view text;
    const Piece piece = NextPiece(file, loop, text);
    if (piece == Piece::kFailed) places.Valid = false;
    if (piece == Piece::kFailed || piece == Piece::kEnd) break;
    if (piece == Piece::kHidden) continue;
    Draw(canvas, y, text);
    ++shown;
    y += App.LineHeight;
  }
  return true;
}

}  // namespace

void ForgetRawViewPlaces() {
  for (RawViewPlaces& places : App.RawViews) places.Valid = false;
}

bool RawViewText(std::string& text) {
  text.clear();
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) return false;
  bool first = true;
  LineLoop loop;
  for (;;) {
    // The pieces of a long line, drawn one under the other, are one line here.
    const bool continued = loop.continued;
    std::string_view piece;
    const Piece kind = NextPiece(file, loop, piece);
    if (kind == Piece::kEnd || kind == Piece::kFailed) break;
    if (kind == Piece::kHidden) continue;
    if (!first && !continued) text += "\r\n";
    text += piece;
    first = false;
  }
  _lclose(file);
  return true;
}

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
  const Canvas canvas{dc, client.bottom};

  RawViewPlaces& places = App.RawViews[App.ViewMode == kStatusView ? 0 : 1];
  BY_HANDLE_FILE_INFORMATION now;
  const bool identified = GetFileInformationByHandle(file, &now) == TRUE;
  const bool known = identified && places.Valid && App.LineHeight > 0 &&
                     std::strcmp(places.LogPath, App.LogPath) == 0 && SameFile(places.File, now);
  if (!known || !PaintFromMark(file, canvas, pos, places)) {
    places.Valid = identified;
    places.File = now;
    CopyText(places.LogPath, App.LogPath);
    PaintWhole(file, canvas, pos, places);
  }
  _lclose(file);
  SelectObject(dc, previous_font);
  const std::int64_t height = places.ShownLines * App.LineHeight;
  SetScrollRange(window, SB_VERT, 0, static_cast<int>(std::min<std::int64_t>(height, INT32_MAX)),
                 TRUE);
  return 1;
}

}  // namespace velna
