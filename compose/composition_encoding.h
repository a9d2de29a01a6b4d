// The composition file for an editor that edits in UTF-8: rewritten as
// UTF-8 with LF line ends before the editor runs, and back into Shift-JIS
// with CR LF after it, refusing what Shift-JIS cannot hold.
#pragma once

#include "win.h"

namespace velna {

// Rewrites the Shift-JIS composition file TmpPath as UTF-8 with LF line
// ends; a byte sequence that has no Unicode form becomes U+FFFD, which the
// way back refuses. False after telling the user when it could not be
// rewritten (the file is then as it was).
bool CompositionToUtf8(HWND owner);

enum class FromUtf8 {
  Converted,  // the file is Shift-JIS with CR LF again
  EditAgain,  // refused; the user chose to edit the text again
  Kept,       // refused or failed (told); the file is as the editor left it
};

// Rewrites the composition file, as a UTF-8 editor left it, as Shift-JIS
// with CR LF line ends: a byte-order mark is dropped, and LF, CR LF and CR
// all end lines. A byte sequence that is not UTF-8, or a character that
// Shift-JIS cannot hold, is refused with a box that names its line, its
// column and the character, and asks whether to edit the text again; the
// file is then left as the editor left it.
FromUtf8 CompositionFromUtf8(HWND owner);

}  // namespace velna
