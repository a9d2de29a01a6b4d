// Checks of the open log against what its index took from it: whether the
// file at LogPath is still the one indexed, and whether a message's header
// lines hold a NUL byte, at which the index's texts of them stopped; and
// the box of a log that cannot be read.
#pragma once

#include "win.h"

namespace velna {

// Whether two descriptions name one unchanged file: the same volume and
// index, size and time of the last write.
bool SameUnchangedFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b);

// Keeps what the log open in `file` is, as the index build reads it.
void RememberIndexedLog(HFILE file);

// Before a message is read through the index (a reply, a copy, a find):
// true when LogPath still names the indexed log, unchanged, or names
// nothing (the reader then reports the missing file as usual). When it was
// replaced or changed, `reindex` builds the index anew, the user is told
// and the result is false: the command is not carried out on the old index.
bool IndexedLogUnchanged(HWND window, void (*reindex)(HWND));

// The box of a log that cannot be read: its caption ("File Open6" in the
// message view, the find and the copy, "File Open7" in the index build)
// and "Not found file" as ever, then the log's path and the system's reason
// for the last failed file call.
void TellLogNotFound(HWND owner, const char* caption);

// The number (1 to 3) of the first header line of message k that holds a
// NUL byte within the part the index's texts take, 0 when none does, -1
// when the log cannot be read.
int HeaderLineWithNul(int k);

}  // namespace velna
