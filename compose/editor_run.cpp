// RunEditor, the search for the editor's task, and the road from the editor
// to the up file with its second chances. The wait sleeps in GetMessage and
// dispatches every message, those of the editor's own windows when it runs
// on the platform's desktop included; the main window's lock (EditorBusy)
// keeps its commands and paints out meanwhile.
#include "compose/editor_run.h"

#include <algorithm>
#include <string_view>

#include "compose/composition_encoding.h"
#include "compose/up_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr UINT kEditorTimerId = 1;
constexpr UINT kEditorTimerMs = 150;

// EditorCommand, a blank and the composition file's path in double quotes,
// so that blanks in the path neither split it nor add arguments.
void BuildCommandLine(char (&line)[212]) {
  if (App.TmpPath[0] == '\0')
    wsprintf(line, "%s ", App.EditorCommand);
  else
    wsprintf(line, "%s \"%s\"", App.EditorCommand, App.TmpPath);
}

// The editor's task: the task of its first window when it runs on the
// platform's desktop, else the process that WinExec started, so that a host
// program is waited for until it ends.
HTASK EditorTask(UINT exec_result) {
  const HTASK task = FindEditorTask(App.Instance, exec_result);
  if (task) return task;
  return GetInstanceTask(HINSTANCE(static_cast<WORD>(exec_result)));
}

// Pumps every message until the task has ended. A quit request ends the
// wait and is passed on to the program's own loop.
void WaitForTask(HTASK task) {
  MSG message;
  while (IsTask(task)) {
    if (!GetMessage(&message, HWND(), 0, 0)) {
      PostQuitMessage(static_cast<int>(message.wParam));
      return;
    }
    TranslateMessage(&message);
    DispatchMessage(&message);
  }
}

// What the error codes of WinExec mean to a user.
const char* ExecFailureReason(UINT code) {
  switch (code) {
    case 2:
      return "そのプログラムが見つかりません";
    case 3:
      return "そのパスのディレクトリが見つかりません";
    case 5:
      return "そのファイルは実行できません（実行の許可がありません）";
    case 8:
      return "メモリが足りません";
    case 11:
      return "実行できる形式のファイルではありません";
    default:
      return "起動できない理由がわかりません";
  }
}

void ReportExecFailure(HWND main_window, UINT code) {
  char text[512];
  wsprintf(text,
           "エディターを起動できませんでした。\n%s\n理由：%s（エラー %u）\n\n"
           "何も書き込みません。「エディターの登録」で確かめてください。\n"
           "書く文は次のファイルに残っています。\n%s",
           App.EditorCommand, ExecFailureReason(code), code, App.TmpPath);
  MessageBox(main_window, text, "エディター", MB_OK | MB_ICONEXCLAMATION);
}

// Starts the editor and waits for it with the main window locked as an
// icon. False when it could not be started (told).
bool EditAndWait(HWND main_window, int show) {
  char line[212];
  BuildCommandLine(line);
  const UINT exec_result = WinExec(line, static_cast<UINT>(show));
  if (exec_result < 32) {
    ReportExecFailure(main_window, exec_result);
    return false;
  }
  App.EditorBusy = 1;
  App.EditorTimer = SetTimer(main_window, kEditorTimerId, kEditorTimerMs, nullptr);
  ShowWindow(main_window, SW_MINIMIZE);
  WaitForTask(EditorTask(exec_result));
  App.EditorBusy = 0;
  if (App.EditorTimer != 0) KillTimer(main_window, kEditorTimerId);
  ShowWindow(main_window, SW_SHOWNOACTIVATE);
  return true;
}

// The program name of the editor command: its first argument, without
// quotes and without its directory.
std::string_view EditorProgramName() {
  std::string_view command = TextOf(App.EditorCommand);
  command.remove_prefix(std::min(command.size(), command.find_first_not_of(" \t")));
  const bool quoted = command.starts_with('"');
  if (quoted) command.remove_prefix(1);
  command = command.substr(0, command.find_first_of(quoted ? "\"" : " \t"));
  const std::size_t slash = command.find_last_of("/\\");
  return slash == std::string_view::npos ? command : command.substr(slash + 1);
}

bool IsBuiltInEditor() {
  const std::string_view name = EditorProgramName();
  constexpr std::string_view kBuiltIn = "notepad.exe";
  if (name.size() != kBuiltIn.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const char c =
        name[i] >= 'A' && name[i] <= 'Z' ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    if (c != kBuiltIn[i]) return false;
  }
  return true;
}

// The registered editor edits in UTF-8 when the settings say so; the
// built-in editor always works in Shift-JIS.
bool EditsInUtf8() { return App.EditorUtf8 != 0 && !IsBuiltInEditor(); }

}  // namespace

BOOL I2T_ENUMWINDOWSPROC(HWND window, LPARAM value) {
  if (GetWindowWord(window, GWW_HINSTANCE) != LOWORD(value)) return TRUE;
  App.EditorWindow = window;
  return FALSE;
}

HTASK FindEditorTask(HINSTANCE program, UINT exec_result) {
  App.EditorWindow = nullptr;
  const FARPROC callback =
      MakeProcInstance(reinterpret_cast<FARPROC>(I2T_ENUMWINDOWSPROC), program);
  EnumWindows(reinterpret_cast<WNDENUMPROC>(callback), static_cast<LPARAM>(LOWORD(exec_result)));
  FreeProcInstance(callback);
  if (!App.EditorWindow) return HTASK();
  return GetWindowTask(App.EditorWindow);
}

std::int16_t RunEditor(HWND main_window, int show) {
  if (App.EditorCommandTooLong != 0) {
    MessageBox(main_window,
               "[EDITER] の PATH が長すぎます（127 バイトまでです）。\n"
               "エディターを起動せず、何も書き込みません。",
               "エディター", MB_OK);
    return 0;
  }
  // The path goes in double quotes, which cannot hold one of its own: the
  // editor would get another path.
  if (TextOf(App.TmpPath).find('"') != std::string_view::npos) {
    char text[384];
    wsprintf(text,
             "書く文のファイルのパスに「\"」があるので、エディターに渡せません。\n%s\n"
             "エディターを起動せず、何も書き込みません。\n"
             "「\"」のないディレクトリに翠灯を置いてください。",
             App.TmpPath);
    MessageBox(main_window, text, "エディター", MB_OK | MB_ICONEXCLAMATION);
    return 0;
  }
  const bool utf8 = EditsInUtf8();
  if (utf8 && !CompositionToUtf8(main_window)) return 0;
  for (;;) {
    if (!EditAndWait(main_window, show)) return 0;
    if (!utf8) break;
    const FromUtf8 back = CompositionFromUtf8(main_window);
    if (back == FromUtf8::Converted) break;
    if (back == FromUtf8::Kept) return 0;
  }
  const int answer = MessageBox(main_window, "これを書き込みますか？", "アペンド", MB_YESNO);
  return answer == IDYES ? 1 : 0;
}

std::int16_t EditAndAppend(HWND main_window, int show, AppendOperation append, int mode) {
  for (;;) {
    if (RunEditor(main_window, show) != 1) return 0;
    const std::int16_t result = append(main_window, mode);
    if (result != kEditTextAgain) return result;
  }
}

}  // namespace velna
