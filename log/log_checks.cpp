// The log's identity kept by the index build and checked before a command
// reads a message through the index; the NUL check of header lines.
#include "log/log_checks.h"

#include <string_view>

#include "log/message_index.h"
#include "state/app_state.h"
#include "state/error_reason.h"

namespace velna {

namespace {

// The index's texts take at most this much of a header line.
constexpr UINT kHeaderTextReach = 69;

}  // namespace

// Volume and file index tell a log replaced under the same path; size and write time tell one
// rewritten in place, which keeps its file index.
bool SameUnchangedFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow && a.nFileSizeHigh == b.nFileSizeHigh &&
         a.nFileSizeLow == b.nFileSizeLow &&
         a.ftLastWriteTime.dwLowDateTime == b.ftLastWriteTime.dwLowDateTime &&
         a.ftLastWriteTime.dwHighDateTime == b.ftLastWriteTime.dwHighDateTime;
}

void RememberIndexedLog(HFILE file) {
  // A failed query clears the flag, and IndexedLogUnchanged then answers true without opening the
  // log, as it has nothing to compare.
  App.IndexedLogKnown = GetFileInformationByHandle(file, &App.IndexedLog) ? 1 : 0;
}

bool IndexedLogUnchanged(HWND window, void (*reindex)(HWND)) {
  if (App.LogPath[0] == '\0' || !App.IndexedLogKnown) return true;
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) return true;
  BY_HANDLE_FILE_INFORMATION now;
  // A query that fails here counts as a change and leads to a new index.
  const bool same =
      GetFileInformationByHandle(file, &now) && SameUnchangedFile(now, App.IndexedLog);
  _lclose(file);
  if (same) return true;
  reindex(window);
  // wsprintf is given no buffer size, so the array holds the longest LogPath plus 256 bytes for
  // the fixed text.
  char text[sizeof App.LogPath + 256];
  wsprintf(text,
           "ログファイルが、索引を作った後で書き換えられていました。\n%s\n"
           "索引を作り直しました。メッセージを選び直してから、もう一度操作してください。",
           App.LogPath);
  MessageBox(window, text, "ログファイル", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

int HeaderLineWithNul(int k) {
  OFSTRUCT info;
  const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
  if (file == HFILE_ERROR) return -1;
  char* const buf = App.LineBuf;
  UINT count = 0;
  UINT length = 0;
  int found = 0;
  std::int32_t start = App.MsgOffsets[k];
  // A line without a successor gives start -1, so a message with fewer than three lines ends the
  // loop early.
  for (int line = 1; line <= 3 && start >= 0 && found == 0; ++line) {
    const std::int32_t next = NextLineStart(file, start, buf, count, length);
    if (count == 0) break;
    // The explicit length keeps NULs inside the view. Counting from 0, a NUL at byte 68 is found
    // and one at byte 69 is ignored.
    const std::string_view text(buf, length < kHeaderTextReach ? length : kHeaderTextReach);
    if (text.find('\0') != std::string_view::npos) found = line;
    start = next;
  }
  _lclose(file);
  return found;
}

void TellLogNotFound(HWND owner, const char* caption) {
  char reason[200];
  // The reason is fetched first, before another system call can replace the last error.
  LastErrorReason(reason);
  char text[400];
  wsprintf(text, "Not found file\nログファイルを読めませんでした。\n%s\n%s", App.LogPath, reason);
  MessageBox(owner, text, caption, MB_OK);
}

}  // namespace velna
