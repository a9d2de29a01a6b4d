// The "STATIC" control: its window procedure.
#pragma once

#include "user/user.h"

namespace plat::user {

LRESULT static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
