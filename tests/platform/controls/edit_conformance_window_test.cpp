// Conformance of both "EDIT" controls with Windows' documented behaviour,
// one table per control: a row is the text the control starts with, the
// messages that set the case up (their notifications are not part of it),
// the message under test, and what Windows answers: the return value, the
// text after, and the notifications the parent hears, in order.
#include <string>
#include <vector>

#include "platform/controls/window_fixture.h"

namespace {

using Codes = std::vector<WORD>;

// A message for the control; `text`, when given, is its lParam.
struct Send {
  UINT message;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  const char* text = nullptr;
};

// Fields follow the order of use in check(): `initial` creates the control, `before` prepares it,
// and `input` alone is judged. `heard` is compared whole, so a missing, extra or swapped
// notification fails the row, and {} asserts silence.
struct Row {
  const char* what;
  std::string initial;
  std::vector<Send> before;
  Send input;
  LRESULT answer;
  std::string text;
  Codes heard;
};

// One id serves all rows because check() destroys each control before it makes the next; it also
// picks this control's notifications out of what the parent heard.
constexpr int kEditId = 5;
const std::string kFull(30000, 'a');  // the default limit's worth of text

// Both ends travel in lParam, start in the low word and end in the high word, as byte offsets.
// set_sel(3, 3) on "abc" is a bare caret after the 'c'; an end of 0xFFFF reaches past the text and
// so selects to its end.
Send set_sel(WORD start, WORD end) { return Send{EM_SETSEL, 0, MAKELPARAM(start, end)}; }
// The limit counts bytes, so a double-byte character uses two of them and a line break uses two as
// well.
Send limit(WPARAM bytes) { return Send{EM_LIMITTEXT, bytes}; }
// The cast to BYTE keeps a char above 0x7F from being sign-extended into a huge wParam where char
// is signed. The lParam of 1 is the repeat count.
Send typed(char c) { return Send{WM_CHAR, static_cast<BYTE>(c), 1}; }
// Only the pointer is kept, so the text must live until the row is run; string literals do.
Send replace(const char* text) { return Send{EM_REPLACESEL, 0, 0, text}; }
// These fill the clipboard from the control's own text. A row must list them before its final
// set_sel, since a paste over the whole selection would replace the text instead of adding to it.
const Send kCopyAll[] = {set_sel(0, 0xFFFF), Send{WM_COPY}};

class EditConformanceTest : public ControlWindowTest {
 protected:
  static LRESULT send(HWND edit, const Send& s) {
    return SendMessage(edit, s.message, s.wParam,
                       s.text ? reinterpret_cast<LPARAM>(s.text) : s.lParam);
  }
  static std::string text_of(HWND edit) {
    // GetWindowTextLength leaves out the terminator but GetWindowText needs room for it, hence the
    // extra byte: 30,001 for kFull. A fixed buffer would cut that row short.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
    // The returned count excludes the terminator, so the resize drops it and the string compares
    // equal to the row's text.
    text.resize(
        static_cast<std::size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  // Each row gets a fresh control, so limit, selection and undo state cannot leak from one row to
  // the next and rows may be added in any order.
  void check(DWORD style, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
      SCOPED_TRACE(row.what);
      // ES_AUTOHSCROLL is added for both tables so that the width of the field does not stop the
      // typing; what remains to bound the text is the byte limit.
      const HWND edit = child("EDIT", row.initial.c_str(), WS_BORDER | ES_AUTOHSCROLL | style,
                              RECT{10, 10, 330, 110}, kEditId);
      for (const Send& s : row.before) send(edit, s);
      // Throws away what creation and the `before` messages sent. It has to stand directly ahead
      // of the input, or their EN_UPDATE and EN_CHANGE would be counted as its own.
      take_commands();
      EXPECT_EQ(send(edit, row.input), row.answer);
      EXPECT_EQ(text_of(edit), row.text);
      Codes heard;
      for (const auto& [id, code] : take_commands()) {
        if (id == kEditId) heard.push_back(code);
      }
      EXPECT_EQ(heard, row.heard);
      // The checks above are EXPECT, not ASSERT, so this is reached after a failed row too and the
      // next control finds its id and place free.
      DestroyWindow(edit);
    }
  }
};

// A new control has its caret at 0, so rows without set_sel type in front: "xabc". With limit(5),
// "abc" leaves two bytes and "defg" is cut to "de"; with limit(6), the second double-byte
// character would need byte 7 and is dropped whole. EN_MAXTEXT comes alone when nothing fits and
// last when a part does. Typing 'x' and 'y' is one edit to EM_UNDO, which removes both.
TEST_F(EditConformanceTest, SingleLine) {
  const std::vector<Row> rows = {
      {"typing: EN_UPDATE, then EN_CHANGE",
       "abc",
       {set_sel(3, 3)},
       typed('x'),
       0,
       "abcx",
       {EN_UPDATE, EN_CHANGE}},
      {"typing past the limit inserts nothing",
       "abc",
       {limit(3), set_sel(3, 3)},
       typed('x'),
       0,
       "abc",
       {EN_MAXTEXT}},
      {"EM_REPLACESEL past the limit inserts the part that fits",
       "abc",
       {limit(5), set_sel(3, 3)},
       replace("defg"),
       0,
       "abcde",
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"never half a double-byte character",
       "abc",
       {limit(6), set_sel(3, 3)},
       replace("\x82\xA0\x82\xA0"),
       0,
       "abc\x82\xA0",
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"a paste past the limit keeps the part that fits",
       "abc",
       {kCopyAll[0], kCopyAll[1], limit(5), set_sel(3, 3)},
       Send{WM_PASTE},
       0,
       "abcab",
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"the default limit is 30,000 bytes",
       kFull,
       {set_sel(0, 0)},
       typed('x'),
       0,
       kFull,
       {EN_MAXTEXT}},
      {"EM_LIMITTEXT 0 sets the largest limit",
       kFull,
       {limit(0), set_sel(0, 0)},
       typed('x'),
       0,
       "x" + kFull,
       {EN_UPDATE, EN_CHANGE}},
      {"WM_SETTEXT tells of the change",
       "abc",
       {},
       Send{WM_SETTEXT, 0, 0, "new"},
       TRUE,
       "new",
       {EN_UPDATE, EN_CHANGE}},
      {"EM_CANUNDO: nothing to undo at first", "abc", {}, Send{EM_CANUNDO}, FALSE, "abc", {}},
      {"EM_CANUNDO after an edit", "abc", {typed('x')}, Send{EM_CANUNDO}, TRUE, "xabc", {}},
      {"EM_UNDO undoes the last edit",
       "abc",
       {typed('x'), typed('y')},
       Send{EM_UNDO},
       TRUE,
       "abc",
       {EN_UPDATE, EN_CHANGE}},
      {"a second EM_UNDO redoes",
       "abc",
       {typed('x'), Send{EM_UNDO}},
       Send{EM_UNDO},
       TRUE,
       "xabc",
       {EN_UPDATE, EN_CHANGE}},
      {"EM_EMPTYUNDOBUFFER forgets the edit",
       "abc",
       {typed('x'), Send{EM_EMPTYUNDOBUFFER}},
       Send{EM_CANUNDO},
       FALSE,
       "xabc",
       {}},
      {"EM_UNDO with nothing to undo answers TRUE", "abc", {}, Send{EM_UNDO}, TRUE, "abc", {}},
      {"WM_UNDO is EM_UNDO",
       "abc",
       {typed('x')},
       Send{WM_UNDO},
       TRUE,
       "abc",
       {EN_UPDATE, EN_CHANGE}},
  };
  check(0, rows);
}

// A typed '\r' adds the two bytes "\r\n". A break is cut whole: with limit(5), "abcd" has one byte
// left, so the break goes and the text after it too. In the paste row five bytes plus "ab" make 7,
// and the break would make 9 against a limit of 8. Unlike the single-line control, WM_SETTEXT is
// silent here and EM_UNDO with nothing to undo answers FALSE.
TEST_F(EditConformanceTest, MultiLine) {
  const std::vector<Row> rows = {
      {"typing: EN_UPDATE, then EN_CHANGE",
       "abc",
       {set_sel(3, 3)},
       typed('\r'),
       0,
       "abc\r\n",
       {EN_UPDATE, EN_CHANGE}},
      {"typing past the limit inserts nothing",
       "abc",
       {limit(3), set_sel(3, 3)},
       typed('x'),
       0,
       "abc",
       {EN_MAXTEXT}},
      {"EM_REPLACESEL past the limit inserts the part that fits",
       "abc",
       {limit(7), set_sel(3, 3)},
       replace("d\r\nefg"),
       0,
       "abcd\r\ne",
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"never half a line break",
       "abc",
       {limit(5), set_sel(3, 3)},
       replace("d\r\ne"),
       0,
       "abcd",
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"never half a double-byte character",
       "abc",
       {limit(6), set_sel(3, 3)},
       replace("\x82\xA0\x82\xA0"),
       0,
       "abc\x82\xA0",
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"a paste past the limit keeps the part that fits",
       "ab\r\nc",
       {kCopyAll[0], kCopyAll[1], limit(8), set_sel(5, 5)},
       Send{WM_PASTE},
       0,
       "ab\r\ncab",
       {EN_UPDATE, EN_CHANGE, EN_MAXTEXT}},
      {"the default limit is 30,000 bytes",
       kFull,
       {set_sel(0, 0)},
       typed('x'),
       0,
       kFull,
       {EN_MAXTEXT}},
      {"EM_LIMITTEXT 0 sets the largest limit",
       kFull,
       {limit(0), set_sel(0, 0)},
       typed('x'),
       0,
       "x" + kFull,
       {EN_UPDATE, EN_CHANGE}},
      {"WM_SETTEXT sends no EN_CHANGE",
       "abc",
       {},
       Send{WM_SETTEXT, 0, 0, "new\r\ntext"},
       TRUE,
       "new\r\ntext",
       {}},
      {"WM_SETTEXT leaves the text unmodified",
       "abc",
       {typed('x'), Send{WM_SETTEXT, 0, 0, "n"}},
       Send{EM_GETMODIFY},
       FALSE,
       "n",
       {}},
      {"EM_UNDO undoes the last edit",
       "abc",
       {typed('x'), typed('y')},
       Send{EM_UNDO},
       TRUE,
       "abc",
       {EN_UPDATE, EN_CHANGE}},
      {"EM_UNDO with nothing to undo answers FALSE", "abc", {}, Send{EM_UNDO}, FALSE, "abc", {}},
      {"EM_EMPTYUNDOBUFFER forgets the edit",
       "abc",
       {typed('x'), Send{EM_EMPTYUNDOBUFFER}},
       Send{EM_CANUNDO},
       FALSE,
       "xabc",
       {}},
  };
  // ES_AUTOVSCROLL does for the height what ES_AUTOHSCROLL does for the width: added lines are not
  // refused for lack of room.
  check(ES_MULTILINE | WS_VSCROLL | ES_AUTOVSCROLL, rows);
}

}  // namespace
