// The text mail dialog "SENDMAIL": a typed addressee, the broadcast list
// read from the address list "id.lst" beside the program, and the subject.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

BOOL SENDMAIL(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The next entry of the address list from `position` on (which it moves
// past the entry's line end): a line that is not empty and does not begin
// with "#", at most 255 bytes and never ending in half a character. False
// at the end of the file, at a read error and at a Ctrl-Z that begins a
// line (an end-of-file mark).
bool NextAddressEntry(HFILE file, std::int32_t& position, char (&entry)[256]);

}  // namespace velna
