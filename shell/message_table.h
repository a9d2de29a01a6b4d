// The window procedures look their message up in a small table of handled
// messages; everything else goes to DefWindowProc.
#pragma once

#include <cstddef>

#include "win.h"

namespace velna {

struct MessageHandler {
  UINT message;
  LRESULT (*handle)(HWND, WPARAM, LPARAM);
};

template <std::size_t N>
LRESULT DispatchMessageTable(const MessageHandler (&table)[N], HWND window, UINT message,
                             WPARAM wParam, LPARAM lParam) {
  for (const MessageHandler& handler : table) {
    if (handler.message == message) return handler.handle(window, wParam, lParam);
  }
  return DefWindowProc(window, message, wParam, lParam);
}

}  // namespace velna
