// The log dialog and the deletion dialog, both the platform's file-open
// dialog started in the log directory of the net profile in force.
#include "log/log_choice.h"

#include <string_view>

#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "state/error_reason.h"

namespace velna {

namespace {

constexpr char kLogFilter[] =
    "Log Files(*.log)\0*.log\0Text Files(*.txt)\0*.txt\0All Files(*.*)\0*.*\0";
constexpr char kDeleteFilter[] =
    "Log Files(*.log)\0*.log\0Text Files(*.txt)\0*.txt\0Text Files(*.up)\0*.up\0"
    "All Files(*.*)\0*.*\0";
constexpr char kDialogTitle[] = "ファイルの選択";

template <std::size_t P, std::size_t T>
BOOL RunFileDialog(HWND window, const char* filter, char (&path)[P], char (&title)[T],
                   const char* default_extension) {
  OPENFILENAME request;
  request.hwndOwner = window;
  request.lpstrFilter = filter;
  request.nFilterIndex = 1;
  request.lpstrFile = path;
  request.nMaxFile = P;
  request.lpstrFileTitle = title;
  request.nMaxFileTitle = T;
  request.lpstrInitialDir = App.ActiveProfile.LogDir;
  request.lpstrTitle = kDialogTitle;
  request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  request.lpstrDefExt = default_extension;
  return GetOpenFileName(&request);
}

}  // namespace

// The dialog fills buffers of its own: LogPath and LogTitle keep naming the
// open log while the dialog is up (the main window may repaint meanwhile)
// and change only when a file was chosen.
BOOL ChooseLogFile(HWND window) {
  char path[sizeof App.LogPath] = "";
  char title[sizeof App.LogTitle] = "";
  if (App.LogDirTooLong != 0) ReportTooLongLogDir(window);
  // The directory is handed over without its trailing separator; the root
  // directory keeps it.
  const std::string_view dir = TextOf(App.ActiveProfile.LogDir);
  if (dir.size() > 1 && dir.back() == '/') App.ActiveProfile.LogDir[dir.size() - 1] = '\0';
  const BOOL chosen = RunFileDialog(window, kLogFilter, path, title, "log");
  if (chosen) {
    CopyText(App.LogPath, TextOf(path));
    CopyText(App.LogTitle, TextOf(title));
  }
  return chosen;
}

BOOL ChooseFileToDelete(HWND window) {
  App.DeletePath[0] = '\0';
  return RunFileDialog(window, kDeleteFilter, App.DeletePath, App.DeleteTitle, "log;up;txt");
}

namespace {

// "Do you delete it?" with the file's name and its directory on lines of
// their own; No is the default, so that Enter keeps the file.
bool ConfirmDeletion(HWND window) {
  const std::string_view path = TextOf(App.DeletePath);
  const std::size_t slash = path.rfind('/');
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // The root directory keeps its separator.
  const std::string_view dir = slash == std::string_view::npos ? std::string_view()
                               : slash == 0                    ? path.substr(0, 1)
                                                               : path.substr(0, slash);
  char name_text[sizeof App.DeletePath];
  char dir_text[sizeof App.DeletePath];
  CopyText(name_text, name);
  CopyText(dir_text, dir);
  char question[320];
  wsprintf(question, "このファイルを削除しますか？\n\nファイル：%s\n場所　　：%s", name_text,
           dir_text);
  return MessageBox(window, question, "Kill File", MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

// Whether the open log's path names a file. A deletion took the open log
// when it did before and does not after: so the log deleted under another
// spelling of its path counts, and a second link to it, whose deletion
// leaves the log readable, does not.
bool LogExists() {
  OFSTRUCT info;
  return App.LogPath[0] != '\0' && OpenFile(App.LogPath, &info, OF_EXIST) != HFILE_ERROR;
}

}  // namespace

int DeleteChosenFile(HWND window, void (*close_open_log)(HWND)) {
  if (!ConfirmDeletion(window)) return 0;
  const bool log_existed = LogExists();
  OFSTRUCT info;
  char text[480];
  if (OpenFile(App.DeletePath, &info, OF_DELETE) == HFILE_ERROR) {
    char reason[192];
    LastErrorReason(reason);
    wsprintf(text, "Delete File\nファイルを削除できませんでした。\n%s\n%s", App.DeletePath, reason);
  } else {
    if (log_existed && !LogExists()) close_open_log(window);
    wsprintf(text, "Delete File\nファイルを削除しました。\n%s", App.DeletePath);
  }
  MessageBox(window, text, "Kill File", MB_OK);
  return 1;
}

}  // namespace velna
