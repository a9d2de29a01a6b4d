// The two board dialogs fill their list from the board list and leave the
// chosen entry in AppState; ComposeNewWrite prepares the composition file,
// runs the editor and appends, all under the composition's lock.
#include "compose/new_write.h"

#include "compose/composition_file.h"
#include "compose/editor_run.h"
#include "compose/reply.h"
#include "compose/up_file.h"
#include "look/dialog_table.h"
#include "resources/control_ids.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

// Adds the names in table order and stops at the first empty one, so a board behind a gap is not
// offered. SelectedBoard takes an entry's position in the list as its index in BoardNames, so the
// list must keep this order.
void FillBoardList(HWND dialog, int list) {
  for (int b = 0; b < kMaxBoards && App.BoardNames[b][0] != '\0'; ++b) {
    SendDlgItemMessage(dialog, list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(App.BoardNames[b]));
  }
}

// With nothing selected LB_GETCURSEL gives LB_ERR, which is negative and becomes -1 here; any
// other result can index BoardNames.
std::int16_t SelectedBoard(HWND dialog, int list) {
  const LRESULT selected = SendDlgItemMessage(dialog, list, LB_GETCURSEL, 0, 0);
  return selected < 0 || selected >= kMaxBoards ? std::int16_t{-1}
                                                : static_cast<std::int16_t>(selected);
}

// The range is tested first because `board` is -1 when no entry was selected.
bool IsOneLineBoard(std::int16_t board) {
  return board >= 0 && board < kMaxBoards && App.BoardNames[board][3] == '#';
}

// Without a selected board the dialog counts as unconfirmed even on OK; an empty subject is
// accepted, unlike in a mail.
bool TakeNewWrite(HWND dialog) {
  App.NewWriteDialogOk = 1;
  App.NewWriteBoard = SelectedBoard(dialog, IDC_NEWWRITE_BOARDS);
  GetDlgItemText(dialog, IDC_NEWWRITE_SUBJECT, App.NewWriteSubject, sizeof App.NewWriteSubject);
  if (App.NewWriteBoard == -1) App.NewWriteDialogOk = 0;
  return true;
}

BOOL InitNewWriteDialog(HWND dialog) {
  if (EndDialogWhileComposingElsewhere(dialog, App.NewWriteDialogOk)) return TRUE;
  FillBoardList(dialog, IDC_NEWWRITE_BOARDS);
  // One byte less than the field, which leaves room for the NUL that GetDlgItemText writes.
  SendDlgItemMessage(dialog, IDC_NEWWRITE_SUBJECT, EM_LIMITTEXT, sizeof App.NewWriteSubject - 1, 0);
  return TRUE;
}

constexpr DialogCommand kNewWriteCommands[] = {
    {IDOK, TakeNewWrite}, {IDCANCEL, EndsUnconfirmed<&AppState::NewWriteDialogOk>}};
constexpr DialogTable kNewWriteDialog{InitNewWriteDialog, kNewWriteCommands};

bool TakeMoveReply(HWND dialog) {
  App.MoveReplyDialogOk = 1;
  App.MoveReplyBoard = SelectedBoard(dialog, IDC_MOVERES_BOARDS);
  if (App.MoveReplyBoard == -1) App.MoveReplyDialogOk = 0;
  return true;
}

BOOL InitMoveReplyDialog(HWND dialog) {
  if (EndDialogWhileComposingElsewhere(dialog, App.MoveReplyDialogOk)) return TRUE;
  FillBoardList(dialog, IDC_MOVERES_BOARDS);
  return TRUE;
}

constexpr DialogCommand kMoveReplyCommands[] = {
    {IDOK, TakeMoveReply}, {IDCANCEL, EndsUnconfirmed<&AppState::MoveReplyDialogOk>}};
constexpr DialogTable kMoveReplyDialog{InitMoveReplyDialog, kMoveReplyCommands};

}  // namespace

BOOL NEWWRITE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kNewWriteDialog, dialog, message, wParam, lParam);
}

BOOL MOVERES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kMoveReplyDialog, dialog, message, wParam, lParam);
}

// The wait for the editor dispatches messages, so a command can arrive here during a composition;
// EditorBusy turns it away. `lock` lives until the function returns, so it covers the editor run
// and the append.
std::int16_t ComposeNewWrite(HWND main_window, int mode) {
  if (App.EditorBusy) return 0;
  App.OneLineWrite = 0;
  // The mode is tested too, since NewWriteBoard can still hold the choice of an earlier new write
  // when a mail is composed.
  const bool one_line = mode == kNewWriteMode && IsOneLineBoard(App.NewWriteBoard);
  CompositionLock lock;
  if (!lock.TakeForComposition(main_window)) return 0;
  const HFILE composition = CreateCompositionFile();
  if (composition == HFILE_ERROR) {
    ReportNoCompositionFile(main_window);
    return 0;
  }
  // A one-line board skips the signature and counts as written, so the commit puts an empty file
  // in place of any earlier text.
  const bool written = one_line || WriteSignature(composition);
  if (!CommitCompositionFile(main_window, composition, written)) return 0;
  if (one_line) {
    App.OneLineWrite = 1;
    return AppendNewWrite(main_window, mode);
  }
  return EditAndAppend(main_window, SW_SHOWNORMAL, AppendNewWrite, mode);
}

}  // namespace velna
