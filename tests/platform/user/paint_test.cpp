// Painting: the text runs of a window's last paint, the background erase
// with the class brush, children clipped to their rectangles, the dialog's
// colours, and the look of the frames.
#include <filesystem>

#include "fixture.h"

namespace {

using plat::gfx::Pixel;

Pixel desktop_at(int x, int y) {
  plat::user::present_desktop();
  return plat::user::desktop_surface().at(x, y);
}

POINT client_point(HWND window, int x, int y) {
  POINT p{x, y};
  ClientToScreen(window, &p);
  return p;
}

TEST_F(SampleTest, TheDumpHoldsTheTextRunsOfTheLastPaintOnly) {
  const std::string before = dump();
  EXPECT_NE(before.find(
                "{\"x\": 4, \"y\": 0, \"s\": \"Line 0\", \"fg\": [0,0,0], \"bg\": [255,255,255]}"),
            std::string::npos);
  EXPECT_EQ(before.find("\"s\": \"File\""), std::string::npos)
      << "menu bar drawing is not the window's text";
  run("scroll Sample linedown");
  const std::string after = dump();
  EXPECT_NE(after.find("{\"x\": 4, \"y\": 0, \"s\": \"Line 1\""), std::string::npos);
  EXPECT_EQ(after.find("\"s\": \"Line 0\""), std::string::npos);
}

TEST_F(SampleTest, EraseFillsWithTheClassBrushAndTextIsDrawnOverIt) {
  const HWND main = rec().main;
  const POINT blank = client_point(main, 200, 5);
  EXPECT_EQ(desktop_at(blank.x, blank.y), 0xFFFFFFu);
  bool dark = false;
  for (int x = 4; x < 60; ++x) {
    const POINT p = client_point(main, x, 8);
    dark = dark || desktop_at(p.x, p.y) == 0;
  }
  EXPECT_TRUE(dark) << "the first line's glyphs";
}

LRESULT black_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    PAINTSTRUCT ps;
    const HDC dc = BeginPaint(window, &ps);
    const RECT everything{-1000, -1000, 1000, 1000};
    FillRect(dc, &everything, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    EndPaint(window, &ps);
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

TEST_F(SampleTest, ChildrenPaintOnlyInsideTheirRectangle) {
  WNDCLASS wc;
  wc.lpfnWndProc = black_proc;
  wc.lpszClassName = "Black";
  ASSERT_TRUE(RegisterClass(&wc));
  const HWND child = CreateWindow("Black", "", WS_CHILD | WS_VISIBLE, 100, 50, 30, 20, rec().main,
                                  HMENU(9), HINSTANCE(1), nullptr);
  ASSERT_TRUE(child);
  settle();
  const POINT inside = client_point(rec().main, 110, 60);
  const POINT left = client_point(rec().main, 99, 60);
  const POINT below = client_point(rec().main, 110, 70);
  EXPECT_EQ(desktop_at(inside.x, inside.y), 0u);
  EXPECT_EQ(desktop_at(left.x, left.y), 0xFFFFFFu);
  EXPECT_EQ(desktop_at(below.x, below.y), 0xFFFFFFu);
  // Moving it leaves the parent to paint where it was.
  MoveWindow(child, 200, 50, 30, 20, TRUE);
  settle();
  EXPECT_EQ(desktop_at(inside.x, inside.y), 0xFFFFFFu);
}

TEST_F(SampleTest, DialogColoursComeFromItsProcedureAndControlsKeepTheSystemColours) {
  run("menu File/Dialog...\ncall look\nkey Escape",
      {{"look", [&] {
          const HWND dialog = GetActiveWindow();
          const POINT background = client_point(dialog, 4, 150);
          EXPECT_EQ(desktop_at(background.x, background.y), 0xAAAAFFu) << "CTLCOLOR_DLG brush";
          const HWND edit = GetDlgItem(dialog, sample::kIdName);
          const POINT in_edit = client_point(edit, 100, 5);
          EXPECT_EQ(desktop_at(in_edit.x, in_edit.y), 0xFFFFFFu) << "edit keeps the window colour";
          EXPECT_GT(rec().ctlcolor_dlg, 0);
          EXPECT_GT(rec().ctlcolor_static, 0);
        }}});
  EXPECT_EQ(rec().dialog_result, IDCANCEL);
}

TEST_F(SampleTest, ActiveAndInactiveCaptionsUseTheSystemColours) {
  RECT r;
  GetWindowRect(rec().list_window, &r);
  const Pixel active_caption = desktop_at(r.left + 60, r.top + 6);
  GetWindowRect(rec().main, &r);
  const Pixel inactive_caption = desktop_at(r.left + 60, r.top + 6);
  EXPECT_EQ(active_caption, 0x000080u);
  EXPECT_EQ(inactive_caption, 0xFFFFFFu);
  EXPECT_EQ(desktop_at(790, 10), 0x008080u) << "the desktop is teal";
}

// Pictures of the look for people to review; the tests above check pixels.
TEST_F(SampleTest, SnapshotsOfTheLook) {
  std::filesystem::create_directories(VELNA_SNAP_DIR);
  const std::string dir = VELNA_SNAP_DIR;
  run("snap " + dir + "/start.png\n" + "menu File/Dialog...\ntype Hello\nsnap " + dir +
      "/dialog.png\nkey Escape\n" + "menu Box/Question\nsnap " + dir +
      "/question.png\nbutton はい\n" + "menu Lock\nsnap " + dir + "/icon.png\nwait 800\n" +
      "click 60 64\nsnap " + dir + "/menu.png\nkey Escape\nkey Escape");
  for (const char* name : {"start.png", "dialog.png", "question.png", "icon.png", "menu.png"}) {
    EXPECT_GT(std::filesystem::file_size(dir + "/" + name), 1000u) << name;
  }
}

}  // namespace
