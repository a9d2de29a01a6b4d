// The edit controls' text buffer: lines, selection, bounded editing in
// place with one level of undo, caret motions and line geometry.
#include "user/text_buffer.h"

#include <algorithm>
#include <cstring>

#include "gfx/gfx.h"
#include "kernel/sjis.h"

namespace plat::user {

namespace {

constexpr std::string_view kLineBreak = "\r\n";

// Gives at least one line, and a text ending in a line break gives an empty last one: "a\r\n"
// becomes "a" and "". A single-line buffer keeps everything, line breaks included, in one string.
// A lone CR or LF does not split.
std::vector<std::string> split_lines(const TextBuffer& buffer, std::string_view text) {
  std::vector<std::string> lines;
  while (buffer.multiline) {
    const std::size_t at = text.find(kLineBreak);
    if (at == std::string_view::npos) break;
    lines.emplace_back(text.substr(0, at));
    text.remove_prefix(at + kLineBreak.size());
  }
  lines.emplace_back(text);
  return lines;
}

std::size_t line_count(const TextBuffer& buffer) { return buffer.lines.size(); }

// Brings a position back into the text and onto a character boundary. It relies on the buffer
// having at least one line, since the count minus one would otherwise wrap round.
TextPos clamp(const TextBuffer& buffer, TextPos pos) {
  pos.line = std::min(pos.line, line_count(buffer) - 1);
  pos.column = sjis::floor_boundary(buffer.lines[pos.line], pos.column);
  return pos;
}

// The bytes of text in the range [from, to), CR LF counting two.
std::size_t range_size(const TextBuffer& buffer, TextPos from, TextPos to) {
  // The subtractions are unsigned, so from must not lie after to. With lines "abc" and "de", the
  // range from column 1 to column 1 of the next line counts 3 - 1 + 1 bytes plus 2 for the break:
  // 5, for "bc\r\nd".
  if (from.line == to.line) return to.column - from.column;
  std::size_t size = buffer.lines[from.line].size() - from.column + to.column;
  for (std::size_t i = from.line + 1; i < to.line; ++i) size += buffer.lines[i].size();
  return size + (to.line - from.line) * kLineBreak.size();
}

std::string text_in(const TextBuffer& buffer, TextPos from, TextPos to) {
  if (from.line == to.line)
    return buffer.lines[from.line].substr(from.column, to.column - from.column);
  std::string text;
  text.reserve(range_size(buffer, from, to));
  text.append(buffer.lines[from.line], from.column);
  for (std::size_t i = from.line + 1; i < to.line; ++i) {
    text.append(kLineBreak);
    text.append(buffer.lines[i]);
  }
  text.append(kLineBreak);
  text.append(buffer.lines[to.line], 0, to.column);
  return text;
}

// ---- The widths of the lines -----------------------------------------------------

int line_width(std::string_view line) { return column_x(line, line.size()); }

// Takes the lines first to last, both included, into or out of the tally of line widths. A width
// whose count falls to zero is erased, because widest_line reads the greatest key as a width still
// in use. Until widest_line has built the tally there is nothing to keep up.
void count_widths(TextBuffer& buffer, std::size_t first, std::size_t last, bool add) {
  if (!buffer.widths_known) return;
  for (std::size_t i = first; i <= last; ++i) {
    const int width = line_width(buffer.lines[i]);
    if (add) {
      ++buffer.widths[width];
    } else if (const auto at = buffer.widths.find(width); at != buffer.widths.end()) {
      if (--at->second == 0) buffer.widths.erase(at);
    }
  }
}

// ---- Editing -----------------------------------------------------------------------

// Replaces the range [from, to) with `text`, without any test; returns the
// position after the inserted text. Within one line the line is changed in
// place, so typing costs as much in a long text as in a short one.
TextPos splice(TextBuffer& buffer, TextPos from, TextPos to, std::string_view text) {
  // The old lines have to be measured, and the range counted for the size, before the text
  // changes; the lines that take their place are added at the end.
  count_widths(buffer, from.line, to.line, false);
  buffer.size = buffer.size - range_size(buffer, from, to) + text.size();
  const bool one_line = from.line == to.line &&
                        (!buffer.multiline || text.find(kLineBreak) == std::string_view::npos);
  TextPos after{from.line, from.column + text.size()};
  if (one_line) {
    buffer.lines[from.line].replace(from.column, to.column - from.column, text);
  } else {
    // Replacing from column 1 of "abc" to column 1 of the next line "de" with "X\r\nY" splits into
    // "X" and "Y", with head "a" and tail "e". The lines become "aX" and "Ye", and the position
    // returned is column 1 of the second.
    std::vector<std::string> inserted = split_lines(buffer, text);
    const std::string head = buffer.lines[from.line].substr(0, from.column);
    const std::string tail = buffer.lines[to.line].substr(to.column);
    // Worked out before the head and tail are joined on, while the last piece still has its own
    // length. The head counts only when the inserted text is a single piece, as it then stands in
    // the same line.
    after = TextPos{from.line + inserted.size() - 1,
                    (inserted.size() == 1 ? head.size() : 0) + inserted.back().size()};
    inserted.front().insert(0, head);
    inserted.back().append(tail);
    auto& lines = buffer.lines;
    lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(from.line) + 1,
                lines.begin() + static_cast<std::ptrdiff_t>(to.line) + 1);
    lines[from.line] = std::move(inserted.front());
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(from.line) + 1,
                 std::make_move_iterator(inserted.begin() + 1),
                 std::make_move_iterator(inserted.end()));
  }
  count_widths(buffer, from.line, after.line, true);
  return after;
}

// A lone CR left of the edit and a lone LF right of it (or at the start of
// the text put in) would meet as a line break inside a line. The edit then
// takes them in, so that its ends stay on places a line model has and the
// lines split at every CR LF of the text.
struct Widened {
  // The replacement for an edit's arguments. The bytes taken in are removed and put back within
  // the same edit, so the text's size changes just as the plain edit would change it.
  TextPos from;
  TextPos to;
  std::string text;
};

std::optional<Widened> widen_over_line_break(const TextBuffer& buffer, TextPos from, TextPos to,
                                             std::string_view text) {
  if (!buffer.multiline) return std::nullopt;
  const std::string& first = buffer.lines[from.line];
  const std::string& last = buffer.lines[to.line];
  const bool cr_before = from.column > 0 && first[from.column - 1] == '\r';
  const bool lf_after = to.column < last.size() && last[to.column] == '\n';
  // An empty text brings the two neighbours together, so both are taken or neither. In "a\rb\nc",
  // deleting "b" becomes replacing "\rb\n" with "\r\n", and splice then makes the lines "a" and
  // "c". A text that is not empty is tested at each end by itself.
  const bool take_cr = cr_before && (text.empty() ? lf_after : text.front() == '\n');
  const bool take_lf = lf_after && (text.empty() ? take_cr : text.back() == '\r');
  if (!take_cr && !take_lf) return std::nullopt;
  Widened w{from, to, std::string(text)};
  if (take_cr) {
    --w.from.column;
    w.text.insert(0, 1, '\r');
  }
  if (take_lf) {
    ++w.to.column;
    w.text.push_back('\n');
  }
  return w;
}

// Replaces [from, to) with `text` as one edit that undo can take back: a run
// of typing that goes on at its end undoes with it.
void edit(TextBuffer& buffer, TextPos from, TextPos to, std::string_view text, EditKind kind) {
  // Must outlive the splice below, since text may become a view into its string.
  const std::optional<Widened> widened = widen_over_line_break(buffer, from, to, text);
  if (widened) {
    from = widened->from;
    to = widened->to;
    text = widened->text;
  }
  // Typing joins the last record only if it starts where that record ends and nothing is selected.
  // The record then keeps its replaced text and old selection, and just its end moves: typing "a"
  // and "b" over "xyz" leaves one record, and one undo brings "xyz" back. A widened edit starts a
  // new record, as its start has moved.
  const bool goes_on = !widened && kind == EditKind::Typing &&
                       buffer.last_edit == EditKind::Typing && buffer.undo &&
                       buffer.undo->to == from && from == to;
  if (!goes_on) {
    // The replaced text and the selection are saved before splice changes the lines.
    buffer.undo = UndoRecord{from, from, text_in(buffer, from, to), buffer.anchor, buffer.caret};
  }
  buffer.undo->to = buffer.caret = buffer.anchor = splice(buffer, from, to, text);
  buffer.goal_x = -1;
  buffer.last_edit = kind;
}

bool erase_range(TextBuffer& buffer, TextPos from, TextPos to) {
  if (from == to) return false;
  edit(buffer, from, to, {}, EditKind::Other);
  return true;
}

// The longest prefix of `text` of at most `room` bytes that ends on a
// character boundary and not between the CR and the LF of a line break.
std::string_view fitting_prefix(std::string_view text, std::size_t room) {
  // With "ab\r\ncd" and room for 3 bytes the cut would fall after the CR, so it moves back and
  // gives "ab".
  std::size_t end = sjis::floor_boundary(text, room);
  if (end > 0 && end < text.size() && text[end - 1] == '\r' && text[end] == '\n') --end;
  return text.substr(0, end);
}

// ---- Words --------------------------------------------------------------------------

// Kinds of characters for word motions: a word is a run of one kind.
enum class CharKind { Blank, Word, Punctuation, Hiragana, Katakana, Kanji, Symbol };

// The column must be inside the line and at the start of a character. The order of the tests
// matters: Hiragana is picked out of lead byte 0x82 before the rest counts as Word, and the long
// vowel mark is caught before it would fall to Symbol, so that it does not split a Katakana word.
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
  // Single bytes from 0xA1 up, where half-width katakana lie, form one run with letters and
  // digits.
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

// The start of the run that ends at the column: the kind is that of the character before it, so
// the column must be greater than 0.
std::size_t run_start(std::string_view line, std::size_t column) {
  const CharKind kind = kind_at(line, sjis::previous_boundary(line, column));
  while (column > 0 && kind_at(line, sjis::previous_boundary(line, column)) == kind) {
    column = sjis::previous_boundary(line, column);
  }
  return column;
}

// Passes the rest of the current run and the blanks after it: in "foo  bar" column 1 goes to 3 and
// then to 5. It stops at the end of the line, and only a further call from there goes to the next
// line.
TextPos word_right(const TextBuffer& buffer, TextPos pos) {
  const std::string& line = buffer.lines[pos.line];
  if (pos.column >= line.size()) {
    return pos.line + 1 < line_count(buffer) ? TextPos{pos.line + 1, 0} : pos;
  }
  std::size_t column = pos.column;
  if (kind_at(line, column) != CharKind::Blank) column = run_end(line, column);
  while (column < line.size() && kind_at(line, column) == CharKind::Blank) {
    column = sjis::next_boundary(line, column);
  }
  return TextPos{pos.line, column};
}

// Passes blanks first and then the run before them: in "foo  bar" column 5 goes to 3 and then to
// 0. From column 0 it goes to the end of the previous line, and at the start of the text it stays.
TextPos word_left(const TextBuffer& buffer, TextPos pos) {
  if (pos.column == 0) {
    return pos.line > 0 ? TextPos{pos.line - 1, buffer.lines[pos.line - 1].size()} : pos;
  }
  const std::string& line = buffer.lines[pos.line];
  std::size_t column = pos.column;
  while (column > 0 && kind_at(line, sjis::previous_boundary(line, column)) == CharKind::Blank) {
    column = sjis::previous_boundary(line, column);
  }
  if (column > 0) column = run_start(line, column);
  return TextPos{pos.line, column};
}

}  // namespace

// ---- The text -------------------------------------------------------------------------

std::string text_of(const TextBuffer& buffer) {
  return text_in(buffer, TextPos{}, text_end(buffer));
}

// Starts afresh with the caret at the start and no undo. The limit is not applied here, so the
// text may be longer than typing could make it. The width tally is dropped and rebuilt when
// widest_line next asks for it.
void set_text(TextBuffer& buffer, std::string_view text) {
  buffer.lines = split_lines(buffer, text);
  buffer.size = text.size();
  buffer.anchor = buffer.caret = TextPos{};
  buffer.pending_lead = -1;
  buffer.goal_x = -1;
  buffer.undo.reset();
  buffer.last_edit = EditKind::None;
  buffer.widths.clear();
  buffer.widths_known = false;
}

// Writes at most size - 1 bytes and a NUL, and returns the count without the NUL. With lines "ab"
// and "cd" and a size of 6 it copies "ab\r\nc" and returns 5.
std::size_t copy_text(const TextBuffer& buffer, char* out, std::size_t size) {
  if (out == nullptr || size == 0) return 0;
  std::size_t copied = 0;
  const std::size_t room = size - 1;
  for (std::size_t i = 0; i < buffer.lines.size() && copied < room; ++i) {
    if (i > 0) {
      const std::size_t count = std::min(kLineBreak.size(), room - copied);
      std::memcpy(out + copied, kLineBreak.data(), count);
      copied += count;
    }
    const std::string& line = buffer.lines[i];
    // A double-byte character that does not fit whole is left out, so the copy may end a byte
    // short of the room.
    const std::size_t count = sjis::floor_boundary(line, room - copied);
    std::memcpy(out + copied, line.data(), count);
    copied += count;
    if (count < line.size()) break;
  }
  out[copied] = '\0';
  return copied;
}

std::size_t offset_of(const TextBuffer& buffer, TextPos pos) {
  pos = clamp(buffer, pos);
  std::size_t offset = 0;
  for (std::size_t i = 0; i < pos.line; ++i) offset += buffer.lines[i].size() + kLineBreak.size();
  return offset + pos.column;
}

// The inverse of offset_of: with lines "ab" and "cd", offset 4 is the start of the second line.
// Offset 3, between CR and LF, satisfies the size + 1 test and stays on the first.
TextPos pos_of_offset(const TextBuffer& buffer, std::size_t offset) {
  for (std::size_t i = 0; i < buffer.lines.size(); ++i) {
    const std::size_t size = buffer.lines[i].size();
    // An offset inside a line break belongs to the end of its line.
    if (offset <= size + 1 || i + 1 == buffer.lines.size()) {
      return TextPos{i, sjis::floor_boundary(buffer.lines[i], offset)};
    }
    offset -= size + kLineBreak.size();
  }
  return text_end(buffer);
}

TextPos text_end(const TextBuffer& buffer) {
  return TextPos{line_count(buffer) - 1, buffer.lines.back().size()};
}

// ---- The selection ------------------------------------------------------------------

TextPos selection_start(const TextBuffer& buffer) { return std::min(buffer.anchor, buffer.caret); }
TextPos selection_end(const TextBuffer& buffer) { return std::max(buffer.anchor, buffer.caret); }
bool has_selection(const TextBuffer& buffer) { return buffer.anchor != buffer.caret; }

std::string selected_text(const TextBuffer& buffer) {
  return text_in(buffer, selection_start(buffer), selection_end(buffer));
}

void select_all(TextBuffer& buffer) {
  buffer.anchor = TextPos{};
  buffer.caret = text_end(buffer);
  buffer.goal_x = -1;
}

// The anchor may lie after the caret; selection_start and selection_end put the two in order.
// Ending the typing run here makes the next typed character a new undo step.
void set_selection(TextBuffer& buffer, std::size_t anchor, std::size_t caret) {
  buffer.anchor = pos_of_offset(buffer, anchor);
  buffer.caret = pos_of_offset(buffer, caret);
  buffer.goal_x = -1;
  buffer.last_edit = EditKind::None;
}

// ---- Editing ------------------------------------------------------------------------

EditResult replace_selection(TextBuffer& buffer, std::string_view text, EditKind kind,
                             const FitTest& fits) {
  // A lead byte without its trail would join the character after it.
  if (sjis::ends_inside_character(text)) text.remove_suffix(1);
  const TextPos from = selection_start(buffer);
  const TextPos to = selection_end(buffer);
  // Only bytes outside the selection count against the limit: with a limit of 10, a size of 9 and
  // 3 bytes selected, 6 are kept and there is room for 4. A text already over the limit leaves
  // room for none.
  const std::size_t kept = buffer.size - range_size(buffer, from, to);
  const std::size_t room = buffer.limit > kept ? buffer.limit - kept : 0;
  EditResult result;
  std::string_view part = fitting_prefix(text, room);
  if (fits) {
    // The field's width: a single line, head and tail around the part.
    const std::string& line = buffer.lines[from.line];
    const auto candidate = [&](std::string_view middle) {
      std::string shown = line.substr(0, from.column);
      shown.append(middle);
      shown.append(line, to.column);
      return shown;
    };
    // Drops one whole character at a time from the end until the line passes the test, so that as
    // much as possible of the text's beginning goes in.
    while (!part.empty() && !fits(candidate(part))) {
      part = part.substr(0, sjis::previous_boundary(part, part.size()));
    }
  }
  result.cut = part.size() < text.size();
  // If nothing of the text fits, the selection stays rather than being deleted. An empty text is
  // not a cut, so it still deletes a selection.
  if (part.empty() && (result.cut || from == to)) return result;
  edit(buffer, from, to, part, kind);
  result.changed = true;
  return result;
}

// Takes typed input a byte at a time. A lead byte is held in pending_lead, with nothing changed,
// until the next byte arrives; both then go in as one edit, so the limit and the width test accept
// or refuse the character whole.
EditResult type_byte(TextBuffer& buffer, unsigned char byte, const FitTest& fits) {
  std::string bytes;
  if (buffer.pending_lead >= 0) {
    bytes = {static_cast<char>(buffer.pending_lead), static_cast<char>(byte)};
    buffer.pending_lead = -1;
  } else if (sjis::is_lead_byte(byte)) {
    buffer.pending_lead = byte;
    return {};
  } else if (byte == '\r' && buffer.multiline) {
    // The Enter key's CR becomes a full line break, the only form split_lines divides at. In a
    // single-line buffer it falls through and is ignored.
    bytes = kLineBreak;
  } else if ((byte == '\t' && buffer.multiline) || (byte >= 0x20 && byte != 0x7F)) {
    bytes = std::string(1, static_cast<char>(byte));
  } else {
    return {};  // other control characters are not text
  }
  return replace_selection(buffer, bytes, EditKind::Typing, fits);
}

bool delete_backward(TextBuffer& buffer) {
  if (has_selection(buffer)) {
    return erase_range(buffer, selection_start(buffer), selection_end(buffer));
  }
  const TextPos at = buffer.caret;
  if (at.column > 0) {
    return erase_range(
        buffer, TextPos{at.line, sjis::previous_boundary(buffer.lines[at.line], at.column)}, at);
  }
  if (at.line == 0) return false;
  // At the start of a line the range covers just the line break, so erasing it joins the line to
  // the one before.
  return erase_range(buffer, TextPos{at.line - 1, buffer.lines[at.line - 1].size()}, at);
}

bool delete_forward(TextBuffer& buffer) {
  if (has_selection(buffer)) {
    return erase_range(buffer, selection_start(buffer), selection_end(buffer));
  }
  const TextPos at = buffer.caret;
  const std::string& line = buffer.lines[at.line];
  if (at.column < line.size()) {
    return erase_range(buffer, at, TextPos{at.line, sjis::next_boundary(line, at.column)});
  }
  if (at.line + 1 >= line_count(buffer)) return false;
  return erase_range(buffer, at, TextPos{at.line + 1, 0});
}

// Swaps the last edit with its opposite, so a second call redoes it. If "ab" was typed over "xyz",
// the new record holds "ab" and spans the restored "xyz".
bool undo(TextBuffer& buffer) {
  if (!buffer.undo) return false;
  // Moved out first, because splice reads the replaced text from it while the buffer's record is
  // about to be overwritten.
  const UndoRecord last = std::move(*buffer.undo);
  UndoRecord opposite{last.from, last.from, text_in(buffer, last.from, last.to), buffer.anchor,
                      buffer.caret};
  opposite.to = splice(buffer, last.from, last.to, last.replaced);
  buffer.undo = std::move(opposite);
  buffer.anchor = clamp(buffer, last.anchor);
  buffer.caret = clamp(buffer, last.caret);
  buffer.pending_lead = -1;
  buffer.goal_x = -1;
  // Anything but Typing will do to keep the next typed character from joining this record.
  buffer.last_edit = EditKind::Other;
  return true;
}

// ---- The caret ----------------------------------------------------------------------

void move_caret(TextBuffer& buffer, LineMotion motion, bool extend, std::size_t page) {
  // Without extend, Left and Right only drop a selection and go to its near edge, moving no
  // further. The other motions start from the caret even when there is a selection.
  const bool collapse = !extend && has_selection(buffer);
  const TextPos at = buffer.caret;
  const std::string& line = buffer.lines[at.line];
  bool vertical = false;
  std::size_t target_line = at.line;
  TextPos target = at;
  switch (motion) {
    case LineMotion::Left:
      if (collapse) {
        target = selection_start(buffer);
      } else if (at.column > 0) {
        target.column = sjis::previous_boundary(line, at.column);
      } else if (at.line > 0) {
        target = TextPos{at.line - 1, buffer.lines[at.line - 1].size()};
      }
      break;
    case LineMotion::Right:
      if (collapse) {
        target = selection_end(buffer);
      } else if (at.column < line.size()) {
        target.column = sjis::next_boundary(line, at.column);
      } else if (at.line + 1 < line_count(buffer)) {
        target = TextPos{at.line + 1, 0};
      }
      break;
    case LineMotion::WordLeft:
      target = word_left(buffer, at);
      break;
    case LineMotion::WordRight:
      target = word_right(buffer, at);
      break;
    case LineMotion::Up:
    case LineMotion::PageUp:
      vertical = true;
      // The step is capped at the current line number because the subtraction is unsigned. A page
      // of 0 counts as 1, so paging still moves.
      target_line =
          at.line -
          std::min(at.line, motion == LineMotion::Up ? 1 : std::max<std::size_t>(page, 1));
      break;
    case LineMotion::Down:
    case LineMotion::PageDown:
      vertical = true;
      target_line =
          std::min(line_count(buffer) - 1,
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
      target = text_end(buffer);
      break;
  }
  if (vertical) {
    if (buffer.goal_x < 0) buffer.goal_x = column_x(line, at.column);
    target = TextPos{target_line, column_at_x(buffer.lines[target_line], buffer.goal_x)};
  } else {
    buffer.goal_x = -1;
  }
  buffer.caret = target;
  if (!extend) buffer.anchor = target;
  buffer.last_edit = EditKind::None;
}

void place_caret(TextBuffer& buffer, TextPos pos, bool extend) {
  buffer.caret = clamp(buffer, pos);
  if (!extend) buffer.anchor = buffer.caret;
  buffer.goal_x = -1;
  buffer.last_edit = EditKind::None;
}

void select_word(TextBuffer& buffer, TextPos pos) {
  pos = clamp(buffer, pos);
  const std::string& line = buffer.lines[pos.line];
  if (line.empty()) {
    place_caret(buffer, pos, false);
    return;
  }
  // Past the last character the word before is meant.
  const std::size_t column =
      pos.column < line.size() ? pos.column : sjis::previous_boundary(line, pos.column);
  // run_start looks at the character before the column it gets, so it is given the far side of the
  // chosen one. In "foo bar", column 5 passes 6, and the selection runs from 4 to 7.
  buffer.anchor = TextPos{pos.line, run_start(line, sjis::next_boundary(line, column))};
  buffer.caret = TextPos{pos.line, run_end(line, column)};
  buffer.goal_x = -1;
  buffer.last_edit = EditKind::None;
}

// ---- Geometry -----------------------------------------------------------------------

int column_x(std::string_view line, std::size_t column) {
  column = std::min(column, line.size());
  int x = 0;
  std::size_t run = 0;
  for (std::size_t at = 0; at < column; ++at) {
    // Comparing single bytes is enough, since a tab's value never occurs as the trail byte of a
    // double-byte character.
    if (line[at] != '\t') continue;
    x += gfx::text_width(line.substr(run, at - run));
    // A tab always moves forward: with stops every 32 pixels, say, x 20 goes to 32 and x 32 goes
    // to 64. column_at_x uses the same formula, and the two must agree for the caret to land where
    // the mouse points.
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
    const int right = line[at] == '\t' ? (left / kTabStopPixels + 1) * kTabStopPixels
                                       : left + gfx::text_width(line.substr(at, next - at));
    // Picks the nearer side of a character: for one 8 pixels wide starting at 16, x 19 gives the
    // column before it and x 20 moves past it. An x left of the line gives 0.
    if (x < left + (right - left) / 2) break;
    left = right;
    at = next;
  }
  return at;
}

// The first call after set_text measures every line; after that splice adjusts the tally for the
// lines it touches, so later calls only read the greatest key.
int widest_line(TextBuffer& buffer) {
  if (!buffer.widths_known) {
    buffer.widths.clear();
    for (const std::string& line : buffer.lines) ++buffer.widths[line_width(line)];
    buffer.widths_known = true;
  }
  return buffer.widths.empty() ? 0 : buffer.widths.rbegin()->first;
}

// Rounds to the nearer side as column_at_x does, but gives tabs no stops: each character counts
// with the width gfx reports.
std::size_t position_from_x(std::string_view text, int x) {
  std::size_t at = 0;
  int left = 0;
  while (at < text.size()) {
    const std::size_t length = sjis::char_length(text, at);
    const int width = gfx::text_width(text.substr(at, length));
    if (x < left + width / 2) break;
    left += width;
    at += length;
  }
  return at;
}

}  // namespace plat::user
