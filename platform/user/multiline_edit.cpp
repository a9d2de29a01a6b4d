// The "EDIT" control with ES_MULTILINE: a thin window procedure over a
// TextBuffer with the caret, keys and mouse, the dialog manager's keys
// (WM_GETDLGCODE), scrolling that keeps the caret in view, the EM_* messages
// of lines and its painting; the messages of the text, the clipboard and
// undo are the ones both edit controls share (edit_common.h).
#include "user/multiline_edit.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "gdi/gdi.h"
#include "gfx/gfx.h"
#include "kernel/sjis.h"
#include "user/composition.h"
#include "user/controls.h"
#include "user/dialog.h"
#include "user/edit_common.h"
#include "user/window.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

// Blank pixels at the left and right edges only; text_area leaves the top and bottom of the client
// area as they are.
constexpr int kMargin = 2;
constexpr int kLineHeight = gfx::kFontHeight;

// One of these belongs to each window and is found again by edit_of at every message. Both scroll
// fields are view state only: changing them needs a view_changed afterwards, or the caret, the
// bars and the picture stay at the old place.
struct MultilineEdit : EditState {
  std::size_t top_line = 0;  // first line shown
  int left_x = 0;            // pixels scrolled off on the left
};

// The result is null for a window without this state, so callers test it before use.
MultilineEdit* edit_of(HWND window) { return window_state_as<MultilineEdit>(window); }

// GetKeyState reports a held key in the sign bit, so a negative value means down.
bool shift_down() { return GetKeyState(VK_SHIFT) < 0; }
bool ctrl_down() { return GetKeyState(VK_CONTROL) < 0; }

// ---- Geometry, shared by painting, the caret and hit testing ---------------

RECT text_area(HWND window) {
  RECT client;
  GetClientRect(window, &client);
  // The right edge is held at or beyond the left one, so a very narrow window yields width 0 and
  // not a negative one: a client 3 pixels wide gives left 2 and right max(2, 1) = 2.
  return RECT{client.left + kMargin, client.top,
              std::max(client.left + kMargin, client.right - kMargin), client.bottom};
}

std::size_t visible_lines(HWND window) {
  const RECT area = text_area(window);
  // Only whole lines count, so room for three and a half gives 3. The minimum of 1 keeps paging
  // and the arithmetic in keep_caret_in_view meaningful when the window is lower than one line.
  return static_cast<std::size_t>(std::max(1, (area.bottom - area.top) / kLineHeight));
}

POINT point_of(HWND window, const MultilineEdit& edit, TextPos pos) {
  const RECT area = text_area(window);
  // Both numbers are unsigned, so they are converted before the subtraction; a line above the view
  // then gives a negative offset and a point above the area. pos.line must be an existing line, as
  // it indexes the buffer.
  const int line_offset = static_cast<int>(pos.line) - static_cast<int>(edit.top_line);
  return POINT{area.left + column_x(edit.buffer.lines[pos.line], pos.column) - edit.left_x,
               area.top + line_offset * kLineHeight};
}

TextPos pos_at(HWND window, const MultilineEdit& edit, LPARAM lParam) {
  const RECT area = text_area(window);
  // The coordinates are signed: while the mouse is captured they can lie left of or above the
  // window.
  const int x = static_cast<short>(LOWORD(lParam));
  const int y = static_cast<short>(HIWORD(lParam));
  // Division truncates towards zero, so a point just above the area would count as row 0. Using -1
  // picks the line before top_line, which lets a drag above the edge scroll upwards.
  const int row = y < area.top ? -1 : (y - area.top) / kLineHeight;
  // A point above the text gives the first line and one below it the last. The sum is signed
  // because top_line 0 with row -1 is -1 before the clamp. The buffer must hold at least one line
  // for the upper bound to be valid.
  const long long line =
      std::clamp<long long>(static_cast<long long>(edit.top_line) + row, 0,
                            static_cast<long long>(edit.buffer.lines.size()) - 1);
  const std::string& text = edit.buffer.lines[static_cast<std::size_t>(line)];
  return TextPos{static_cast<std::size_t>(line), column_at_x(text, x - area.left + edit.left_x)};
}

// ---- Scrolling -----------------------------------------------------------------

void update_scroll_bars(HWND window, MultilineEdit& edit) {
  const LONG style = GetWindowLong(window, GWL_STYLE);
  if (style & WS_VSCROLL) {
    const std::size_t lines = edit.buffer.lines.size();
    const std::size_t shown = visible_lines(window);
    // The top line at which the last line just fits: 10 lines with 4 shown give 6, and a text
    // shorter than the view gives 0.
    const int last_top = static_cast<int>(lines > shown ? lines - shown : 0);
    // top_line can be beyond last_top, for instance after a page key near the end, so the range is
    // stretched to include it and the position set next is not out of range.
    SetScrollRange(window, SB_VERT, 0, std::max(last_top, static_cast<int>(edit.top_line)), FALSE);
    SetScrollPos(window, SB_VERT, static_cast<int>(edit.top_line), TRUE);
  }
  if (style & WS_HSCROLL) {
    const RECT area = text_area(window);
    // One cell is added so that the end of the widest line can be scrolled clear of the right
    // edge.
    const int overflow = widest_line(edit.buffer) + gfx::kCellWidth - (area.right - area.left);
    // keep_caret_in_view may scroll further than the overflow, so the current left_x also counts
    // towards the range.
    SetScrollRange(window, SB_HORZ, 0, std::max({0, overflow, edit.left_x}), FALSE);
    SetScrollPos(window, SB_HORZ, edit.left_x, TRUE);
  }
}

void keep_caret_in_view(HWND window, MultilineEdit& edit) {
  const std::size_t shown = visible_lines(window);
  const std::size_t line = edit.buffer.caret.line;
  if (line < edit.top_line) edit.top_line = line;
  if (line >= edit.top_line + shown) edit.top_line = line - shown + 1;
  // An input method's composition at the caret is kept in view alike: its
  // cursor or converted clause.
  const RECT area = text_area(window);
  const int width = area.right - area.left;
  const int x = column_x(edit.buffer.lines[line], edit.buffer.caret.column);
  const CompositionSpan span = composition_span(window).value_or(CompositionSpan{});
  // Jumps a third of the width past the point, so that typing or moving on does not scroll at each
  // character. With width 300 and the point at 400, left_x becomes 300 and the point stands 100
  // pixels in.
  if (x + span.from < edit.left_x) edit.left_x = std::max(0, x + span.from - width / 3);
  // The same jump to the right: a point at 700 in a width of 300 gives left_x 500, which puts it
  // 200 pixels in. As this test uses the left_x set just above, the end of a span wider than the
  // view wins over its start.
  if (x + span.to - edit.left_x >= width) edit.left_x = x + span.to - width + width / 3;
}

void place_caret(HWND window, const MultilineEdit& edit) {
  // The system has one caret for all windows, so an edit without the focus must not move it. The
  // overload with a TextBuffer, used by the mouse handlers, moves the caret within the text
  // instead.
  if (!edit.focused) return;
  const POINT p = point_of(window, edit, edit.buffer.caret);
  SetCaretPos(p.x, p.y);
}

// A view that has grown shows the lines above rather than empty room below
// the last line.
void fill_view(HWND window, MultilineEdit& edit) {
  const std::size_t shown = visible_lines(window);
  const std::size_t lines = edit.buffer.lines.size();
  // With 10 lines and top_line 6, growing from 4 to 8 visible lines brings top_line back to 2. The
  // length is tested first because the subtraction is unsigned.
  edit.top_line = std::min(edit.top_line, lines > shown ? lines - shown : 0);
}

// After every change of the selection or the view.
void view_changed(HWND window, MultilineEdit& edit, bool follow_caret) {
  // This comes first because it may change top_line and left_x, which the caret position, the
  // scroll bars and the next painting are all worked out from.
  if (follow_caret) keep_caret_in_view(window, edit);
  place_caret(window, edit);
  update_scroll_bars(window, edit);
  InvalidateRect(window, nullptr, FALSE);
}

void scroll_to(HWND window, MultilineEdit& edit, long long top, int left) {
  // The limit is the last line and not the last full page; on_scroll applies the narrower limit of
  // the scroll bar's range before it calls here.
  const long long last = static_cast<long long>(edit.buffer.lines.size()) - 1;
  edit.top_line = static_cast<std::size_t>(std::clamp<long long>(top, 0, std::max(0LL, last)));
  edit.left_x = std::max(0, left);
  // The caret is not followed, or scrolling away from it would be undone at once.
  view_changed(window, edit, false);
}

void on_scroll(HWND window, MultilineEdit& edit, bool vertical, WPARAM code, LPARAM lParam) {
  // Vertical amounts are in lines and horizontal ones in pixels, here and in step and at. A
  // horizontal page is half the width of the text area, so half of the old view stays visible.
  const long long page = vertical ? static_cast<long long>(visible_lines(window))
                                  : (text_area(window).right - text_area(window).left) / 2;
  const long long step = vertical ? 1 : gfx::kCellWidth * 4;
  long long at = vertical ? static_cast<long long>(edit.top_line) : edit.left_x;
  switch (code) {
    case SB_LINEUP:
      at -= step;
      break;
    case SB_LINEDOWN:
      at += step;
      break;
    case SB_PAGEUP:
      at -= page;
      break;
    case SB_PAGEDOWN:
      at += page;
      break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
      // The scroll code arrives in wParam and the thumb's position in the low word of lParam.
      at = LOWORD(lParam);
      break;
    case SB_TOP:
      at = 0;
      break;
    case SB_BOTTOM:
      // This may lie past the end of the range; the limits below bring it back to the last
      // position.
      at = vertical ? static_cast<long long>(edit.buffer.lines.size()) : widest_line(edit.buffer);
      break;
    default:
      // Other codes, such as the end of a scroll, leave the view alone and cause no repaint.
      return;
  }
  if (vertical) {
    int lo = 0, hi = 0;
    // The upper end is the one update_scroll_bars stored. It includes the current top_line, so a
    // step down from a stretched position does not jump backwards.
    GetScrollRange(window, SB_VERT, &lo, &hi);
    scroll_to(window, edit, std::min<long long>(at, std::max(hi, 0)), edit.left_x);
  } else {
    int lo = 0, hi = 0;
    GetScrollRange(window, SB_HORZ, &lo, &hi);
    // The value is clamped at both ends before it is narrowed to int; the vertical case leaves the
    // lower end to scroll_to.
    scroll_to(window, edit, static_cast<long long>(edit.top_line),
              static_cast<int>(std::clamp<long long>(at, 0, std::max(hi, 0))));
  }
}

// ---- Input ---------------------------------------------------------------------

EditView view_of(HWND window, MultilineEdit& edit) {
  // The callback borrows edit by reference, so a view must not be kept beyond the message it was
  // made for. It follows the caret, as edits and moves by key should leave the caret visible.
  return EditView{nullptr, [window, &edit] { view_changed(window, edit, true); }};
}

bool in_dialog(HWND window) {
  // Only the direct parent counts; an edit nested deeper in a dialog is treated as outside one.
  const Window* parent = find_window(GetParent(window));
  return parent && is_dialog(*parent);
}

// The edit takes every key from the dialog manager (DLGC_WANTALLKEYS) and
// gives the dialog's keys their meaning itself: Tab (without Ctrl) moves
// the focus, Enter (without ES_WANTRETURN or Ctrl) presses the default
// button, Escape closes the dialog as its Close would. Ctrl+Tab and
// Ctrl+Enter type a tab and a line break.
constexpr LRESULT kDialogCode =
    DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS | DLGC_HASSETSEL;

// The default push button of the dialog, as a click on it would.
void press_default_button(HWND dialog) {
  const LRESULT answer = SendMessage(dialog, DM_GETDEFID, 0, 0);
  // The dialog's answer carries the button's id in its low word only if the high word is
  // DC_HASDEFID; otherwise IDOK is assumed.
  const int id = HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK;
  const HWND button = GetDlgItem(dialog, id);
  // A disabled default button blocks Enter with a beep. If there is no control with that id, the
  // command is still sent, with a null handle, so a dialog without an OK button can react to it.
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, static_cast<WORD>(id), MAKELPARAM(button.value, BN_CLICKED));
}

// True when the character was one of the dialog's keys.
bool dialog_key(HWND window, unsigned char byte) {
  if (!in_dialog(window)) return false;
  const HWND dialog = GetParent(window);
  // The escape character and VK_ESCAPE have the same value, so a character can be compared with
  // the key code. It is tested before Ctrl, which therefore makes no difference to it.
  if (byte == VK_ESCAPE) {
    // Posted rather than sent, so that on_char has returned before the dialog handles the close
    // and perhaps destroys this edit.
    PostMessage(dialog, WM_CLOSE, 0, 0);
    return true;
  }
  if (ctrl_down()) return false;
  if (byte == '\t') {
    // A nonzero wParam asks for the previous control, and lParam 0 says that wParam is a direction
    // and not a window.
    SendMessage(dialog, WM_NEXTDLGCTL, GetKeyState(VK_SHIFT) < 0 ? 1 : 0, 0);
    return true;
  }
  if (byte == '\r' && !(GetWindowLong(window, GWL_STYLE) & ES_WANTRETURN)) {
    press_default_button(dialog);
    return true;
  }
  return false;
}

void on_char(HWND window, MultilineEdit& edit, WPARAM wParam) {
  const auto byte = static_cast<unsigned char>(wParam);
  // While a lead byte is waiting, pending_lead is not negative and this byte belongs to that
  // two-byte character, so it goes straight to edit_char.
  if (edit.buffer.pending_lead < 0 && dialog_key(window, byte)) return;
  // Outside a dialog Escape does nothing; without this test it would reach edit_char as a
  // character to type.
  if (byte == VK_ESCAPE && edit.buffer.pending_lead < 0) return;
  edit_char(window, edit, view_of(window, edit), byte);
}

// Columns: virtual key, motion, motion with Ctrl.
struct KeyMotion {
  UINT key;
  LineMotion plain;
  LineMotion with_ctrl;
};
// Rows with the same motion twice ignore Ctrl. Keys missing from the table go on to edit_key in
// on_key.
constexpr KeyMotion kKeyMotions[] = {
    {VK_LEFT, LineMotion::Left, LineMotion::WordLeft},
    {VK_RIGHT, LineMotion::Right, LineMotion::WordRight},
    {VK_UP, LineMotion::Up, LineMotion::Up},
    {VK_DOWN, LineMotion::Down, LineMotion::Down},
    {VK_PRIOR, LineMotion::PageUp, LineMotion::PageUp},
    {VK_NEXT, LineMotion::PageDown, LineMotion::PageDown},
    {VK_HOME, LineMotion::LineHome, LineMotion::TextHome},
    {VK_END, LineMotion::LineEnd, LineMotion::TextEnd},
};

void move_by_key(HWND window, MultilineEdit& edit, const KeyMotion& row) {
  const LineMotion motion = ctrl_down() ? row.with_ctrl : row.plain;
  const std::size_t page = visible_lines(window);
  // Must be read before move_caret, as the page keys measure how far the caret really went: near
  // the ends of the text that is less than a page.
  const std::size_t line_before = edit.buffer.caret.line;
  move_caret(edit.buffer, motion, shift_down(), page);
  // A page key turns the view by as much as the caret moved.
  if (motion == LineMotion::PageUp) {
    // The minimum keeps the unsigned top_line from wrapping: with top_line 3 and a caret that rose
    // 5 lines, it stops at 0.
    edit.top_line -= std::min(edit.top_line, line_before - edit.buffer.caret.line);
  } else if (motion == LineMotion::PageDown) {
    edit.top_line += edit.buffer.caret.line - line_before;
  }
  view_changed(window, edit, true);
}

void on_key(HWND window, MultilineEdit& edit, WPARAM key) {
  for (const KeyMotion& row : kKeyMotions) {
    if (row.key == key) {
      move_by_key(window, edit, row);
      return;
    }
  }
  edit_key(window, edit, view_of(window, edit), key);
}

void on_button_down(HWND window, MultilineEdit& edit, LPARAM lParam) {
  // Taking the focus first lets WM_SETFOCUS be handled before the click moves the caret, since
  // view_changed positions the caret only in a focused edit.
  if (GetFocus() != window) SetFocus(window);
  TextBuffer& model = edit.buffer;
  // With Shift held the click extends the selection instead of starting a new one.
  place_caret(model, pos_at(window, edit, lParam), shift_down());
  edit.dragging = true;
  // Capture brings moves and the release here even when the mouse leaves the window; on_button_up
  // gives it back.
  SetCapture(window);
  view_changed(window, edit, true);
}

void on_double_click(HWND window, MultilineEdit& edit, LPARAM lParam) {
  // Dragging is not started here, so moving the mouse after a double click leaves the selected
  // word as it is.
  select_word(edit.buffer, pos_at(window, edit, lParam));
  view_changed(window, edit, true);
}

void on_mouse_move(HWND window, MultilineEdit& edit, LPARAM lParam) {
  if (!edit.dragging) return;
  // pos_at may answer with a line just outside the view; view_changed then scrolls to it. There is
  // no timer, so scrolling goes on only while the mouse moves.
  place_caret(edit.buffer, pos_at(window, edit, lParam), true);
  view_changed(window, edit, true);
}

void on_button_up(MultilineEdit& edit) {
  // Releases the capture only if on_button_down took it, and so leaves alone one held for another
  // purpose.
  if (!edit.dragging) return;
  edit.dragging = false;
  ReleaseCapture();
}

// ---- Messages of the text --------------------------------------------------------

LRESULT on_create(HWND window) {
  auto edit = std::make_shared<MultilineEdit>();
  set_text(edit->buffer, creation_text(window));
  // From here on edit_of finds the state. The window's hold keeps it alive once the local pointer
  // is gone.
  set_window_state(window, edit);
  return 0;
}

// WM_SETTEXT sends no EN_CHANGE to a multi-line edit's parent: a program
// that marks its document modified on EN_CHANGE does not when it loads
// the text itself.
void replace_text(HWND window, MultilineEdit& edit, std::string_view text, bool caret_at_end) {
  replace_edit_text(edit, text);
  if (caret_at_end) move_caret(edit.buffer, LineMotion::TextEnd, false);
  // The old view may lie beyond the end of the new text, so it is reset first; view_changed then
  // scrolls only as far as the caret needs.
  edit.top_line = 0;
  edit.left_x = 0;
  view_changed(window, edit, true);
}

LRESULT on_set_text(HWND window, MultilineEdit& edit, LPARAM text) {
  // A null pointer empties the edit. The text is read up to its first NUL, unlike that given to
  // set_multiline_edit_text, which carries its length.
  replace_text(window, edit, text ? reinterpret_cast<LPCSTR>(text) : "", false);
  return TRUE;
}

// A line number of -1 means the caret's line.
std::size_t line_of(const MultilineEdit& edit, WPARAM wParam) {
  // The cast to short turns 65535 into -1, whatever the width of WPARAM.
  const auto line = static_cast<int>(static_cast<short>(wParam));
  return line < 0 ? edit.buffer.caret.line : static_cast<std::size_t>(line);
}

LRESULT on_line_index(const MultilineEdit& edit, WPARAM wParam) {
  const std::size_t line = line_of(edit, wParam);
  if (line >= edit.buffer.lines.size()) return -1;
  return static_cast<LRESULT>(offset_of(edit.buffer, TextPos{line, 0}));
}

LRESULT on_line_length(const MultilineEdit& edit, WPARAM wParam) {
  // -1: the unselected bytes of the lines the selection touches, as documented.
  if (static_cast<short>(wParam) == -1) {
    const TextPos from = selection_start(edit.buffer);
    const TextPos to = selection_end(edit.buffer);
    // A selection from column 3 of one line to column 2 of a later line of 10 bytes gives 3 + 10 -
    // 2 = 11. Without a selection both ends coincide and the result is the whole line's length.
    return static_cast<LRESULT>(from.column + edit.buffer.lines[to.line].size() - to.column);
  }
  // Otherwise wParam is an offset into the text and not a line number; the answer is the length of
  // the line holding it.
  const TextPos pos = pos_of_offset(edit.buffer, static_cast<WORD>(wParam));
  return static_cast<LRESULT>(edit.buffer.lines[pos.line].size());
}

LRESULT on_line_from_char(const MultilineEdit& edit, WPARAM wParam) {
  if (static_cast<short>(wParam) == -1) return static_cast<LRESULT>(edit.buffer.caret.line);
  return static_cast<LRESULT>(pos_of_offset(edit.buffer, static_cast<WORD>(wParam)).line);
}

// The first word of the buffer holds its size; the line is not terminated.
LRESULT on_get_line(const MultilineEdit& edit, WPARAM wParam, LPARAM lParam) {
  if (lParam == 0) return 0;
  auto* buffer = reinterpret_cast<char*>(lParam);
  const std::size_t line = static_cast<std::size_t>(static_cast<WORD>(wParam));
  WORD size = 0;
  // The size must be read before the line overwrites it, and it is copied bytewise because the
  // caller's buffer need not be aligned for a WORD.
  std::memcpy(&size, buffer, sizeof size);
  if (line >= edit.buffer.lines.size()) return 0;
  const std::string& text = edit.buffer.lines[line];
  // The count is rounded down to a character boundary, so a two-byte character is not cut: a size
  // of 3 over two such characters copies 2 bytes.
  const std::size_t count = sjis::floor_boundary(text, size);
  std::memcpy(buffer, text.data(), count);
  return static_cast<LRESULT>(count);
}

// ---- Painting --------------------------------------------------------------------

void paint_line(HDC dc, const POINT at, std::string_view line, std::size_t select_from,
                std::size_t select_to, COLORREF text, COLORREF back, HBRUSH highlight) {
  // Runs end at tabs (drawn as space up to the next stop) and at the
  // selection's ends.
  std::size_t from = 0;
  while (from < line.size()) {
    // An empty range, such as the 0 to 0 passed for lines without a selection, selects nothing.
    const bool selected = from >= select_from && from < select_to;
    std::size_t to = from;
    if (line[from] == '\t') {
      to = from + 1;
    } else {
      // For "abcdef" with columns 2 to 4 selected the runs are 0 to 2, 2 to 4 and 4 to 6: up to
      // the selection, the selection itself and the rest.
      const std::size_t stop =
          selected ? select_to : (from < select_from ? select_from : line.size());
      while (to < std::min(stop, line.size()) && line[to] != '\t')
        to = sjis::next_boundary(line, to);
    }
    // Measured from the start of the line and not added up run by run, because the width of a tab
    // depends on where it begins.
    const int left = at.x + column_x(line, from);
    if (line[from] == '\t') {
      if (selected) {
        const RECT cell{left, at.y, at.x + column_x(line, to), at.y + kLineHeight};
        FillRect(dc, &cell, highlight);
      }
    } else {
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      SetBkColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHT) : back);
      TextOut(dc, left, at.y, line.data() + from, static_cast<int>(to - from));
    }
    from = to;
  }
}

void paint_text(HDC dc, HWND window, const MultilineEdit& edit, COLORREF text, COLORREF back) {
  const TextBuffer& model = edit.buffer;
  const TextPos start = selection_start(model);
  const TextPos end = selection_end(model);
  // The selection is kept but not shown while another window has the focus.
  const bool show_selection = edit.focused && start != end;
  const HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_HIGHLIGHT));
  // One line more than the whole ones, for the line cut off at the bottom edge.
  const std::size_t last = std::min(model.lines.size(), edit.top_line + visible_lines(window) + 1);
  for (std::size_t i = edit.top_line; i < last; ++i) {
    const std::string& line = model.lines[i];
    std::size_t from = 0;
    std::size_t to = 0;
    if (show_selection && i >= start.line && i <= end.line) {
      from = i == start.line ? start.column : 0;
      to = i == end.line ? end.column : line.size();
    }
    paint_line(dc, point_of(window, edit, TextPos{i, 0}), line, from, to, text, back, highlight);
  }
  // The brush is made once for all lines and belongs to this function, so it is deleted only after
  // the last of them.
  DeleteObject(HGDIOBJ(highlight.value));
}

void on_paint(HWND window, const MultilineEdit& edit) {
  // Nothing of the text reaches into the margins.
  paint_edit(window, text_area(window), [&](HDC dc, COLORREF text, COLORREF back) {
    paint_text(dc, window, edit, text, back);
  });
}

}  // namespace

LRESULT multiline_edit_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Handled before the lookup, as it is this message that creates the state.
  if (message == WM_CREATE) return on_create(window);
  MultilineEdit* edit = edit_of(window);
  if (!edit) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      on_paint(window, *edit);
      return 0;
    case WM_SIZE:
      // Fills the view first, then lets the caret have the last word: if the window shrank,
      // view_changed scrolls until the caret is visible again.
      fill_view(window, *edit);
      view_changed(window, *edit, true);
      return 0;
    case WM_CHAR:
      on_char(window, *edit, wParam);
      return 0;
    case WM_KEYDOWN:
      on_key(window, *edit, wParam);
      return 0;
    case WM_LBUTTONDOWN:
      on_button_down(window, *edit, lParam);
      return 0;
    case WM_LBUTTONDBLCLK:
      on_double_click(window, *edit, lParam);
      return 0;
    case WM_MOUSEMOVE:
      on_mouse_move(window, *edit, lParam);
      return 0;
    case WM_LBUTTONUP:
      on_button_up(*edit);
      return 0;
    case WM_VSCROLL:
    case WM_HSCROLL:
      on_scroll(window, *edit, message == WM_VSCROLL, wParam, lParam);
      return 0;
    case WM_IME_COMPOSITION:
      // The composition's span may have moved or grown, so the view is adjusted to it even though
      // the text itself has not changed.
      view_changed(window, *edit, true);
      return 0;
    case WM_SETFOCUS:
      gain_edit_focus(window, *edit, kLineHeight, [&] { place_caret(window, *edit); });
      return 0;
    case WM_KILLFOCUS:
      lose_edit_focus(window, *edit);
      return 0;
    case WM_GETDLGCODE:
      return kDialogCode;
    case WM_SETTEXT:
      return on_set_text(window, *edit, lParam);
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(edit->buffer.lines.size());
    case EM_LINEINDEX:
      return on_line_index(*edit, wParam);
    case EM_LINELENGTH:
      return on_line_length(*edit, wParam);
    case EM_LINEFROMCHAR:
      return on_line_from_char(*edit, wParam);
    case EM_GETLINE:
      return on_get_line(*edit, wParam, lParam);
    default:
      // The answer is optional because 0 is a valid result; only an empty one means the message
      // was not handled and goes to DefWindowProc.
      if (const auto answer =
              edit_message(window, *edit, view_of(window, *edit), message, wParam, lParam)) {
        return *answer;
      }
      return DefWindowProc(window, message, wParam, lParam);
  }
}

std::string multiline_edit_text(HWND edit) {
  const MultilineEdit* e = edit_of(edit);
  return e ? text_of(e->buffer) : std::string();
}

std::span<const std::string> multiline_edit_lines(HWND edit) {
  const MultilineEdit* e = edit_of(edit);
  // The span points into the buffer and copies nothing; a window without the state gives an empty
  // one.
  return e ? std::span<const std::string>(e->buffer.lines) : std::span<const std::string>();
}

void set_multiline_edit_text(HWND edit, std::string_view text, bool caret_at_end) {
  if (MultilineEdit* e = edit_of(edit)) replace_text(edit, *e, text, caret_at_end);
}

}  // namespace plat::user
