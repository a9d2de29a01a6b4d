// The two board dialogs fill their list from the board list and leave the
// chosen entry in AppState; ComposeNewWrite prepares the composition file,
// runs the editor and appends, all under the composition's lock.
#include "compose/new_write.h"

#include "compose/composition_file.h"
#include "compose/editor_run.h"
#include "compose/reply.h"
#include "compose/up_file.h"
#include "look/dialog_look.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

void FillBoardList(HWND dialog, int list) {
  for (int b = 0; b < kMaxBoards && App.BoardNames[b][0] != '\0'; ++b) {
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(App.BoardNames[b]));
  }
}

std::int16_t SelectedBoard(HWND dialog, int list) {
  const LRESULT selected = SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0);
  return selected < 0 || selected >= kMaxBoards ? std::int16_t{-1}
                                                : static_cast<std::int16_t>(selected);
}

bool IsOneLineBoard(std::int16_t board) {
  return board >= 0 && board < kMaxBoards && App.BoardNames[board][3] == '#';
}

void ReportNoCompositionFile(HWND owner) {
  char text[256];
  if (App.TmpPath[0] == '\0')
    wsprintf(text, "書く文のファイルは、ログを開くと決まります。先にログを開いてください。");
  else
    wsprintf(text, "書く文のファイルを作れませんでした。\n%s", App.TmpPath);
  MessageBox(owner, text, "File Open4", MB_OK);
}

}  // namespace

BOOL NEWWRITE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = AnswerDialogLook(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_INITDIALOG:
      FillBoardList(dialog, kNewWriteBoardList);
      SendDlgItemMessage(dialog, kNewWriteSubjectField, EM_LIMITTEXT,
                         sizeof App.NewWriteSubject - 1, 0);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        App.NewWriteDialogOk = 1;
        App.NewWriteBoard = SelectedBoard(dialog, kNewWriteBoardList);
        GetDlgItemText(dialog, kNewWriteSubjectField, App.NewWriteSubject,
                       sizeof App.NewWriteSubject);
        if (App.NewWriteBoard == -1) App.NewWriteDialogOk = 0;
      } else if (wParam == IDCANCEL) {
        App.NewWriteDialogOk = 0;
      } else {
        return FALSE;
      }
      EndProgramDialog(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL MOVERES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = AnswerDialogLook(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_INITDIALOG:
      FillBoardList(dialog, kMoveReplyBoardList);
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK) {
        App.MoveReplyDialogOk = 1;
        App.MoveReplyBoard = SelectedBoard(dialog, kMoveReplyBoardList);
        if (App.MoveReplyBoard == -1) App.MoveReplyDialogOk = 0;
      } else if (wParam == IDCANCEL) {
        App.MoveReplyDialogOk = 0;
      } else {
        return FALSE;
      }
      EndProgramDialog(dialog);
      return TRUE;
    default:
      return FALSE;
  }
}

std::int16_t ComposeNewWrite(HWND main_window, int mode) {
  if (App.EditorBusy) return 0;
  App.OneLineWrite = 0;
  const bool one_line = mode == kNewWriteMode && IsOneLineBoard(App.NewWriteBoard);
  CompositionLock lock;
  if (!lock.TakeForComposition(main_window)) return 0;
  const HFILE composition = CreateCompositionFile();
  if (composition == HFILE_ERROR) {
    ReportNoCompositionFile(main_window);
    return 0;
  }
  const bool written = one_line || WriteSignature(composition);
  _lclose(composition);
  if (!written) {
    ReportCompositionWriteFailure(main_window);
    return 0;
  }
  if (one_line) {
    App.OneLineWrite = 1;
    return AppendNewWrite(main_window, mode);
  }
  return EditAndAppend(main_window, SW_SHOWNORMAL, AppendNewWrite, mode);
}

}  // namespace velna
