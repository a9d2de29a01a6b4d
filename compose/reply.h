// Reply composition: the composition file with the quoted message (or the
// marked messages), each behind a greeting line naming its sender, and the
// signature; then the editor run and, when confirmed, the append.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

// Composes a reply (mode 1) or a moving reply (mode 0) to CurMsg; 1 once
// the editor has run, 0 when nothing was done or a file failed (told).
std::int16_t ComposeReply(HWND main_window, int mode);

// The sender's handle of a message: its MsgHeads text from byte 6 on, less
// the first blank-delimited word. Empty when that text has no blank.
void SenderHandle(std::int16_t message, char (&handle)[40]);

// Writes the signature block at the composition file's position: the
// signature file's first 256 bytes, or the user's handle ending at column
// 70, then CR LF. False when a write failed.
bool WriteSignature(HFILE composition);

}  // namespace velna
