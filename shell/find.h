// Commands "検索...", "次を検索" and finding the previous hit (Shift+F3):
// the find dialog, the search of the messages, and showing the message of
// a hit with its line in view and its hits highlighted.
#pragma once

#include "win.h"

namespace velna {

void FindWithDialog(HWND window);
// Without a text searched yet, these open the dialog.
void FindNext(HWND window);
void FindPrevious(HWND window);

BOOL FINDTEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velna
