// Scroll bars: positions kept within the range, the codes that clicks on
// arrows and shaft send, thumb dragging, the scroll bar control's
// notifications to its parent, and the wheel.
#include "fixture.h"
#include "user/drive.h"
#include "user/scrollbar.h"

namespace {

TEST_F(SampleTest, ScrollPositionIsClampedToTheRangeAndTheOldOneReturned) {
  const HWND w = rec().main;
  struct Case {
    int min, max, set, expect;
  };
  // The last case lies beyond 65535, so a position or range cut to 16 bits would fail here.
  const Case cases[] = {{0, 100, 50, 50}, {0, 100, 150, 100}, {0, 100, -5, 0},
                        {10, 20, 0, 10},  {0, 0, 7, 0},       {0, 200000, 150000, 150000}};
  for (const Case& c : cases) {
    SetScrollRange(w, SB_VERT, c.min, c.max, FALSE);
    // Read after the new range is set, because the position left by the case before can lie
    // outside it: the third case leaves 0, and the fourth has the range 10 to 20.
    const int old = GetScrollPos(w, SB_VERT);
    EXPECT_EQ(SetScrollPos(w, SB_VERT, c.set, TRUE), old);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), c.expect) << c.min << ".." << c.max << " set " << c.set;
  }
  int min = -1;
  int max = -1;
  // The range is still that of the last case in the table.
  GetScrollRange(w, SB_VERT, &min, &max);
  EXPECT_EQ(min, 0);
  EXPECT_EQ(max, 200000);
  EXPECT_EQ(SetScrollPos(w, SB_CTL, 3, TRUE), 0) << "a window that is no scroll bar control";
  EXPECT_EQ(GetScrollPos(HWND(0x7777), SB_VERT), 0);
}

TEST_F(SampleTest, ClicksOnArrowsAndShaftSendTheirCodeThenEndScroll) {
  struct Case {
    const char* code;
    WPARAM expect;
    int pos_after;  // the sample moves by 16 a line, 160 a page
  };
  // The cases build on one another and must keep their order: 0 + 16 = 16, + 160 = 176, - 16 =
  // 160, - 160 = 0.
  const Case cases[] = {{"linedown", SB_LINEDOWN, 16},
                        {"pagedown", SB_PAGEDOWN, 176},
                        {"lineup", SB_LINEUP, 160},
                        {"pageup", SB_PAGEUP, 0}};
  for (const Case& c : cases) {
    rec().events.clear();
    run(std::string("scroll Sample ") + c.code);
    EXPECT_EQ(rec().events, (std::vector<std::string>{"vscroll " + std::to_string(c.expect),
                                                      "vscroll " + std::to_string(SB_ENDSCROLL)}))
        << c.code;
    EXPECT_EQ(GetScrollPos(rec().main, SB_VERT), c.pos_after) << c.code;
  }
}

TEST_F(SampleTest, DraggingTheThumbTracksAndReportsThePositionWithoutMovingIt) {
  const auto g = plat::user::scroll_bar_on_screen(*plat::user::find_window(rec().main), SB_VERT);
  ASSERT_TRUE(g);
  const int x = (g->thumb.left + g->thumb.right) / 2;
  const int y = (g->thumb.top + g->thumb.bottom) / 2;
  rec().events.clear();
  plat::screen::InputEvent e;
  e.x = x;
  e.y = y;
  e.button = 1;
  // Only the kind and y change between events. The x stays on the middle of the thumb, so the drag
  // runs straight down the bar.
  auto send = [&](plat::screen::InputKind kind, int to_y) {
    e.kind = kind;
    e.y = to_y;
    plat::user::route_input(e);
    settle();
  };
  send(plat::screen::InputKind::MouseDown, y);
  send(plat::screen::InputKind::MouseMove, y + 40);
  send(plat::screen::InputKind::MouseMove, y + 80);
  send(plat::screen::InputKind::MouseUp, y + 80);
  // Stops the test before the indexing below could run past the end. The exact count is checked
  // afterwards: one SB_THUMBTRACK for each of the two moves and one SB_THUMBPOSITION for the
  // release.
  ASSERT_GE(rec().events.size(), 3u);
  EXPECT_EQ(rec().events[0], "vscroll " + std::to_string(SB_THUMBTRACK));
  EXPECT_EQ(rec().events[1], "vscroll " + std::to_string(SB_THUMBTRACK));
  EXPECT_EQ(rec().events.back(), "vscroll " + std::to_string(SB_THUMBPOSITION));
  EXPECT_EQ(rec().events.size(), 3u) << "no SB_ENDSCROLL after a thumb drag";
  EXPECT_EQ(GetScrollPos(rec().main, SB_VERT), 0) << "the owner did not set a position";
}

TEST_F(SampleTest, TheWheelScrollsThreeLines) {
  rec().events.clear();
  RECT r;
  GetWindowRect(rec().main, &r);
  plat::screen::InputEvent e;
  e.kind = plat::screen::InputKind::MouseWheel;
  e.x = r.left + 100;
  e.y = r.top + 100;
  // One notch towards the user, which scrolls down. At three lines of 16 the position becomes 48.
  e.wheel = -1;
  plat::user::route_input(e);
  settle();
  EXPECT_EQ(GetScrollPos(rec().main, SB_VERT), 3 * sample::kLineHeight);
  EXPECT_EQ(rec().events.back(), "vscroll " + std::to_string(SB_ENDSCROLL));
}

TEST_F(SampleTest, TheScrollBarControlNotifiesItsParentWithItsHandle) {
  // The dialog is open while the later commands run, so the two callbacks find it as the active
  // window. Escape has to come last, since it closes the dialog the callbacks look into.
  run("menu File/Dialog...\ncall click\ncall check\nkey Escape",
      {{"click",
        [&] {
          const HWND bar = GetDlgItem(GetActiveWindow(), sample::kIdBar);
          RECT r;
          GetWindowRect(bar, &r);
          // Four pixels in from the right edge at half height is on the right arrow of a
          // horizontal bar. That arrow sends SB_LINEDOWN, the same code as the lower arrow of a
          // vertical one.
          click_next(r.right - 4, (r.top + r.bottom) / 2);
        }},
       {"check", [&] {
          const HWND bar = GetDlgItem(GetActiveWindow(), sample::kIdBar);
          EXPECT_EQ(GetScrollPos(bar, SB_CTL), 4) << "the dialog moved it from 3 on SB_LINEDOWN";
          EXPECT_NE(dump().find("\"class\": \"SCROLLBAR\", \"id\": 103"), std::string::npos);
          EXPECT_NE(dump().find("\"pos\": 4, \"min\": 0, \"max\": 10"), std::string::npos);
        }}});
  // The events are looked at after the script has ended, as the record outlasts the dialog.
  EXPECT_TRUE(saw("bar " + std::to_string(SB_LINEDOWN)));
  EXPECT_TRUE(saw("bar " + std::to_string(SB_ENDSCROLL)));
}

}  // namespace

namespace {

using plat::user::ScrollBarInfo;
using plat::user::ScrollPart;

TEST(ScrollGeometry, TheThumbStandsInProportionAndAnEmptyRangeHasNone) {
  // The travel is the height less two arrows and the thumb: 134 - 34 - 17 = 83.
  const RECT bar{0, 0, 17, 134};  // arrows of 17, a shaft of 100, a travel of 83
  struct Case {
    ScrollBarInfo info;
    int thumb_top;  // -1: no thumb
  };
  // The top is 17 plus the position's share of the travel, rounded down: 50 of 100 gives 17 + 41 =
  // 58, and so does 0 in -50 to 50. At the end of the range it is 17 + 83 = 100, so the thumb's
  // bottom, 117, meets the lower arrow. In the last case 2000000000 times 83 does not fit in 32
  // bits, so the product needs wider arithmetic.
  const Case cases[] = {{{0, 100, 0}, 17},  {{0, 100, 100}, 100},
                        {{0, 100, 50}, 58}, {{0, 100000, 50000}, 58},
                        {{-50, 50, 0}, 58}, {{0, 0, 0}, -1},
                        {{5, 5, 5}, -1},    {{0, 2000000000, 2000000000}, 100}};
  for (const Case& c : cases) {
    const auto g = plat::user::scroll_geometry(bar, true, c.info);
    // With minimum and maximum equal there is no share to compute and the thumb is an empty
    // rectangle. The shaft still answers: a point near its top pages up and one near its bottom
    // pages down.
    if (c.thumb_top < 0) {
      EXPECT_TRUE(plat::gfx::is_empty(g.thumb)) << c.info.min << ".." << c.info.max;
      EXPECT_EQ(plat::user::scroll_part_at(g, POINT{8, 30}), ScrollPart::PageUp);
      EXPECT_EQ(plat::user::scroll_part_at(g, POINT{8, 110}), ScrollPart::PageDown);
    } else {
      EXPECT_EQ(g.thumb.top, c.thumb_top)
          << c.info.min << ".." << c.info.max << " at " << c.info.pos;
      EXPECT_EQ(g.thumb.bottom - g.thumb.top, 17);
    }
  }
  // At position 50 the thumb covers 58 to 75 and the shaft 17 to 117. So y 30 lies above the
  // thumb, 60 on it and 90 below it, while 5 and 130 fall on the arrows. The last point has x 30,
  // outside the bar's width of 17, and hits no part.
  const auto g = plat::user::scroll_geometry(bar, true, ScrollBarInfo{0, 100, 50});
  EXPECT_EQ(plat::user::scroll_part_at(g, POINT{8, 5}), ScrollPart::LineUp);
  EXPECT_EQ(plat::user::scroll_part_at(g, POINT{8, 130}), ScrollPart::LineDown);
  EXPECT_EQ(plat::user::scroll_part_at(g, POINT{8, 30}), ScrollPart::PageUp);
  EXPECT_EQ(plat::user::scroll_part_at(g, POINT{8, 60}), ScrollPart::Thumb);
  EXPECT_EQ(plat::user::scroll_part_at(g, POINT{8, 90}), ScrollPart::PageDown);
  EXPECT_EQ(plat::user::scroll_part_at(g, POINT{30, 60}), ScrollPart::None);
}

}  // namespace
