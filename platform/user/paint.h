// Painting (paint.cpp): update regions and what the last paint drew.
#pragma once

#include "user/window.h"

namespace plat::user {

void invalidate_tree(Window& window, const RECT& client_rect, bool erase);

// Whether part of the client waits for WM_PAINT.
bool needs_paint(const Window& window);

// The TextOut calls of the window's last completed WM_PAINT.
const gdi::TextLog& painted_text(const Window& window);

// The whole client area (and the children on it), with erasing.
void invalidate_all(Window& window);

}  // namespace plat::user
