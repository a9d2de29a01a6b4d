// Opening a log: the log room chooses and indexes it, the settings room puts
// its net profile in force, and the shell refills the list window.
#include "shell/open_log.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "log/log_choice.h"
#include "log/message_index.h"
#include "settings/settings_file.h"
#include "shell/list_window.h"
#include "shell/shown_message.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "state/error_reason.h"
#include "state/marks.h"
#include "state/wait_cursor.h"

namespace velna {

namespace {

// "翠灯 （LOG： HANDLE）": at most 51 bytes.
void SetLogTitle(HWND window) {
  char title[52];
  wsprintf(title, "翠灯 （%s： %s）", App.LogTitle, App.ActiveProfile.HANDLE);
  SetWindowText(window, title);
}

// A log this long shows the List's first lines before its index is built
// whole, as soon as pass 1 has found enough messages to fill the list box
// or read kFirstLinesReach bytes: reading and listing the rest takes a
// millisecond or more (a few hundred milliseconds for a log of 1 GB).
constexpr std::int64_t kLongLog = 256 << 10;
constexpr std::int64_t kFirstLinesReach = 2 << 20;

bool IsLongLog(HFILE log) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(log, &info) &&
         (std::int64_t{info.nFileSizeHigh} << 32 | info.nFileSizeLow) > kLongLog;
}

// The steps after the choice of App.LogPath and App.LogTitle: the index,
// the profile, the title and the list. A log that cannot be opened changes
// nothing: the open log stays with its path, title, profile, list and marks.
bool OpenChosenLog(HWND window, const char* open_path, const char* open_title) {
  const HCURSOR previous = BeginWait();
  const HFILE log = OpenLogToIndex(window);
  if (log == HFILE_ERROR) {
    CopyText(App.LogPath, std::string_view(open_path));
    CopyText(App.LogTitle, std::string_view(open_title));
    EndWait(previous);
    return false;
  }
  ResetMessageList();
  const FirstMessages first{ListLinesInView(), kFirstLinesReach, ShowFirstListLines};
  BuildMessageIndexOf(window, log, kMaxIndexedOffset, IndexSearches::kWidest,
                      IsLongLog(log) ? &first : nullptr);
  SelectNetProfile();
  SetLogTitle(window);
  FillMessageList();
  ClearMarks();
  ShowMessage(-1);
  EndWait(previous);
  return true;
}

constexpr char kTooLong[] = "名前が長すぎます。短い名前のファイルを選んでください。";

bool TellNoIndexTables(HWND window) {
  if (IndexTablesReady()) return false;
  MessageBox(window, "索引の領域が確保できなかったため、ログを開けません。", "Index Alloc Error",
             MB_OK);
  return true;
}

// The first argument of a command line: up to the first blank outside
// double quotes; inside them a blank is part of it and two quotes stand for
// one. Blanks and quotes are never the trail byte of a double-byte
// character, so the bytes can be scanned as they are.
std::string FirstArgument(std::string_view line) {
  std::string argument;
  std::size_t i = line.find_first_not_of(" \t");
  bool quoted = false;
  for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')); ++i) {
    if (line[i] != '"') {
      argument += line[i];
    } else if (quoted && i + 1 < line.size() && line[i + 1] == '"') {
      argument += '"';
      ++i;
    } else {
      quoted = !quoted;
    }
  }
  return argument;
}

// The name is shown whole, however long. The texts go through wsprintf as
// they stand, so that no compiler folds them into stores of their bytes.
void TellCannotOpen(HWND window, std::string_view path, const char* reason) {
  char head[64];
  wsprintf(head, "次のログファイルを開けません。\n");
  std::string text = head;
  text.append(path);
  text += '\n';
  text += reason;
  MessageBox(window, text.c_str(), "ログの選択", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

void OpenLog(HWND window) {
  if (TellNoIndexTables(window)) return;
  char open_path[sizeof App.LogPath];
  char open_title[sizeof App.LogTitle];
  CopyText(open_path, TextOf(App.LogPath));
  CopyText(open_title, TextOf(App.LogTitle));
  if (!ChooseLogFile(window)) return;
  OpenChosenLog(window, open_path, open_title);
}

void OpenLogOfCommandLine(HWND window, const char* command_line) {
  const std::string argument = FirstArgument(command_line ? command_line : "");
  if (argument.empty() || TellNoIndexTables(window)) return;
  char path[sizeof App.LogPath];
  if (argument.size() + 1 > sizeof path) {
    TellCannotOpen(window, argument, kTooLong);
    return;
  }
  CopyText(path, argument);
  // OpenFile names the file it found by its full path: a relative name is
  // taken from the current directory.
  OFSTRUCT info;
  if (OpenFile(path, &info, OF_EXIST) == HFILE_ERROR) {
    char reason[192];
    LastErrorReason(reason);
    char why[256];
    wsprintf(why, "%s\nファイルがあるか、読み取れるかを確かめてください。", reason);
    TellCannotOpen(window, argument, why);
    return;
  }
  const std::string_view full = TextOf(info.szPathName);
  // The full path, cut to the field, would name another file.
  if (!full.ends_with(argument)) {
    TellCannotOpen(window, argument, kTooLong);
    return;
  }
  OpenLogAt(window, full, argument);
  ShowView(kMessageView);
  InvalidateRect(window, nullptr, TRUE);
}

void ReindexChangedLog(HWND window) {
  char path[sizeof App.LogPath];
  char title[sizeof App.LogTitle];
  CopyText(path, TextOf(App.LogPath));
  CopyText(title, TextOf(App.LogTitle));
  OpenChosenLog(window, path, title);
}

bool OpenLogAt(HWND window, std::string_view path, std::string_view shown_name) {
  if (TellNoIndexTables(window)) return false;
  const std::string_view title = path.substr(path.rfind('/') + 1);
  if (path.size() + 1 > sizeof App.LogPath || title.size() + 1 > sizeof App.LogTitle) {
    TellCannotOpen(window, shown_name.empty() ? path : shown_name, kTooLong);
    return false;
  }
  char open_path[sizeof App.LogPath];
  char open_title[sizeof App.LogTitle];
  CopyText(open_path, TextOf(App.LogPath));
  CopyText(open_title, TextOf(App.LogTitle));
  CopyText(App.LogPath, path);
  CopyText(App.LogTitle, title);
  return OpenChosenLog(window, open_path, open_title);
}

void CloseLog(HWND window) {
  ResetMessageList();
  App.LogPath[0] = '\0';
  App.LogTitle[0] = '\0';
  App.MsgCount = 0;
  for (char(&name)[kBoardNameSize] : App.BoardNames) name[0] = '\0';
  App.BoardCount = 0;
  ClearMarks();
  ShowMessage(-1);
  App.BodyLines = 0;
  App.ViewHeight = 0;
  SetScrollPos(window, SB_VERT, 0, FALSE);
  SetWindowText(window, kProgramTitle);
}

}  // namespace velna
