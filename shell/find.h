// Commands "検索...", "次を検索" and finding the previous hit (Shift+F3):
// the find dialog, the search of the messages, and showing the message of
// a hit with its line in view and its hits highlighted.
#pragma once

#include "log/search.h"
#include "win.h"

namespace velna {

void FindWithDialog(HWND window);
// Without a text searched yet, these open the dialog.
void FindNext(HWND window);
void FindPrevious(HWND window);

// Shows message `message` of the open log as a find shows a hit of
// FindText: its first line with a hit in view, the hits highlighted. The
// outcome's message is -1 when that message holds no hit (the log changed).
FoundMessage ShowFindHit(HWND window, int message);

BOOL FINDTEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velna
