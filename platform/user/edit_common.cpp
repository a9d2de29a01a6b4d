// The pieces both edit controls share; see edit_common.h.
#include "user/edit_common.h"

#include <algorithm>

#include "gdi/gdi.h"
#include "user/clipboard.h"
#include "user/controls.h"

namespace plat::user {

namespace {

// Carries out typing, editing keys and text messages on the TextBuffer inside EditState.
// edit_char, edit_key and edit_message choose an action, the small helpers or the buffer functions
// perform it, and the outcome goes to edit_done, which marks the text modified, refreshes the view
// and notifies the parent. A selection change calls view.show directly, since the text stays the
// same. replace_edit_text also bypasses edit_done, leaving the view and notices to its caller. The
// focus pair and paint_edit frame the work the control does itself.
bool shift_down() { return GetKeyState(VK_SHIFT) < 0; }
bool ctrl_down() { return GetKeyState(VK_CONTROL) < 0; }

// With nothing selected the clipboard keeps what it had.
void copy_selection(const EditState& edit) {
  if (has_selection(edit.buffer)) set_clipboard_text(selected_text(edit.buffer));
}

// delete_forward also serves the Delete key, where it works without a selection, so the test here
// keeps WM_CLEAR and cut from removing the character after the caret.
void clear_selection(HWND window, EditState& edit, const EditView& view) {
  if (has_selection(edit.buffer) && delete_forward(edit.buffer)) {
    edit_done(window, edit, view, EditResult{true, false});
  }
}

void cut(HWND window, EditState& edit, const EditView& view) {
  copy_selection(edit);
  clear_selection(window, edit, view);
}

void paste(HWND window, EditState& edit, const EditView& view) {
  const std::string text = clipboard_text();
  // Going on with an empty text would replace the selection with nothing, deleting it.
  if (text.empty()) return;
  edit_done(window, edit, view, replace_selection(edit.buffer, text, EditKind::Other, view.fits));
}

// An undo counts as a change like any other, so it sets the modified flag even if it brings back
// the original text.
bool undo_last(HWND window, EditState& edit, const EditView& view) {
  if (!undo(edit.buffer)) return false;
  edit_done(window, edit, view, EditResult{true, false});
  return true;
}

LRESULT get_selection(const EditState& edit) {
  // The start goes in the low word and the end in the high word: a selection from 3 to 7 gives
  // 0x00070003.
  return MAKELONG(static_cast<WORD>(offset_of(edit.buffer, selection_start(edit.buffer))),
                  static_cast<WORD>(offset_of(edit.buffer, selection_end(edit.buffer))));
}

// The end -1 (or any negative end) means the end of the text.
LRESULT set_selection_from(EditState& edit, const EditView& view, LPARAM range) {
  // Read as signed so that 0xFFFF becomes -1 and selects to the end. High words from 0x8000 up
  // count as negative too. A range of 0x00050002 selects from 2 to 5.
  const short end = static_cast<short>(HIWORD(range));
  set_selection(edit.buffer, LOWORD(range),
                end < 0 ? std::string::npos : static_cast<std::size_t>(static_cast<WORD>(end)));
  view.show();
  return TRUE;
}

// Control characters that TranslateMessage makes of Ctrl+letter.
constexpr unsigned char kCtrlC = 0x03;
constexpr unsigned char kCtrlV = 0x16;
constexpr unsigned char kCtrlX = 0x18;
constexpr unsigned char kCtrlZ = 0x1A;

}  // namespace

std::string creation_text(HWND window) {
  // Asks DefWindowProc directly, because edit_message answers these messages from the buffer
  // instead. The extra byte holds the terminating null: five bytes of text need a size of 6.
  std::string text(static_cast<std::size_t>(DefWindowProc(window, WM_GETTEXTLENGTH, 0, 0)) + 1,
                   '\0');
  const LRESULT length =
      DefWindowProc(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  // The returned length leaves out the null, so this trims it off. A negative result is raised to
  // 0 before the cast would turn it into a huge size.
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, length)));
  return text;
}

void gain_edit_focus(HWND window, EditState& edit, int caret_height,
                     const std::function<void()>& place_caret) {
  edit.focused = true;
  // A new caret starts hidden, so it can be placed before ShowCaret makes it visible.
  CreateCaret(window, nullptr, 1, caret_height);
  place_caret();
  ShowCaret(window);
  enable_text_input(window, true);
  InvalidateRect(window, nullptr, FALSE);
  notify_parent(window, EN_SETFOCUS);
}

void lose_edit_focus(HWND window, EditState& edit) {
  edit.focused = false;
  // Forgets a half-typed double-byte character; otherwise the first byte typed after the focus
  // returns would be taken as its trail.
  edit.buffer.pending_lead = -1;
  if (edit.dragging) {
    edit.dragging = false;
    // Another window may have taken the capture since the drag began, and it must keep it.
    if (GetCapture() == window) ReleaseCapture();
  }
  enable_text_input(window, false);
  HideCaret(window);
  DestroyCaret();
  InvalidateRect(window, nullptr, FALSE);
  notify_parent(window, EN_KILLFOCUS);
}

void edit_done(HWND window, EditState& edit, const EditView& view, EditResult result) {
  // The two flags are tested separately, so a paste that was only partly accepted reports the
  // change first and the refusal after it.
  if (result.changed) {
    edit.modified = true;
    view.show();
    notify_parent(window, EN_UPDATE);
    notify_parent(window, EN_CHANGE);
  }
  if (result.cut) {
    MessageBeep(0);
    notify_parent(window, EN_MAXTEXT);
  }
}

void edit_char(HWND window, EditState& edit, const EditView& view, unsigned char byte) {
  // While a lead byte waits, the next byte belongs to it and goes straight to type_byte without
  // being tested as a shortcut.
  if (edit.buffer.pending_lead < 0) {
    switch (byte) {
      case kCtrlC:
        copy_selection(edit);
        return;
      case kCtrlV:
        paste(window, edit, view);
        return;
      case kCtrlX:
        cut(window, edit, view);
        return;
      case kCtrlZ:
        undo_last(window, edit, view);
        return;
      default:
        break;
    }
  }
  edit_done(window, edit, view, type_byte(edit.buffer, byte, view.fits));
}

bool edit_key(HWND window, EditState& edit, const EditView& view, WPARAM key) {
  switch (key) {
    case VK_BACK:
      // Deleting adds no text, so the limit and the width cannot refuse it and the second flag
      // stays false.
      if (delete_backward(edit.buffer)) edit_done(window, edit, view, EditResult{true, false});
      return true;
    case VK_DELETE:
      if (shift_down()) {
        cut(window, edit, view);
      } else if (delete_forward(edit.buffer)) {
        edit_done(window, edit, view, EditResult{true, false});
      }
      // The key counts as handled even when there was nothing to delete.
      return true;
    case VK_INSERT:
      if (ctrl_down()) copy_selection(edit);
      if (shift_down()) paste(window, edit, view);
      return true;
    default:
      return false;
  }
}

std::optional<LRESULT> edit_message(HWND window, EditState& edit, const EditView& view,
                                    UINT message, WPARAM wParam, LPARAM lParam) {
  TextBuffer& buffer = edit.buffer;
  switch (message) {
    case WM_GETTEXT:
      return static_cast<LRESULT>(
          copy_text(buffer, reinterpret_cast<char*>(lParam), static_cast<std::size_t>(wParam)));
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(buffer.size);
    case EM_GETSEL:
      return get_selection(edit);
    case EM_SETSEL:
      return set_selection_from(edit, view, lParam);
    case EM_REPLACESEL:
      if (lParam != 0) {
        edit_done(window, edit, view,
                  replace_selection(buffer, reinterpret_cast<LPCSTR>(lParam), EditKind::Other,
                                    view.fits));
      }
      return 0;
    case EM_LIMITTEXT:
      // Zero asks for the largest limit. Text already longer than a new limit is not shortened
      // here.
      buffer.limit = wParam == 0 ? kLargestEditLimit : static_cast<std::size_t>(wParam);
      return 0;
    case WM_CUT:
      cut(window, edit, view);
      return 0;
    case WM_COPY:
      copy_selection(edit);
      return 0;
    case WM_PASTE:
      paste(window, edit, view);
      return 0;
    case WM_CLEAR:
      clear_selection(window, edit, view);
      return 0;
    case WM_UNDO:
    case EM_UNDO: {
      // A single-line edit answers TRUE whatever happened, as documented.
      const bool undone = undo_last(window, edit, view);
      // Only a multi-line edit with nothing to undo answers FALSE.
      return undone || !buffer.multiline ? TRUE : FALSE;
    }
    case EM_CANUNDO:
      return buffer.undo ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
      buffer.undo.reset();
      return 0;
    case EM_GETMODIFY:
      return edit.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
      edit.modified = wParam != 0;
      return 0;
    default:
      return std::nullopt;
  }
}

void replace_edit_text(EditState& edit, std::string_view text) {
  set_text(edit.buffer, text);
  edit.modified = false;
}

void paint_edit(HWND window, const RECT& text_clip,
                const std::function<void(HDC, COLORREF text, COLORREF back)>& paint_text) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH background = control_colors(window, dc, CTLCOLOR_EDIT);
  // Read after control_colors, since the parent sets its colours on this device context.
  const COLORREF text = GetTextColor(dc);
  const COLORREF back = GetBkColor(dc);
  // Filled before the clip is narrowed, so the margins outside text_clip get the background too.
  FillRect(dc, &client, background);
  // Saves the state so that RestoreDC removes the clip and whatever paint_text selected or set.
  SaveDC(dc);
  IntersectClipRect(dc, text_clip.left, text_clip.top, text_clip.right, text_clip.bottom);
  paint_text(dc, text, back);
  RestoreDC(dc, -1);
  EndPaint(window, &paint);
}

}  // namespace plat::user
