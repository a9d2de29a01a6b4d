// The "List" window: one line per message of the open log in a list box
// that fills the window; choosing a line shows that message.
#pragma once

#include <string>

#include "win.h"

namespace velna {

LRESULT SUBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The list line of message k: a mail's head text, or the board number, a
// blank and the title.
std::string MessageListLine(int k);
// Adds the lines of the messages that the list does not hold yet (all of
// them, unless ShowFirstListLines put the first ones there).
int FillMessageList();
int ResetMessageList();
// Lists messages 0 to count - 1 and paints the list box at once: the first
// lines of a long log, while its index is still being built.
void ShowFirstListLines(int count);
// How many lines the list box shows at a time (at least one).
int ListLinesInView();
// Highlights the shown message in the list and scrolls it into view,
// without a notification.
void HighlightShownMessage();

// A key pressed in the List that is a command key of the main window runs
// that command there (the list box gives those keys no meaning); true when
// the message was such a key and needs no dispatching.
bool TranslateListKey(const MSG& message);

}  // namespace velna
