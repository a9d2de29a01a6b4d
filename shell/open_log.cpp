// Opening a log: the log room chooses and indexes it, the settings room puts
// its net profile in force, and the shell refills the list window.
#include "shell/open_log.h"

#include <cstdint>

#include "log/log_choice.h"
#include "log/message_index.h"
#include "settings/settings_file.h"
#include "shell/list_window.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "state/wait_cursor.h"

namespace velna {

namespace {

// "翠灯 （LOG： HANDLE）": at most 51 bytes.
void SetLogTitle(HWND window) {
  char title[52];
  wsprintf(title, "翠灯 （%s： %s）", App.LogTitle, App.ActiveProfile.HANDLE);
  SetWindowText(window, title);
}

void ClearMarks() {
  App.MarkCount = 0;
  for (std::int16_t& mark : App.Marks) mark = -1;
}

}  // namespace

void OpenLog(HWND window) {
  if (!IndexTablesReady()) {
    MessageBox(window, "索引の領域が確保できなかったため、ログを開けません。", "Index Alloc Error",
               MB_OK);
    return;
  }
  char open_path[sizeof App.LogPath];
  char open_title[sizeof App.LogTitle];
  CopyText(open_path, TextOf(App.LogPath));
  CopyText(open_title, TextOf(App.LogTitle));
  if (!ChooseLogFile(window)) return;
  const HCURSOR previous = BeginWait();
  // A log that cannot be opened changes nothing: the open log stays with
  // its title, profile, list and marks.
  const HFILE log = OpenLogToIndex(window);
  if (log == HFILE_ERROR) {
    CopyText(App.LogPath, TextOf(open_path));
    CopyText(App.LogTitle, TextOf(open_title));
    EndWait(previous);
    return;
  }
  ResetMessageList();
  BuildMessageIndexOf(window, log, kMaxIndexedOffset);
  SelectNetProfile();
  SetLogTitle(window);
  FillMessageList();
  ClearMarks();
  App.CurMsg = -1;
  EndWait(previous);
}

void CloseLog(HWND window) {
  ResetMessageList();
  App.LogPath[0] = '\0';
  App.LogTitle[0] = '\0';
  App.MsgCount = 0;
  for (char(&name)[kBoardNameSize] : App.BoardNames) name[0] = '\0';
  App.BoardCount = 0;
  ClearMarks();
  App.CurMsg = -1;
  App.BodyLines = 0;
  App.ViewHeight = 0;
  SetScrollPos(window, SB_VERT, 0, FALSE);
  SetWindowText(window, kProgramTitle);
}

}  // namespace velna
