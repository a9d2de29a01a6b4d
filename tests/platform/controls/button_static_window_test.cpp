// The "BUTTON" and "STATIC" controls driven through messages in a real
// window, and the mnemonic texts they share.
#include "platform/controls/window_fixture.h"
#include "user/controls.h"
#include "user/menu.h"
#include "user/mnemonic.h"
#include "user/templates.h"
#include "user/window.h"

namespace {

using Commands = std::vector<std::pair<int, WORD>>;

class ButtonTest : public ControlWindowTest {};

// The button is 80 by 30 pixels, so the client point (5, 5) is on it and (200, 5) is beyond its
// right edge. A press alone reports nothing: the command goes to the parent on the release, and
// only if that release is over the button.
TEST_F(ButtonTest, ReleaseInsideClicksAndReleaseOutsideDoesNot) {
  const HWND button = child("BUTTON", "OK", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, IDOK);
  SendMessage(button, WM_LBUTTONDOWN, 1, at(5, 5));
  EXPECT_EQ(GetCapture(), button);
  // This bit of the state is the pressed look: set while the button is held with the pointer on
  // it, clear once released or dragged off.
  EXPECT_NE(SendMessage(button, BM_GETSTATE, 0, 0) & 0x0004, 0);
  EXPECT_TRUE(take_commands().empty());
  SendMessage(button, WM_LBUTTONUP, 0, at(5, 5));
  // Reading the commands must also empty the list, or this click would still be there when the
  // next release, outside, is expected to leave nothing.
  EXPECT_EQ(take_commands(), (Commands{{IDOK, BN_CLICKED}}));
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 0x0004, 0);
  EXPECT_FALSE(GetCapture());

  SendMessage(button, WM_LBUTTONDOWN, 1, at(5, 5));
  SendMessage(button, WM_MOUSEMOVE, 1, at(200, 5));
  EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 0x0004, 0);  // drawn up while outside
  SendMessage(button, WM_LBUTTONUP, 0, at(200, 5));
  EXPECT_TRUE(take_commands().empty());

  // The space bar follows the same rule as the mouse: key down only presses, and the click is sent
  // with key up.
  SendMessage(button, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_TRUE(take_commands().empty());
  SendMessage(button, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(take_commands(), (Commands{{IDOK, BN_CLICKED}}));

  // The capture taken away while the button is held: no click.
  for (const bool cancel_mode : {true, false}) {
    // Each pass starts with a press inside, then takes the capture away by one of two routes: a
    // cancel message, or another window capturing the mouse.
    SendMessage(button, WM_LBUTTONDOWN, 1, at(5, 5));
    if (cancel_mode) {
      SendMessage(button, WM_CANCELMODE, 0, 0);
    } else {
      SetCapture(parent_);
    }
    // The release is inside on purpose. It would count as a click if the button still believed it
    // was held, so the lost capture must have ended the press.
    SendMessage(button, WM_LBUTTONUP, 0, at(5, 5));
    EXPECT_TRUE(take_commands().empty()) << cancel_mode;
    EXPECT_EQ(SendMessage(button, BM_GETSTATE, 0, 0) & 0x0004, 0) << cancel_mode;
    // Compared with the button rather than with no window, because in the second pass the parent
    // holds the capture until it is released below.
    EXPECT_NE(GetCapture(), button);
    ReleaseCapture();
  }
}

TEST_F(ButtonTest, DefaultStyleMovesWithSetStyle) {
  const HWND button = child("BUTTON", "&Go", BS_DEFPUSHBUTTON, RECT{10, 10, 90, 40}, 5);
  EXPECT_NE(SendMessage(button, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, 0);
  SendMessage(button, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  // One answer serves both checks: the plain bit must appear and the default bit must go, so the
  // dialog manager never sees a button that is both.
  const LRESULT code = SendMessage(button, WM_GETDLGCODE, 0, 0);
  EXPECT_NE(code & DLGC_UNDEFPUSHBUTTON, 0);
  EXPECT_EQ(code & DLGC_DEFPUSHBUTTON, 0);
  // The default frame is two black pixels thick, the plain one only one.
  EXPECT_EQ(pixel_at(button, 40, 1), GetSysColor(COLOR_BTNHIGHLIGHT));
  SendMessage(button, BM_SETSTYLE, BS_DEFPUSHBUTTON, TRUE);
  // The point is halfway along the second pixel row. That row belongs to the frame when the button
  // is the default one and to the highlight when it is plain, so one pixel tells the two styles
  // apart.
  EXPECT_EQ(pixel_at(button, 40, 1), RGB(0, 0, 0));
  ASSERT_FALSE(parent_log().color_kinds.empty());
  EXPECT_EQ(parent_log().color_kinds.back(), CTLCOLOR_BTN);
}

TEST_F(ButtonTest, TheFaceKeepsSystemColoursAndTheCornersShowTheParentsBrush) {
  const HWND button = child("BUTTON", "OK", BS_PUSHBUTTON, RECT{10, 10, 90, 40}, IDOK);
  EXPECT_EQ(pixel_at(button, 8, 15), GetSysColor(COLOR_BTNFACE));
  parent_log().answer = CreateSolidBrush(RGB(170, 170, 255));
  // The button can't know that the parent's answer has changed. Without a repaint the corner would
  // keep the pixels of the earlier brush.
  InvalidateRect(button, nullptr, TRUE);
  EXPECT_EQ(pixel_at(button, 8, 15), GetSysColor(COLOR_BTNFACE));
  // The frame's corner is cut off: the pixel at (0, 0) lies outside it and shows the parent's
  // brush, while its neighbour at (1, 0) is already black frame.
  EXPECT_EQ(pixel_at(button, 0, 0), RGB(170, 170, 255));
  EXPECT_EQ(pixel_at(button, 1, 0), RGB(0, 0, 0));
}

class StaticTest : public ControlWindowTest {};

TEST_F(StaticTest, UsesTheParentsBrushAndTextColour) {
  parent_log().answer = CreateSolidBrush(RGB(170, 170, 255));
  parent_log().answer_text = RGB(200, 0, 0);
  const HWND label = child("STATIC", "|", SS_LEFT, RECT{10, 10, 110, 30}, 9);
  EXPECT_EQ(pixel_at(label, 90, 8), RGB(170, 170, 255));
  ASSERT_FALSE(parent_log().color_kinds.empty());
  EXPECT_EQ(parent_log().color_kinds.back(), CTLCOLOR_STATIC);
  // The bar of "|" sits in the middle of its 8-pixel cell.
  bool red = false;
  // The whole cell is scanned, so the test does not depend on the exact column in which the font
  // draws the bar.
  for (int x = 0; x < 8; ++x) red = red || pixel_at(label, x, 8) == RGB(200, 0, 0);
  EXPECT_TRUE(red);
}

TEST_F(StaticTest, AFrameWithNoHeightIsAOnePixelRule) {
  // Top and bottom are both 50, a height of zero, which would leave nothing to paint if the
  // control did not make itself one pixel high.
  const HWND rule = child("STATIC", "", SS_BLACKFRAME, RECT{10, 50, 210, 50}, 10);
  RECT r;
  GetClientRect(rule, &r);
  EXPECT_EQ(r.bottom - r.top, 1);
  EXPECT_EQ(pixel_at(rule, 100, 0), RGB(0, 0, 0));
}

TEST_F(StaticTest, AnIconStaticShowsItsNamedIconAtIconSize) {
  // A red icon with a transparent first row.
  std::string script = "ICON RED\n" + std::string(32, '.') + "\n";
  for (int row = 1; row < 32; ++row) script += std::string(32, '9') + "\n";
  script += "END\n";
  std::string error;
  // The icon must be loaded before the control is created, as the control finds it by its text.
  // The text "red" finds the icon named RED, so the case of the name does not matter.
  ASSERT_TRUE(plat::user::load_resource_script(script, &error)) << error;
  parent_log().answer = CreateSolidBrush(RGB(170, 170, 255));

  const HWND icon = child("STATIC", "red", SS_ICON, RECT{10, 10, 50, 50}, 11);
  RECT r;
  // The control was asked for at 40 by 40 and must shrink to the icon's 32 by 32.
  GetClientRect(icon, &r);
  EXPECT_EQ(r.right - r.left, 32);
  EXPECT_EQ(r.bottom - r.top, 32);
  EXPECT_EQ(pixel_at(icon, 5, 10), RGB(255, 0, 0));
  EXPECT_EQ(pixel_at(icon, 5, 0), RGB(170, 170, 255));  // the parent's brush behind it
  EXPECT_EQ(static_cast<WORD>(SendMessage(icon, STM_GETICON, 0, 0)),
            LoadIcon(HINSTANCE(), "RED").value);
  // Setting an icon returns the one it replaces. With none set, the point that was red shows the
  // parent's brush.
  EXPECT_EQ(SendMessage(icon, STM_SETICON, 0, 0), LoadIcon(HINSTANCE(), "RED").value);
  EXPECT_EQ(pixel_at(icon, 5, 10), RGB(170, 170, 255));
}

// Each kind of static: what it answers the dialog manager and the hit test,
// and what it paints where, in the colours Windows documents for it.
TEST_F(StaticTest, EachKindAnswersAndPaintsAsDocumented) {
  const COLORREF brush = RGB(170, 170, 255);
  parent_log().answer = CreateSolidBrush(brush);
  parent_log().answer_text = RGB(200, 0, 0);
  const COLORREF red = RGB(200, 0, 0);
  struct Row {
    const char* what;
    DWORD style;
    const char* text;
    int x, y;  // a client point
    COLORREF color;
  };
  const Row rows[] = {
      {"text: the parent's brush past it", SS_LEFT, "|", 90, 8, brush},
      {"text: the parent's colour", SS_LEFT, "|||||||||||", 4, 8, red},
      {"right aligned", SS_RIGHT, "|||||||||||", 96, 8, red},
      {"right aligned: nothing at the left", SS_RIGHT, "|", 4, 8, brush},
      {"centred", SS_CENTER, "|", 50, 8, red},
      {"wrapped to a second line", SS_LEFT, "||||||||||| |||", 4, 24, red},
      {"not wrapped", SS_LEFTNOWORDWRAP, "||||||||||| |||", 4, 24, brush},
      {"simple: one line", SS_SIMPLE, "||||||||||| |||", 4, 24, brush},
      {"black rectangle", SS_BLACKRECT, "", 50, 15, GetSysColor(COLOR_WINDOWFRAME)},
      {"grey rectangle: the desktop's colour", SS_GRAYRECT, "", 50, 15,
       GetSysColor(COLOR_BACKGROUND)},
      {"white rectangle: the windows' colour", SS_WHITERECT, "", 50, 15, GetSysColor(COLOR_WINDOW)},
      {"grey frame", SS_GRAYFRAME, "", 0, 15, GetSysColor(COLOR_BACKGROUND)},
      {"grey frame: inside is the parent's", SS_GRAYFRAME, "", 50, 15, RGB(255, 255, 255)},
      {"white frame", SS_WHITEFRAME, "", 99, 15, GetSysColor(COLOR_WINDOW)},
  };
  for (const Row& row : rows) {
    parent_log().color_kinds.clear();
    const HWND s = child("STATIC", row.text, row.style, RECT{10, 10, 110, 50}, 9);
    EXPECT_EQ(pixel_at(s, row.x, row.y), row.color) << row.what;
    // Every kind asks, the shapes too, though they keep their own colours.
    ASSERT_FALSE(parent_log().color_kinds.empty()) << row.what;
    EXPECT_EQ(parent_log().color_kinds.back(), CTLCOLOR_STATIC) << row.what;
    EXPECT_EQ(SendMessage(s, WM_GETDLGCODE, 0, 0), DLGC_STATIC) << row.what;
    EXPECT_EQ(SendMessage(s, WM_NCHITTEST, 0, MAKELPARAM(15, 15)), HTTRANSPARENT) << row.what;
    // STM_SETICON is for SS_ICON alone: any other kind answers 0 and keeps
    // its size and its text.
    RECT before;
    GetWindowRect(s, &before);
    EXPECT_EQ(SendMessage(s, STM_SETICON, LoadIcon(HINSTANCE(), IDI_APPLICATION).value, 0), 0)
        << row.what;
    RECT after;
    GetWindowRect(s, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left) << row.what;
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top) << row.what;
    char text[32] = {};
    GetWindowText(s, text, sizeof text);
    EXPECT_STREQ(text, row.text) << row.what;
    EXPECT_EQ(SendMessage(s, STM_GETICON, 0, 0), 0) << row.what;
    DestroyWindow(s);
  }
  // "&" marks the mnemonic unless SS_NOPREFIX shows the text as it stands.
  const HWND marked = child("STATIC", "&|", SS_LEFT, RECT{10, 10, 110, 50}, 9);
  EXPECT_EQ(pixel_at(marked, 12, 8), brush) << "the marker takes no room";
  DestroyWindow(marked);
  const HWND plain = child("STATIC", "&|", SS_LEFT | SS_NOPREFIX, RECT{10, 10, 110, 50}, 9);
  bool bar_in_second_cell = false;
  for (int x = 8; x < 16; ++x)
    bar_in_second_cell = bar_in_second_cell || pixel_at(plain, x, 8) == red;
  EXPECT_TRUE(bar_in_second_cell);
}

// WM_CTLCOLOR as every control sends it: the control's own handle and kind
// in lParam, the context in wParam; the brush answered paints its background
// and the text colour set on the context its text. An answer of 0 leaves the
// defaults.
LRESULT recording_ctlcolor(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CTLCOLOR) {
    parent_log().color_kinds.push_back(HIWORD(lParam));
    // The command list is borrowed to keep the handle of the asking control; the test compares it
    // with the handle that CreateWindow returned.
    parent_log().commands.emplace_back(LOWORD(lParam), 0);
    // A handle that names no live window gets no brush, so a control that sent a wrong one would
    // fail the colour check of the answered pass.
    if (!IsWindow(HWND(LOWORD(lParam)))) return 0;
    if (parent_log().answer) return parent_log().answer.value;
  }
  return parent_procedure(window, message, wParam, lParam);
}

TEST_F(StaticTest, EveryControlAsksItsParentForItsColoursOfItsKind) {
  WNDCLASS wc;
  wc.lpfnWndProc = recording_ctlcolor;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszClassName = "ColorParent";
  ASSERT_NE(RegisterClass(&wc), 0);
  const HWND parent = CreateWindow("ColorParent", "Colours", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                                   400, 300, HWND(), HMENU(), HINSTANCE(), nullptr);
  const COLORREF brush = RGB(170, 170, 255);
  struct Row {
    const char* class_name;
    DWORD style;
    WORD kind;
    int x, y;                                // where only the background shows
    COLORREF fallback = RGB(255, 255, 255);  // shown when the parent answers 0
  };
  const Row rows[] = {
      {"BUTTON", BS_PUSHBUTTON, CTLCOLOR_BTN, 0, 0},  // the rounded corner
      {"BUTTON", BS_AUTOCHECKBOX, CTLCOLOR_BTN, 90, 2},
      {"STATIC", SS_LEFT, CTLCOLOR_STATIC, 90, 2},
      {"LISTBOX", 0, CTLCOLOR_LISTBOX, 90, 30},
      {"EDIT", 0, CTLCOLOR_EDIT, 90, 10},
      // The shaft: the parent's brush, else DefWindowProc's light grey.
      {"SCROLLBAR", SBS_HORZ, CTLCOLOR_SCROLLBAR, 50, 20, RGB(192, 192, 192)},
  };
  for (const bool answered : {false, true}) {
    parent_log().answer = answered ? CreateSolidBrush(brush) : HBRUSH();
    for (const Row& row : rows) {
      parent_log() = ParentLog{{}, {}, parent_log().answer};
      const HWND control = CreateWindow(row.class_name, "", WS_CHILD | WS_VISIBLE | row.style, 10,
                                        10, 100, 40, parent, HMENU(3), HINSTANCE(), nullptr);
      pump();
      const COLORREF shown = pixel_at(control, row.x, row.y);
      ASSERT_FALSE(parent_log().color_kinds.empty()) << row.class_name;
      EXPECT_EQ(parent_log().color_kinds.back(), row.kind) << row.class_name;
      EXPECT_EQ(parent_log().commands.back().first, static_cast<int>(control.value))
          << row.class_name;
      const COLORREF expected = answered ? brush : row.fallback;
      EXPECT_EQ(shown, expected) << row.class_name << (answered ? " answered" : " default");
      DestroyWindow(control);
    }
  }
}

TEST(Mnemonics, MarkersAreResolved) {
  struct Case {
    const char* text;
    const char* shown;
    int underline;
    char key;
  };
  // The underline is a byte offset into the shown text, -1 for none: four double-byte characters
  // take 8 bytes and the bracket one, so the n is at 9. A doubled "&" shows one, the first marked
  // character wins over later ones though their markers vanish too, and a "&" at the very end
  // stays as text. Keys are given in upper case.
  const Case cases[] = {
      {"&OK", "OK", 0, 'O'},
      {"\x83\x74\x83\x40\x83\x43\x83\x8B(&n):", "\x83\x74\x83\x40\x83\x43\x83\x8B(n):", 9, 'N'},
      {"A&&B&c&d", "A&Bcd", 3, 'C'},
      {"&\x83\x74", "\x83\x74", 0, 0},  // a double-byte character is no key
      {"plain", "plain", -1, 0},
      {"end&", "end&", -1, 0},
  };
  for (const Case& c : cases) {
    const plat::user::MnemonicText m = plat::user::parse_mnemonic(c.text);
    EXPECT_EQ(m.text, c.shown);
    EXPECT_EQ(m.underline, c.underline) << c.text;
    EXPECT_EQ(m.mnemonic, c.key) << c.text;
  }
  // Menus show a tab as two blanks, the underline moving with the text.
  const plat::user::MnemonicText item = plat::user::menu_display("Go\t&Next");
  EXPECT_EQ(item.text, "Go  Next");
  // "Go" takes 0 and 1 and the two blanks 2 and 3, so N is at 4; with the tab as a single
  // character it would be at 3.
  EXPECT_EQ(item.underline, 4);
  EXPECT_EQ(item.mnemonic, 'N');
}

}  // namespace
