// What an executable built on the platform provides: its entry point and
// its resources. The platform's main() loads the resource script, starts
// the screen and calls WinMain; its return value is the exit code.
#pragma once

#include "wintypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// The program's resource script (menus, dialog templates, icons) as UTF-8
// text; the platform converts its strings to CP932 when it loads them.
const char* ProgramResourceScript();
