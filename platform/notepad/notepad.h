// The platform's own text editor, "notepad.exe". Once installed, WinExec of
// a command line whose program name is notepad.exe (any case, with or
// without a directory) starts it as another task of this process, on the
// same desktop, editing the file the rest of the line names.
#pragma once

namespace plat::notepad {

// Registers the editor with the kernel's WinExec. The platform's main()
// installs it; tests install it after resetting the kernel's state.
void install();

}  // namespace plat::notepad
