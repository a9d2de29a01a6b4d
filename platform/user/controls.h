// The predefined control classes "LISTBOX", "EDIT", "BUTTON" and "STATIC"
// ("SCROLLBAR" lives with the scroll bar code).
#pragma once

namespace plat::user {

// Registers the classes; the window manager calls it when it starts.
void register_builtin_controls();

}  // namespace plat::user
