// The bounded-text helper: copies and appends stay within their fields and
// never leave half of a double-byte character.
#include "state/bounded_text.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace velna {
namespace {

struct FitCase {
  const char* text;
  std::size_t limit;
  std::size_t expected;
};

TEST(BoundedText, FitLengthStopsOnCharacterBoundaries) {
  const FitCase cases[] = {
      {"ABCDEF", 4, 4},
      {"ABC", 10, 3},
      {"\x82\xA0\x82\xA2", 3, 2},  // あい: the second character does not fit
      {"A\x82\xA0", 2, 1},         // A, then half of あ
      {"\x82\xA0"
       "A",
       2, 2},
      {"\xEF\x40"
       "B",
       1, 0},                      // lead byte 0xEF
      {"\x81\x5C\x81\x5C", 3, 2},  // trail byte 0x5C is not a character of its own
      {"AB\x82", 3, 3},            // a text that fits is kept as it stands
      {"", 0, 0},
  };
  for (const FitCase& c : cases) {
    EXPECT_EQ(FitLength(c.text, c.limit), c.expected) << c.text << " limit " << c.limit;
  }
}

TEST(BoundedText, CopyAndAppendNeverOverrunTheField) {
  char field[6] = "";
  EXPECT_EQ(CopyText(field, "0123456789"), 5u);
  EXPECT_STREQ(field, "01234");

  CopyText(field, "AB");
  EXPECT_EQ(AppendText(field, test::Sjis("あい", false)), 2u);  // room for one character
  EXPECT_EQ(TextOf(field), "AB" + test::Sjis("あ", false));
  EXPECT_EQ(AppendText(field, "XYZ"), 1u);
  EXPECT_EQ(TextOf(field), "AB" + test::Sjis("あ", false) + "X");
  EXPECT_EQ(AppendText(field, "more"), 0u);
}

}  // namespace
}  // namespace velna
