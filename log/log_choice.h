// Opening a log through the file dialog, and choosing and deleting a file.
#pragma once

#include "win.h"

namespace velna {

// The log dialog: on a choice, LogPath and LogTitle name the chosen file.
BOOL ChooseLogFile(HWND window);
BOOL ChooseFileToDelete(HWND window);
// Asks whether to delete the file named by DeletePath (No is the default);
// on Yes deletes it and tells the user the outcome. When the file deleted
// was the open log, `close_open_log` runs before the notice. 1 when the
// user said Yes, 0 when the file was kept.
int DeleteChosenFile(HWND window, void (*close_open_log)(HWND));

}  // namespace velna
