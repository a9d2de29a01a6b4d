// The external editor run: the editor started on the composition file, the
// main window locked and animated as an icon until the editor has ended,
// then the question whether the text is to be appended.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

// Runs EditorCommand on TmpPath with the show command `show` and waits for
// it; 1 when the user then answered Yes to "これを書き込みますか？", else 0.
// An editor that cannot be started is told, and nothing is asked.
std::int16_t RunEditor(HWND main_window, int show);

// AppendNewWrite or AppendReply.
using AppendOperation = std::int16_t (*)(HWND window, int mode);

// The editor run and, on Yes, append(main_window, mode). When the append
// refuses the text for what it holds and the user chooses to edit it again,
// the editor runs again on the same composition file and the question is
// asked again, as often as it takes. The append's result, or 0 when the
// user answered No (the text stays in the composition file).
std::int16_t EditAndAppend(HWND main_window, int show, AppendOperation append, int mode);

// The task owning the first top-level window of the instance that WinExec
// returned, or a null task.
HTASK FindEditorTask(HINSTANCE program, UINT exec_result);

// The window enumeration callback of FindEditorTask: the editor's instance
// is in the low word of `value`.
BOOL I2T_ENUMWINDOWSPROC(HWND window, LPARAM value);

}  // namespace velna
