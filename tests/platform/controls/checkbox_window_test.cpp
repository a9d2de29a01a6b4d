// The "BUTTON" control with the check box and radio button styles, against
// what Windows 3.1 documents: each row is an input, the notifications the
// parent hears (with the check state it reads at that moment), and the
// state afterwards.
#include <functional>
#include <iterator>
#include <tuple>

#include "platform/controls/window_fixture.h"

namespace {

// What the parent hears: the notification and BM_GETCHECK asked there.
struct Heard {
  WORD code;
  LRESULT check;
  bool operator==(const Heard&) const = default;
};

std::vector<Heard>& heard() {
  static std::vector<Heard> log;
  return log;
}

LRESULT reading_parent(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) {
    const HWND control(LOWORD(lParam));
    heard().push_back(Heard{HIWORD(lParam), SendMessage(control, BM_GETCHECK, 0, 0)});
    return 0;
  }
  return parent_procedure(window, message, wParam, lParam);
}

class CheckBoxTest : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    heard().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = reading_parent;
    wc.lpszClassName = "CheckBoxParent";
    ASSERT_NE(RegisterClass(&wc), 0);
    reader_ = CreateWindow("CheckBoxParent", "Reader", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                           300, HWND(), HMENU(), HINSTANCE(), nullptr);
    ASSERT_TRUE(reader_);
  }
  HWND check_box(DWORD style, const char* text = "&Case") {
    return CreateWindow("BUTTON", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, 10, 10, 150, 20,
                        reader_, HMENU(4), HINSTANCE(), nullptr);
  }
  HWND reader_;
};

LPARAM point(int x, int y) { return MAKELPARAM(x, y); }

using Input = std::function<void(HWND)>;
const Input kClick = [](HWND b) {
  SendMessage(b, WM_LBUTTONDOWN, 1, point(40, 5));
  SendMessage(b, WM_LBUTTONUP, 0, point(40, 5));
};
const Input kDoubleClick = [](HWND b) {
  SendMessage(b, WM_LBUTTONDBLCLK, 1, point(3, 3));
  SendMessage(b, WM_LBUTTONUP, 0, point(3, 3));
};
const Input kReleaseOutside = [](HWND b) {
  SendMessage(b, WM_LBUTTONDOWN, 1, point(40, 5));
  SendMessage(b, WM_MOUSEMOVE, 1, point(300, 5));
  SendMessage(b, WM_LBUTTONUP, 0, point(300, 5));
};
const Input kSpace = [](HWND b) {
  SendMessage(b, WM_KEYDOWN, VK_SPACE, 0);
  SendMessage(b, WM_KEYUP, VK_SPACE, 0);
};
const Input kCancelMode = [](HWND b) {
  SendMessage(b, WM_LBUTTONDOWN, 1, point(40, 5));
  SendMessage(b, WM_CANCELMODE, 0, 0);
  SendMessage(b, WM_LBUTTONUP, 0, point(40, 5));
};
const Input kCaptureTaken = [](HWND b) {
  SendMessage(b, WM_LBUTTONDOWN, 1, point(40, 5));
  SetCapture(GetParent(b));
  SendMessage(b, WM_LBUTTONUP, 0, point(40, 5));
  ReleaseCapture();
};
// Space takes the capture as the mouse does, and loses the press with it.
const Input kSpaceHeld = [](HWND b) {
  SendMessage(b, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(GetCapture(), b) << "Space held";
  SendMessage(b, WM_KEYUP, VK_SPACE, 0);
};
const Input kCaptureTakenFromSpace = [](HWND b) {
  SendMessage(b, WM_KEYDOWN, VK_SPACE, 0);
  SetCapture(GetParent(b));
  SendMessage(b, WM_KEYUP, VK_SPACE, 0);
  ReleaseCapture();
};
const Input kOtherKey = [](HWND b) {
  SendMessage(b, WM_KEYDOWN, VK_RETURN, 0);
  SendMessage(b, WM_KEYUP, VK_RETURN, 0);
};
Input set_check(WPARAM check) {
  return [check](HWND b) { EXPECT_EQ(SendMessage(b, BM_SETCHECK, check, 0), 0); };
}

TEST_F(CheckBoxTest, InputsNotifyAndCheckAsDocumented) {
  struct Row {
    const char* what;
    Input input;
    std::vector<Heard> heard;
    LRESULT check;  // BM_GETCHECK afterwards
  };
  const Row automatic[] = {
      {"click", kClick, {{BN_CLICKED, 1}}, 1},
      {"click again", kClick, {{BN_CLICKED, 0}}, 0},
      {"released outside", kReleaseOutside, {}, 0},
      {"cancel mode while held", kCancelMode, {}, 0},
      {"capture taken while held", kCaptureTaken, {}, 0},
      {"Space", kSpace, {{BN_CLICKED, 1}}, 1},
      {"another key", kOtherKey, {}, 1},
      {"BM_SETCHECK 0", set_check(0), {}, 0},
      {"double click", kDoubleClick, {{BN_CLICKED, 1}}, 1},
      {"BM_SETCHECK 1 when checked", set_check(1), {}, 1},
      {"Space held takes the capture", kSpaceHeld, {{BN_CLICKED, 0}}, 0},
      {"capture taken while Space is held", kCaptureTakenFromSpace, {}, 0},
      {"BM_SETCHECK 2 on a two-state box", set_check(2), {}, 1},
  };
  const Row plain[] = {
      {"click", kClick, {{BN_CLICKED, 0}}, 0},  // the parent checks it itself
      {"Space", kSpace, {{BN_CLICKED, 0}}, 0},
      {"BM_SETCHECK 1", set_check(1), {}, 1},
      {"click when checked", kClick, {{BN_CLICKED, 1}}, 1},
      {"BM_SETCHECK 0", set_check(0), {}, 0},
  };
  // The third state is grey; the automatic kind steps through all three.
  const Row automatic_three[] = {
      {"click", kClick, {{BN_CLICKED, 1}}, 1},
      {"click when checked", kClick, {{BN_CLICKED, 2}}, 2},
      {"Space when grey", kSpace, {{BN_CLICKED, 0}}, 0},
      {"BM_SETCHECK 2", set_check(2), {}, 2},
      {"BM_SETCHECK 3: the highest state", set_check(3), {}, 2},
  };
  const Row plain_three[] = {
      {"click", kClick, {{BN_CLICKED, 0}}, 0},
      {"BM_SETCHECK 2", set_check(2), {}, 2},
      {"click when grey", kClick, {{BN_CLICKED, 2}}, 2},
  };
  // A radio button alone in its group: a click checks an automatic one and
  // never clears it; the plain one leaves it to the parent.
  const Row automatic_radio[] = {
      {"click", kClick, {{BN_CLICKED, 1}}, 1},
      {"click when checked", kClick, {{BN_CLICKED, 1}}, 1},
      {"Space", kSpace, {{BN_CLICKED, 1}}, 1},
      {"BM_SETCHECK 0", set_check(0), {}, 0},
      {"released outside", kReleaseOutside, {}, 0},
      {"Space held takes the capture", kSpaceHeld, {{BN_CLICKED, 1}}, 1},
  };
  const Row plain_radio[] = {
      {"click", kClick, {{BN_CLICKED, 0}}, 0},
      {"BM_SETCHECK 1", set_check(1), {}, 1},
      {"click when checked", kClick, {{BN_CLICKED, 1}}, 1},
  };
  const std::pair<DWORD, std::vector<Row>> tables[] = {
      {BS_AUTOCHECKBOX, {std::begin(automatic), std::end(automatic)}},
      {BS_CHECKBOX, {std::begin(plain), std::end(plain)}},
      {BS_AUTO3STATE, {std::begin(automatic_three), std::end(automatic_three)}},
      {BS_3STATE, {std::begin(plain_three), std::end(plain_three)}},
      {BS_AUTORADIOBUTTON, {std::begin(automatic_radio), std::end(automatic_radio)}},
      {BS_RADIOBUTTON, {std::begin(plain_radio), std::end(plain_radio)}},
  };
  for (const auto& [style, rows] : tables) {
    const HWND box = check_box(style);
    EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 0) << "unchecked at first";
    for (const Row& row : rows) {
      heard().clear();
      row.input(box);
      EXPECT_EQ(heard(), row.heard) << style << ": " << row.what;
      EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), row.check) << style << ": " << row.what;
      EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0) & 0x0007, row.check) << row.what;
      EXPECT_FALSE(GetCapture()) << row.what;
    }
    EXPECT_EQ(GetFocus(), box) << "a click gives the focus";
  }
}

TEST_F(CheckBoxTest, StateDialogCodeAndStyle) {
  const HWND box = check_box(BS_AUTOCHECKBOX);
  EXPECT_EQ(SendMessage(box, WM_GETDLGCODE, 0, 0), DLGC_BUTTON) << "no push button bits";
  SendMessage(box, WM_LBUTTONDOWN, 1, at(40, 5));
  EXPECT_EQ(GetCapture(), box);
  EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0x0004 | 0x0008) << "pushed and focused";
  SendMessage(box, WM_MOUSEMOVE, 1, at(300, 5));
  EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 0x0008) << "drawn up while outside";
  SendMessage(box, WM_LBUTTONUP, 0, at(300, 5));
  SendMessage(box, BM_SETCHECK, 1, 0);
  SetFocus(HWND());
  EXPECT_EQ(SendMessage(box, BM_GETSTATE, 0, 0), 1);

  // BM_SETSTYLE moves between the two check box styles, and GWL_STYLE says so.
  SendMessage(box, BM_SETSTYLE, BS_CHECKBOX, TRUE);
  EXPECT_EQ(GetWindowLong(box, GWL_STYLE) & 0x0F, static_cast<LONG>(BS_CHECKBOX));
  kClick(box);
  EXPECT_EQ(SendMessage(box, BM_GETCHECK, 0, 0), 1) << "no longer automatic";
  SendMessage(box, BM_SETSTYLE, BS_PUSHBUTTON, TRUE);
  EXPECT_EQ(GetWindowLong(box, GWL_STYLE) & 0x0F, static_cast<LONG>(BS_CHECKBOX));

  // The dialog functions are BM_SETCHECK and BM_GETCHECK of the item.
  CheckDlgButton(reader_, 4, 0);
  EXPECT_EQ(IsDlgButtonChecked(reader_, 4), 0u);
  CheckDlgButton(reader_, 4, 1);
  EXPECT_EQ(IsDlgButtonChecked(reader_, 4), 1u);
  EXPECT_EQ(IsDlgButtonChecked(reader_, 99), 0u);
}

// The look: a 13 x 13 box at the left, vertically centred (20 high: rows 3
// to 15), white in a black frame, an X when checked; the text from x = 17;
// the rest of the client in the parent's CTLCOLOR_BTN brush.
TEST_F(CheckBoxTest, DrawnAsABoxWithACrossAndTheTextToItsRight) {
  const HWND box = check_box(BS_AUTOCHECKBOX, "|");
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  parent_log().answer = CreateSolidBrush(RGB(170, 170, 255));
  InvalidateRect(box, nullptr, TRUE);
  struct Pixel {
    int x, y;
    COLORREF unchecked, checked;
  };
  const Pixel pixels[] = {
      {0, 3, black, black},  // frame corners
      {12, 15, black, black},
      {6, 2, RGB(170, 170, 255), RGB(170, 170, 255)},   // above the box
      {13, 9, RGB(170, 170, 255), RGB(170, 170, 255)},  // between box and text
      {6, 9, white, black},                             // the centre
      {1, 4, white, black},                             // the cross's corners
      {11, 4, white, black},
      {1, 14, white, black},
      {11, 14, white, black},
      {6, 4, white, white},                              // between the arms
      {140, 9, RGB(170, 170, 255), RGB(170, 170, 255)},  // past the text
  };
  for (const bool checked : {false, true}) {
    SendMessage(box, BM_SETCHECK, checked ? 1 : 0, 0);
    for (const Pixel& p : pixels) {
      EXPECT_EQ(pixel_at(box, p.x, p.y), checked ? p.checked : p.unchecked)
          << (checked ? "checked " : "unchecked ") << p.x << "," << p.y;
    }
  }
  ASSERT_FALSE(parent_log().color_kinds.empty());
  EXPECT_EQ(parent_log().color_kinds.back(), CTLCOLOR_BTN);

  // "|" is a bar in the middle of its 8-pixel cell, after the 4-pixel gap.
  const auto bar_in = [&](int from, int to, COLORREF color) {
    bool found = false;
    for (int x = from; x < to; ++x) found = found || pixel_at(box, x, 9) == color;
    return found;
  };
  EXPECT_TRUE(bar_in(17, 25, black));
  EXPECT_FALSE(bar_in(14, 17, black));
  EnableWindow(box, FALSE);
  EXPECT_TRUE(bar_in(17, 25, GetSysColor(COLOR_GRAYTEXT)));
  EnableWindow(box, TRUE);

  // The focus rectangle goes round the text only: it changes column 15,
  // between the box and the text, and leaves the box alone.
  const auto column = [&](int x) {
    std::vector<COLORREF> colors;
    for (int y = 0; y < 20; ++y) colors.push_back(pixel_at(box, x, y));
    return colors;
  };
  const std::vector<COLORREF> gap = column(15);
  const std::vector<COLORREF> frame = column(12);
  SetFocus(box);
  EXPECT_NE(column(15), gap);
  EXPECT_EQ(column(12), frame);

  // Held down, the frame is two pixels thick; the click then checks it.
  SendMessage(box, BM_SETCHECK, 0, 0);
  EXPECT_EQ(pixel_at(box, 1, 9), white);
  SendMessage(box, WM_KEYDOWN, VK_SPACE, 0);
  EXPECT_EQ(pixel_at(box, 1, 9), black);
  SendMessage(box, WM_KEYUP, VK_SPACE, 0);
  EXPECT_EQ(pixel_at(box, 1, 9), white);
  EXPECT_EQ(pixel_at(box, 6, 9), black);
}

}  // namespace

// The other marks: a radio button is a ring 13 pixels across with a dot
// when checked and an inner ring while pushed; a three-state box in its
// grey state is a halftone inside the frame.
TEST_F(CheckBoxTest, RadioButtonAndGreyBoxAreDrawnAsMarksBesideTheText) {
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF white = RGB(255, 255, 255);
  const COLORREF brush = RGB(170, 170, 255);
  parent_log().answer = CreateSolidBrush(brush);
  struct Pixel {
    const char* what;
    int x, y;
    COLORREF plain, marked;  // unchecked; checked (radio) or grey (box)
  };
  const Pixel radio[] = {
      {"the ring's top", 6, 3, black, black},   {"outside the ring", 0, 3, brush, brush},
      {"the ring's bend", 2, 4, black, black},  {"inside the ring", 3, 6, white, white},
      {"the dot's middle", 6, 9, white, black}, {"the dot's edge", 4, 8, white, black},
  };
  const Pixel grey[] = {
      {"the frame", 0, 3, black, black},
      {"inside, first row", 2, 4, white, black},
      {"inside, between", 1, 4, white, white},
      {"inside, second row", 1, 5, white, black},
  };
  const std::tuple<DWORD, WPARAM, const Pixel*, std::size_t> kinds[] = {
      {BS_RADIOBUTTON, 1, radio, std::size(radio)},
      {BS_3STATE, 2, grey, std::size(grey)},
  };
  for (const auto& [style, mark, pixels, count] : kinds) {
    const HWND button = check_box(style, "");
    for (const bool marked : {false, true}) {
      SendMessage(button, BM_SETCHECK, marked ? mark : 0, 0);
      for (std::size_t i = 0; i < count; ++i) {
        const Pixel& p = pixels[i];
        EXPECT_EQ(pixel_at(button, p.x, p.y), marked ? p.marked : p.plain)
            << style << (marked ? " marked: " : ": ") << p.what;
      }
    }
    DestroyWindow(button);
  }
  const HWND pushed = check_box(BS_RADIOBUTTON, "");
  EXPECT_EQ(pixel_at(pushed, 4, 4), white);
  SendMessage(pushed, BM_SETSTATE, 1, 0);
  EXPECT_EQ(pixel_at(pushed, 4, 4), black) << "the inner ring while pushed";
}

// A group box: a black frame whose top line runs through the middle of the
// text row, cut round the text; it takes no press and lets clicks through.
TEST_F(CheckBoxTest, AGroupBoxFramesItsGroupAndTakesNoPress) {
  const COLORREF black = RGB(0, 0, 0);
  const COLORREF brush = RGB(170, 170, 255);
  parent_log().answer = CreateSolidBrush(brush);
  const HWND group = CreateWindow("BUTTON", "|", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 10, 10, 150,
                                  60, reader_, HMENU(5), HINSTANCE(), nullptr);
  struct Pixel {
    const char* what;
    int x, y;
    COLORREF color;
  };
  const Pixel pixels[] = {
      {"top line", 100, 8, black},
      {"top line before the text", 5, 8, black},
      {"the cut before the text", 6, 8, brush},
      {"above the top line", 100, 4, brush},
      {"left line", 0, 30, black},
      {"right line", 149, 30, black},
      {"bottom line", 75, 59, black},
      {"inside", 75, 30, brush},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(pixel_at(group, p.x, p.y), p.color) << p.what;
  bool bar = false;
  for (int x = 8; x < 16; ++x) bar = bar || pixel_at(group, x, 4) == black;
  EXPECT_TRUE(bar) << "the text from x = 8";

  EXPECT_EQ(SendMessage(group, WM_GETDLGCODE, 0, 0), DLGC_STATIC);
  EXPECT_EQ(SendMessage(group, WM_NCHITTEST, 0, MAKELPARAM(40, 40)), HTTRANSPARENT);
  heard().clear();
  kClick(group);
  kSpace(group);
  EXPECT_TRUE(heard().empty());
  EXPECT_FALSE(GetCapture());
  EXPECT_EQ(SendMessage(group, BM_GETSTATE, 0, 0) & 0x0004, 0);
}
