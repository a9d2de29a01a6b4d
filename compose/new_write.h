// The board dialogs of a new write ("NEWWRITE") and of a moving reply's
// target ("MOVERES"), and the composition of new writes and text mails.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

BOOL NEWWRITE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL MOVERES(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Composes a new write (mode 0) or a text mail (mode 1): the composition
// file with the signature block (empty for a one-line board, which needs no
// editor and is appended at once), the editor run and, when confirmed, the
// append. 1 when the entry was appended.
std::int16_t ComposeNewWrite(HWND main_window, int mode);

}  // namespace velna
