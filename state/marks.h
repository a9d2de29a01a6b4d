// The marks: at most five messages chosen to be quoted in one reply, in
// marking order (AppState's Marks, MarkCount, MarkLines). Only these two
// functions change them.
#pragma once

namespace velna {

// Marks or unmarks CurMsg (at most five marks, kept in marking order).
void ToggleMark();

// No message marked.
void ClearMarks();

}  // namespace velna
