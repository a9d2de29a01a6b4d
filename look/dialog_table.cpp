// The one procedure of the program's dialogs, driven by each dialog's table.
#include "look/dialog_table.h"

#include "look/dialog_look.h"

namespace velna {

namespace {

// The look of a modeless dialog, with its own brush; nullopt for the
// messages that the look leaves to the dialog.
std::optional<BOOL> AnswerModelessLook(const DialogTable& table, UINT message, WPARAM wParam,
                                       LPARAM lParam) {
  HBRUSH& brush = *table.modeless_brush;
  if (message == WM_INITDIALOG) brush = CreateSolidBrush(kDialogColor);
  if (message == WM_CTLCOLOR) return DialogColors(brush, wParam, lParam);
  return std::nullopt;
}

void EndTableDialog(const DialogTable& table, HWND dialog) {
  if (table.modeless_brush) {
    DestroyWindow(dialog);
  } else {
    EndProgramDialog(dialog);
  }
}

}  // namespace

BOOL RunDialogTable(const DialogTable& table, HWND dialog, UINT message, WPARAM wParam,
                    LPARAM lParam) {
  const auto look = table.modeless_brush ? AnswerModelessLook(table, message, wParam, lParam)
                                         : AnswerDialogLook(message, wParam, lParam);
  if (look) return *look;
  const auto other = [&] {
    return table.other ? table.other(dialog, message, wParam, lParam) : FALSE;
  };
  switch (message) {
    case WM_INITDIALOG:
      return table.init ? table.init(dialog) : TRUE;
    case WM_COMMAND:
      for (const DialogCommand& command : table.commands) {
        if (wParam != static_cast<WPARAM>(command.id)) continue;
        if (command.act(dialog)) EndTableDialog(table, dialog);
        return TRUE;
      }
      return other();
    case WM_DESTROY: {
      const BOOL answer = other();
      if (table.modeless_brush && *table.modeless_brush) {
        DeleteObject(*table.modeless_brush);
        *table.modeless_brush = nullptr;
      }
      return answer;
    }
    default:
      return other();
  }
}

bool EndsDialog(HWND) { return true; }

}  // namespace velna
