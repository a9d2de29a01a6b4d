// What an executable built on the platform provides: its entry point, its
// resources and its usage. The platform's main() reads the arguments, loads
// the resource script, starts the screen and calls WinMain; its return
// value is the exit code.
#pragma once

#include <cstddef>

#include "wintypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// The program's resource script (menus, dialog templates, icons) as UTF-8
// text; the platform converts its strings to CP932 when it loads them.
const char* ProgramResourceScript();

// How the program is started from a shell: the usage that --help prints
// (UTF-8, in English and in Japanese), the line that --version prints, and
// how many file names its command line takes.
struct ProgramUsage {
  const char* english;
  const char* japanese;
  const char* version;
  std::size_t max_files;
};
const ProgramUsage& ProgramUsageText();
