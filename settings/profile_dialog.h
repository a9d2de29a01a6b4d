// The net profile dialog "PROFILE": one of the twenty net profiles is chosen
// by number with a scroll bar, typed and written after a confirmation (and a
// warning when that number is already in use).
#pragma once

#include "win.h"

namespace velna {

// Dialog procedure of the template "PROFILE".
BOOL SETPROFILE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The number that a scroll code leads to from `number` (1 .. 20).
int SteppedProfileNumber(int number, WPARAM code);

// 1 when the profile may be written: its number is free, or the user
// agreed to overwrite the values stored there.
int ConfirmProfileOverwrite(HWND dialog);
// Completes LogDir, asks for confirmation and writes on Yes. The dialog's
// finish has refused typed values that cannot be stored or used before it
// calls this; false, with nothing asked or written, when LogDir has no room.
bool ConfirmAndWriteProfile(HWND dialog);
// Writes EditedProfile to the section of EditedProfileNumber + 1; false when
// a key could not be written (the user has been told).
bool WriteNetProfile();

}  // namespace velna
