// The look every dialog of the program shares: a light-blue background with
// near-black static text, while edit fields, list boxes, buttons and scroll
// bars keep the system colours. Each dialog holds App.DialogBrush from its
// WM_INITDIALOG until it ends through EndProgramDialog.
#pragma once

#include <optional>

#include "win.h"

namespace velna {

inline constexpr COLORREF kDialogColor = RGB(170, 170, 255);
inline constexpr COLORREF kDialogTextColor = RGB(10, 10, 10);

// The first step of every program dialog's procedure. WM_INITDIALOG creates
// the brush and gives nullopt, so that the dialog's own initialisation
// follows; WM_CTLCOLOR is answered here (the brush for the dialog and its
// static controls, FALSE for the others); any other message gives nullopt.
std::optional<BOOL> AnswerDialogLook(UINT message, WPARAM wParam, LPARAM lParam);

// The WM_CTLCOLOR answer with `brush`: for a dialog that keeps a brush of
// its own, because it stays open while modal dialogs come and go.
BOOL DialogColors(HBRUSH brush, WPARAM wParam, LPARAM lParam);

// The end of every program dialog: the brush is deleted, then the dialog
// ends with the result 1.
void EndProgramDialog(HWND dialog);

}  // namespace velna
