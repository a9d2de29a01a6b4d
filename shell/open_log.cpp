// Opening a log: the log room chooses and indexes it, the settings room puts
// its net profile in force, and the shell refills the list window.
#include "shell/open_log.h"

#include <cstdint>

#include "log/log_choice.h"
#include "log/message_index.h"
#include "settings/settings_file.h"
#include "shell/list_window.h"
#include "state/app_state.h"
#include "state/wait_cursor.h"

namespace velna {

namespace {

// "翠灯 （LOG： HANDLE）": at most 51 bytes.
void SetLogTitle(HWND window) {
  char title[52];
  wsprintf(title, "翠灯 （%s： %s）", App.LogTitle, App.ActiveProfile.HANDLE);
  SetWindowText(window, title);
}

}  // namespace

void OpenLog(HWND window) {
  if (!IndexTablesReady()) {
    MessageBox(window, "索引の領域が確保できなかったため、ログを開けません。", "Index Alloc Error",
               MB_OK);
    return;
  }
  if (!ChooseLogFile(window)) return;
  const HCURSOR previous = BeginWait();
  ResetMessageList();
  BuildMessageIndex(window);
  SelectNetProfile();
  SetLogTitle(window);
  FillMessageList();
  App.MarkCount = 0;
  for (std::int16_t& mark : App.Marks) mark = -1;
  App.CurMsg = -1;
  EndWait(previous);
}

}  // namespace velna
