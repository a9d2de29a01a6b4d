// The up file: the host command of each kind of write, and the append of
// one entry (command, the composition file's text, the text terminator)
// that either lands whole or leaves the file as it was.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

// Modes of AppendNewWrite.
inline constexpr int kNewWriteMode = 0;
inline constexpr int kMailMode = 1;
// Modes of AppendReply (and ComposeReply).
inline constexpr int kMoveReplyMode = 0;
inline constexpr int kReplyMode = 1;

// What AppendNewWrite and AppendReply return besides 1 (appended) and 0
// (not appended, told): nothing was appended because of what the text
// holds, and the user chose to edit the text again.
inline constexpr std::int16_t kEditTextAgain = 2;

// Appends a new write to board NewWriteBoard (mode 0; the command alone
// when OneLineWrite is set) or a text mail (mode 1; MailBroadcastIds is
// emptied once the command is formatted). Returns 1 when the entry was
// appended, 0 after telling the user why nothing was; kEditTextAgain when
// the refusal was for the text's content and the user chose to edit it.
std::int16_t AppendNewWrite(HWND window, int mode);

// Appends the reply (mode 1) or the moving reply to board MoveReplyBoard
// (mode 0) to message CurMsg; the reply to a mail whatever the mode when
// CurMsg is a mail. Returns 1, 0 or kEditTextAgain as AppendNewWrite does.
std::int16_t AppendReply(HWND window, int mode);

}  // namespace velna
