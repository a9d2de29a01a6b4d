// What the main window shows: the message of the message view (CurMsg, -1
// for none) and the view (ViewMode). They change only here. A highlight of
// found text belongs to the message it was found in, so every choice of a
// message and every change of the view lets go of it; Find sets it again
// after its choice.
#pragma once

#include <cstdint>

namespace velna {

void ShowMessage(std::int16_t message);
// kMessageView, kStatusView or kBoardView; nothing changes when it is the
// view shown.
void ShowView(std::int16_t view);

}  // namespace velna
