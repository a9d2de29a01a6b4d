// Command "すべてのログを検索...": a modeless dialog that searches every log
// of a directory on worker threads, lists one row per message with a hit,
// and opens the log of a row at its hit, which F3 then continues from.
#pragma once

#include "win.h"

namespace velna {

// Opens the dialog, or activates it when it is open already.
void ShowArchiveDialog(HWND window);
// For the program's message loop: true when the message belonged to the
// open dialog and has been handled.
bool TakeArchiveDialogMessage(MSG* message);

BOOL SEARCHALL(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velna
