// Opening a log through the file dialog, and choosing and deleting a file.
#pragma once

#include "win.h"

namespace velna {

// Command "ログの選択": choose a log, index it, put its net profile in force,
// set the title and fill the list window.
void OpenLog(HWND window);
BOOL ChooseLogFile(HWND window);
BOOL ChooseFileToDelete(HWND window);
// Deletes the file named by DeletePath and tells the user the outcome.
int DeleteChosenFile(HWND window);

}  // namespace velna
