// The About box, the one dialog that does nothing but show the dialog look.
#pragma once

#include "win.h"

namespace velna {

BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velna
