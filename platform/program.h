// What an executable built on the platform provides: its entry point, its
// resources and its usage. The platform's main() reads the arguments, loads
// the resource script, starts the screen and calls WinMain; its return
// value is the exit code.
#pragma once

#include <cstddef>

#include "wintypes.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show);

// The program's resource script (menus, dialog templates, icons) as CP932
// text, converted when the program was built: loading it converts nothing.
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
