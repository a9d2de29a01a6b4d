// The GDI handle table through the public calls: context defaults, stock
// objects, SelectObject and DeleteObject rules, stale handles and the live
// object balance.
#include <gtest/gtest.h>

#include "gdi/gdi_internal.h"
#include "gdi/gdi_state.h"

namespace {

using plat::gdi::live_object_count;

// Runs handle and context calls against a table that starts with one object, the fixture's own
// context on a 16 x 16 black surface. Handles go from a create call through SelectObject to
// DeleteObject or destroy_dc, and live_object_count shows whether the table balances. There is no
// TearDown, so a test may leave brushes or contexts behind; the reset in SetUp clears them.
class GdiObjects : public testing::Test {
 protected:
  void SetUp() override {
    // The reset must come before create_dc: FullHandleSpaceRefusesNewObjects ends with a full
    // table, in which no context could be created.
    plat::gdi::reset_state();
    surface.resize(16, 16, 0x000000);
    dc = plat::gdi::create_dc({&surface, POINT{0, 0}, RECT{0, 0, 16, 16}, nullptr});
    ASSERT_TRUE(dc);
  }
  plat::gfx::Surface surface;
  HDC dc;
};

TEST_F(GdiObjects, NewContextHasTheDocumentedDefaults) {
  EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
  EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
  // The return value is the mode before the call, so this line reads the default and the next one
  // proves that TRANSPARENT was stored.
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, OPAQUE), TRANSPARENT);
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_PEN)), GetStockObject(BLACK_PEN));
  EXPECT_TRUE(plat::gdi::is_dc(dc));
}

TEST_F(GdiObjects, SettersReturnThePreviousValue) {
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(SetTextColor(dc, RGB(4, 5, 6)), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(7, 8, 9)), RGB(255, 255, 255));
  EXPECT_EQ(GetTextColor(dc), RGB(4, 5, 6));
  EXPECT_EQ(GetBkColor(dc), RGB(7, 8, 9));
  EXPECT_EQ(SetBkMode(dc, 7), 0);  // not a mode: refused, unchanged
  // Returning OPAQUE here shows that the refused mode 7 was not stored.
  EXPECT_EQ(SetBkMode(dc, OPAQUE), OPAQUE);
}

TEST_F(GdiObjects, CallsOnAHandleThatIsNotAContextFail) {
  plat::gdi::destroy_dc(dc);
  // Four kinds of wrong handle: one already destroyed, the null handle, a number that names no
  // object, and a live object that is a brush. The last one shows that the kind is checked, not
  // just the existence.
  for (HDC bad : {dc, HDC(), HDC(0x1234), static_cast<HDC>(GetStockObject(WHITE_BRUSH).value)}) {
    EXPECT_EQ(SetTextColor(bad, 0), CLR_INVALID);
    EXPECT_EQ(GetBkColor(bad), CLR_INVALID);
    EXPECT_EQ(SetBkMode(bad, OPAQUE), 0);
    EXPECT_FALSE(SelectObject(bad, GetStockObject(BLACK_BRUSH)));
    EXPECT_FALSE(TextOut(bad, 0, 0, "A", 1));
    TEXTMETRIC tm;
    EXPECT_FALSE(GetTextMetrics(bad, &tm));
    EXPECT_EQ(GetTextExtent(bad, "A", 1), 0u);
    EXPECT_FALSE(plat::gdi::is_dc(bad));
  }
  plat::gdi::destroy_dc(dc);  // twice: nothing happens
  // Zero rather than minus one: the second destroy_dc did not lower the count again.
  EXPECT_EQ(live_object_count(), 0);
}

TEST_F(GdiObjects, StockObjectsAreFixedUndeletableAndNotCounted) {
  // NULL_BRUSH is a valid object without a colour, so its expected value is nullopt and not black.
  const struct {
    int which;
    std::optional<COLORREF> color;
  } brushes[] = {{WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)},
                 {GRAY_BRUSH, RGB(128, 128, 128)},  {DKGRAY_BRUSH, RGB(64, 64, 64)},
                 {BLACK_BRUSH, RGB(0, 0, 0)},       {NULL_BRUSH, std::nullopt}};
  const int before = live_object_count();
  for (const auto& b : brushes) {
    const HGDIOBJ stock = GetStockObject(b.which);
    ASSERT_TRUE(stock) << b.which;
    EXPECT_EQ(GetStockObject(b.which), stock);
    EXPECT_EQ(plat::gdi::brush_color(static_cast<HBRUSH>(stock)), b.color) << b.which;
    EXPECT_FALSE(DeleteObject(stock));
  }
  for (int other : {WHITE_PEN, BLACK_PEN, NULL_PEN, SYSTEM_FONT, SYSTEM_FIXED_FONT}) {
    ASSERT_TRUE(GetStockObject(other));
    EXPECT_FALSE(DeleteObject(GetStockObject(other)));
    // A live pen or font handle gives no colour either, because brush_color answers for brushes
    // alone.
    EXPECT_FALSE(plat::gdi::brush_color(static_cast<HBRUSH>(GetStockObject(other))));
  }
  EXPECT_NE(GetStockObject(SYSTEM_FONT), GetStockObject(SYSTEM_FIXED_FONT));
  // Numbers without a stock object give a null handle, not some default object.
  for (int unknown : {-1, 9, 12, 17, 1000}) EXPECT_FALSE(GetStockObject(unknown)) << unknown;
  EXPECT_EQ(live_object_count(), before);
}

TEST_F(GdiObjects, SelectReturnsThePreviousObjectOfThatKind) {
  const HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  const HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
  EXPECT_EQ(plat::gdi::brush_color(red), RGB(255, 0, 0));
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
  // Selecting a font does not disturb the brush, and back.
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT)), GetStockObject(SYSTEM_FONT));
  EXPECT_EQ(SelectObject(dc, blue), HGDIOBJ(red));
  EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FIXED_FONT));
  // Not an object: refused, selection unchanged.
  EXPECT_FALSE(SelectObject(dc, HGDIOBJ(0x7777)));
  // A context has a handle too, but it cannot be selected into a context.
  EXPECT_FALSE(SelectObject(dc, HGDIOBJ(dc.value)));
  // Getting blue back proves that the two refused calls left the selected brush alone.
  EXPECT_EQ(SelectObject(dc, red), HGDIOBJ(blue));
  // A selected brush cannot be deleted, so the stock brush has to replace red before the two
  // deletions.
  SelectObject(dc, GetStockObject(WHITE_BRUSH));
  EXPECT_TRUE(DeleteObject(red));
  EXPECT_TRUE(DeleteObject(blue));
}

TEST_F(GdiObjects, DeleteRefusesSelectedObjectsAndStaleHandles) {
  const HBRUSH brush = CreateSolidBrush(RGB(1, 1, 1));
  SelectObject(dc, brush);
  EXPECT_FALSE(DeleteObject(brush));
  // The refused deletion must leave the brush usable, colour included.
  EXPECT_EQ(plat::gdi::brush_color(brush), RGB(1, 1, 1));
  // Freed by the context going away.
  plat::gdi::destroy_dc(dc);
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_FALSE(DeleteObject(brush));  // never twice
  EXPECT_FALSE(plat::gdi::brush_color(brush));
  EXPECT_FALSE(DeleteObject(HGDIOBJ()));

  // A context without a surface is enough here, since only handles are checked. The brush is stale
  // by now, so selecting it and filling with it both fail.
  const HDC other = plat::gdi::create_dc({nullptr, POINT{}, RECT{}, nullptr});
  EXPECT_FALSE(SelectObject(other, brush));
  const RECT r{0, 0, 1, 1};
  EXPECT_EQ(FillRect(other, &r, brush), 0);
  EXPECT_FALSE(DeleteObject(HGDIOBJ(other.value)));  // a context is not deleted this way
  EXPECT_TRUE(plat::gdi::is_dc(other));
  plat::gdi::destroy_dc(other);
}

// A number handed out again at once would make an old copy of the handle name the new object. The
// second deletion of first would then destroy second.
TEST_F(GdiObjects, DeletedHandleIsNotReusedAtOnce) {
  const HBRUSH first = CreateSolidBrush(0);
  ASSERT_TRUE(DeleteObject(first));
  const HBRUSH second = CreateSolidBrush(0);
  EXPECT_NE(second, first);
  EXPECT_FALSE(DeleteObject(first));
  EXPECT_TRUE(DeleteObject(second));
}

TEST_F(GdiObjects, LiveCountBalancesOverManyCyclesAcrossTheWholeHandleSpace) {
  EXPECT_EQ(live_object_count(), 1);  // the fixture's context
  const HBRUSH kept = CreateSolidBrush(RGB(9, 9, 9));
  // More cycles than there are handles, so allocation wraps around the
  // 16-bit space and must step over the live brush and context.
  for (int i = 0; i < 70000; ++i) {
    // The cast keeps the low byte of i, so the blue value runs from 0 to 255 and starts over.
    const HBRUSH b = CreateSolidBrush(RGB(0, 0, static_cast<BYTE>(i)));
    ASSERT_TRUE(b);
    ASSERT_NE(b, kept);
    // Brushes and contexts draw their numbers from one space, so the raw values are compared
    // across the two types.
    ASSERT_NE(b.value, dc.value);
    const HDC d = plat::gdi::create_dc({nullptr, POINT{}, RECT{}, nullptr});
    ASSERT_TRUE(d);
    // Four objects are the fixture's context, kept, b and d. Two handles per cycle make 140000
    // allocations, more than twice the 65536 values of a 16-bit handle.
    ASSERT_EQ(live_object_count(), 4);
    ASSERT_TRUE(DeleteObject(b));
    plat::gdi::destroy_dc(d);
  }
  EXPECT_EQ(live_object_count(), 2);
  // The kept brush still has its colour, so no wrapped allocation overwrote its entry.
  EXPECT_EQ(plat::gdi::brush_color(kept), RGB(9, 9, 9));
  EXPECT_TRUE(DeleteObject(kept));
  plat::gdi::destroy_dc(dc);
  EXPECT_EQ(live_object_count(), 0);
}

TEST_F(GdiObjects, FullHandleSpaceRefusesNewObjects) {
  std::vector<HBRUSH> brushes;
  // The bound ends the loop even if creation never fails; the size check below would then report
  // it.
  for (int i = 0; i < 0x10000; ++i) {
    const HBRUSH b = CreateSolidBrush(0);
    if (!b) break;
    brushes.push_back(b);
  }
  EXPECT_GT(brushes.size(), 60000u);
  // The null value and the fixture's context already take two of the 65536 numbers, so fewer
  // brushes must fit.
  EXPECT_LT(brushes.size(), 0x10000u);
  EXPECT_FALSE(CreateSolidBrush(0));
  // Contexts are refused as well, because they share the space the brushes have filled.
  EXPECT_FALSE(plat::gdi::create_dc({nullptr, POINT{}, RECT{}, nullptr}));
  // One freed entry is enough for the next creation, even though freed numbers are normally not
  // reused at once.
  ASSERT_TRUE(DeleteObject(brushes.back()));
  EXPECT_TRUE(CreateSolidBrush(0));
}

}  // namespace
