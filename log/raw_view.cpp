// Draws the lines of each stretch of the log: from a "USERID" line up to
// the next "MAIN" line (status view), or from a one-line board line up to
// the next other board line or "MAIN" line (one-line board view). The log
// is read in large blocks and looked at in pieces of at most 256 bytes, as
// a read of LineBuf would show them; between stretches the loop skips to
// the next line that could begin one. The first paint of a log reads it
// whole and marks where the loop stood every 128 KiB; a later paint of the
// same, unchanged file reads only from the last mark before its first
// visible line to its last visible line, and draws exactly what a whole
// read would.
#include "log/raw_view.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "log/log_checks.h"
#include "log/log_window.h"
#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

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

// The next piece of a line at loop.offset, as a read of kLineBufSize bytes
// there would show it; moves the loop on. `text` is what the piece shows,
// inside the window.
Piece NextPiece(LogWindow& window, LineLoop& loop, std::string_view& text) {
  if (loop.offset > kMaxIndexedOffset) return Piece::kEnd;
  if (!Cover(window, loop.offset)) return Piece::kFailed;
  const char* const buf = window.bytes + (loop.offset - window.start);
  const auto count =
      static_cast<std::size_t>(std::clamp<std::int64_t>(window.end - loop.offset, 0, kLineBufSize));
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

// The only byte that can begin a line that starts a stretch of the view.
char StretchStart() { return App.ViewMode == kStatusView ? 'U' : '0'; }

// Past a hidden line, moves the loop on to the next line that could start
// a stretch: the lines between are hidden and change nothing. False after
// a read error.
bool SkipHidden(LogWindow& window, LineLoop& loop) {
  if (loop.showing || loop.continued || loop.offset > kMaxIndexedOffset) return true;
  if (!Cover(window, loop.offset)) return false;
  if (loop.offset >= window.end || window.bytes[loop.offset - window.start] == StretchStart())
    return true;
  const std::int64_t next = NextLineStartingWith(window, loop.offset + 1, StretchStart());
  if (next < 0) return false;
  loop.offset = next;
  return true;
}

// Reads the next piece that the view shows, skipping hidden lines; kEnd,
// kFailed or kShown. `before` is the loop's state at each piece read, for
// marking.
template <typename AtPiece>
Piece NextShownPiece(LogWindow& window, LineLoop& loop, std::string_view& text, AtPiece at_piece) {
  for (;;) {
    if (!SkipHidden(window, loop)) return Piece::kFailed;
    at_piece(loop);
    const Piece piece = NextPiece(window, loop, text);
    if (piece != Piece::kHidden) return piece;
  }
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

// A window over the log with its block in the caller's frame.
struct WindowBytes {
  char bytes[LogWindow::kBlockSize + LogWindow::kPadding] = {};
};

// The whole log from its first byte, marking where the loop stands every
// kRawViewMarkSpacing bytes. A read error ends the paint like the end of
// the file, and the marks are not kept.
void PaintWhole(HFILE file, const Canvas& canvas, int pos, RawViewPlaces& places) {
  places.MarkCount = 0;
  if (!places.Marks) {
    const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(RawViewMark) * kRawViewMarks);
    places.Marks = block ? static_cast<RawViewMark*>(GlobalLock(block)) : nullptr;
    if (!places.Marks) places.Valid = false;
  }
  places.ShownLines = 0;
  WindowBytes block;
  LogWindow window{LogFile{file}, block.bytes};
  std::int64_t next_mark = 0;
  const auto mark = [&](const LineLoop& before) {
    if (!places.Marks || before.offset < next_mark || places.MarkCount == kRawViewMarks) return;
    places.Marks[places.MarkCount++] =
        RawViewMark{places.ShownLines, static_cast<std::int32_t>(before.offset), before.showing,
                    before.continued};
    next_mark = (before.offset / kRawViewMarkSpacing + 1) * kRawViewMarkSpacing;
  };
  LineLoop loop;
  for (;;) {
    std::string_view text;
    const Piece piece = NextShownPiece(window, loop, text, mark);
    if (piece == Piece::kFailed) places.Valid = false;
    if (piece != Piece::kShown) return;
    Draw(canvas, places.ShownLines * App.LineHeight - pos, text);
    ++places.ShownLines;
  }
}

// The lines in view from the last mark before the first of them; false,
// having drawn nothing, when the mark is no line start of the file any more.
bool PaintFromMark(HFILE file, const Canvas& canvas, int pos, RawViewPlaces& places) {
  if (places.MarkCount == 0) return true;
  const std::int64_t above = std::int64_t{pos} + kDrawnBelow;
  const std::int64_t first = above > 0 ? above / App.LineHeight : 0;
  const RawViewMark* const marks = places.Marks;
  const RawViewMark* const after =
      std::upper_bound(marks + 1, marks + places.MarkCount, first,
                       [](std::int64_t line, const RawViewMark& m) { return line < m.shown; });
  const RawViewMark& mark = after[-1];
  WindowBytes block;
  LogWindow window{LogFile{file}, block.bytes};
  if (mark.offset > 0 && !mark.continued) {
    if (!Cover(window, mark.offset - 1) || window.end <= mark.offset ||
        window.bytes[mark.offset - 1 - window.start] != '\n')
      return false;
  }
  LineLoop loop{mark.offset, mark.showing, mark.continued};
  std::int64_t shown = mark.shown;
  for (std::int64_t y = shown * App.LineHeight - pos;
       y < canvas.bottom && shown < places.ShownLines;) {
    std::string_view text;
    const Piece piece = NextShownPiece(window, loop, text, [](const LineLoop&) {});
    if (piece == Piece::kFailed) places.Valid = false;
    if (piece != Piece::kShown) break;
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
  WindowBytes block;
  LogWindow window{LogFile{file}, block.bytes};
  LineLoop loop;
  for (;;) {
    // The pieces of a long line, drawn one under the other, are one line here.
    bool continued = false;
    std::string_view piece;
    const Piece kind = NextShownPiece(
        window, loop, piece, [&](const LineLoop& before) { continued = before.continued; });
    if (kind != Piece::kShown) break;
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
                     std::strcmp(places.LogPath, App.LogPath) == 0 &&
                     SameUnchangedFile(places.File, now);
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
