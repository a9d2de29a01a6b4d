// The text of a single-line edit control without any window: the caret and
// the selection on Shift-JIS character boundaries (kernel/sjis.h) and
// bounded insertion.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace plat::user {

inline constexpr std::size_t kDefaultEditLimit = 30000;

struct EditModel {
  std::string text;
  std::size_t anchor = 0;  // the fixed end of the selection
  std::size_t caret = 0;   // the moving end; the caret is drawn here
  std::size_t limit = kDefaultEditLimit;
  int pending_lead = -1;  // lead byte of a double-byte character waiting for its trail
};

std::size_t selection_start(const EditModel& edit);
std::size_t selection_end(const EditModel& edit);
bool has_selection(const EditModel& edit);

// Whether a candidate text may be shown (the width test of a field that
// does not scroll); null accepts every text.
using FitTest = std::function<bool(std::string_view)>;

// Replaces the selection with `bytes` (less a final lead byte without its
// trail), the
// caret after it. Refused, changing nothing, when the result is longer than
// the limit or does not fit.
bool replace_selection(EditModel& edit, std::string_view bytes, const FitTest& fits);
void set_text(EditModel& edit, std::string_view text);
// Start and end snap to character boundaries; an end past the text (or
// npos) means the end.
void set_selection(EditModel& edit, std::size_t start, std::size_t end);

// A WM_CHAR byte: printable bytes insert, a lead byte waits for its trail.
// Returns false when a character was refused.
bool type_byte(EditModel& edit, unsigned char byte, const FitTest& fits);

enum class Motion { Left, Right, Home, End };
// Moves the caret; `extend` keeps the anchor (Shift), otherwise a selection
// collapses (Left/Right to its start/end).
void move_caret(EditModel& edit, Motion motion, bool extend);
// Backspace and Delete: remove the selection, else one character.
// Return whether the text changed.
bool delete_backward(EditModel& edit);
bool delete_forward(EditModel& edit);

// The boundary nearest to pixel `x` of the text drawn from 0.
std::size_t position_from_x(std::string_view text, int x);

}  // namespace plat::user
