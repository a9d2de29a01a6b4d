// The editing operations of the single-line edit control, independent of
// any window.
#include "user/edit_model.h"

#include <algorithm>

#include "gfx/gfx.h"
#include "kernel/sjis.h"

namespace plat::user {

// Edits Shift-JIS text as a byte string with a selection held as two offsets, anchor and caret,
// where equal offsets mean no selection. Typing passes through type_byte, which gathers whole
// characters, to replace_selection, which applies the limit and the width test. Deletions skip
// both tests because they shorten the text. Every change of the text leaves anchor and caret
// together.
std::size_t selection_start(const EditModel& edit) { return std::min(edit.anchor, edit.caret); }
std::size_t selection_end(const EditModel& edit) { return std::max(edit.anchor, edit.caret); }
bool has_selection(const EditModel& edit) { return edit.anchor != edit.caret; }

bool replace_selection(EditModel& edit, std::string_view bytes, const FitTest& fits) {
  // A lead byte without its trail would join the character after it.
  if (sjis::ends_inside_character(bytes)) bytes.remove_suffix(1);
  const std::size_t start = selection_start(edit);
  const std::size_t end = selection_end(edit);
  // The result is built aside so that a refusal leaves the text and the selection alone. With
  // "abcd", anchor 3, caret 1 and "X", it is "aXd" and the caret ends at 2.
  std::string candidate = edit.text.substr(0, start);
  candidate.append(bytes);
  candidate.append(edit.text, end);
  // The limit counts bytes, so a double-byte character uses up two.
  if (candidate.size() > edit.limit) return false;
  if (fits && !fits(candidate)) return false;
  edit.text = std::move(candidate);
  edit.caret = edit.anchor = start + bytes.size();
  return true;
}

// No limit or width test applies here. A waiting lead byte is dropped, or it would pair with the
// first byte typed into the new text.
void set_text(EditModel& edit, std::string_view text) {
  edit.text.assign(text);
  edit.caret = edit.anchor = 0;
  edit.pending_lead = -1;
}

void set_selection(EditModel& edit, std::size_t start, std::size_t end) {
  edit.anchor = sjis::floor_boundary(edit.text, start);
  edit.caret = sjis::floor_boundary(edit.text, end);
}

bool type_byte(EditModel& edit, unsigned char byte, const FitTest& fits) {
  if (edit.pending_lead >= 0) {
    const char pair[2] = {static_cast<char>(edit.pending_lead), static_cast<char>(byte)};
    // Cleared before the insertion, so a refused pair is not carried into the next byte.
    edit.pending_lead = -1;
    return replace_selection(edit, std::string_view(pair, 2), fits);
  }
  if (sjis::is_lead_byte(byte)) {
    edit.pending_lead = byte;
    return true;
  }
  if (byte < 0x20 || byte == 0x7F) return true;  // control characters are not text
  const char single = static_cast<char>(byte);
  return replace_selection(edit, std::string_view(&single, 1), fits);
}

void move_caret(EditModel& edit, Motion motion, bool extend) {
  // Left from a selection of 1 to 3 lands on 1, not one character before the caret.
  const bool collapse_selection = !extend && has_selection(edit);
  std::size_t target = edit.caret;
  switch (motion) {
    case Motion::Left:
      target =
          collapse_selection ? selection_start(edit) : sjis::previous_boundary(edit.text, target);
      break;
    case Motion::Right:
      target = collapse_selection ? selection_end(edit) : sjis::next_boundary(edit.text, target);
      break;
    case Motion::Home:
      target = 0;
      break;
    case Motion::End:
      target = edit.text.size();
      break;
  }
  edit.caret = target;
  if (!extend) edit.anchor = target;
}

namespace {
void erase_range(EditModel& edit, std::size_t start, std::size_t end) {
  edit.text.erase(start, end - start);
  edit.caret = edit.anchor = start;
}
}  // namespace

bool delete_backward(EditModel& edit) {
  if (has_selection(edit)) {
    erase_range(edit, selection_start(edit), selection_end(edit));
    return true;
  }
  if (edit.caret == 0) return false;
  erase_range(edit, sjis::previous_boundary(edit.text, edit.caret), edit.caret);
  return true;
}

bool delete_forward(EditModel& edit) {
  if (has_selection(edit)) {
    erase_range(edit, selection_start(edit), selection_end(edit));
    return true;
  }
  if (edit.caret >= edit.text.size()) return false;
  erase_range(edit, edit.caret, sjis::next_boundary(edit.text, edit.caret));
  return true;
}

std::size_t position_from_x(std::string_view text, int x) {
  std::size_t at = 0;
  int left = 0;
  while (at < text.size()) {
    const std::size_t length = sjis::char_length(text, at);
    const int width = gfx::text_width(text.substr(at, length));
    // The middle of a character decides: with a first character 8 pixels wide, x = 3 gives 0 and x
    // = 4 moves past it. An x beyond the text gives its size.
    if (x < left + width / 2) break;
    left += width;
    at += length;
  }
  return at;
}

}  // namespace plat::user
