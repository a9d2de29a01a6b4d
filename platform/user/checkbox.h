// The "BUTTON" control with a check box style: its window procedure, which
// the button's procedure hands such windows to.
#pragma once

#include "user/user.h"

namespace plat::user {

// BS_CHECKBOX or BS_AUTOCHECKBOX, the low four bits of a button's style.
bool is_check_box_type(DWORD type);

LRESULT checkbox_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
