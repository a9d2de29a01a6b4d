// The editor dialog "EDITER", the quote header dialog "INYO" and the handle
// header dialog "HEADER".
#pragma once

#include "win.h"

namespace velna {

// Leaves the field's text in EditorPathEntry and, when it is not empty, in
// EditorCommand; EditorDialogOk tells whether "登録" closed it.
BOOL SETEDITER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Writes the new quote header and puts it in force.
BOOL INYO(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// Leaves the handle and its name in HeaderHandle and HeaderNickname;
// HeaderDialogOk tells whether both were given.
BOOL HEADER(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velna
