// The dialog look: the brush's lifetime and the WM_CTLCOLOR answer.
#include "look/dialog_look.h"

#include "state/app_state.h"

namespace velna {

namespace {

bool IsPushButton(WORD control) {
  const LONG kind = GetWindowLong(HWND(control), GWL_STYLE) & 0x0F;
  return kind == BS_PUSHBUTTON || kind == BS_DEFPUSHBUTTON;
}

}  // namespace

// Check boxes, radio buttons and group boxes stand on the dialog's colour
// like a static text; push buttons keep their face.
BOOL DialogColors(HBRUSH brush, WPARAM wParam, LPARAM lParam) {
  const WORD type = HIWORD(lParam);
  switch (type == CTLCOLOR_BTN && !IsPushButton(LOWORD(lParam)) ? CTLCOLOR_STATIC : type) {
    case CTLCOLOR_DLG:
      return brush.value;
    case CTLCOLOR_STATIC: {
      const HDC dc(static_cast<WORD>(wParam));
      SetTextColor(dc, kDialogTextColor);
      SetBkColor(dc, kDialogColor);
      return brush.value;
    }
    default:
      return FALSE;
  }
}

std::optional<BOOL> AnswerDialogLook(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      App.DialogBrush = CreateSolidBrush(kDialogColor);
      return std::nullopt;
    case WM_CTLCOLOR:
      return DialogColors(App.DialogBrush, wParam, lParam);
    default:
      return std::nullopt;
  }
}

void EndProgramDialog(HWND dialog) {
  // Clearing the handle after the deletion lets a second call find no brush, so the same handle is
  // not deleted twice.
  if (App.DialogBrush) DeleteObject(App.DialogBrush);
  App.DialogBrush = nullptr;
  EndDialog(dialog, 1);
}

}  // namespace velna
