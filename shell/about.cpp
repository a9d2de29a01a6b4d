// The About box.
#include "shell/about.h"

#include "look/dialog_look.h"

namespace velna {

// AnswerDialogLook sees each message first, and an answer from it is final; of the commands left,
// only OK and Cancel close the box.
BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (const auto answer = AnswerDialogLook(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        EndProgramDialog(dialog);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace velna
