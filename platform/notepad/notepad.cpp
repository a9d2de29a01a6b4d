// The built-in "notepad.exe": a Shift-JIS text editor that runs as a task of
// this process on the same desktop. Its frame window holds one multi-line
// edit control; the file is read and saved byte for byte (document.cpp).
//
// Where to start reading: start_editor (what WinExec calls), then
// frame_procedure and its helpers.
#include "notepad/notepad.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gdi/gdi.h"
#include "kernel/codepage.h"
#include "kernel/kernel.h"
#include "kernel/process.h"
#include "notepad/document.h"
#include "user/multiline_edit.h"
#include "user/templates.h"
#include "user/window_state.h"

namespace plat::notepad {

namespace {

constexpr const char* kClassName = "Notepad";
constexpr const char* kMenuName = "NOTEPADMENU";
constexpr int kEditId = 1;
constexpr int kMinimumHeight = 200;
// Posted to itself by a frame whose file could not be read, so that the
// report waits for a message loop instead of running inside WinExec.
constexpr UINT kReportLoadFailure = WM_USER + 1;

// Menu command ids.
enum Command : WORD {
  kSave = 101,
  kExit = 102,
  kUndo = 201,
  kCut = 202,
  kCopy = 203,
  kPaste = 204,
  kDelete = 205,
  kSelectAll = 206,
};

struct MenuItem {
  const char* text = nullptr;  // nullptr: a separator
  Command command = kSave;
};

// The menu as a resource script, with the command ids above in place.
std::string menu_script() {
  // popup title, then its items: text and command ({} is a separator)
  const std::vector<std::pair<const char*, std::vector<MenuItem>>> menu = {
      {"ファイル", {{"上書き保存", kSave}, {}, {"終了", kExit}}},
      {"編集",
       {{"元に戻す", kUndo},
        {},
        {"切り取り", kCut},
        {"コピー", kCopy},
        {"貼り付け", kPaste},
        {"削除", kDelete},
        {},
        {"すべて選択", kSelectAll}}},
  };
  std::string script = std::string("MENU ") + kMenuName + "\n";
  for (const auto& [title, items] : menu) {
    script += std::string("  POPUP \"") + title + "\"\n";
    for (const MenuItem& item : items) {
      script += item.text ? std::string("    MENUITEM \"") + item.text + "\" " +
                                std::to_string(item.command) + "\n"
                          : std::string("    SEPARATOR\n");
    }
    script += "  END\n";
  }
  return script + "END\n";
}

struct Editor {
  HTASK task;
  std::string path;  // CP932, as the command line named it
  HWND edit;
  LoadResult loaded = LoadResult::kLoaded;
};

Editor* editor_of(HWND frame) { return user::window_state_as<Editor>(frame); }

// The editor's texts are written here in UTF-8 and shown in CP932.
std::string sjis(const char* utf8) {
  std::string out;
  return kernel::utf8_to_cp932(utf8, out) ? out : std::string(utf8);
}

std::string file_name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string title_of(const Editor& editor) {
  const std::string name = editor.path.empty() ? sjis("(無題)") : file_name_of(editor.path);
  return "notepad - " + name;
}

int report(HWND frame, const std::string& text, UINT type) {
  return MessageBox(frame, text.c_str(), "notepad", type);
}

// The file name of a command line's arguments: the rest of the line,
// without the blanks around it or the quotes of a quoted name.
std::string path_from_arguments(std::string_view arguments) {
  const auto blank = [](char c) { return c == ' ' || c == '\t'; };
  while (!arguments.empty() && blank(arguments.front())) arguments.remove_prefix(1);
  while (!arguments.empty() && blank(arguments.back())) arguments.remove_suffix(1);
  if (arguments.size() >= 2 && arguments.front() == '"' && arguments.back() == '"') {
    arguments = arguments.substr(1, arguments.size() - 2);
  }
  return std::string(arguments);
}

// ---- The file ----------------------------------------------------------------

bool save(HWND frame, Editor& editor) {
  if (editor.path.empty()) {
    report(frame, sjis("ファイル名がないため保存できません。"), MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  if (!save_document(editor.path, user::multiline_edit_lines(editor.edit))) {
    char reason[160];
    GetErrorText(GetLastError(), reason, sizeof reason);
    report(frame,
           editor.path + sjis("\nを保存できませんでした。\n理由：") + reason +
               sjis("\n元のファイルはそのまま残り、入力した文章はこのウィンドウにあります。"),
           MB_OK | MB_ICONEXCLAMATION);
    return false;
  }
  SendMessage(editor.edit, EM_SETMODIFY, FALSE, 0);
  return true;
}

// Asks about unsaved changes; true when the window may close.
bool may_close(HWND frame, Editor& editor) {
  if (!SendMessage(editor.edit, EM_GETMODIFY, 0, 0)) return true;
  const std::string name = editor.path.empty() ? sjis("(無題)") : editor.path;
  const int answer = report(frame, name + sjis("\nの内容は変更されています。保存しますか？"),
                            MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  if (answer == IDYES) return save(frame, editor);
  return answer == IDNO;
}

void report_load_failure(HWND frame, const Editor& editor) {
  const char* why = editor.loaded == LoadResult::kTooLarge
                        ? "\nは大きすぎるため開けません。"
                        : "\nを読み込めませんでした。ファイルの種類と読み取りの権限を確かめてく"
                          "ださい。";
  report(frame, editor.path + sjis(why), MB_OK | MB_ICONEXCLAMATION);
  // Nothing was shown or typed, so nothing can be lost by closing.
  DestroyWindow(frame);
}

// ---- The frame window ----------------------------------------------------------

void on_command(HWND frame, Editor& editor, WORD id) {
  const HWND edit = editor.edit;
  switch (id) {
    case kSave:
      save(frame, editor);
      return;
    case kExit:
      SendMessage(frame, WM_CLOSE, 0, 0);
      return;
    case kUndo:
      SendMessage(edit, WM_UNDO, 0, 0);
      return;
    case kCut:
      SendMessage(edit, WM_CUT, 0, 0);
      return;
    case kCopy:
      SendMessage(edit, WM_COPY, 0, 0);
      return;
    case kPaste:
      SendMessage(edit, WM_PASTE, 0, 0);
      return;
    case kDelete:
      SendMessage(edit, WM_CLEAR, 0, 0);
      return;
    case kSelectAll:
      SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));  // to the end, however long
      return;
    default:
      return;
  }
}

LRESULT frame_procedure(HWND frame, UINT message, WPARAM wParam, LPARAM lParam) {
  Editor* editor = editor_of(frame);
  if (!editor) return DefWindowProc(frame, message, wParam, lParam);
  switch (message) {
    case WM_SIZE: {
      RECT client;
      GetClientRect(frame, &client);
      MoveWindow(editor->edit, 0, 0, client.right, client.bottom, TRUE);
      return 0;
    }
    case WM_SETFOCUS:
      SetFocus(editor->edit);
      return 0;
    case WM_COMMAND:
      if (LOWORD(lParam) == 0) on_command(frame, *editor, LOWORD(wParam));
      return 0;
    case WM_CLOSE:
      if (may_close(frame, *editor)) DestroyWindow(frame);
      return 0;
    case kReportLoadFailure:
      report_load_failure(frame, *editor);
      return 0;
    case WM_DESTROY:
      // The task ends with its window; the wait of whoever started it
      // hears of it at once.
      kernel::end_builtin_task(editor->task);
      PostMessage(HWND(), WM_NULL, 0, 0);
      return 0;
    default:
      return DefWindowProc(frame, message, wParam, lParam);
  }
}

void register_class(HINSTANCE instance) {
  WNDCLASS wc;
  wc.lpfnWndProc = frame_procedure;
  wc.hInstance = instance;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = kClassName;
  RegisterClass(&wc);  // fails harmlessly when an earlier editor registered it
}

HMENU load_menu(HINSTANCE instance) {
  if (HMENU menu = LoadMenu(instance, kMenuName)) return menu;
  if (!user::load_resource_script(menu_script(), nullptr)) return HMENU();
  return LoadMenu(instance, kMenuName);
}

// The whole desktop above the row of icons, where the waiting program's icon
// stays in sight: 100 columns on the default desktop of 800 pixels.
RECT frame_rect() {
  const int screen_w = GetSystemMetrics(SM_CXSCREEN);
  const int screen_h = GetSystemMetrics(SM_CYSCREEN);
  // The row of icons along the bottom stays in view, the waiting program's
  // among them.
  const int icon_row = GetSystemMetrics(SM_CYICONSPACING);
  return RECT{0, 0, screen_w, std::max(kMinimumHeight, screen_h - icon_row)};
}

bool start_editor(HINSTANCE instance, HTASK task, std::string_view arguments, UINT show) {
  register_class(instance);
  auto editor = std::make_shared<Editor>();
  editor->task = task;
  editor->path = path_from_arguments(arguments);
  std::string text;
  if (!editor->path.empty()) editor->loaded = load_document(editor->path, text);

  const RECT r = frame_rect();
  const HWND frame = CreateWindow(kClassName, title_of(*editor).c_str(), WS_OVERLAPPEDWINDOW,
                                  r.left, r.top, r.right - r.left, r.bottom - r.top, HWND(),
                                  load_menu(instance), instance, nullptr);
  if (!frame) return false;
  editor->edit = CreateWindow("EDIT", "",
                              WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                                  ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                              0, 0, 0, 0, frame, HMENU(kEditId), instance, nullptr);
  if (!editor->edit) {
    DestroyWindow(frame);
    return false;
  }
  SendMessage(editor->edit, EM_LIMITTEXT, 0, 0);
  if (editor->loaded == LoadResult::kLoaded)
    user::set_multiline_edit_text(editor->edit, text, true);
  user::set_window_state(frame, editor);
  SendMessage(frame, WM_SIZE, SIZE_RESTORED, 0);
  ShowWindow(frame, static_cast<int>(show));
  SetFocus(editor->edit);
  const bool failed =
      editor->loaded == LoadResult::kFailed || editor->loaded == LoadResult::kTooLarge;
  if (failed) PostMessage(frame, kReportLoadFailure, 0, 0);
  return true;
}

}  // namespace

void install() { kernel::register_builtin_program("NOTEPAD.EXE", start_editor); }

}  // namespace plat::notepad
