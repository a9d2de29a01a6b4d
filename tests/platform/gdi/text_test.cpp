// Drawing through a device context: TextOut at client coordinates with the
// context's colours, mode, clip and text log; metrics, extents and FillRect.
#include <gtest/gtest.h>

#include "gdi/gdi_internal.h"
#include "gdi/gdi_state.h"

namespace {

using plat::gfx::Pixel;
using plat::gfx::Surface;

// Draws through a device context on an 80 x 40 surface and compares the pixels with a direct
// plat::gfx::draw_text call, so coordinates, colours, mode and clip are tested rather than glyph
// shapes. Accepted TextOut calls also add a run to the log given to create_dc, which the tests
// read back. The paper colour differs from the colours drawn here, so an untouched pixel can be
// recognised.
constexpr Pixel kPaper = 0x123456;

// The client origin differs in x and y, so a forgotten or swapped offset shows up as a pixel
// mismatch. The clip is 60 x 32 pixels in surface coordinates.
class GdiText : public testing::Test {
 protected:
  void SetUp() override {
    plat::gdi::reset_state();
    surface.resize(80, 40, kPaper);
    // The client starts at (5, 3) of the surface; the clip is the client.
    dc = plat::gdi::create_dc({&surface, POINT{5, 3}, RECT{5, 3, 65, 35}, &log});
    ASSERT_TRUE(dc);
  }
  // The context holds pointers to surface and log, so it is destroyed while both members still
  // exist.
  void TearDown() override { plat::gdi::destroy_dc(dc); }

  // What gfx draws for the same run in surface coordinates.
  Surface expected(int sx, int sy, std::string_view text, Pixel fg, bool opaque, Pixel bg) const {
    // Starts from fresh paper and uses the context's own clip, so the whole pixel arrays can be
    // compared.
    Surface s;
    s.resize(80, 40, kPaper);
    plat::gfx::draw_text(s, sx, sy, text, fg, opaque, bg, RECT{5, 3, 65, 35});
    return s;
  }

  Surface surface;
  plat::gdi::TextLog log;
  HDC dc;
};

TEST_F(GdiText, TextOutDrawsAtClientCoordinatesOpaqueByDefault) {
  // Three bytes but two characters: a single-byte A and a double-byte Shift-JIS character. Client
  // (2, 1) plus the origin (5, 3) gives surface (7, 4).
  EXPECT_TRUE(TextOut(dc, 2, 1, "A\x82\xa0", 3));
  EXPECT_EQ(surface.pixels, expected(7, 4, "A\x82\xa0", 0x000000, true, 0xFFFFFF).pixels);
}

TEST_F(GdiText, ColoursAndTransparentModeAreHonoured) {
  // COLORREF keeps red in its low byte and Pixel in its high one: RGB(255, 0, 0) is 0x0000FF and
  // must arrive on the surface as 0xFF0000.
  SetTextColor(dc, RGB(255, 0, 0));
  SetBkColor(dc, RGB(0, 0, 128));
  SetBkMode(dc, TRANSPARENT);
  EXPECT_TRUE(TextOut(dc, 0, 0, "Hi", 2));
  EXPECT_EQ(surface.pixels, expected(5, 3, "Hi", 0xFF0000, false, 0).pixels);
  SetBkMode(dc, OPAQUE);
  EXPECT_TRUE(TextOut(dc, 0, 0, "Hi", 2));
  // The opaque run covers the same cells completely, so nothing of the transparent run remains and
  // a fresh surface serves as the reference.
  EXPECT_EQ(surface.pixels, expected(5, 3, "Hi", 0xFF0000, true, 0x000080).pixels);
}

TEST_F(GdiText, CountIsTheByteCountAndDrawingStaysInTheClip) {
  // Client (-4, 20) is surface (1, 23). The run spans columns 1 to 24 and rows 23 to 38, so the
  // clip removes four columns and the rows from 35 on.
  EXPECT_TRUE(TextOut(dc, -4, 20, "ABCDEFGHIJ", 3));  // hangs off the left and bottom
  EXPECT_EQ(surface.pixels, expected(1, 23, "ABC", 0x000000, true, 0xFFFFFF).pixels);
  // Checked without draw_text, because a clipping error there would appear in the expected surface
  // too.
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      if (x < 5 || x >= 65 || y < 3 || y >= 35) {
        ASSERT_EQ(surface.at(x, y), kPaper) << x << "," << y;
      }
    }
  }
}

TEST_F(GdiText, EveryTextOutIsLoggedEvenWhenClippedAway) {
  SetTextColor(dc, RGB(1, 2, 3));
  TextOut(dc, 0, 0, "first", 5);
  SetBkColor(dc, RGB(4, 5, 6));
  TextOut(dc, 0, -500, "\x8a\xbf\x8e\x9a", 4);  // entirely outside
  TextOut(dc, 3, 16, "", 0);
  TextOut(dc, 1, 2, "cut here", 3);
  // Must stop the test on a mismatch, since the loop below indexes the four expected entries by
  // the log's size.
  ASSERT_EQ(log.size(), 4u);
  const struct {
    int x, y;
    std::string text;
    // Each run carries the colours in force when it was drawn, so the later SetBkColor does not
    // alter the first entry.
    COLORREF fg, bg;
  } want[] = {{0, 0, "first", RGB(1, 2, 3), RGB(255, 255, 255)},
              {0, -500, "\x8a\xbf\x8e\x9a", RGB(1, 2, 3), RGB(4, 5, 6)},
              {3, 16, "", RGB(1, 2, 3), RGB(4, 5, 6)},
              {1, 2, "cut", RGB(1, 2, 3), RGB(4, 5, 6)}};
  for (std::size_t i = 0; i < log.size(); ++i) {
    EXPECT_EQ(log[i].x, want[i].x) << i;
    EXPECT_EQ(log[i].y, want[i].y) << i;
    EXPECT_EQ(log[i].text, want[i].text) << i;
    EXPECT_EQ(log[i].foreground, want[i].fg) << i;
    EXPECT_EQ(log[i].background, want[i].bg) << i;
  }
}

TEST_F(GdiText, BadArgumentsAreRefusedWithoutDrawingOrLogging) {
  EXPECT_FALSE(TextOut(dc, 0, 0, "A", -1));
  EXPECT_FALSE(TextOut(dc, 0, 0, nullptr, 2));
  EXPECT_TRUE(log.empty());
  // An empty text draws nothing, so this reference is plain paper.
  EXPECT_EQ(surface.pixels, expected(0, 0, "", 0, false, 0).pixels);
}

TEST_F(GdiText, ContextWithoutSurfaceStillLogsAndMeasures) {
  plat::gdi::TextLog other_log;
  const HDC bare = plat::gdi::create_dc({nullptr, POINT{}, RECT{}, &other_log});
  EXPECT_TRUE(TextOut(bare, 1, 1, "x", 1));
  ASSERT_EQ(other_log.size(), 1u);
  EXPECT_EQ(LOWORD(GetTextExtent(bare, "xy", 2)), 16);
  const RECT r{0, 0, 4, 4};
  // Filling succeeds even though there is no surface to draw on.
  EXPECT_NE(FillRect(bare, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  plat::gdi::destroy_dc(bare);
}

TEST_F(GdiText, MetricsAreThoseOfTheBitmapFontWhicheverStockFont) {
  for (int font : {SYSTEM_FONT, SYSTEM_FIXED_FONT}) {
    SelectObject(dc, GetStockObject(font));
    TEXTMETRIC tm;
    ASSERT_TRUE(GetTextMetrics(dc, &tm));
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 8);
    EXPECT_EQ(tm.tmMaxCharWidth, 16);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0) << "fixed pitch has the bit clear";
    EXPECT_EQ(tm.tmCharSet, SHIFTJIS_CHARSET);
  }
  EXPECT_FALSE(GetTextMetrics(dc, nullptr));
}

TEST_F(GdiText, ExtentIsWidthLowHeightHigh) {
  // Widths are 8 per single byte and 16 per double-byte character, so the first case is 16 + 8 =
  // 24. A count of 1 cuts that character after its lead byte, which then measures 8. The literal
  // is split because A is a hex digit and would otherwise join the escape before it.
  const struct {
    const char* text;
    int count;
    int width;
  } cases[] = {{"\x82\xa0"
                "A",
                3, 24},
               {"\x82\xa0"
                "A",
                1, 8},
               {"\xb1\xb2", 2, 16},
               {"", 0, 0},
               {"\x80\xfd", 2, 16}};
  for (const auto& c : cases) {
    const DWORD extent = GetTextExtent(dc, c.text, c.count);
    EXPECT_EQ(LOWORD(extent), c.width) << c.text;
    // The height is 16 even for the empty text.
    EXPECT_EQ(HIWORD(extent), 16);
  }
  EXPECT_EQ(GetTextExtent(dc, "A", -1), 0u);
}

TEST_F(GdiText, FillRectUsesTheBrushInClientCoordinatesClipped) {
  const HBRUSH brush = CreateSolidBrush(RGB(0, 128, 0));
  // On the surface this is (-5, 33) to (8, 103); the clip leaves columns 5 to 7 and rows 33 and
  // 34.
  const RECT r{-10, 30, 3, 100};
  EXPECT_NE(FillRect(dc, &r, brush), 0);
  for (int y = 0; y < surface.height; ++y) {
    for (int x = 0; x < surface.width; ++x) {
      const bool filled = x >= 5 && x < 8 && y >= 33 && y < 35;
      ASSERT_EQ(surface.at(x, y), filled ? 0x008000u : kPaper) << x << "," << y;
    }
  }
  const Surface before = surface;
  const RECT all{0, 0, 60, 32};
  // The null brush counts as success but paints nothing, unlike the failures below, which return
  // 0.
  EXPECT_NE(FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))), 0);
  EXPECT_EQ(surface.pixels, before.pixels);
  EXPECT_EQ(FillRect(dc, nullptr, brush), 0);
  EXPECT_EQ(FillRect(dc, &all, HBRUSH(0x4321)), 0);
  EXPECT_EQ(surface.pixels, before.pixels);
  EXPECT_TRUE(DeleteObject(brush));
}

// A cleared log is reused: it holds the new runs alone, with their own texts.
TEST(TextLogTest, AClearedLogHoldsOnlyTheRunsAddedSince) {
  plat::gdi::TextLog log;
  // Longer than the text added after the clear, so leftover characters in reused storage would
  // show.
  log.add(0, 0, "a long first line of text", 1, 2);
  log.add(0, 16, "second", 1, 2);
  log.clear();
  EXPECT_TRUE(log.empty());
  log.add(3, 4, "new", 5, 6);
  ASSERT_EQ(log.size(), 1u);
  // Counting the runs checks that iteration stops where size() says, not at the runs from before
  // the clear.
  std::size_t seen = 0;
  for (const plat::gdi::TextRun& run : log) {
    EXPECT_EQ(run.text, "new");
    EXPECT_EQ(run.x, 3);
    EXPECT_EQ(run.foreground, 5u);
    ++seen;
  }
  EXPECT_EQ(seen, 1u);
}

}  // namespace
