// The "EDIT" control with ES_MULTILINE: its window procedure, to which the
// edit control's procedure hands every message of a multi-line edit.
#pragma once

#include "user/user.h"

namespace plat::user {

LRESULT multiline_edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace plat::user
