// The text of a multi-line edit control without any window: lines split at
// CR LF (every other byte kept as it is), the caret and the selection as
// line and byte column, editing bounded by the limit, caret motions over
// Shift-JIS characters and words, one level of undo, and the pixel geometry
// of a line (tab stops) shared by painting and hit testing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace plat::user {

// A place in the text: a line and a byte offset into it, always on a
// character boundary.
struct TextPos {
  std::size_t line = 0;
  std::size_t column = 0;
  friend bool operator==(const TextPos&, const TextPos&) = default;
  friend auto operator<=>(const TextPos&, const TextPos&) = default;
};

inline constexpr std::size_t kMultilineDefaultLimit = 30000;
inline constexpr int kTabStopPixels = 64;  // every eight cells

// What the last edit was, so that a run of typing undoes as one.
enum class EditKind { None, Typing, Other };

struct LineModel {
  std::vector<std::string> lines{std::string()};  // never empty; without their CR LF
  TextPos anchor;                                 // the fixed end of the selection
  TextPos caret;                                  // the moving end
  std::size_t limit = kMultilineDefaultLimit;     // bytes, CR LF counting two
  int pending_lead = -1;  // lead byte of a typed double-byte character waiting for its trail
  int goal_x = -1;        // pixel column kept over Up, Down, PageUp and PageDown

  // One level of undo: the text and selection before the last edit. Undoing
  // swaps them with the present ones, so a second undo redoes.
  bool can_undo = false;
  std::vector<std::string> undo_lines;
  TextPos undo_anchor;
  TextPos undo_caret;
  EditKind last_edit = EditKind::None;
};

// The whole text with CR LF between lines, and its size in bytes.
std::string text_of(const LineModel& model);
std::size_t text_size(const LineModel& model);
// Replaces the text (split at CR LF only, so any other byte survives a round
// trip), caret and anchor at the start, undo forgotten.
void set_text(LineModel& model, std::string_view text);

// Byte offsets into text_of() and back; offsets snap to a character boundary.
std::size_t offset_of(const LineModel& model, TextPos pos);
TextPos pos_of_offset(const LineModel& model, std::size_t offset);

TextPos selection_start(const LineModel& model);
TextPos selection_end(const LineModel& model);
bool has_selection(const LineModel& model);
std::string selected_text(const LineModel& model);
void select_all(LineModel& model);

// Replaces the selection with `text` (CR LF breaks lines), caret after it.
// Refused, changing nothing, when the result would pass the limit.
bool replace_selection(LineModel& model, std::string_view text, EditKind kind = EditKind::Other);
// A WM_CHAR byte: printable bytes, Tab and CR (a line break) insert; a lead
// byte waits for its trail. Returns false when a character was refused;
// `changed` says whether the text changed.
bool type_byte(LineModel& model, unsigned char byte, bool& changed);
// Backspace and Delete: remove the selection, else one character or the
// line break next to the caret. Return whether the text changed.
bool delete_backward(LineModel& model);
bool delete_forward(LineModel& model);
// Swaps the text with the one before the last edit; false when there is none.
bool undo(LineModel& model);

enum class LineMotion {
  Left,
  Right,
  WordLeft,
  WordRight,
  Up,
  Down,
  PageUp,
  PageDown,
  LineHome,
  LineEnd,
  TextHome,
  TextEnd
};
// Moves the caret; `extend` keeps the anchor (Shift). Without it a selection
// collapses to the side moved towards (Left, Right). `page` is the number of
// lines a page moves.
void move_caret(LineModel& model, LineMotion motion, bool extend, std::size_t page = 1);
// Places the caret (and, without `extend`, the anchor) on a boundary.
void place_caret(LineModel& model, TextPos pos, bool extend);
// The word at `pos` (a run of characters of one kind), for a double click.
void select_word(LineModel& model, TextPos pos);

// Geometry of a line drawn from x = 0: a tab advances to the next stop.
int column_x(std::string_view line, std::size_t column);
// The boundary nearest to pixel `x`.
std::size_t column_at_x(std::string_view line, int x);
// The widest line in pixels.
int widest_line(const LineModel& model);

}  // namespace plat::user
