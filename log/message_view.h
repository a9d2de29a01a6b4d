// The message view of the main window.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

// Paints message CurMsg on the paint context `dc` and sets BodyLines and
// ViewHeight. Returns 1 after a complete paint, 0 when the log could not be
// opened (told to the user; the window's update region is validated).
std::int16_t PaintMessage(HWND window, HDC dc);

}  // namespace velna
