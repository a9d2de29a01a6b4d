// The external editor run: the editor started on the composition file, the
// main window locked and animated as an icon until the editor has ended,
// then the question whether the text is to be appended.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

// Runs EditorCommand on TmpPath with the show command `show` and waits for
// it; 1 when the user then answered Yes to "これを書き込みますか？", else 0.
std::int16_t RunEditor(HWND main_window, int show);

// The task owning the first top-level window of the instance that WinExec
// returned, or a null task.
HTASK FindEditorTask(HINSTANCE program, UINT exec_result);

// The window enumeration callback of FindEditorTask: the editor's instance
// is in the low word of `value`.
BOOL I2T_ENUMWINDOWSPROC(HWND window, LPARAM value);

}  // namespace velna
