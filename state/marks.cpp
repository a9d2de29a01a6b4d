// Marking and unmarking messages for a reply.
#include "state/marks.h"

#include <cstdint>
#include <utility>

#include "state/app_state.h"

namespace velna {

void ToggleMark() {
  if (App.CurMsg == -1) return;
  bool found = false;
  for (std::int16_t& mark : App.Marks) {
    if (mark == App.CurMsg) {
      mark = -1;
      found = true;
    }
  }
  if (!found) {
    // When every slot is taken, the call changes nothing.
    if (App.MarkCount < kMaxMarks) {
      ++App.MarkCount;
      App.Marks[App.MarkCount - 1] = App.CurMsg;
      App.MarkLines[App.MarkCount - 1] = App.BodyLines;
    }
    return;
  }
  --App.MarkCount;
  // Moves the emptied slot behind the later marks, which keep their order: 4, -1, 9 becomes 4, 9,
  // -1. MarkLines swaps along because both arrays share an index.
  for (int pass = 0; pass < kMaxMarks; ++pass) {
    for (int i = 0; i < kMaxMarks - 1; ++i) {
      if (App.Marks[i] == -1) {
        std::swap(App.Marks[i], App.Marks[i + 1]);
        std::swap(App.MarkLines[i], App.MarkLines[i + 1]);
      }
    }
  }
}

void ClearMarks() {
  App.MarkCount = 0;
  // ToggleMark searches all slots, not just the first MarkCount, so a number left here would still
  // count as marked.
  for (std::int16_t& mark : App.Marks) mark = -1;
}

}  // namespace velna
