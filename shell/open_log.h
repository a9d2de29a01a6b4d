// Command "ログの選択": the log dialog, the index build, the net profile of
// the chosen log, the title and the list window.
#pragma once

#include "win.h"

namespace velna {

void OpenLog(HWND window);

}  // namespace velna
