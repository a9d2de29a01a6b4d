// The two raw views of the log: the host's status lines and the one-line
// boards, shown as they stand in the fixed-pitch font.
#pragma once

#include <cstdint>
#include <string>

#include "win.h"

namespace velna {

// Paints the status view or the one-line board view (ViewMode) and sets the window's vertical
// scroll range to the view's height. Returns 0, drawing nothing, when the log cannot be opened.
// A paint of a log that is still the file of the last whole read (the same
// volume, index, size and write time) reads only the lines in view.
std::int16_t PaintRawView(HWND window, HDC dc);

// Makes the next paint of each view read the whole log (a log was opened).
void ForgetRawViewPlaces();

// The lines that the view of ViewMode shows, CR LF between lines (a line
// that the view draws in pieces whole). False, leaving `text` empty, when the log cannot be opened.
bool RawViewText(std::string& text);

}  // namespace velna
