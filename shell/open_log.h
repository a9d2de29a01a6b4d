// Command "ログの選択": the log dialog, the index build, the net profile of
// the chosen log, the title and the list window; and closing the open log.
#pragma once

#include <string_view>

#include "win.h"

namespace velna {

// The main window's title while no log is open.
inline constexpr char kProgramTitle[] = "翠灯";

void OpenLog(HWND window);
// Back to the state before the first log was opened (the log was deleted):
// no log, no message shown, an empty list, no marks, the title alone. The
// net profile in force stays, with its composition file and editor.
// Builds the index of the open log anew, as when it was chosen: its file
// was replaced or changed since.
void ReindexChangedLog(HWND window);
void CloseLog(HWND window);

// Opens the log at the full `path` as a confirmed choice in the log dialog
// would. A path too long for the program's fields is refused with a box
// that shows `shown_name` (the path itself when empty); a log that cannot
// be read is told to the user and leaves the open log as it was. True when
// the log is open.
bool OpenLogAt(HWND window, std::string_view path, std::string_view shown_name = {});

// Opens the log named by the first argument of the program's command line
// (relative names from the current directory) as a confirmed choice in the
// log dialog would; a file that cannot be opened is told to the user. An
// empty command line does nothing.
void OpenLogOfCommandLine(HWND window, const char* command_line);

}  // namespace velna
