// The one procedure of the program's dialogs, driven by each dialog's table.
#include "look/dialog_table.h"

#include "look/dialog_look.h"

namespace velna {

BOOL RunDialogTable(const DialogTable& table, HWND dialog, UINT message, WPARAM wParam,
                    LPARAM lParam) {
  if (const auto answer = AnswerDialogLook(message, wParam, lParam)) return *answer;
  switch (message) {
    case WM_INITDIALOG:
      return table.init ? table.init(dialog) : TRUE;
    case WM_COMMAND:
      for (const DialogCommand& command : table.commands) {
        if (wParam != static_cast<WPARAM>(command.id)) continue;
        if (command.act(dialog)) EndProgramDialog(dialog);
        return TRUE;
      }
      return FALSE;
    default:
      return table.other ? table.other(dialog, message, wParam, lParam) : FALSE;
  }
}

bool EndsDialog(HWND) { return true; }

}  // namespace velna
