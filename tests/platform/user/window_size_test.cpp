// Windows of any size: a drag of the border stops at the largest tracking
// size (the desktop and the border, or what WM_GETMINMAXINFO says), and a
// window made larger than the desktop through MoveWindow costs no more than
// the desktop's pixels and still shows its part of the screen.
#include "fixture.h"
#include "user/drive.h"
#include "user/nonclient.h"

namespace {

POINT limit;  // the largest tracking size a "Limited" window answers; 0: the default

LRESULT sized_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_GETMINMAXINFO && limit.x > 0) {
    reinterpret_cast<MINMAXINFO*>(lParam)->ptMaxTrackSize = limit;
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class WindowSizeTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    limit = POINT{};
    WNDCLASS wc;
    wc.lpfnWndProc = sized_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Sized";
    ASSERT_TRUE(RegisterClass(&wc));
    window = CreateWindow("Sized", "Sized", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200,
                          HWND(), HMENU(), HINSTANCE(1), nullptr);
    ASSERT_TRUE(window);
    settle();
  }
  RECT rect() const {
    RECT r;
    GetWindowRect(window, &r);
    return r;
  }
  plat::gfx::Pixel screen_at(int x, int y) {
    settle();
    return plat::user::desktop_surface().at(x, y);
  }
  const plat::gfx::Surface& surface() { return *plat::user::find_window(window)->surface; }
  int border() { return plat::user::nc_layout(*plat::user::find_window(window)).border; }
  HWND window;
};

TEST_F(WindowSizeTest, ADragOfTheBorderStopsAtTheDesktopWithItsBorder) {
  run("size Sized 100000 100000");
  EXPECT_EQ(rect().right - rect().left, 800 + 2 * border());
  EXPECT_EQ(rect().bottom - rect().top, 600 + 2 * border());
  run("size Sized 50 20");
  EXPECT_EQ(rect().right - rect().left, 100) << "the smallest tracking size";
  limit = POINT{320, 240};
  run("size Sized 100000 100000");
  EXPECT_EQ(rect().right - rect().left, 320) << "as WM_GETMINMAXINFO says";
  EXPECT_EQ(rect().bottom - rect().top, 240);
}

TEST_F(WindowSizeTest, AWindowLargerThanTheDesktopCostsAtMostTheDesktopAndShowsItsPart) {
  const plat::gfx::Pixel white = plat::gfx::pixel_of(RGB(255, 255, 255));
  const plat::gfx::Pixel navy = plat::gfx::pixel_of(RGB(0, 0, 128));
  ASSERT_TRUE(MoveWindow(window, -50000, -40000, 100000, 100000, TRUE));
  RECT client;
  GetClientRect(window, &client);
  EXPECT_GT(client.right, 90000);
  EXPECT_LE(surface().width, 800);
  EXPECT_LE(surface().height, 600);
  EXPECT_EQ(screen_at(400, 300), white) << "the middle of the client area";

  // Back on the desktop, the whole window again, painted anew.
  ASSERT_TRUE(MoveWindow(window, 700, 500, 300, 200, FALSE));
  EXPECT_EQ(surface().width, 100);
  EXPECT_EQ(surface().height, 100);
  EXPECT_EQ(screen_at(750, 590), white);
  ASSERT_TRUE(MoveWindow(window, 100, 100, 300, 200, FALSE));
  EXPECT_EQ(surface().width, 300);
  EXPECT_EQ(screen_at(250, 250), white);
  EXPECT_EQ(screen_at(250, 100 + border() + 5), navy) << "the caption, drawn again";
}

}  // namespace
