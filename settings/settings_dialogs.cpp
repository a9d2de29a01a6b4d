// The three small settings dialogs: the editor command (typed, or chosen in
// the file dialog) with whether it edits in UTF-8, the quote header and the
// name used for one handle.
#include "settings/settings_dialogs.h"

#include <string_view>

#include "look/dialog_table.h"
#include "resources/control_ids.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr char kEditorFilter[] = "Exe Files(*.exe)\0*.exe\0All Files(*.*)\0*.*\0";

void LimitField(HWND dialog, int id, std::size_t size) {
  SendDlgItemMessage(dialog, id, EM_LIMITTEXT, static_cast<WPARAM>(size - 1), 0);
}

// ---- Editor ------------------------------------------------------------------

bool HasBlank(std::string_view text) { return text.find_first_of(" \t") != std::string_view::npos; }

bool IsQuoted(std::string_view text) {
  return text.size() >= 2 && text.front() == '"' && text.back() == '"';
}

// A chosen path with a blank in it is shown in double quotes, so that the
// editor's command line names the program whole; the file dialog is offered
// the path without them, and leaves room for them.
bool BrowseForEditor(HWND dialog) {
  char before[sizeof App.EditorPathEntry];
  CopyText(before, TextOf(App.EditorPathEntry));
  if (IsQuoted(TextOf(before))) {
    const std::string_view inside = TextOf(before).substr(1);
    CopyText(App.EditorPathEntry, inside.substr(0, inside.size() - 1));
  }
  OPENFILENAME request;
  request.hwndOwner = dialog;
  request.lpstrFilter = kEditorFilter;
  request.nFilterIndex = 1;
  request.lpstrFile = App.EditorPathEntry;
  request.nMaxFile = sizeof App.EditorPathEntry - 2;
  request.lpstrFileTitle = App.EditorFileTitle;
  request.nMaxFileTitle = sizeof App.EditorFileTitle;
  request.lpstrTitle = "エディターの選択";
  request.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  request.lpstrDefExt = "exe";
  if (!GetOpenFileName(&request)) {
    CopyText(App.EditorPathEntry, TextOf(before));
  } else if (HasBlank(TextOf(App.EditorPathEntry))) {
    char quoted[sizeof App.EditorPathEntry];
    wsprintf(quoted, "\"%s\"", App.EditorPathEntry);
    CopyText(App.EditorPathEntry, TextOf(quoted));
  }
  SetDlgItemText(dialog, IDC_EDITER_PATH, App.EditorPathEntry);
  return false;
}

// An empty field keeps the command that the settings file holds: before the
// first log opening the command in force is still the default, which would
// be written over the user's. A typed command is in force at once, also in
// place of one that was too long.
bool RegisterEditor(HWND dialog) {
  if (RefusedForControlByte(dialog, IDC_EDITER_PATH, "エディターのパスとファイル名")) return false;
  GetDlgItemText(dialog, IDC_EDITER_PATH, App.EditorPathEntry, sizeof App.EditorPathEntry);
  App.EditorDialogOk = 1;
  if (App.EditorPathEntry[0] == '\0') {
    LoadEditorCommand();
  } else {
    CopyText(App.EditorCommand, TextOf(App.EditorPathEntry));
    App.EditorCommandTooLong = 0;
  }
  App.EditorUtf8 = IsDlgButtonChecked(dialog, IDC_EDITER_UTF8) != 0 ? 1 : 0;
  return true;
}

// The box shows the setting as the file holds it, so that "登録" changes
// only what the user changed.
BOOL InitEditorDialog(HWND dialog) {
  LimitField(dialog, IDC_EDITER_PATH, sizeof App.EditorPathEntry);
  CheckDlgButton(dialog, IDC_EDITER_UTF8, ReadEditorUtf8() ? 1 : 0);
  return TRUE;
}

constexpr DialogCommand kEditorCommands[] = {
    {IDC_EDITER_BROWSE, BrowseForEditor},
    {IDOK, RegisterEditor},
    {IDCANCEL, EndsUnconfirmed<&AppState::EditorDialogOk>}};
constexpr DialogTable kEditorDialog{InitEditorDialog, kEditorCommands};

// ---- Quote header ------------------------------------------------------------

bool ChangeQuoteHeader(HWND dialog) {
  if (RefusedForControlByte(dialog, IDC_INYO_NEW, "引用ヘッダの設定")) return false;
  GetDlgItemText(dialog, IDC_INYO_NEW, App.NewQuoteHeader, sizeof App.NewQuoteHeader);
  WriteSetting("INYOHEADA", "STRING", App.NewQuoteHeader);
  CopyText(App.QuoteHeader, TextOf(App.NewQuoteHeader));
  return true;
}

// The focus starts in the field to be typed, not on the first button.
BOOL InitQuoteHeaderDialog(HWND dialog) {
  SetDlgItemText(dialog, IDC_INYO_CURRENT, App.QuoteHeader);
  LimitField(dialog, IDC_INYO_NEW, sizeof App.NewQuoteHeader);
  SetFocus(GetDlgItem(dialog, IDC_INYO_NEW));
  return FALSE;
}

constexpr DialogCommand kQuoteHeaderCommands[] = {{IDOK, ChangeQuoteHeader},
                                                  {IDCANCEL, EndsDialog}};
constexpr DialogTable kQuoteHeaderDialog{InitQuoteHeaderDialog, kQuoteHeaderCommands};

// ---- Handle header -----------------------------------------------------------

// A handle that the settings file could not give back as it was typed is
// refused while the dialog is still open, so that it can be corrected.
bool RegisterHandleHeader(HWND dialog) {
  if (RefusedForControlByte(dialog, IDC_HEADER_HANDLE, "ハンドル") ||
      RefusedForControlByte(dialog, IDC_HEADER_NICKNAME, "変更後の呼び名"))
    return false;
  GetDlgItemText(dialog, IDC_HEADER_HANDLE, App.HeaderHandle, sizeof App.HeaderHandle);
  GetDlgItemText(dialog, IDC_HEADER_NICKNAME, App.HeaderNickname, sizeof App.HeaderNickname);
  const bool both = App.HeaderHandle[0] != '\0' && App.HeaderNickname[0] != '\0';
  if (both && !CanStoreAsKey(TextOf(App.HeaderHandle))) {
    MessageBox(dialog,
               "このハンドルは設定ファイルに登録できません。\n"
               "「=」を含むもの、「[」や「;」で始まるもの、\n"
               "前後に空白があるものは使えません。",
               "入力エラー", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, IDC_HEADER_HANDLE));
    return false;
  }
  App.HeaderDialogOk = both ? 1 : 0;
  return true;
}

BOOL InitHandleHeaderDialog(HWND dialog) {
  LimitField(dialog, IDC_HEADER_HANDLE, sizeof App.HeaderHandle);
  LimitField(dialog, IDC_HEADER_NICKNAME, sizeof App.HeaderNickname);
  SetFocus(GetDlgItem(dialog, IDC_HEADER_HANDLE));
  return FALSE;
}

constexpr DialogCommand kHandleHeaderCommands[] = {
    {IDOK, RegisterHandleHeader}, {IDCANCEL, EndsUnconfirmed<&AppState::HeaderDialogOk>}};
constexpr DialogTable kHandleHeaderDialog{InitHandleHeaderDialog, kHandleHeaderCommands};

}  // namespace

BOOL SETEDITER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kEditorDialog, dialog, message, wParam, lParam);
}

BOOL INYO(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kQuoteHeaderDialog, dialog, message, wParam, lParam);
}

BOOL HEADER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kHandleHeaderDialog, dialog, message, wParam, lParam);
}

}  // namespace velna
