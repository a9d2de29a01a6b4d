// The system's reason for the last failed file call, as the program's boxes
// show it after the path: "理由：" and the reason in Japanese.
#pragma once

#include <cstddef>

#include "win.h"

namespace velna {

template <std::size_t N>
void LastErrorReason(char (&reason)[N]) {
  char text[160];
  GetErrorText(GetLastError(), text, sizeof text);
  wsprintf(reason, "理由：%s", text);
}

}  // namespace velna
