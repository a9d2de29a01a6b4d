// The look shared by the program's dialogs (light blue with near-black
// static text) and the About box.
#pragma once

#include "win.h"

namespace velna {

inline constexpr COLORREF kDialogColor = RGB(170, 170, 255);
inline constexpr COLORREF kDialogTextColor = RGB(10, 10, 10);

// WM_CTLCOLOR of every dialog: the dialog's background and its static
// controls take App.DialogBrush; other controls keep the system colours.
BOOL DialogColors(WPARAM wParam, LPARAM lParam);
void CreateDialogBrush();
void DeleteDialogBrush();

BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace velna
