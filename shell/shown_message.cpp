// The changes of what the main window shows, and of the highlight that goes
// with the shown message.
#include "shell/shown_message.h"

#include "state/app_state.h"

namespace velna {

void ShowMessage(std::int16_t message) {
  App.CurMsg = message;
  App.FindHighlightMsg = -1;
}

void ShowView(std::int16_t view) {
  if (App.ViewMode == view) return;
  App.ViewMode = view;
  App.FindHighlightMsg = -1;
}

}  // namespace velna
