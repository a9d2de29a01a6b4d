// Start-up of the program: the window classes, the two windows and the
// index tables. WinMain then runs the message loop.
#pragma once

#include "win.h"

namespace velna {

// False after a start-up failure (told to the user where there is a text
// for it); the program then ends with exit code 0.
bool StartProgram(HINSTANCE instance, HINSTANCE previous, int show);

}  // namespace velna
