// The "LISTBOX" control: its window procedure.
#pragma once

#include "user/user.h"

namespace plat::user {

LRESULT listbox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
