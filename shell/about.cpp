// The dialog colour scheme and the About box.
#include "shell/about.h"

#include "state/app_state.h"

namespace velna {

void CreateDialogBrush() { App.DialogBrush = CreateSolidBrush(kDialogColor); }

void DeleteDialogBrush() {
  if (App.DialogBrush) DeleteObject(App.DialogBrush);
  App.DialogBrush = nullptr;
}

BOOL DialogColors(WPARAM wParam, LPARAM lParam) {
  switch (HIWORD(lParam)) {
    case CTLCOLOR_DLG:
      return App.DialogBrush.value;
    case CTLCOLOR_STATIC: {
      const HDC dc(static_cast<WORD>(wParam));
      SetTextColor(dc, kDialogTextColor);
      SetBkColor(dc, kDialogColor);
      return App.DialogBrush.value;
    }
    default:
      return FALSE;
  }
}

BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CreateDialogBrush();
      return TRUE;
    case WM_CTLCOLOR:
      return DialogColors(wParam, lParam);
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        DeleteDialogBrush();
        EndDialog(dialog, 1);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace velna
