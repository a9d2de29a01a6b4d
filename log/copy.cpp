// Command "コピー". A message is copied as it stands in the log: the lines
// are found as the message view finds them (three header lines, then the
// body up to the next stop line), and each is copied whole, also past the
// 256 bytes that the view reads of it.
#include "log/copy.h"

#include <cstring>
#include <string_view>

#include "log/log_checks.h"
#include "log/message_index.h"
#include "log/raw_view.h"
#include "state/app_state.h"

namespace velna {

namespace {

constexpr char kLineEnd[] = "\r\n";

// Appends the bytes of the log from `start` up to `end` (-1: the end of the
// file).
bool AppendRange(HFILE file, std::int32_t start, std::int32_t end, std::string& text) {
  char piece[kLineBufSize];
  for (std::int64_t at = start; end < 0 || at < end;) {
    const UINT count = ReadAt(file, static_cast<std::int32_t>(at), piece);
    if (count == LREAD_ERROR) return false;
    if (count == 0) break;
    const std::int64_t wanted = end < 0 ? count : std::min<std::int64_t>(count, end - at);
    text.append(piece, static_cast<std::size_t>(wanted));
    at += wanted;
  }
  return true;
}

}  // namespace

bool MessageText(int k, std::string& text) {
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) return false;
  char* const buf = App.LineBuf;
  UINT count = 0;
  UINT length = 0;
  bool ok = true;
  int lines = 0;
  std::int32_t next = App.MsgOffsets[k];
  while (next >= 0 && ok) {
    const std::int32_t start = next;
    next = NextLineStart(file, start, buf, count, length);
    if (count == 0) break;
    if (lines >= 3 && IsStopLine(std::string_view(buf, length))) break;
    if (lines > 0) text += kLineEnd;
    // A line without a CR after it runs to the end of the file.
    ok = AppendRange(file, start, next >= 0 ? next - 2 : -1, text);
    ++lines;
  }
  _lclose(file);
  return ok;
}

bool PutOnClipboard(HWND window, const std::string& text) {
  const HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<DWORD>(text.size() + 1));
  if (!block) return false;
  char* bytes = static_cast<char*>(GlobalLock(block));
  std::memcpy(bytes, text.c_str(), text.size() + 1);
  GlobalUnlock(block);
  if (!OpenClipboard(window)) {
    GlobalFree(block);
    return false;
  }
  EmptyClipboard();
  const bool taken = static_cast<bool>(SetClipboardData(CF_TEXT, block));
  if (!taken) GlobalFree(block);
  CloseClipboard();
  return taken;
}

void CopyShownText(HWND window) {
  std::string text;
  if (App.ViewMode == kMessageView) {
    if (App.CurMsg == -1) return;
    if (!MessageText(App.CurMsg, text)) {
      TellLogNotFound(window, "File Open6");
      return;
    }
  } else if (App.ViewMode == kStatusView || App.ViewMode == kBoardView) {
    if (!RawViewText(text)) {
      TellLogNotFound(window, "File Open6");
      return;
    }
  } else {
    return;
  }
  // CF_TEXT ends at its first NUL: the copy is cut there, and the user told.
  const std::size_t nul = text.find('\0');
  if (nul != std::string::npos) text.resize(nul);
  if (!PutOnClipboard(window, text)) {
    MessageBox(window, "クリップボードに入れられませんでした。", "コピー", MB_OK);
    return;
  }
  if (nul != std::string::npos) {
    char notice[256];
    wsprintf(
        notice,
        "コピーする文の %d バイト目に NUL（0x00）がありました。クリップボードの文はそこで終わる"
        "ため、その前の %d バイトだけをコピーしました。",
        static_cast<int>(nul) + 1, static_cast<int>(nul));
    MessageBox(window, notice, "コピー", MB_OK | MB_ICONEXCLAMATION);
  }
}

}  // namespace velna
