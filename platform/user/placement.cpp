// GetWindowPlacement: a window's show state and the place it has, or
// returns to, when it is restored.
#include "user/window.h"

using namespace plat::user;

BOOL GetWindowPlacement(HWND window, WINDOWPLACEMENT* placement) {
  const Window* w = find_window(window);
  if (!w || !placement) return FALSE;
  placement->flags = 0;
  placement->showCmd = w->show == ShowState::Minimized   ? SW_SHOWMINIMIZED
                       : w->show == ShowState::Maximized ? SW_SHOWMAXIMIZED
                                                         : SW_SHOWNORMAL;
  placement->ptMinPosition = POINT{-1, -1};
  placement->ptMaxPosition = POINT{-1, -1};
  placement->rcNormalPosition = w->show == ShowState::Normal ? w->rect : w->restore_rect;
  return TRUE;
}
