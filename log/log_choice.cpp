// The log dialog and the deletion dialog, both the platform's file-open
// dialog started in the log directory of the net profile in force.
#include "log/log_choice.h"

#include <string_view>

#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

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

int DeleteChosenFile(HWND window) {
  OFSTRUCT info;
  if (OpenFile(App.DeletePath, &info, OF_DELETE) == HFILE_ERROR) {
    char text[192];
    wsprintf(text, "ファイルを削除できませんでした。\n%s", App.DeletePath);
    MessageBox(window, text, "Kill File", MB_OK);
  } else {
    MessageBox(window, "Delete File", "Kill File", MB_OK);
  }
  return 1;
}

}  // namespace velna
