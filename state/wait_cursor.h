// The hourglass shown while a long operation runs (opening a log, painting
// a raw view).
#pragma once

#include "win.h"

namespace velna {

// Shows the hourglass; the result is the cursor to give back to EndWait.
inline HCURSOR BeginWait() {
  const HCURSOR previous = SetCursor(LoadCursor(nullptr, IDC_WAIT));
  ShowCursor(TRUE);
  return previous;
}

inline void EndWait(HCURSOR previous) {
  ShowCursor(FALSE);
  SetCursor(previous);
}

}  // namespace velna
