// What the single-line and the multi-line "EDIT" controls share over their
// one TextBuffer: the text given at creation, the focus, typing and the
// editing keys, the messages of the text, the selection, the limit, the
// clipboard and undo (answered alike by both), the notifications of a
// change (EN_UPDATE, EN_CHANGE, then EN_MAXTEXT with a beep when the limit
// or the field's width kept text out), and the frame of their paint (the
// parent's edit colours, the background, a clip that keeps the text out of
// the margins).
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "user/text_buffer.h"
#include "user/user.h"

namespace plat::user {

struct EditState {
  TextBuffer buffer;
  bool focused = false;
  bool dragging = false;
  bool modified = false;
};

// How a control shows its buffer: `fits` is the width test of a field that
// does not scroll (null for none); `show` brings the view to the caret,
// places the caret and redraws after the text or the selection changed.
struct EditView {
  FitTest fits;
  std::function<void()> show;
};

std::string creation_text(HWND window);
// The caret, the input method and the parent's notice as an edit gains or
// loses the focus; `place_caret` puts the new caret where the edit's own
// caret is.
void gain_edit_focus(HWND window, EditState& edit, int caret_height,
                     const std::function<void()>& place_caret);
void lose_edit_focus(HWND window, EditState& edit);

// After an edit of the buffer: the view, EN_UPDATE and EN_CHANGE when the
// text changed, then the refusal when some was kept out.
void edit_done(HWND window, EditState& edit, const EditView& view, EditResult result);
// A WM_CHAR: Ctrl+C, V, X and Z (the clipboard and undo), or typed text.
void edit_char(HWND window, EditState& edit, const EditView& view, unsigned char byte);
// The editing keys: Backspace, Delete, Shift+Delete (cut), Ctrl+Insert
// (copy) and Shift+Insert (paste); false for any other key.
bool edit_key(HWND window, EditState& edit, const EditView& view, WPARAM key);
// The messages both controls answer alike; nullopt for any other.
std::optional<LRESULT> edit_message(HWND window, EditState& edit, const EditView& view,
                                    UINT message, WPARAM wParam, LPARAM lParam);
// The text replaced as WM_SETTEXT does: caret at the start, undo forgotten,
// not modified. The control resets its view and says what it must.
void replace_edit_text(EditState& edit, std::string_view text);

// Paints the background, then calls `paint_text` with the text and
// background colours the parent chose, clipped to `text_clip`.
void paint_edit(HWND window, const RECT& text_clip,
                const std::function<void(HDC, COLORREF text, COLORREF back)>& paint_text);

}  // namespace plat::user
