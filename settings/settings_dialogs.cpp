// The three small settings dialogs: the editor command (typed, or chosen in
// the file dialog) with whether it edits in UTF-8, the quote header and the
// name used for one handle.
#include "settings/settings_dialogs.h"

#include <string_view>

#include "look/dialog_look.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr int kEditorField = 400;
constexpr int kBrowseButton = 401;
constexpr int kUtf8Box = 402;
constexpr int kCurrentQuoteHeader = 700;
constexpr int kQuoteHeaderField = 701;
constexpr int kHandleField = 600;
constexpr int kNicknameField = 601;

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
void BrowseForEditor(HWND dialog) {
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
  SetDlgItemText(dialog, kEditorField, App.EditorPathEntry);
}

void RegisterEditor(HWND dialog) {
  GetDlgItemText(dialog, kEditorField, App.EditorPathEntry, sizeof App.EditorPathEntry);
  App.EditorDialogOk = 1;
  if (App.EditorPathEntry[0] != '\0') CopyText(App.EditorCommand, TextOf(App.EditorPathEntry));
  App.EditorUtf8 = IsDlgButtonChecked(dialog, kUtf8Box) != 0 ? 1 : 0;
  EndProgramDialog(dialog);
}

// ---- Quote header ------------------------------------------------------------

void ChangeQuoteHeader(HWND dialog) {
  GetDlgItemText(dialog, kQuoteHeaderField, App.NewQuoteHeader, sizeof App.NewQuoteHeader);
  WriteSetting("INYOHEADA", "STRING", App.NewQuoteHeader);
  CopyText(App.QuoteHeader, TextOf(App.NewQuoteHeader));
  EndProgramDialog(dialog);
}

// ---- Handle header -----------------------------------------------------------

// A handle that the settings file could not give back as it was typed is
// refused while the dialog is still open, so that it can be corrected.
void RegisterHandleHeader(HWND dialog) {
  GetDlgItemText(dialog, kHandleField, App.HeaderHandle, sizeof App.HeaderHandle);
  GetDlgItemText(dialog, kNicknameField, App.HeaderNickname, sizeof App.HeaderNickname);
  const bool both = App.HeaderHandle[0] != '\0' && App.HeaderNickname[0] != '\0';
  if (both && !CanStoreAsKey(TextOf(App.HeaderHandle))) {
    MessageBox(dialog,
               "このハンドルは設定ファイルに登録できません。\n"
               "「=」を含むもの、「[」や「;」で始まるもの、\n"
               "前後に空白があるものは使えません。",
               "入力エラー", MB_OK | MB_ICONEXCLAMATION);
    SetFocus(GetDlgItem(dialog, kHandleField));
    return;
  }
  App.HeaderDialogOk = both ? 1 : 0;
  EndProgramDialog(dialog);
}

}  // namespace

BOOL SETEDITER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = AnswerDialogLook(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_INITDIALOG:
      LimitField(dialog, kEditorField, sizeof App.EditorPathEntry);
      // The box shows the setting as the file holds it, so that "登録"
      // changes only what the user changed.
      CheckDlgButton(dialog, kUtf8Box, ReadEditorUtf8() ? 1 : 0);
      return TRUE;
    case WM_COMMAND:
      switch (wParam) {
        case kBrowseButton:
          BrowseForEditor(dialog);
          return TRUE;
        case IDOK:
          RegisterEditor(dialog);
          return TRUE;
        case IDCANCEL:
          App.EditorDialogOk = 0;
          EndProgramDialog(dialog);
          return TRUE;
        default:
          return FALSE;
      }
    default:
      return FALSE;
  }
}

// The focus starts in the field to be typed, not on the first button.
BOOL INYO(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = AnswerDialogLook(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_INITDIALOG:
      SetDlgItemText(dialog, kCurrentQuoteHeader, App.QuoteHeader);
      LimitField(dialog, kQuoteHeaderField, sizeof App.NewQuoteHeader);
      SetFocus(GetDlgItem(dialog, kQuoteHeaderField));
      return FALSE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        ChangeQuoteHeader(dialog);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        EndProgramDialog(dialog);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

BOOL HEADER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = AnswerDialogLook(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_INITDIALOG:
      LimitField(dialog, kHandleField, sizeof App.HeaderHandle);
      LimitField(dialog, kNicknameField, sizeof App.HeaderNickname);
      SetFocus(GetDlgItem(dialog, kHandleField));
      return FALSE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        RegisterHandleHeader(dialog);
        return TRUE;
      }
      if (wParam == IDCANCEL) {
        App.HeaderDialogOk = 0;
        EndProgramDialog(dialog);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace velna
