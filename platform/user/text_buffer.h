// The text of an edit control without any window, one for both the
// single-line and the multi-line control: lines (split at CR LF in a
// multi-line buffer; a single-line buffer keeps every byte on its one
// line), the caret and the selection as line and byte column on Shift-JIS
// boundaries, the byte count kept as the text changes, the limit (an edit
// past it keeps the part that fits), double-byte typing, one level of undo,
// caret motions over characters and words, and the pixel geometry of a line
// shared by painting and hit testing.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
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

// The limit an edit control starts with (Windows 3.x: 30,000 bytes), and the
// largest it takes (EM_LIMITTEXT 0).
inline constexpr std::size_t kDefaultEditLimit = 30000;
inline constexpr std::size_t kLargestEditLimit = 0x7FFFFFFE;
inline constexpr int kTabStopPixels = 64;  // every eight cells

// What the last edit was, so that a run of typing undoes as one.
enum class EditKind { None, Typing, Other };

// The last edit, as undo puts it back: the range its text covers now, the
// bytes that range held before (CR LF between lines) and the selection
// before. Undoing replaces it by its opposite, so a second undo redoes.
struct UndoRecord {
  TextPos from;
  TextPos to;
  std::string replaced;
  TextPos anchor;
  TextPos caret;
};

struct TextBuffer {
  std::vector<std::string> lines{std::string()};  // never empty; without their CR LF
  bool multiline = true;                          // CR LF breaks lines
  TextPos anchor;                                 // the fixed end of the selection
  TextPos caret;                                  // the moving end
  std::size_t size = 0;                           // bytes of the text, CR LF counting two
  std::size_t limit = kDefaultEditLimit;          // bytes the user may bring the text to
  int pending_lead = -1;  // lead byte of a typed double-byte character waiting for its trail
  int goal_x = -1;        // pixel column kept over Up, Down, PageUp and PageDown
  std::optional<UndoRecord> undo;
  EditKind last_edit = EditKind::None;
  // How many lines have each pixel width, kept from the first widest_line()
  // on, so that the widest is known without measuring every line again.
  std::map<int, std::size_t> widths;
  bool widths_known = false;
};

// The whole text with CR LF between lines, as one copy; WM_GETTEXT and the
// editor's save walk `lines` instead.
std::string text_of(const TextBuffer& buffer);
// Replaces the text, caret and anchor at the start, undo forgotten. A
// multi-line buffer splits it at CR LF only, so any other byte survives a
// round trip.
void set_text(TextBuffer& buffer, std::string_view text);
// Copies the text into `out` as WM_GETTEXT does: at most `size` - 1 bytes,
// never half a character, NUL-terminated; returns the bytes copied.
std::size_t copy_text(const TextBuffer& buffer, char* out, std::size_t size);

// Byte offsets into the text and back; offsets snap to a character
// boundary, an offset past the end means the end.
std::size_t offset_of(const TextBuffer& buffer, TextPos pos);
TextPos pos_of_offset(const TextBuffer& buffer, std::size_t offset);
TextPos text_end(const TextBuffer& buffer);

TextPos selection_start(const TextBuffer& buffer);
TextPos selection_end(const TextBuffer& buffer);
bool has_selection(const TextBuffer& buffer);
std::string selected_text(const TextBuffer& buffer);
void select_all(TextBuffer& buffer);
// EM_SETSEL: anchor and caret at byte offsets.
void set_selection(TextBuffer& buffer, std::size_t anchor, std::size_t caret);

// Whether a candidate line may be shown (the width test of a single-line
// field that does not scroll); null accepts every line.
using FitTest = std::function<bool(std::string_view)>;

// What an edit did: whether the text changed, and whether the limit or the
// field's width kept some of it out.
struct EditResult {
  bool changed = false;
  bool cut = false;
};

// Replaces the selection with `text` (CR LF breaks lines in a multi-line
// buffer), the caret after it. Past the limit or the width only the part
// that fits goes in: whole characters, never half a line break. When none
// of it fits nothing changes.
EditResult replace_selection(TextBuffer& buffer, std::string_view text,
                             EditKind kind = EditKind::Other, const FitTest& fits = nullptr);
// A WM_CHAR byte: printable bytes insert, and in a multi-line buffer Tab and
// CR (a line break); a lead byte waits for its trail; other control bytes
// are not text.
EditResult type_byte(TextBuffer& buffer, unsigned char byte, const FitTest& fits = nullptr);
// Backspace and Delete: remove the selection, else one character or the
// line break next to the caret. Return whether the text changed.
bool delete_backward(TextBuffer& buffer);
bool delete_forward(TextBuffer& buffer);
// Puts the text before the last edit back; false when there is none.
bool undo(TextBuffer& buffer);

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
void move_caret(TextBuffer& buffer, LineMotion motion, bool extend, std::size_t page = 1);
// Places the caret (and, without `extend`, the anchor) on a boundary.
void place_caret(TextBuffer& buffer, TextPos pos, bool extend);
// The word at `pos` (a run of characters of one kind), for a double click.
void select_word(TextBuffer& buffer, TextPos pos);

// Geometry of a multi-line edit's line drawn from x = 0: a tab advances to
// the next stop.
int column_x(std::string_view line, std::size_t column);
// The boundary nearest to pixel `x`.
std::size_t column_at_x(std::string_view line, int x);
// The widest line in pixels; measured once, then kept as the text changes.
int widest_line(TextBuffer& buffer);

// A single-line field draws its text as one run, tabs and all: the boundary
// nearest to pixel `x` of the text drawn from 0.
std::size_t position_from_x(std::string_view text, int x);

}  // namespace plat::user
