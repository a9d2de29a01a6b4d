// The multi-line "EDIT" control driven through messages in a real window:
// keys, selection by keys and mouse, the clipboard (the platform's own and
// a host's), undo, the EM_* answers and scrolling that follows the caret.
#include <string>

#include "platform/controls/window_fixture.h"
#include "user/clipboard.h"
#include "user/input.h"
#include "user/paint.h"
#include "user/startup.h"
#include "user/window.h"

namespace {

using plat::screen::kModCtrl;
using plat::screen::kModShift;

// Drives a real multi-line EDIT control by messages and checks the text, selection, clipboard and
// scroll position it reports. The helpers send their messages synchronously, so each result can be
// read on the next line. Offsets are byte offsets into the whole text, where a CR LF counts as two
// and a double-byte character as two. The clipboard tests use either the platform's own clipboard
// or a fake screen that keeps the host's text in a string.
class MultilineEditTest : public ControlWindowTest {
 protected:
  HWND make(const char* text = "", RECT r = RECT{10, 10, 330, 110}) {
    return child("EDIT", text,
                 WS_BORDER | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL |
                     ES_AUTOHSCROLL | ES_WANTRETURN,
                 r, 5);
  }
  static void type(HWND edit, const std::string& bytes) {
    // A double-byte character goes in as two WM_CHAR messages. The BYTE cast keeps a byte such as
    // 0x82 from being sign-extended in the WPARAM.
    for (char c : bytes) SendMessage(edit, WM_CHAR, static_cast<BYTE>(c), 1);
  }
  static void key(HWND edit, UINT vk, std::uint32_t modifiers = 0) {
    // The modifiers hold only while the synchronous key message runs and are cleared afterwards,
    // so the next key starts plain.
    plat::user::set_modifiers(modifiers);
    SendMessage(edit, WM_KEYDOWN, vk, 0);
    plat::user::set_modifiers(0);
  }
  static std::string text_of(HWND edit) {
    // One extra byte makes room for the terminating zero; the resize to the copied count then
    // drops it.
    std::string text(static_cast<std::size_t>(GetWindowTextLength(edit)) + 1, '\0');
    text.resize(
        static_cast<std::size_t>(GetWindowText(edit, text.data(), static_cast<int>(text.size()))));
    return text;
  }
  static std::pair<int, int> selection(HWND edit) {
    // The answer is the ordered start and end, whichever way the selection was made, so it does
    // not tell at which end the caret stands.
    const LRESULT range = SendMessage(edit, EM_GETSEL, 0, 0);
    return {LOWORD(range), HIWORD(range)};
  }
};

TEST_F(MultilineEditTest, TypesLinesAndAnswersTheEditMessages) {
  const HWND edit = make();
  EXPECT_TRUE(SendMessage(edit, WM_GETDLGCODE, 0, 0) & DLGC_WANTALLKEYS);
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  type(edit, "ab\r\x82\xA0\tc");
  EXPECT_EQ(text_of(edit), "ab\r\n\x82\xA0\tc");
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(edit, EM_LINEINDEX, 1, 0), 4);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, 5, 0), 1);
  EXPECT_EQ(SendMessage(edit, EM_LINELENGTH, 5, 0), 4);
  EXPECT_EQ(selection(edit), std::make_pair(8, 8));
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));

  char line[8] = {};
  *reinterpret_cast<WORD*>(line) = 3;  // room for three bytes: あ and the tab
  EXPECT_EQ(SendMessage(edit, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line)), 3);
  EXPECT_EQ(std::string(line, 3), "\x82\xA0\t");

  SetWindowText(edit, "x\r\ny");
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // In "x", CR, LF, "y" the range 1-4 covers the line break and the "y", so the replacement leaves
  // a single line.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(1, 4));
  SendMessage(edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("-"));
  EXPECT_EQ(text_of(edit), "x-");

  // The text already holds two bytes, so "1" fills the limit and "2" is refused with a
  // notification.
  SendMessage(edit, EM_LIMITTEXT, 3, 0);
  type(edit, "12");
  EXPECT_EQ(text_of(edit), "x-1");
  bool maxed = false;
  for (const auto& [id, code] : take_commands()) maxed = maxed || code == EN_MAXTEXT;
  EXPECT_TRUE(maxed);
}

TEST_F(MultilineEditTest, KeysMoveSelectAndDeleteOverLineEnds) {
  // The literal is split because "c" is a hex digit and would otherwise be read as part of the
  // \x5C escape.
  const HWND edit = make(
      "ab\r\n\x95\x5C"
      "c");
  key(edit, VK_END, kModCtrl);
  EXPECT_EQ(selection(edit), std::make_pair(7, 7));
  key(edit, VK_HOME);
  key(edit, VK_LEFT, kModShift);
  key(edit, VK_LEFT, kModShift);
  EXPECT_EQ(selection(edit), std::make_pair(1, 4));
  key(edit, VK_DELETE);
  EXPECT_EQ(text_of(edit),
            "a\x95\x5C"
            "c");
  // The caret is at 1 after the deletion; Right steps over both bytes of the character to 3, and
  // Backspace removes both.
  key(edit, VK_RIGHT);
  key(edit, VK_BACK);
  EXPECT_EQ(text_of(edit), "ac");
  type(edit, "\x1A");  // Ctrl+Z
  EXPECT_EQ(text_of(edit),
            "a\x95\x5C"
            "c");
  SetWindowText(edit, "ab\r\ncd");
  key(edit, VK_END);
  key(edit, VK_DOWN, kModShift);
  EXPECT_EQ(selection(edit), std::make_pair(2, 6));
}

TEST_F(MultilineEditTest, CutCopyAndPasteThroughThePlatformClipboard) {
  const HWND edit = make("one\r\ntwo");
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(3, 6));  // the line break and "t"
  key(edit, VK_DELETE, kModShift);                    // cut
  EXPECT_EQ(text_of(edit), "onewo");
  key(edit, VK_END, kModCtrl);
  key(edit, VK_INSERT, kModShift);  // paste
  EXPECT_EQ(text_of(edit), "onewo\r\nt");

  const HWND other = make("", RECT{10, 120, 330, 220});
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, 3));
  key(edit, VK_INSERT, kModCtrl);  // copy
  type(other, "\x16\x16");         // Ctrl+V twice
  EXPECT_EQ(text_of(other), "oneone");
  // Each paste is an undo step of its own, so one Ctrl+Z takes back only the second.
  type(other, "\x1A");
  EXPECT_EQ(text_of(other), "one");
  SendMessage(other, EM_SETSEL, 0, MAKELPARAM(0, 1));
  type(other, "\x18");  // Ctrl+X
  EXPECT_EQ(text_of(other), "ne");
  EXPECT_EQ(plat::user::clipboard_text(), "o");
}

// A host with a clipboard of its own, as the SDL screen has.
class HostClipboardScreen : public plat::screen::Screen {
 public:
  // The string is borrowed, not owned, so a test can read what was copied and assign to it to play
  // another program.
  explicit HostClipboardScreen(std::string* host) : host_(host) {}
  const char* name() const override { return "host clipboard"; }
  int width() const override { return 1024; }
  int height() const override { return 768; }
  void present(const plat::gfx::Surface&, const RECT&) override {}
  bool wait_event(plat::screen::InputEvent&, int) override { return false; }
  void set_cursor(plat::screen::CursorShape) override {}
  void set_text_input(bool, const RECT&) override {}
  void set_title(const std::string&) override {}
  void beep() override {}
  void set_clipboard_text(const std::string& utf8) override { *host_ = utf8; }
  bool clipboard_text(std::string& utf8) override {
    utf8 = *host_;
    // False means the host has no text to offer.
    return !host_->empty();
  }

 private:
  std::string* host_;
};

TEST_F(MultilineEditTest, SharesTheHostClipboardWithLfLineEnds) {
  std::string host;
  plat::user::attach_screen(std::make_unique<HostClipboardScreen>(&host));
  const HWND edit = make("\x82\xA0\r\n\xFD");  // あ, a line break and a byte with no Unicode form
  // The end becomes 0xFFFF, far past the text, and so selects everything.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, static_cast<WORD>(-1)));
  SendMessage(edit, WM_COPY, 0, 0);
  // The host gets UTF-8 with LF line ends; 0xFD, which cannot be converted, becomes U+FFFD.
  EXPECT_EQ(host, "\xE3\x81\x82\n\xEF\xBF\xBD");
  // Pasting what the platform itself put there keeps the exact bytes.
  SendMessage(edit, WM_PASTE, 0, 0);
  // The host's text has lost the 0xFD, so getting it back shows that the paste did not convert
  // that text.
  EXPECT_EQ(text_of(edit), "\x82\xA0\r\n\xFD");

  host = "\xE3\x81\x84\nx\ry";  // い LF x CR y, from another program
  // Selecting all again makes the paste replace the old text. A lone LF and a lone CR both arrive
  // as CR LF.
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(0, static_cast<WORD>(-1)));
  SendMessage(edit, WM_PASTE, 0, 0);
  EXPECT_EQ(text_of(edit), "\x82\xA2\r\nx\r\ny");
}

TEST_F(MultilineEditTest, MouseClickDragAndDoubleClickSelect) {
  const HWND edit = make("abc def\r\n\x8A\xBF\x8E\x9A\x82\xA9\x82\xC8");  // 漢字かな
  // Client x: margin 2, 8 pixels a cell; y: 16 pixels a line.
  SendMessage(edit, WM_LBUTTONDOWN, 0, at(2 + 8 * 5, 4));
  SendMessage(edit, WM_MOUSEMOVE, 0, at(2 + 8 * 2, 20));
  SendMessage(edit, WM_LBUTTONUP, 0, at(2 + 8 * 2, 20));
  EXPECT_EQ(selection(edit), std::make_pair(5, 11));
  EXPECT_EQ(GetFocus(), edit);
  // The word ends where kanji turn into kana: 漢字 covers 9-13 and かな follows.
  SendMessage(edit, WM_LBUTTONDBLCLK, 0, at(2 + 8 * 1, 20));
  EXPECT_EQ(selection(edit), std::make_pair(9, 13));  // 漢字
  SendMessage(edit, WM_LBUTTONDBLCLK, 0, at(2 + 8 * 5, 4));
  EXPECT_EQ(selection(edit), std::make_pair(4, 7));  // def
}

TEST_F(MultilineEditTest, TheViewFollowsTheCaret) {
  std::string text;
  // Forty lines with line ends plus the last one make 41. At 8 pixels a cell the last is 800
  // pixels wide, far more than the window.
  for (int i = 0; i < 40; ++i) text += "line " + std::to_string(i) + "\r\n";
  text += std::string(100, 'w');
  const HWND edit = make(text.c_str());
  SetFocus(edit);
  key(edit, VK_END, kModCtrl);
  pump();
  // The caret's line is the last one shown, the long line scrolled left.
  RECT client;
  GetClientRect(edit, &client);
  const int shown = (client.bottom - client.top) / 16;
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), 41 - shown);
  EXPECT_GT(GetScrollPos(edit, SB_HORZ), 0);
  const plat::user::Window* w = plat::user::find_window(edit);
  ASSERT_FALSE(plat::user::painted_text(*w).empty());
  EXPECT_EQ(plat::user::painted_text(*w).back().text, std::string(100, 'w'));
  // The whole line is painted as one run that starts left of the client area, not cut to its
  // visible part.
  EXPECT_LT(plat::user::painted_text(*w).back().x, 0);

  key(edit, VK_HOME, kModCtrl);
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);
  EXPECT_EQ(GetScrollPos(edit, SB_HORZ), 0);
  // Page Down moves the view and the caret by one view height; -1 asks for the caret's line.
  key(edit, VK_NEXT);
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), shown);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), shown);
  SendMessage(edit, WM_VSCROLL, SB_LINEDOWN, 0);
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), shown + 1);
}

// An edit made small, given its text with the caret at the end and then
// enlarged (as an editor window lays out its client) shows the whole text.
TEST_F(MultilineEditTest, AGrownViewShowsTheLinesAbove) {
  std::string text;
  for (int i = 0; i < 10; ++i) text += "line " + std::to_string(i) + "\r\n";
  const HWND edit = make("", RECT{10, 10, 330, 30});
  SetWindowText(edit, text.c_str());
  SetFocus(edit);
  key(edit, VK_END, kModCtrl);
  EXPECT_GT(GetScrollPos(edit, SB_VERT), 0);
  // Eleven lines need 176 pixels and now fit, so the view must scroll back to the top while the
  // caret stays on its line.
  MoveWindow(edit, 10, 10, 320, 400, TRUE);
  pump();
  EXPECT_EQ(GetScrollPos(edit, SB_VERT), 0);
  EXPECT_EQ(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0), 10);
}

}  // namespace
