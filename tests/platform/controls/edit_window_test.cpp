// The "EDIT" control driven through messages in a real window: typing
// bounded by the field's width and by the limit, double-byte input, the
// bounded text copy, selection messages and notifications.
#include <string>
#include <vector>

#include "platform/controls/window_fixture.h"

namespace {

class EditTest : public ControlWindowTest {
 protected:
  // One WM_CHAR goes out per byte, so a double-byte character arrives as two messages, lead byte
  // first, and the control has to join them.
  static void type(HWND edit, const std::string& bytes) {
    for (char c : bytes) SendMessage(edit, WM_CHAR, static_cast<BYTE>(c), 1);
  }
  static std::string text_of(HWND edit) {
    char buffer[256] = {};
    GetWindowText(edit, buffer, sizeof buffer);
    return buffer;
  }
  // Counts by code alone and ignores the control's id, so with several controls alive the caller
  // must drain the log between them.
  static std::size_t count(const std::vector<std::pair<int, WORD>>& commands, WORD code) {
    std::size_t n = 0;
    for (const auto& c : commands) n += c.second == code ? 1 : 0;
    return n;
  }
};

TEST_F(EditTest, TypingStopsWhenTheTextWouldNotFitTheField) {
  // 84 pixels wide with its border: room for ten half-width characters.
  const HWND edit = child("EDIT", "", WS_BORDER, RECT{10, 10, 94, 34}, 3);
  RECT client;
  GetClientRect(edit, &client);
  // The text area is the client less 2 pixels on each side, in cells of 8 pixels, rounded down: a
  // client 82 wide gives 78 / 8 = 9 characters.
  const std::size_t fits = static_cast<std::size_t>(client.right - client.left - 4) / 8;
  type(edit, std::string(30, 'W'));
  EXPECT_EQ(text_of(edit), std::string(fits, 'W'));
  const auto commands = take_commands();
  EXPECT_EQ(count(commands, EN_CHANGE), fits);
  // Each typed character is either inserted or refused, so the two counts add up to the 30 sent.
  EXPECT_EQ(count(commands, EN_MAXTEXT), 30 - fits);

  // A double-byte character needs two cells.
  SendMessage(edit, WM_CHAR, VK_BACK, 1);
  // Only the WM_CHAR above may delete. If this key message deleted as well, two cells would be
  // free and one double-byte character would fit, failing the check below.
  SendMessage(edit, WM_KEYDOWN, VK_BACK, 0);
  type(edit, "\x82\xA0\x82\xA0");
  EXPECT_EQ(text_of(edit), std::string(fits - 1, 'W'));

  // With ES_AUTOHSCROLL the text goes on past the width.
  const HWND scrolling = child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 40, 94, 64}, 4);
  type(scrolling, std::string(30, 'W'));
  EXPECT_EQ(text_of(scrolling), std::string(30, 'W'));
}

// Typing past the right edge scrolls ten characters on at once (half the
// width in a narrow field), the caret always within the field; Home and a
// click show the start again, and every byte stays up to the limit.
TEST_F(EditTest, AutoScrollKeepsTheCaretInViewInStepsOfTenCharacters) {
  const HWND edit = child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 214, 34}, 3);
  SetFocus(edit);
  RECT client;
  GetClientRect(edit, &client);
  const int width = client.right - 4;  // the text area: the margins left out
  const auto caret_x = [] {
    POINT at;
    GetCaretPos(&at);
    return at.x;
  };
  std::vector<int> positions;
  for (int typed = 1; typed <= 60; ++typed) {
    type(edit, "W");
    positions.push_back(caret_x());
    EXPECT_GE(positions.back(), 2) << typed;
    EXPECT_LE(positions.back(), 2 + width) << typed;
  }
  EXPECT_EQ(text_of(edit), std::string(60, 'W'));
  // Each scroll left the caret ten cells short of the right edge.
  int jumps = 0;
  for (std::size_t i = 1; i < positions.size(); ++i) {
    if (positions[i] >= positions[i - 1]) continue;
    ++jumps;
    EXPECT_EQ(positions[i], 2 + width - 80) << i;
  }
  EXPECT_GE(jumps, 3);
  SendMessage(edit, WM_KEYDOWN, VK_HOME, 0);
  EXPECT_EQ(caret_x(), 2);
  SendMessage(edit, WM_KEYDOWN, VK_END, 0);
  EXPECT_LE(caret_x(), 2 + width);
  EXPECT_GE(caret_x(), 2 + width - 80);
}

TEST_F(EditTest, LimitAndDoubleByteInputKeepWholeCharacters) {
  const HWND edit = child("EDIT", "", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 300, 34}, 3);
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  // "ab" and one double-byte character make 4 bytes; the second would make 6 against the limit of
  // 5, so neither of its bytes goes in.
  type(edit, "ab\x82\xA0\x82\xA0");
  EXPECT_EQ(text_of(edit), "ab\x82\xA0");
  EXPECT_EQ(GetWindowTextLength(edit), 4);

  // Room for three bytes and the terminator, which would end in the middle of the character; the
  // copy stops at 2 instead.
  char small[4];
  EXPECT_EQ(GetWindowText(edit, small, sizeof small), 2);  // never half of あ
  EXPECT_STREQ(small, "ab");

  SendMessage(edit, WM_KEYDOWN, VK_END, 0);
  // One step left from the end at 4 crosses both bytes of the character and lands on 2, so the
  // delete that follows removes the pair.
  SendMessage(edit, WM_KEYDOWN, VK_LEFT, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(2, 2));
  SendMessage(edit, WM_KEYDOWN, VK_DELETE, 0);
  EXPECT_EQ(text_of(edit), "ab");
}

TEST_F(EditTest, SelectionMessagesAndSetText) {
  const HWND edit = child("EDIT", "initial", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 300, 34}, 3);
  EXPECT_EQ(text_of(edit), "initial");
  // The end of 0xFFFF is cut to the text's length, 7.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 7));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("new"));
  EXPECT_EQ(text_of(edit), "new");
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(3, 3));
  type(edit, "!");
  EXPECT_EQ(text_of(edit), "new!");

  SetWindowText(edit, "\x95\x5C\x8E\xA6");  // 表示
  EXPECT_EQ(text_of(edit), "\x95\x5C\x8E\xA6");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 3));  // both ends inside characters
  // Each end moves back to the start of its character: 1 becomes 0 and 3 becomes 2.
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(0, 2));
  EXPECT_EQ(SendMessage(edit, WM_GETDLGCODE, 0, 0) & (DLGC_WANTCHARS | DLGC_HASSETSEL),
            DLGC_WANTCHARS | DLGC_HASSETSEL);
}

TEST_F(EditTest, FocusNotifiesAndMouseSelects) {
  const HWND edit = child("EDIT", "abcdef", WS_BORDER | ES_AUTOHSCROLL, RECT{10, 10, 300, 34}, 3);
  take_commands();
  SetFocus(edit);
  EXPECT_EQ(count(take_commands(), EN_SETFOCUS), 1u);
  // Drag from between 'a' and 'b' to between 'd' and 'e' (text starts 2 pixels in).
  SendMessage(edit, WM_LBUTTONDOWN, 1, at(2 + 8, 8));
  // With 8-pixel cells after the 2-pixel margin, x = 10 is position 1 and x = 34 is position 4, so
  // "bcd" is selected and the typed "X" replaces it.
  SendMessage(edit, WM_MOUSEMOVE, 1, at(2 + 32, 8));
  SendMessage(edit, WM_LBUTTONUP, 0, at(2 + 32, 8));
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), MAKELONG(1, 4));
  type(edit, "X");
  EXPECT_EQ(text_of(edit), "aXef");
  SetFocus(parent_);
  EXPECT_EQ(count(take_commands(), EN_KILLFOCUS), 1u);
}

TEST_F(EditTest, AlignmentPlacesTheText) {
  struct Case {
    DWORD style;
    int min_left;
    int max_left;
  };
  // 200 wide with the border: a client of 198, text area 2 to 196; "WW" is 16 wide.
  const Case cases[] = {{ES_LEFT, 2, 4}, {ES_CENTER, 90, 92}, {ES_RIGHT, 180, 182}};
  int id = 20;
  for (const Case& c : cases) {
    const HWND edit = child("EDIT", "WW", WS_BORDER | c.style, RECT{10, 10, 210, 40}, ++id);
    int leftmost = -1;
    // Columns are the outer loop, so the first black pixel met is the leftmost one. If none is
    // found, -1 stays and fails the lower bound.
    for (int x = 0; x < 198 && leftmost < 0; ++x) {
      for (int y = 0; y < 28 && leftmost < 0; ++y) {
        if (pixel_at(edit, x, y) == RGB(0, 0, 0)) leftmost = x;
      }
    }
    EXPECT_GE(leftmost, c.min_left) << "style " << c.style;
    EXPECT_LE(leftmost, c.max_left) << "style " << c.style;
    DestroyWindow(edit);
  }
}

TEST_F(EditTest, AsksForEditColours) {
  const HWND edit = child("EDIT", "abc", WS_BORDER, RECT{10, 10, 300, 34}, 3);
  parent_log().answer = CreateSolidBrush(RGB(0, 128, 0));
  InvalidateRect(edit, nullptr, TRUE);
  // "abc" ends near x = 26, so this pixel is bare background and shows the brush the parent
  // answered with.
  EXPECT_EQ(pixel_at(edit, 250, 10), RGB(0, 128, 0));
  ASSERT_FALSE(parent_log().color_kinds.empty());
  EXPECT_EQ(parent_log().color_kinds.back(), CTLCOLOR_EDIT);
}

}  // namespace
