// Every program dialog as a table: what its WM_INITDIALOG does and which
// function each of its commands runs. RunDialogTable is the whole dialog
// procedure: it answers the look (dialog_look.h), initialises, runs the
// command's function and, when that says so, ends the dialog through
// EndProgramDialog. A new dialog is a template, its init and its rows.
#pragma once

#include <cstdint>
#include <span>

#include "state/app_state.h"
#include "win.h"

namespace velna {

// What a command does; true when the dialog is to end then.
using DialogAction = bool (*)(HWND dialog);

// Columns: the control id of the command (IDOK, IDCANCEL, an IDC_*), its
// function.
struct DialogCommand {
  int id;
  DialogAction act;
};

struct DialogTable {
  // WM_INITDIALOG after the look; none for a dialog with nothing to set.
  // TRUE lets the dialog manager give the focus to the first tab stop;
  // FALSE says the function has put it where typing begins.
  BOOL (*init)(HWND dialog);
  std::span<const DialogCommand> commands;
  // Any other message (a command with no row among them), for a dialog
  // that takes one; may be none.
  BOOL (*other)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) = nullptr;
  // A modeless dialog keeps its brush here, not in App.DialogBrush, for
  // modal dialogs come and go while it is open; it ends by DestroyWindow
  // and deletes the brush after `other` has seen WM_DESTROY.
  HBRUSH* modeless_brush = nullptr;
};

BOOL RunDialogTable(const DialogTable& table, HWND dialog, UINT message, WPARAM wParam,
                    LPARAM lParam);

// The command that only ends the dialog.
bool EndsDialog(HWND dialog);

// The cancel of a dialog that tells through an AppState flag whether it was
// confirmed: the flag 0, and the dialog ends.
template <std::int16_t AppState::*Confirmed>
bool EndsUnconfirmed(HWND) {
  App.*Confirmed = 0;
  return true;
}

}  // namespace velna
