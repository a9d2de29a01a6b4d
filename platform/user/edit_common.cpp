// The pieces both edit controls share; see edit_common.h.
#include "user/edit_common.h"

#include <algorithm>

#include "gdi/gdi.h"
#include "user/controls.h"
#include "user/user_internal.h"

namespace plat::user {

std::string creation_text(HWND window) {
  std::string text(static_cast<std::size_t>(DefWindowProc(window, WM_GETTEXTLENGTH, 0, 0)) + 1,
                   '\0');
  const LRESULT length =
      DefWindowProc(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(0, length)));
  return text;
}

void gain_edit_focus(HWND window, int caret_height, const std::function<void()>& place_caret) {
  CreateCaret(window, nullptr, 1, caret_height);
  place_caret();
  ShowCaret(window);
  enable_text_input(window, true);
  InvalidateRect(window, nullptr, FALSE);
  notify_parent(window, EN_SETFOCUS);
}

void lose_edit_focus(HWND window) {
  enable_text_input(window, false);
  HideCaret(window);
  DestroyCaret();
  InvalidateRect(window, nullptr, FALSE);
  notify_parent(window, EN_KILLFOCUS);
}

// Text that would pass the limit (or a field's width) is refused audibly.
void refuse_edit(HWND window) {
  MessageBeep(0);
  notify_parent(window, EN_MAXTEXT);
}

void paint_edit(HWND window, const RECT& text_clip,
                const std::function<void(HDC, COLORREF text, COLORREF back)>& paint_text) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const HBRUSH background = control_colors(window, dc, CTLCOLOR_EDIT);
  const COLORREF text = GetTextColor(dc);
  const COLORREF back = GetBkColor(dc);
  FillRect(dc, &client, background);
  SaveDC(dc);
  IntersectClipRect(dc, text_clip.left, text_clip.top, text_clip.right, text_clip.bottom);
  paint_text(dc, text, back);
  RestoreDC(dc, -1);
  EndPaint(window, &paint);
}

}  // namespace plat::user
