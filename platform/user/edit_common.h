// What the single-line and the multi-line "EDIT" controls share: the text
// given at creation, the focus, the audible refusal of text past the limit,
// and the frame of their paint (the parent's edit colours, the background, a clip
// that keeps the text out of the margins).
#pragma once

#include <functional>
#include <string>

#include "user/user.h"

namespace plat::user {

std::string creation_text(HWND window);
// The caret, the input method and the parent's notice as an edit gains or
// loses the focus; `place_caret` puts the new caret where the edit's own
// caret is.
void gain_edit_focus(HWND window, int caret_height, const std::function<void()>& place_caret);
void lose_edit_focus(HWND window);
void refuse_edit(HWND window);
// Paints the background, then calls `paint_text` with the text and
// background colours the parent chose, clipped to `text_clip`.
void paint_edit(HWND window, const RECT& text_clip,
                const std::function<void(HDC, COLORREF text, COLORREF back)>& paint_text);

}  // namespace plat::user
