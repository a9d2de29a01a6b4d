// State of the common dialogs: the last error and the sessions of the open
// file dialogs, reached through their dialog windows.
#pragma once

#include <map>

#include "wintypes.h"

namespace plat::commdlg {

struct FileDialogSession;

struct State {
  DWORD last_error = 0;
  std::map<WORD, FileDialogSession*> sessions;  // by dialog window
};

State& state();
// A fresh state (tests).
void reset_state();

}  // namespace plat::commdlg
