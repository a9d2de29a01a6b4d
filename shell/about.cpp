// The About box.
#include "shell/about.h"

#include "look/dialog_table.h"

namespace velna {

namespace {

// OK and Cancel share one handler, as neither leaves a result to tell apart.
constexpr DialogCommand kAboutCommands[] = {{IDOK, EndsDialog}, {IDCANCEL, EndsDialog}};
// The null stands where the other dialogs' tables name their initializer.
constexpr DialogTable kAboutDialog{nullptr, kAboutCommands};

}  // namespace

BOOL ABOUT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kAboutDialog, dialog, message, wParam, lParam);
}

}  // namespace velna
