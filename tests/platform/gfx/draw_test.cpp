// Pixel tests of the primitives on in-memory surfaces: text placement,
// colours and clipping, rectangles, the focus rectangle, copies and
// indexed images.
#include <gtest/gtest.h>

#include "gfx/gfx.h"

namespace {

using plat::gfx::Pixel;
using plat::gfx::Surface;

// Calls the plat::gfx drawing functions directly on small surfaces and checks single pixels or
// whole pixel arrays. Surfaces start out filled with kPaper, and kInk and kBack differ from it and
// from each other, so untouched, foreground and background pixels can be told apart. Clipping is
// checked against an unclipped drawing or against bounds worked out by hand. Pixel values are
// 0xRRGGBB.
constexpr Pixel kPaper = 0x102030;
constexpr Pixel kInk = 0xFF0000;
constexpr Pixel kBack = 0x00FF00;

Surface blank(int w = 64, int h = 40) {
  Surface s;
  s.resize(w, h, kPaper);
  return s;
}

// Larger than the surfaces used here, so with this clip only the surface's own edges limit the
// drawing.
const RECT kAll{-1000, -1000, 1000, 1000};

TEST(DrawText, PlacesGlyphsAtTheCellWithItsColours) {
  Surface opaque = blank();
  // The result is the advance width: 8 for A plus 16 for the double-byte character.
  EXPECT_EQ(plat::gfx::draw_text(opaque, 10, 5, "A\x82\xa0", kInk, true, kBack, kAll), 24);
  Surface transparent = blank();
  plat::gfx::draw_text(transparent, 10, 5, "A\x82\xa0", kInk, false, kBack, kAll);

  int ink = 0;
  for (int y = 0; y < opaque.height; ++y) {
    for (int x = 0; x < opaque.width; ++x) {
      // Two cells side by side, 24 pixels wide and 16 high, with right and bottom edges exclusive.
      const bool in_cells = x >= 10 && x < 34 && y >= 5 && y < 21;
      const Pixel o = opaque.at(x, y);
      const Pixel t = transparent.at(x, y);
      if (!in_cells) {
        EXPECT_EQ(o, kPaper) << x << "," << y;
        EXPECT_EQ(t, kPaper) << x << "," << y;
        continue;
      }
      // Opaque fills the whole cell; transparent keeps what was there.
      EXPECT_TRUE(o == kInk || o == kBack) << x << "," << y;
      // Both modes must set the same ink pixels; they differ only in what the rest of the cell
      // shows.
      EXPECT_EQ(t, o == kInk ? kInk : kPaper) << x << "," << y;
      ink += o == kInk;
    }
  }
  // Without this, a drawing that filled the cells with background alone would pass the loop.
  EXPECT_GT(ink, 20);
  // "A" starts with two blank rows in unifont, its crossbar on row 9.
  EXPECT_EQ(opaque.at(11, 5), kBack);
  EXPECT_EQ(opaque.at(11, 5 + 9), kInk);
}

// The name becomes the test's name suffix, x and y are the top left of the run, and clip has
// exclusive right and bottom edges.
struct ClipCase {
  const char* name;
  int x, y;
  RECT clip;
};

class DrawTextClip : public testing::TestWithParam<ClipCase> {};

// Clipped drawing must equal the unclipped drawing inside the clip and leave
// everything outside untouched, at every edge of the clip and the surface.
TEST_P(DrawTextClip, MatchesUnclippedInsideAndTouchesNothingOutside) {
  const ClipCase& c = GetParam();
  // One double-byte character and four single bytes: 16 + 4 * 8 = 48 pixels. The literal is split
  // because A and b are hex digits and would be read as part of the escape.
  const char* text =
      "\x8a\xbf"
      "Ab\x80\xb1";
  Surface full = blank();
  plat::gfx::draw_text(full, c.x, c.y, text, kInk, true, kBack, kAll);
  Surface clipped = blank();
  // The full width is returned even when the clip hides part of the run.
  EXPECT_EQ(plat::gfx::draw_text(clipped, c.x, c.y, text, kInk, true, kBack, c.clip), 48);
  int changed = 0;
  for (int y = 0; y < full.height; ++y) {
    for (int x = 0; x < full.width; ++x) {
      const bool inside =
          x >= c.clip.left && x < c.clip.right && y >= c.clip.top && y < c.clip.bottom;
      EXPECT_EQ(clipped.at(x, y), inside ? full.at(x, y) : kPaper) << x << "," << y;
      changed += clipped.at(x, y) != kPaper;
    }
  }
  // Guards against a case whose clip hides the whole run, which would prove nothing about the
  // edges.
  EXPECT_GT(changed, 0);
}

// At (4, 4) the run covers columns 4 to 51 and rows 4 to 19, so the first five clips cut through
// glyphs rather than between them: Left at 13 falls inside the first character, columns 4 to 19.
// The last two cases have a clip wider than the surface, so the surface's edges do the cutting; at
// x = -11 the first eleven columns are lost.
INSTANTIATE_TEST_SUITE_P(
    Edges, DrawTextClip,
    testing::Values(ClipCase{"Left", 4, 4, RECT{13, 0, 64, 40}},
                    ClipCase{"Right", 4, 4, RECT{0, 0, 27, 40}},
                    ClipCase{"Top", 4, 4, RECT{0, 11, 64, 40}},
                    ClipCase{"Bottom", 4, 4, RECT{0, 0, 64, 9}},
                    ClipCase{"Box", 4, 4, RECT{7, 6, 45, 15}},
                    ClipCase{"SurfaceLeftTop", -11, -5, RECT{-100, -100, 100, 100}},
                    ClipCase{"SurfaceRightBottom", 30, 30, RECT{-100, -100, 100, 100}}),
    [](const auto& info) { return info.param.name; });

TEST(DrawText, OutsideEverythingDrawsNothingButReportsItsWidth) {
  Surface s = blank();
  EXPECT_EQ(plat::gfx::draw_text(s, 10, 10, "AB", kInk, true, kBack, RECT{0, 0, 5, 5}), 16);
  // Here the clip allows the position, but row 100 lies below the 40-row surface.
  EXPECT_EQ(plat::gfx::draw_text(s, 10, 100, "AB", kInk, true, kBack, kAll), 16);
  EXPECT_EQ(s.pixels, blank().pixels);
}

TEST(DrawUnderline, LiesOnTheLastRowOfTheRun) {
  Surface s = blank();
  // A run at row 3 is 16 rows high, so its last row is 3 + 15 = 18. Width 10 from column 2 ends at
  // column 11.
  plat::gfx::draw_underline(s, 2, 3, 10, kAll, kInk);
  EXPECT_EQ(s.at(2, 18), kInk);
  EXPECT_EQ(s.at(11, 18), kInk);
  EXPECT_EQ(s.at(12, 18), kPaper);
  EXPECT_EQ(s.at(5, 17), kPaper);
}

TEST(Rects, IntersectAndEmpty) {
  const RECT r = plat::gfx::intersect(RECT{0, 0, 10, 10}, RECT{5, -5, 20, 7});
  EXPECT_EQ(r.left, 5);
  EXPECT_EQ(r.top, 0);
  EXPECT_EQ(r.right, 10);
  EXPECT_EQ(r.bottom, 7);
  // The rectangles share only the edge x = 5. Right edges are exclusive, so the intersection has
  // no width.
  EXPECT_TRUE(plat::gfx::is_empty(plat::gfx::intersect(RECT{0, 0, 5, 5}, RECT{5, 0, 9, 5})));
  EXPECT_TRUE(plat::gfx::is_empty(RECT{3, 3, 3, 9}));
  EXPECT_FALSE(plat::gfx::is_empty(RECT{3, 3, 4, 4}));
}

TEST(Rects, FillIsClippedToClipAndSurface) {
  Surface s = blank(8, 8);
  // The clip limits the columns to 1 to 5 and the rectangle limits the rows to 2 and 3.
  plat::gfx::fill_rect(s, RECT{-5, 2, 20, 4}, RECT{1, 0, 6, 8}, kInk);
  for (int y = 0; y < 8; ++y) {
    for (int x = 0; x < 8; ++x) {
      EXPECT_EQ(s.at(x, y), (x >= 1 && x < 6 && y >= 2 && y < 4) ? kInk : kPaper) << x << "," << y;
    }
  }
  plat::gfx::fill_rect(s, RECT{6, 0, 2, 8}, kAll, kBack);  // inverted: nothing
  // The line would run from column 7 to 19 but only column 7 is on the surface.
  plat::gfx::draw_hline(s, 7, 20, 7, kAll, kBack);
  // The end is exclusive: rows -3 to 0 are asked for, and only row 0 exists.
  plat::gfx::draw_vline(s, 0, -3, 1, kAll, kBack);
  EXPECT_EQ(s.at(7, 7), kBack);
  EXPECT_EQ(s.at(6, 7), kPaper);
  EXPECT_EQ(s.at(0, 0), kBack);
  EXPECT_EQ(s.at(0, 1), kPaper);
}

TEST(Rects, FrameIsTheOutlineOnly) {
  Surface s = blank(6, 5);
  plat::gfx::draw_frame(s, RECT{1, 1, 5, 4}, kAll, kInk);
  // The rectangle is 4 x 3, so only two pixels in the middle row are interior and must stay paper.
  const char* expected[] = {"......", ".####.", ".#..#.", ".####.", "......"};
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x)
      EXPECT_EQ(s.at(x, y) == kInk, expected[y][x] == '#') << x << "," << y;
  }
}

TEST(FocusRect, DotsEveryOtherPixelAndSecondDrawRemovesIt) {
  Surface s = blank(12, 8);
  const RECT r{1, 1, 11, 7};
  plat::gfx::draw_focus_rect(s, r, kAll);
  // Dots invert what is below them: 0x102030 becomes 0xEFDFCF.
  EXPECT_EQ(s.at(1, 1), kPaper ^ 0xFFFFFF);
  EXPECT_EQ(s.at(2, 1), kPaper);
  EXPECT_EQ(s.at(3, 1), kPaper ^ 0xFFFFFF);
  EXPECT_EQ(s.at(1, 3), kPaper ^ 0xFFFFFF);
  EXPECT_EQ(s.at(4, 4), kPaper);  // inside untouched
  EXPECT_EQ(s.at(0, 0), kPaper);
  // Inverting the same dots twice gives the old pixels back, so no copy of the background is
  // needed.
  plat::gfx::draw_focus_rect(s, r, kAll);
  EXPECT_EQ(s.pixels, blank(12, 8).pixels);
}

TEST(CopySurface, CopiesTheSourceRectClippedOnBothSides) {
  Surface src = blank(4, 4);
  // Each pixel gets its own value, y * 4 + x + 1, so a copy from the wrong place cannot pass by
  // chance.
  for (int i = 0; i < 16; ++i) src.pixels[i] = static_cast<Pixel>(i + 1);
  Surface dst = blank(6, 6);
  // Source rect hangs off the source's left edge; the destination clip cuts
  // the last column.
  plat::gfx::copy_surface(dst, 1, 1, src, RECT{-1, 1, 3, 3}, RECT{0, 0, 4, 6});
  EXPECT_EQ(dst.at(1, 1), kPaper);  // from x = -1: nothing
  // Destination (1, 1) stands for source (-1, 1). Cutting the missing column must not shift the
  // rest, so column 0 lands one pixel further right.
  EXPECT_EQ(dst.at(2, 1), src.at(0, 1));
  EXPECT_EQ(dst.at(3, 2), src.at(1, 2));
  EXPECT_EQ(dst.at(4, 1), kPaper);  // clipped
  // This would be source row 3, which the exclusive bottom edge of the source rectangle leaves
  // out.
  EXPECT_EQ(dst.at(2, 3), kPaper);
}

TEST(CopySurface, OverlappingCopyWithinOneSurfaceScrolls) {
  Surface s = blank(3, 5);
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 3; ++x) s.pixels[y * 3 + x] = static_cast<Pixel>(y * 10 + x);
  }
  Surface down = s;
  // Source and destination overlap with the target further down, so copying rows from the top
  // would read rows already overwritten. The upward copy below has the opposite need. The
  // untouched s holds the expected values.
  plat::gfx::copy_surface(down, 1, 1, down, RECT{0, 0, 2, 4}, kAll);
  Surface up = s;
  plat::gfx::copy_surface(up, 0, 0, up, RECT{1, 1, 3, 5}, kAll);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 2; ++x) {
      EXPECT_EQ(down.at(x + 1, y + 1), s.at(x, y));
      EXPECT_EQ(up.at(x, y), s.at(x + 1, y + 1));
    }
  }
}

TEST(Palette, StandardSixteenColourOrder) {
  // Bit 0 of the index is red, bit 1 green and bit 2 blue, so 3 is red plus green, 0x808000.
  // Adding 8 to 1 gives the bright red at 9, while 7 and 8 are the two greys. Indexes outside 0 to
  // 15 give black.
  const struct {
    int index;
    Pixel color;
  } cases[] = {{0, 0x000000},  {1, 0x800000},  {3, 0x808000}, {4, 0x000080},  {6, 0x008080},
               {7, 0xC0C0C0},  {8, 0x808080},  {9, 0xFF0000}, {12, 0x0000FF}, {14, 0x00FFFF},
               {15, 0xFFFFFF}, {16, 0x000000}, {-1, 0x000000}};
  for (const auto& c : cases) EXPECT_EQ(plat::gfx::vga_color(c.index), c.color) << c.index;
}

TEST(IndexedImage, DrawsPaletteColoursSkipsTransparentAndClips) {
  // Two rows of three indexes, 4, -1, 15 and 9, 0, -1. Here -1 means skip the pixel, although
  // vga_color would answer black for it, so it has to be tested before the lookup.
  const plat::gfx::IndexedImage image{3, 2, {4, -1, 15, 9, 0, -1}};
  Surface s = blank(5, 4);
  plat::gfx::draw_indexed(s, 2, 1, image, RECT{0, 0, 4, 4});
  EXPECT_EQ(s.at(2, 1), 0x000080u);
  EXPECT_EQ(s.at(3, 1), kPaper);
  EXPECT_EQ(s.at(4, 1), kPaper);  // clipped
  EXPECT_EQ(s.at(2, 2), 0xFF0000u);
  // Index 0 is a real black pixel, not a transparent one.
  EXPECT_EQ(s.at(3, 2), 0x000000u);
  EXPECT_EQ(s.at(1, 1), kPaper);
}

}  // namespace
