// Painting: the text runs of a window's last paint, the background erase
// with the class brush, children clipped to their rectangles, the dialog's
// colours, and the look of the frames.
#include <filesystem>

#include "fixture.h"
#include "kernel/codepage.h"
#include "user/drive.h"
#include "user/startup.h"
#include "user/templates.h"
#include "user/testing.h"

namespace {

using plat::gfx::Pixel;

// Reads pixels of the composed desktop to check what the sample program and the window manager
// paint. Window positions are turned into desktop coordinates first, and each read presents the
// desktop again so that it shows the current state. The later tests swap in a screen that draws
// nothing and records the calls it gets, which covers text input, the title, beeps and the cursor.
// Input scripts drive both groups, and their callbacks look at state that exists only while a
// dialog is open.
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
  // This point lies to the right of the short first line, so only the background erase reaches it.
  const POINT blank = client_point(main, 200, 5);
  EXPECT_EQ(desktop_at(blank.x, blank.y), 0xFFFFFFu);
  bool dark = false;
  // Which pixels a glyph sets depends on the font, so a whole stretch of the row is searched and
  // one black pixel is enough.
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
    // Far larger than the child on all sides, so that only clipping can keep the black inside it.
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
  // The child covers x 100 to 129 and y 50 to 69. So 99 is the last column outside its left edge
  // and 70 the first row below it.
  const POINT inside = client_point(rec().main, 110, 60);
  const POINT left = client_point(rec().main, 99, 60);
  const POINT below = client_point(rec().main, 110, 70);
  EXPECT_EQ(desktop_at(inside.x, inside.y), 0u);
  EXPECT_EQ(desktop_at(left.x, left.y), 0xFFFFFFu);
  EXPECT_EQ(desktop_at(below.x, below.y), 0xFFFFFFu);
  // Moving it leaves the parent to paint where it was.
  MoveWindow(child, 200, 50, 30, 20, TRUE);
  settle();
  // The child now starts at x 200, so the old spot must show the parent's white background again.
  EXPECT_EQ(desktop_at(inside.x, inside.y), 0xFFFFFFu);
}

TEST_F(SampleTest, DialogColoursComeFromItsProcedureAndControlsKeepTheSystemColours) {
  run("menu File/Dialog...\ncall look\nkey Escape",
      {{"look", [&] {
          // The dialog is modal and ends with the script, so its pixels can be read only from
          // within this callback.
          const HWND dialog = GetActiveWindow();
          const POINT background = client_point(dialog, 4, 150);
          // The brush is RGB(170, 170, 255), and 170 is 0xAA, which gives 0xAAAAFF.
          EXPECT_EQ(desktop_at(background.x, background.y), 0xAAAAFFu) << "CTLCOLOR_DLG brush";
          const HWND edit = GetDlgItem(dialog, sample::kIdName);
          const POINT in_edit = client_point(edit, 100, 5);
          EXPECT_EQ(desktop_at(in_edit.x, in_edit.y), 0xFFFFFFu) << "edit keeps the window colour";
          EXPECT_GT(rec().ctlcolor_dlg, 0);
          EXPECT_GT(rec().ctlcolor_static, 0);
        }}});
  // Escape reaches the dialog procedure as IDCANCEL, which it hands to EndDialog.
  EXPECT_EQ(rec().dialog_result, IDCANCEL);
}

TEST_F(SampleTest, ActiveAndInactiveCaptionsUseTheSystemColours) {
  RECT r;
  // The sample shows its list window last, so that one is active and the main window is not.
  GetWindowRect(rec().list_window, &r);
  const Pixel active_caption = desktop_at(r.left + 60, r.top + 6);
  GetWindowRect(rec().main, &r);
  const Pixel inactive_caption = desktop_at(r.left + 60, r.top + 6);
  EXPECT_EQ(active_caption, 0x000080u);
  EXPECT_EQ(inactive_caption, 0xFFFFFFu);
  // The main window ends at x 440 and the list window at x 600, so x 790 is bare desktop.
  EXPECT_EQ(desktop_at(790, 10), 0x008080u) << "the desktop is teal";
}

// Pictures of the look for people to review; the tests above check pixels.
TEST_F(SampleTest, SnapshotsOfTheLook) {
  std::filesystem::create_directories(VELNA_SNAP_DIR);
  const std::string dir = VELNA_SNAP_DIR;
  // Each picture is taken while its dialog, box or icon is up, and the following key or button
  // closes it before the next step.
  run("snap " + dir + "/start.png\n" + "menu File/Dialog...\ntype Hello\nsnap " + dir +
      "/dialog.png\nkey Escape\n" + "menu Box/Question\nsnap " + dir +
      "/question.png\nbutton はい\n" + "menu Lock\nsnap " + dir + "/icon.png\n");
  // The Lock command leaves the main window an icon until its timer has run out; the menu can be
  // clicked only after that.
  wait_until_unlocked();
  run("click 60 64\nsnap " + dir + "/menu.png\nkey Escape\nkey Escape");
  // A size limit catches a missing or nearly empty picture without fixing its exact contents.
  for (const char* name : {"start.png", "dialog.png", "question.png", "icon.png", "menu.png"}) {
    EXPECT_GT(std::filesystem::file_size(dir + "/" + name), 1000u) << name;
  }
}

}  // namespace

namespace {

// A screen that remembers what the window manager told it about text input.
class RecordingScreen final : public plat::screen::Screen {
 public:
  const char* name() const override { return "recording"; }
  int width() const override { return 800; }
  int height() const override { return 600; }
  // The pixels are ignored; only the number of calls is kept.
  void present(const plat::gfx::Surface&, const RECT&) override { ++presents; }
  // Reports that no event came, so input reaches these tests through scripts or route_input alone.
  bool wait_event(plat::screen::InputEvent&, int) override { return false; }
  void set_cursor(plat::screen::CursorShape shape) override { cursor = shape; }
  void set_text_input(bool enabled, const RECT& caret) override {
    text_input = enabled;
    caret_at = caret;
  }
  void set_title(const std::string& text) override { title = text; }
  void beep() override { ++beeps; }

  int presents = 0;
  int beeps = 0;
  std::string title;
  plat::screen::CursorShape cursor = plat::screen::CursorShape::Arrow;
  bool text_input = false;
  RECT caret_at;
};

class ScreenTest : public SampleTest {
 protected:
  // Repeats the start-up steps here instead of calling the base SetUp, because the recording
  // screen has to be attached before the sample starts. Only then does it hear of the title and
  // focus changes made while the windows are created.
  void SetUp() override {
    plat::user::reset_state();
    plat::gdi::reset_state();
    auto owned = std::make_unique<RecordingScreen>();
    // Ownership moves to the window manager in the next statement; this plain pointer stays behind
    // for the tests to look through.
    screen = owned.get();
    plat::user::attach_screen(std::move(owned));
    std::string error;
    ASSERT_TRUE(plat::user::load_resource_script(sample::resource_script(), &error)) << error;
    ASSERT_TRUE(sample::start(HINSTANCE(1), SW_SHOWNORMAL));
    settle();
  }
  RecordingScreen* screen = nullptr;
};

TEST_F(ScreenTest, TextInputFollowsTheFocusedEditAndCompositionIsDrawnAtTheCaret) {
  // At the start the focus is in the list box, which takes no text.
  EXPECT_FALSE(screen->text_input);
  run("menu File/Dialog...\ncall compose\ncall look\nkey Escape",
      {{"compose",
        [&] {
          EXPECT_TRUE(screen->text_input);
          const HWND edit = GetDlgItem(GetActiveWindow(), sample::kIdName);
          POINT caret{0, 0};
          ClientToScreen(edit, &caret);
          // The edit is still empty, so the caret stands within a few pixels of its left edge.
          EXPECT_GE(screen->caret_at.left, caret.x);
          EXPECT_LE(screen->caret_at.left, caret.x + 8);
          plat::screen::InputEvent e;
          e.kind = plat::screen::InputKind::Composition;
          // An input event carries its text in CP932, while this source is UTF-8.
          ASSERT_TRUE(plat::kernel::utf8_to_cp932("かな", e.text));
          plat::user::route_input(e);
        }},
       {"look", [&] {
          const RECT c = screen->caret_at;
          // Two glyphs and their underline, at the caret.
          int dark = 0;
          // Counts black pixels along one row through the glyphs, 32 pixels from the caret on.
          for (int x = c.left; x < c.left + 32; ++x) dark += desktop_at(x, c.top + 8) == 0 ? 1 : 0;
          EXPECT_GT(dark, 0);
          EXPECT_EQ(desktop_at(c.left + 8, c.top + 15), 0u) << "underlined";
        }}});
  EXPECT_FALSE(screen->text_input) << "off again once no edit has the focus";
  EXPECT_GT(screen->presents, 0);
}

TEST_F(ScreenTest, TheHostTitleFollowsTheMainWindow) {
  EXPECT_EQ(screen->title, "Sample");
  SetWindowText(rec().main, "Renamed");
  EXPECT_EQ(screen->title, "Renamed");
  SetWindowText(rec().list_window, "Owned");
  // A window owned by the main one may change its caption without touching the host title.
  EXPECT_EQ(screen->title, "Renamed");
}

TEST_F(ScreenTest, AClickOnTheOwnerOfAModalDialogBeepsAndBringsTheDialogForward) {
  // The list window is activated first so that the dialog is not in front already. The click at
  // 60, 280 then falls on the main window, which spans 40 to 440 across and 30 to 330 down and is
  // disabled while the dialog runs.
  run("menu File/Dialog...\ncall away\nclick 60 280\ncall check\nkey Escape",
      {{"away", [&] { SetActiveWindow(rec().list_window); }},
       {"check", [&] {
          char caption[32];
          GetWindowText(GetActiveWindow(), caption, sizeof caption);
          EXPECT_STREQ(caption, "All kinds");
          EXPECT_EQ(screen->beeps, 1);
        }}});
}

TEST_F(ScreenTest, TheScreenIsToldTheCursorShape) {
  const HCURSOR old = SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  EXPECT_EQ(screen->cursor, plat::screen::CursorShape::Wait);
  SetCursor(old);
  EXPECT_EQ(screen->cursor, plat::screen::CursorShape::Arrow);
  // ShowCursor keeps a count and the cursor shows while it is 0 or more: hiding takes it from 0 to
  // -1, showing brings it back to 0.
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_EQ(screen->cursor, plat::screen::CursorShape::Hidden);
  EXPECT_EQ(ShowCursor(TRUE), 0);
}

}  // namespace
