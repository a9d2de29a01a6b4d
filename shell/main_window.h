// The main window: its procedure, the Mark command and the scroll steps.
#pragma once

#include <optional>

#include "state/marks.h"
#include "win.h"

namespace velna {

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// True when the command table has a row for menu command `id`.
bool HasCommand(WPARAM id);

// Runs the main window's command of `key` pressed with the modifiers held
// now, as its menu shows them after a tab, and says whether the key is one;
// a grey command's key does nothing. The List passes on the keys that a
// list box gives no meaning of its own this way.
bool RunCommandKey(WPARAM key);
// The command of `key` pressed with exactly these of Ctrl and Shift; 0 for
// none.
WPARAM CommandOfKey(WPARAM key, bool ctrl, bool shift);

// The scroll position after a line or page step, or a step to the top or
// the bottom, from `position`; none for the other scroll codes (the thumb
// does not move the view).
std::optional<int> ScrolledPosition(int position, WPARAM code);

}  // namespace velna
