// The "BUTTON" control: its window procedure.
#pragma once

#include "user/user.h"

namespace plat::user {

LRESULT button_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
