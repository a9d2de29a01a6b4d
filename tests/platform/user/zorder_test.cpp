// The z-order of child windows and hit testing through it: the first child
// created is the topmost, a click goes to the topmost child under it, and a
// window that answers HTTRANSPARENT (as every static control does) lets the
// click through to what lies below it.
#include <string>
#include <vector>

#include "fixture.h"

namespace {

struct Click {
  HWND window;
  UINT message;
};

std::vector<Click>& clicks() {
  static std::vector<Click> log;
  return log;
}

// A window titled "see-through" answers HTTRANSPARENT.
LRESULT layer_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCHITTEST) {
    char title[32];
    GetWindowText(window, title, sizeof title);
    if (std::string(title) == "see-through") return HTTRANSPARENT;
  }
  if (message == WM_LBUTTONDOWN || message == WM_NCLBUTTONDOWN)
    clicks().push_back({window, message});
  return DefWindowProc(window, message, wParam, lParam);
}

class ZOrderTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    clicks().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = layer_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Layer";
    ASSERT_TRUE(RegisterClass(&wc));
    top = CreateWindow("Layer", "Top", WS_POPUP | WS_VISIBLE, 0, 0, 400, 300, HWND(), HMENU(),
                       HINSTANCE(1), nullptr);
    ASSERT_TRUE(top);
  }
  HWND child(const char* class_name, const char* title, int x, int y, int w, int h, DWORD style = 0,
             HWND parent = HWND()) {
    static int next_id = 10;
    return CreateWindow(class_name, title, WS_CHILD | WS_VISIBLE | style, x, y, w, h,
                        parent ? parent : top, HMENU(static_cast<WORD>(++next_id)), HINSTANCE(1),
                        nullptr);
  }
  // The window that got the left button down of a click at (x, y).
  HWND clicked(int x, int y) {
    clicks().clear();
    run("click " + std::to_string(x) + " " + std::to_string(y));
    return clicks().empty() ? HWND() : clicks().front().window;
  }
  HWND top;
};

TEST_F(ZOrderTest, AClickGoesToTheTopmostChildAndTheFirstCreatedIsTopmost) {
  const HWND first = child("Layer", "first", 10, 10, 100, 100);
  const HWND second = child("Layer", "second", 60, 60, 100, 100);
  const HWND inner = child("Layer", "inner", 30, 30, 40, 40, 0, second);
  EXPECT_EQ(clicked(80, 80), first) << "where they overlap";
  EXPECT_EQ(clicked(150, 150), second);
  EXPECT_EQ(clicked(20, 20), first);
  EXPECT_EQ(clicked(300, 250), top);
  EXPECT_EQ(clicked(120, 120), inner) << "a grandchild of the lower sibling";
  EXPECT_EQ(clicked(100, 100), first) << "above that grandchild";
}

TEST_F(ZOrderTest, TransparentWindowsLetTheClickThroughToTheSiblingBelowThenTheParent) {
  child("Layer", "see-through", 10, 10, 200, 100);
  const HWND below = child("Layer", "below", 50, 30, 50, 50);
  child("Layer", "see-through", 0, 0, 30, 30, 0, below);
  EXPECT_EQ(clicked(60, 40), below) << "through the cover and the nested window";
  EXPECT_EQ(clicked(90, 70), below);
  EXPECT_EQ(clicked(150, 90), top) << "nothing below the cover but its parent";
}

TEST_F(ZOrderTest, StaticsOverAndUnderAnEditFieldLetTheClickFocusTheField) {
  // A label above the field (created before it) and a frame below it
  // (created after it) that covers it, as a dialog's template may lay them.
  child("STATIC", "Label", 30, 24, 60, 16, SS_LEFT);
  const HWND edit = child("EDIT", "", 20, 20, 200, 24, WS_BORDER | WS_TABSTOP);
  child("STATIC", "", 10, 10, 220, 60, SS_WHITEFRAME);
  SetFocus(top);
  run("click 150 32\ntype abc");
  EXPECT_EQ(GetFocus(), edit);
  char text[16];
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "abc");
  SetFocus(top);
  run("click 40 32");
  EXPECT_EQ(GetFocus(), edit) << "through the label";
}

}  // namespace
