// Command "コピー": the text of what the main window shows, put on the
// clipboard as CF_TEXT.
#pragma once

#include <string>

#include "win.h"

namespace velna {

// The shown message's three header lines and body lines as they stand in
// the log (whole lines, whatever their length), CR LF between lines. False
// when the log cannot be read.
bool MessageText(int k, std::string& text);

// Puts the shown text on the clipboard: message CurMsg in the message view,
// the lines of the status or one-line board view in those. Nothing shown
// (or nothing read) leaves the clipboard as it was. CF_TEXT ends at a NUL
// byte: a text holding one is copied up to it and the user is told.
void CopyShownText(HWND window);

// Puts CP932 text on the clipboard; false when the clipboard refused it.
bool PutOnClipboard(HWND window, const std::string& text);

}  // namespace velna
