// Drawing state and shapes through a device context: the clip narrowed and
// saved and restored, frames, rectangles with pen and brush, lines with
// their end point left out, and the focus rectangle, all in client
// coordinates of a context whose client starts inside its surface.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "gdi/gdi_state.h"

namespace {

using plat::gfx::Pixel;

constexpr Pixel kPaper = 0xFFFFFF;

class GdiDc : public testing::Test {
 protected:
  // A 12 x 8 client at (2, 1) of a 16 x 10 surface.
  void SetUp() override {
    plat::gdi::reset_state();
    surface.resize(16, 10, kPaper);
    dc = plat::gdi::create_dc({&surface, POINT{2, 1}, RECT{2, 1, 14, 9}, nullptr});
    ASSERT_TRUE(dc);
  }
  void TearDown() override { plat::gdi::destroy_dc(dc); }

  // The client as text: '.' paper, '#' black, 'o' any other colour.
  std::vector<std::string> client() const {
    std::vector<std::string> rows;
    for (int y = 1; y < 9; ++y) {
      std::string row;
      for (int x = 2; x < 14; ++x) {
        const Pixel p = surface.at(x, y);
        row += p == kPaper ? '.' : p == 0 ? '#' : 'o';
      }
      rows.push_back(row);
    }
    return rows;
  }
  bool outside_client_untouched() const {
    for (int y = 0; y < surface.height; ++y) {
      for (int x = 0; x < surface.width; ++x) {
        const bool inside = x >= 2 && x < 14 && y >= 1 && y < 9;
        if (!inside && surface.at(x, y) != kPaper) return false;
      }
    }
    return true;
  }
  HBRUSH black() const { return static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)); }

  plat::gfx::Surface surface;
  HDC dc;
};

TEST_F(GdiDc, ClipNarrowsAndSavedStatesComeBack) {
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SaveDC(dc), 1);
  EXPECT_EQ(IntersectClipRect(dc, 2, 1, 20, 3), SIMPLEREGION);
  SetTextColor(dc, RGB(9, 9, 9));
  EXPECT_EQ(SaveDC(dc), 2);
  EXPECT_EQ(IntersectClipRect(dc, 5, 0, 6, 1), NULLREGION);  // outside the clip so far
  const RECT all{-5, -5, 30, 30};
  FillRect(dc, &all, black());
  EXPECT_EQ(client()[1], "............");  // nothing may be drawn
  EXPECT_TRUE(RestoreDC(dc, -1));
  FillRect(dc, &all, black());
  EXPECT_EQ(client(), (std::vector<std::string>{"............", "..##########", "..##########",
                                                "............", "............", "............",
                                                "............", "............"}));
  EXPECT_EQ(GetTextColor(dc), RGB(9, 9, 9));
  EXPECT_TRUE(RestoreDC(dc, 1));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  FillRect(dc, &all, black());
  EXPECT_EQ(client()[7], "############");  // the whole client again
  EXPECT_TRUE(outside_client_untouched());
  // Both states are gone; a depth never saved changes nothing.
  EXPECT_FALSE(RestoreDC(dc, 1));
  EXPECT_FALSE(RestoreDC(dc, -1));
  EXPECT_FALSE(RestoreDC(dc, 0));
  EXPECT_EQ(SaveDC(HDC(0x7777)), 0);
  EXPECT_EQ(IntersectClipRect(HDC(0x7777), 0, 0, 1, 1), ERROR);
}

TEST_F(GdiDc, FrameAndRectangleFollowPenAndBrush) {
  const RECT frame{0, 0, 4, 3};
  EXPECT_NE(FrameRect(dc, &frame, black()), 0);
  const HBRUSH grey = CreateSolidBrush(RGB(128, 128, 128));
  SelectObject(dc, grey);
  EXPECT_TRUE(Rectangle(dc, 5, 0, 10, 4));  // black pen outline, grey inside
  SelectObject(dc, GetStockObject(NULL_PEN));
  EXPECT_TRUE(Rectangle(dc, 0, 5, 4, 8));  // no outline: one pixel smaller
  EXPECT_EQ(client(), (std::vector<std::string>{"####.#####..", "#..#.#ooo#..", "####.#ooo#..",
                                                ".....#####..", "............", "ooo.........",
                                                "ooo.........", "............"}));
  EXPECT_TRUE(outside_client_untouched());
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_FALSE(Rectangle(HDC(0x7777), 0, 0, 1, 1));
  EXPECT_EQ(FrameRect(dc, &frame, HBRUSH(0x4321)), 0);
  EXPECT_TRUE(DeleteObject(grey));
}

TEST_F(GdiDc, LinesLeaveTheirEndPointOutAndMoveThePosition) {
  MoveTo(dc, 0, 0);
  EXPECT_TRUE(LineTo(dc, 4, 0));
  EXPECT_TRUE(LineTo(dc, 4, 3));
  EXPECT_EQ(MoveTo(dc, 6, 7), static_cast<DWORD>(MAKELONG(4, 3)));
  EXPECT_TRUE(LineTo(dc, 9, 4));  // a diagonal up to the right
  const HPEN red = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
  SelectObject(dc, red);
  MoveTo(dc, 11, -3);
  EXPECT_TRUE(LineTo(dc, 11, 20));  // clipped at the client
  EXPECT_EQ(client(), (std::vector<std::string>{"#####......o", "....#......o", "....#......o",
                                                "...........o", "...........o", "........#..o",
                                                ".......#...o", "......#....o"}));
  EXPECT_TRUE(outside_client_untouched());
  EXPECT_FALSE(DeleteObject(red));  // still selected
  EXPECT_EQ(SaveDC(dc), 1);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_FALSE(DeleteObject(red));  // kept by the saved state
  EXPECT_TRUE(RestoreDC(dc, -1));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), HGDIOBJ(red));
  EXPECT_TRUE(DeleteObject(red));
}

TEST_F(GdiDc, PensAreOnePixelSolidOrNull) {
  EXPECT_FALSE(CreatePen(PS_SOLID, 2, 0));
  EXPECT_FALSE(CreatePen(1, 1, 0));  // dashes are not drawn here
  const HPEN hollow = CreatePen(PS_NULL, 0, 0);
  ASSERT_TRUE(hollow);
  SelectObject(dc, hollow);
  MoveTo(dc, 0, 0);
  LineTo(dc, 10, 0);
  EXPECT_EQ(client()[0], "............");
  SelectObject(dc, GetStockObject(BLACK_PEN));
  EXPECT_TRUE(DeleteObject(hollow));
}

TEST_F(GdiDc, FocusRectangleIsDottedInClientCoordinatesAndUndoesItself) {
  const RECT r{1, 1, 6, 4};
  DrawFocusRect(dc, &r);
  EXPECT_EQ(client(), (std::vector<std::string>{"............", ".#.#.#......", "............",
                                                ".#.#.#......", "............", "............",
                                                "............", "............"}));
  DrawFocusRect(dc, &r);
  EXPECT_EQ(surface.pixels, std::vector<Pixel>(surface.pixels.size(), kPaper));
}

}  // namespace
