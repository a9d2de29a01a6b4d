// Opening a log through the file dialog, and choosing and deleting a file.
#pragma once

#include "win.h"

namespace velna {

// The log dialog: on a choice, LogPath and LogTitle name the chosen file.
BOOL ChooseLogFile(HWND window);
BOOL ChooseFileToDelete(HWND window);
// Deletes the file named by DeletePath and tells the user the outcome.
int DeleteChosenFile(HWND window);

}  // namespace velna
