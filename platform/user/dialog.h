// The dialog manager's services to the room (dialog.cpp).
#pragma once

#include "user/window.h"

namespace plat::user {

bool is_dialog(const Window& window);

void register_dialog_class();

bool dialog_message(HWND dialog, MSG& message);

// The focus moved to `focus`: in a dialog the default border follows it.
void dialog_focus_changed(HWND focus);

}  // namespace plat::user
