// The message trace (trace.cpp): VELNA_TRACE=user prints every message
// sent or dispatched on stderr.
#pragma once

#include "user/window.h"

namespace plat::user {

// VELNA_TRACE=user asks for every message sent or dispatched on stderr.
void start_tracing();

bool tracing();

void trace_message(HWND window, UINT message, WPARAM wParam, LPARAM lParam, const char* how);

}  // namespace plat::user
