// The multi-line edit control's text model: lines, selection, bounded
// editing with one level of undo, caret motions and line geometry.
#include "user/line_model.h"

#include <algorithm>

#include "gfx/gfx.h"
#include "kernel/sjis.h"

namespace plat::user {

namespace {

// Keeps text as an array of lines without their CR LF and addresses it by line and byte column.
// Insertions and deletions both go through splice, with remember_for_undo called just before it so
// that the snapshot holds the state being replaced. The array must hold at least one line, because
// clamp, text_end and text_size subtract one from its size. Motions leave the text alone, but they
// reset last_edit, which ends a run of typing, and they keep or drop goal_x. Painting positions
// and hit testing share the tab arithmetic of column_x and column_at_x.
constexpr std::string_view kLineBreak = "\r\n";

// The result has at least one element, whatever the input: empty text gives one empty line, and
// "a\r\n" gives "a" and "". A CR or LF standing alone is not a break and stays inside its line.
std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines;
  for (;;) {
    const std::size_t at = text.find(kLineBreak);
    if (at == std::string_view::npos) break;
    lines.emplace_back(text.substr(0, at));
    text.remove_prefix(at + kLineBreak.size());
  }
  lines.emplace_back(text);
  return lines;
}

std::size_t line_count(const LineModel& model) { return model.lines.size(); }

// The line is bounded first, since the column can only be snapped against the line it finally
// belongs to.
TextPos clamp(const LineModel& model, TextPos pos) {
  pos.line = std::min(pos.line, line_count(model) - 1);
  pos.column = sjis::floor_boundary(model.lines[pos.line], pos.column);
  return pos;
}

TextPos text_end(const LineModel& model) {
  return TextPos{line_count(model) - 1, model.lines.back().size()};
}

// Kinds of characters for word motions: a word is a run of one kind.
enum class CharKind { Blank, Word, Punctuation, Hiragana, Katakana, Kanji, Symbol };

// `column` must be a character's first byte and lie before the end of the line, as the byte there
// is read without a test. The order of the two-byte tests matters: Hiragana shares the lead byte
// 0x82 with the full-width letters, so it has to be taken out before the rest of 0x82 counts as
// Word.
CharKind kind_at(std::string_view line, std::size_t column) {
  const auto c = static_cast<unsigned char>(line[column]);
  if (sjis::char_length(line, column) == 2) {
    const auto trail = static_cast<unsigned char>(line[column + 1]);
    if (c == 0x81 && trail == 0x40) return CharKind::Blank;  // the full-width space
    if (c == 0x82 && trail >= 0x9F) return CharKind::Hiragana;
    if (c == 0x83 && trail <= 0x96) return CharKind::Katakana;
    if (c == 0x81 && trail == 0x5B) return CharKind::Katakana;  // the long vowel mark
    if (c == 0x82) return CharKind::Word;                       // full-width digits and letters
    if (c >= 0x88) return CharKind::Kanji;
    return CharKind::Symbol;
  }
  if (c == ' ' || c == '\t') return CharKind::Blank;
  // Single bytes from 0xA1 up are half-width katakana and join letters and digits in one run.
  if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' ||
      c >= 0xA1) {
    return CharKind::Word;
  }
  return CharKind::Punctuation;
}

// The column after the run of characters of the kind at `column`.
std::size_t run_end(std::string_view line, std::size_t column) {
  const CharKind kind = kind_at(line, column);
  while (column < line.size() && kind_at(line, column) == kind) {
    column = sjis::next_boundary(line, column);
  }
  return column;
}

// Looks at the character before `column`, so the column must be greater than 0 and the run found
// ends at it. A caller that wants the run containing a character passes the boundary after that
// character.
std::size_t run_start(std::string_view line, std::size_t column) {
  const CharKind kind = kind_at(line, sjis::previous_boundary(line, column));
  while (column > 0 && kind_at(line, sjis::previous_boundary(line, column)) == kind) {
    column = sjis::previous_boundary(line, column);
  }
  return column;
}

// Skips the run under the caret and then the blanks behind it, so the caret lands on the start of
// the next word: in "ab  cd" it goes from 0 over 2 to 4. From a blank only the blanks are skipped.
// At the end of a line it just steps to the start of the next one.
TextPos word_right(const LineModel& model, TextPos pos) {
  const std::string& line = model.lines[pos.line];
  if (pos.column >= line.size()) {
    return pos.line + 1 < line_count(model) ? TextPos{pos.line + 1, 0} : pos;
  }
  std::size_t column = pos.column;
  if (kind_at(line, column) != CharKind::Blank) column = run_end(line, column);
  while (column < line.size() && kind_at(line, column) == CharKind::Blank) {
    column = sjis::next_boundary(line, column);
  }
  return TextPos{pos.line, column};
}

// The mirror of word_right: blanks first, then the run before them. In "ab  cd" column 6 gives 4,
// and 4 gives 0. Column 0 steps to the end of the previous line only.
TextPos word_left(const LineModel& model, TextPos pos) {
  if (pos.column == 0) {
    return pos.line > 0 ? TextPos{pos.line - 1, model.lines[pos.line - 1].size()} : pos;
  }
  const std::string& line = model.lines[pos.line];
  std::size_t column = pos.column;
  while (column > 0 && kind_at(line, sjis::previous_boundary(line, column)) == CharKind::Blank) {
    column = sjis::previous_boundary(line, column);
  }
  if (column > 0) column = run_start(line, column);
  return TextPos{pos.line, column};
}

void remember_for_undo(LineModel& model, EditKind kind) {
  // A run of typing that goes on at the caret undoes as one edit.
  if (kind == EditKind::Typing && model.last_edit == EditKind::Typing && model.can_undo) return;
  // The whole text is copied, with the selection as it stood, so this must run before the edit
  // touches either.
  model.undo_lines = model.lines;
  model.undo_anchor = model.anchor;
  model.undo_caret = model.caret;
  model.can_undo = true;
}

// Replaces the range [from, to) with `text`, without any test; returns the
// position after the inserted text.
TextPos splice(LineModel& model, TextPos from, TextPos to, std::string_view text) {
  std::vector<std::string> inserted = split_lines(text);
  // Head and tail are copied out before the erase destroys the lines they come from. With lines
  // "abc" and "def", replacing {0,1} to {1,2} by "X\r\nY" keeps "a" and "f" and gives "aX" and
  // "Yf".
  const std::string head = model.lines[from.line].substr(0, from.column);
  const std::string tail = model.lines[to.line].substr(to.column);
  // Computed before head is joined on, or a one-line insertion would count head twice. In the
  // example above the result is {1,1}; inserting just "X" gives "aXf" and {0,2}, where head's
  // length counts because the text ends on the line it began on.
  const TextPos after{from.line + inserted.size() - 1,
                      (inserted.size() == 1 ? head.size() : 0) + inserted.back().size()};
  inserted.front().insert(0, head);
  inserted.back().append(tail);
  model.lines.erase(model.lines.begin() + static_cast<std::ptrdiff_t>(from.line),
                    model.lines.begin() + static_cast<std::ptrdiff_t>(to.line) + 1);
  model.lines.insert(model.lines.begin() + static_cast<std::ptrdiff_t>(from.line),
                     std::make_move_iterator(inserted.begin()),
                     std::make_move_iterator(inserted.end()));
  return after;
}

// Deleting is not measured against the limit. An empty range returns before the snapshot, so a
// deletion that does nothing leaves the earlier undo state in place.
bool erase_range(LineModel& model, TextPos from, TextPos to) {
  if (from == to) return false;
  remember_for_undo(model, EditKind::Other);
  model.caret = model.anchor = splice(model, from, to, {});
  model.last_edit = EditKind::Other;
  return true;
}

// The bytes of text in the range [from, to).
std::size_t range_size(const LineModel& model, TextPos from, TextPos to) {
  return offset_of(model, to) - offset_of(model, from);
}

}  // namespace

std::string text_of(const LineModel& model) {
  std::string text;
  text.reserve(text_size(model));
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    if (i > 0) text.append(kLineBreak);
    text.append(model.lines[i]);
  }
  return text;
}

std::size_t text_size(const LineModel& model) {
  std::size_t size = (model.lines.size() - 1) * kLineBreak.size();
  for (const std::string& line : model.lines) size += line.size();
  return size;
}

void set_text(LineModel& model, std::string_view text) {
  model.lines = split_lines(text);
  model.anchor = model.caret = TextPos{};
  // A lead byte typed into the old text must not pair with the first byte typed into the new one.
  model.pending_lead = -1;
  model.goal_x = -1;
  model.can_undo = false;
  model.undo_lines.clear();
  model.last_edit = EditKind::None;
}

std::size_t offset_of(const LineModel& model, TextPos pos) {
  pos = clamp(model, pos);
  std::size_t offset = 0;
  for (std::size_t i = 0; i < pos.line; ++i) offset += model.lines[i].size() + kLineBreak.size();
  return offset + pos.column;
}

TextPos pos_of_offset(const LineModel& model, std::size_t offset) {
  for (std::size_t i = 0; i < model.lines.size(); ++i) {
    const std::size_t size = model.lines[i].size();
    // An offset inside a line break belongs to the end of its line.
    if (offset <= size + 1 || i + 1 == model.lines.size()) {
      return TextPos{i, sjis::floor_boundary(model.lines[i], offset)};
    }
    offset -= size + kLineBreak.size();
  }
  return text_end(model);
}

TextPos selection_start(const LineModel& model) { return std::min(model.anchor, model.caret); }
TextPos selection_end(const LineModel& model) { return std::max(model.anchor, model.caret); }
bool has_selection(const LineModel& model) { return model.anchor != model.caret; }

// Cuts from the joined text, so a selection over several lines comes out with CR LF between them.
std::string selected_text(const LineModel& model) {
  const std::string all = text_of(model);
  const std::size_t from = offset_of(model, selection_start(model));
  const std::size_t to = offset_of(model, selection_end(model));
  return all.substr(from, to - from);
}

void select_all(LineModel& model) {
  model.anchor = TextPos{};
  model.caret = text_end(model);
  model.goal_x = -1;
}

bool replace_selection(LineModel& model, std::string_view text, EditKind kind) {
  // A lead byte without its trail would join the character after it.
  if (sjis::ends_inside_character(text)) text.remove_suffix(1);
  const TextPos from = selection_start(model);
  const TextPos to = selection_end(model);
  // The selected bytes are taken off first, so a full text still accepts a replacement no longer
  // than its selection: at limit 10 with 10 bytes, 3 selected bytes can give way to 3 new ones.
  // The subtraction cannot wrap, because the range is part of the text.
  if (text_size(model) - range_size(model, from, to) + text.size() > model.limit) return false;
  // Nothing to insert or remove counts as success, but it must not overwrite the undo snapshot.
  if (text.empty() && from == to) return true;
  remember_for_undo(model, kind);
  model.caret = model.anchor = splice(model, from, to, text);
  model.goal_x = -1;
  // Set only after remember_for_undo, which reads the previous value to tell whether a run of
  // typing goes on.
  model.last_edit = kind;
  return true;
}

bool type_byte(LineModel& model, unsigned char byte, bool& changed) {
  changed = false;
  std::string bytes;
  // Comes before the other tests because a trail byte can have the value of an ASCII letter or of
  // another lead byte. The lead is cleared before the insertion, so it does not linger when the
  // limit refuses the character.
  if (model.pending_lead >= 0) {
    bytes = {static_cast<char>(model.pending_lead), static_cast<char>(byte)};
    model.pending_lead = -1;
  } else if (sjis::is_lead_byte(byte)) {
    model.pending_lead = byte;
    return true;
  } else if (byte == '\r') {
    bytes = kLineBreak;
  } else if (byte == '\t' || (byte >= 0x20 && byte != 0x7F)) {
    bytes = std::string(1, static_cast<char>(byte));
  } else {
    return true;  // other control characters are not text
  }
  if (!replace_selection(model, bytes, EditKind::Typing)) return false;
  changed = true;
  return true;
}

bool delete_backward(LineModel& model) {
  if (has_selection(model)) return erase_range(model, selection_start(model), selection_end(model));
  const TextPos at = model.caret;
  if (at.column > 0) {
    return erase_range(
        model, TextPos{at.line, sjis::previous_boundary(model.lines[at.line], at.column)}, at);
  }
  // At column 0 the range runs from the end of the previous line to the caret and holds only the
  // line break; splice then joins the lines. "ab" and "cd" become "abcd" with the caret at {0,2}.
  if (at.line == 0) return false;
  return erase_range(model, TextPos{at.line - 1, model.lines[at.line - 1].size()}, at);
}

bool delete_forward(LineModel& model) {
  if (has_selection(model)) return erase_range(model, selection_start(model), selection_end(model));
  const TextPos at = model.caret;
  const std::string& line = model.lines[at.line];
  if (at.column < line.size()) {
    return erase_range(model, at, TextPos{at.line, sjis::next_boundary(line, at.column)});
  }
  if (at.line + 1 >= line_count(model)) return false;
  return erase_range(model, at, TextPos{at.line + 1, 0});
}

bool undo(LineModel& model) {
  if (!model.can_undo) return false;
  std::swap(model.lines, model.undo_lines);
  std::swap(model.anchor, model.undo_anchor);
  std::swap(model.caret, model.undo_caret);
  model.anchor = clamp(model, model.anchor);
  model.caret = clamp(model, model.caret);
  model.pending_lead = -1;
  model.goal_x = -1;
  // Typing after an undo must take a new snapshot instead of joining the run that was undone.
  // can_undo stays true, as the swapped-out text is now the one to return to.
  model.last_edit = EditKind::Other;
  return true;
}

// Every motion first works out a target from the present caret; caret and anchor are written only
// at the end. Only Left and Right use up a selection by jumping to its edge, while the other
// motions start from the caret even when one exists.
void move_caret(LineModel& model, LineMotion motion, bool extend, std::size_t page) {
  const bool collapse = !extend && has_selection(model);
  const TextPos at = model.caret;
  const std::string& line = model.lines[at.line];
  bool vertical = false;
  std::size_t target_line = at.line;
  TextPos target = at;
  switch (motion) {
    case LineMotion::Left:
      if (collapse) {
        target = selection_start(model);
      } else if (at.column > 0) {
        target.column = sjis::previous_boundary(line, at.column);
      } else if (at.line > 0) {
        target = TextPos{at.line - 1, model.lines[at.line - 1].size()};
      }
      break;
    case LineMotion::Right:
      if (collapse) {
        target = selection_end(model);
      } else if (at.column < line.size()) {
        target.column = sjis::next_boundary(line, at.column);
      } else if (at.line + 1 < line_count(model)) {
        target = TextPos{at.line + 1, 0};
      }
      break;
    case LineMotion::WordLeft:
      target = word_left(model, at);
      break;
    case LineMotion::WordRight:
      target = word_right(model, at);
      break;
    case LineMotion::Up:
    case LineMotion::PageUp:
      vertical = true;
      target_line =
          at.line -
          std::min(at.line, motion == LineMotion::Up ? 1 : std::max<std::size_t>(page, 1));
      break;
    case LineMotion::Down:
    case LineMotion::PageDown:
      vertical = true;
      target_line =
          std::min(line_count(model) - 1,
                   at.line + (motion == LineMotion::Down ? 1 : std::max<std::size_t>(page, 1)));
      break;
    case LineMotion::LineHome:
      target.column = 0;
      break;
    case LineMotion::LineEnd:
      target.column = line.size();
      break;
    case LineMotion::TextHome:
      target = TextPos{};
      break;
    case LineMotion::TextEnd:
      target = text_end(model);
      break;
  }
  if (vertical) {
    if (model.goal_x < 0) model.goal_x = column_x(line, at.column);
    target = TextPos{target_line, column_at_x(model.lines[target_line], model.goal_x)};
  } else {
    model.goal_x = -1;
  }
  model.caret = target;
  if (!extend) model.anchor = target;
  // Typing after a motion starts a new undo step, even if the caret did not move.
  model.last_edit = EditKind::None;
}

void place_caret(LineModel& model, TextPos pos, bool extend) {
  model.caret = clamp(model, pos);
  if (!extend) model.anchor = model.caret;
  model.goal_x = -1;
  model.last_edit = EditKind::None;
}

void select_word(LineModel& model, TextPos pos) {
  pos = clamp(model, pos);
  const std::string& line = model.lines[pos.line];
  if (line.empty()) {
    place_caret(model, pos, false);
    return;
  }
  // Past the last character the word before is meant.
  const std::size_t column =
      pos.column < line.size() ? pos.column : sjis::previous_boundary(line, pos.column);
  // run_start looks backwards, so it gets the boundary after the character. In "ab cd" with column
  // 3 it receives 4 and walks back to 3, while run_end goes forward to 5, selecting "cd".
  model.anchor = TextPos{pos.line, run_start(line, sjis::next_boundary(line, column))};
  model.caret = TextPos{pos.line, run_end(line, column)};
  model.goal_x = -1;
  model.last_edit = EditKind::None;
}

// Text between tabs is measured as whole runs. Scanning byte by byte is enough to find the tabs,
// since a Shift-JIS trail byte is never 0x09.
int column_x(std::string_view line, std::size_t column) {
  column = std::min(column, line.size());
  int x = 0;
  std::size_t run = 0;
  for (std::size_t at = 0; at < column; ++at) {
    if (line[at] != '\t') continue;
    x += gfx::text_width(line.substr(run, at - run));
    // A tab moves on by at least one pixel, even from a stop: with stops every 64 pixels, 70 goes
    // to 128 and so does 64.
    x = (x / kTabStopPixels + 1) * kTabStopPixels;
    run = at + 1;
  }
  return x + gfx::text_width(line.substr(run, column - run));
}

std::size_t column_at_x(std::string_view line, int x) {
  std::size_t at = 0;
  int left = 0;
  while (at < line.size()) {
    const std::size_t next = sjis::next_boundary(line, at);
    // The tab rounding has to match column_x, or clicks would land beside the painted characters.
    const int right = line[at] == '\t' ? (left / kTabStopPixels + 1) * kTabStopPixels
                                       : left + gfx::text_width(line.substr(at, next - at));
    // The middle of a character decides the side: for a tab from 0 to 64, x = 31 gives the column
    // before it and x = 32 the one after. An x left of the line gives 0, and one past its end
    // gives the line's size.
    if (x < left + (right - left) / 2) break;
    left = right;
    at = next;
  }
  return at;
}

int widest_line(const LineModel& model) {
  int widest = 0;
  for (const std::string& line : model.lines)
    widest = std::max(widest, column_x(line, line.size()));
  return widest;
}

}  // namespace plat::user
