// The painter through a device context whose client starts inside its
// surface: bevels and faces in the system colours, arrows, and nothing
// outside the context's clip.
#include "user/painter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi/gdi_internal.h"
#include "user/user.h"

namespace {

using plat::gfx::Pixel;

// Marks pixels nothing has drawn on. It must differ from the system colours the tests paint with,
// or a stray pixel would go unnoticed.
constexpr Pixel kPaper = 0x123456;

class Painter : public testing::Test {
 protected:
  // A 12 x 12 client at (3, 2) of the surface, clipped to 10 x 10 of it.
  void SetUp() override {
    surface.resize(20, 20, kPaper);
    // The right and bottom of the clip are exclusive: surface columns 3 to 12 and rows 2 to 11 can
    // be drawn on, which are client coordinates 0 to 9. Client pixels 10 and 11 exist but are
    // clipped.
    dc = plat::gdi::create_dc({&surface, POINT{3, 2}, RECT{3, 2, 13, 12}, nullptr});
    ASSERT_TRUE(dc);
  }
  // Runs before the members are destroyed, so the context is gone before the surface it points to.
  void TearDown() override { plat::gdi::destroy_dc(dc); }
  Pixel at(int x, int y) const { return surface.at(x + 3, y + 2); }  // client coordinates
  static Pixel sys(int index) { return plat::gfx::pixel_of(GetSysColor(index)); }
  // Checks the whole surface, not just the clip's border, so drawing that forgot the client's
  // origin is caught as well.
  bool outside_clip_untouched() const {
    for (int y = 0; y < surface.height; ++y) {
      for (int x = 0; x < surface.width; ++x) {
        const bool inside = x >= 3 && x < 13 && y >= 2 && y < 12;
        if (!inside && surface.at(x, y) != kPaper) return false;
      }
    }
    return true;
  }

  plat::gfx::Surface surface;
  HDC dc;
};

// With a thickness of 2 on a 10 x 10 rectangle, the rings lie at 0 and 9, then at 1 and 8, and (2,
// 2) is the first pixel inside. Edges are sampled at their middle, away from the corners where
// light and shadow meet. The sunken pass draws over the raised one, so it must replace each
// sampled pixel.
TEST_F(Painter, BevelIsLightTopLeftShadowBottomRightRaisedAndTheReverseSunken) {
  for (bool raised : {true, false}) {
    plat::user::paint_bevel(dc, RECT{0, 0, 10, 10}, raised, 2);
    const Pixel tl = sys(raised ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW);
    const Pixel br = sys(raised ? COLOR_BTNSHADOW : COLOR_BTNHIGHLIGHT);
    for (int ring = 0; ring < 2; ++ring) {
      EXPECT_EQ(at(5, ring), tl);
      EXPECT_EQ(at(ring, 5), tl);
      EXPECT_EQ(at(5, 9 - ring), br);
      EXPECT_EQ(at(9 - ring, 5), br);
    }
    EXPECT_EQ(at(2, 2), kPaper);
    EXPECT_EQ(at(5, 5), kPaper);
  }
  EXPECT_TRUE(outside_clip_untouched());
}

TEST_F(Painter, FaceFillsInsideItsBevelAndStaysInTheClip) {
  // The bevel of this rectangle lies at -4 and 29, outside the clip, so even the corner pixels of
  // the clip show the face.
  plat::user::paint_face(dc, RECT{-4, -4, 30, 30}, true, 1);  // larger than the clip
  EXPECT_EQ(at(0, 0), sys(COLOR_BTNFACE));
  EXPECT_EQ(at(9, 9), sys(COLOR_BTNFACE));
  EXPECT_TRUE(outside_clip_untouched());
}

TEST_F(Painter, ArrowsAreCentredTrianglesPointingTheirWay) {
  using plat::user::Arrow;
  // Reads columns 2 to 8 and rows 2 to 7 as text, then resets the surface to paper so that the
  // next arrow starts from a blank one.
  auto shape = [&] {
    std::vector<std::string> rows;
    for (int y = 2; y < 8; ++y) {
      std::string row;
      for (int x = 2; x < 9; ++x) row += at(x, y) == kPaper ? '.' : '#';
      rows.push_back(row);
    }
    surface.pixels.assign(surface.pixels.size(), kPaper);
    return rows;
  };
  const RECT box{0, 0, 11, 11};  // centre (5, 5)
  plat::user::paint_arrow(dc, box, Arrow::Up);
  EXPECT_EQ(shape(), (std::vector<std::string>{".......", "...#...", "..###..", ".#####.",
                                               "#######", "......."}));
  plat::user::paint_arrow(dc, box, Arrow::Down);
  EXPECT_EQ(shape(), (std::vector<std::string>{".......", "#######", ".#####.", "..###..",
                                               "...#...", "......."}));
  // The base is column 3 and the tip is (6, 5). The rows grow from one pixel at y = 2 to four at y
  // = 5 and shrink again below.
  plat::user::paint_arrow(dc, box, Arrow::Right);
  EXPECT_EQ(shape(), (std::vector<std::string>{".#.....", ".##....", ".###...", ".####..",
                                               ".###...", ".##...."}));
}

}  // namespace
