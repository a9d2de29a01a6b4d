// The message queue's services to the room (message.cpp): sending, the
// timers and posted messages of a window that goes away, the logoff.
#pragma once

#include "user/window.h"

namespace plat::user {

struct Timer {
  HWND window;
  UINT id = 0;
  UINT interval = 0;
  TIMERPROC proc = nullptr;
  Clock::time_point due;
};

// The logoff has run (end_session).
bool session_ended();

// Timers and posted messages of a window that goes away.
void forget_messages_of(HWND window);

LRESULT send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

}  // namespace plat::user
