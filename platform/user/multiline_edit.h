// The "EDIT" control with ES_MULTILINE: its window procedure, to which the
// edit control's procedure hands every message of a multi-line edit.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "user/user.h"

namespace plat::user {

LRESULT multiline_edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// The whole text as bytes, NUL bytes included (WM_GETTEXT and WM_SETTEXT
// stop at a NUL), for the platform's own programs: as one copy, or as the
// edit's own lines (without their CR LF) that stay valid until it changes.
std::string multiline_edit_text(HWND edit);
std::span<const std::string> multiline_edit_lines(HWND edit);
// Replaces the text as WM_SETTEXT does (undo forgotten, not modified), the
// caret at its start or end.
void set_multiline_edit_text(HWND edit, std::string_view text, bool caret_at_end);

}  // namespace plat::user
