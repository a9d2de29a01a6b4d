// The Shift-JIS rules of the platform: lead and trail bytes, character
// lengths, boundaries found from the start, and the bounded copy.
#include "kernel/sjis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using namespace plat::sjis;

// "aあb": 'a', the two bytes of あ (0x82 0xA0), 'b'.
const std::string kMixed =
    "a\x82\xA0"
    "b";
// "表" is 0x95 0x5C: its trail byte is a backslash.
const std::string kBackslashTrail =
    "\x95\x5C"
    "x";

TEST(Sjis, BoundariesStepOverDoubleByteCharacters) {
  struct Case {
    std::string text;
    std::size_t pos;
    std::size_t floor, previous, next;
  };
  const Case cases[] = {
      {kMixed, 0, 0, 0, 1},          {kMixed, 1, 1, 0, 3}, {kMixed, 2, 1, 0, 3},  // inside あ
      {kMixed, 3, 3, 1, 4},          {kMixed, 4, 4, 3, 4}, {kBackslashTrail, 1, 0, 0, 2},
      {kBackslashTrail, 2, 2, 0, 3}, {"\x82", 0, 0, 0, 1},  // a lone lead byte at the end is one
                                                            // character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pos " << c.pos << " in " << c.text.size() << " bytes");
    EXPECT_EQ(floor_boundary(c.text, c.pos), c.floor);
    EXPECT_EQ(previous_boundary(c.text, c.pos), c.previous);
    EXPECT_EQ(next_boundary(c.text, c.pos), c.next);
  }
}

TEST(Sjis, BytesAndCharacterLengths) {
  for (int b = 0; b < 256; ++b) {
    const auto byte = static_cast<unsigned char>(b);
    EXPECT_EQ(is_lead_byte(byte), (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC)) << b;
    EXPECT_EQ(is_trail_byte(byte), b >= 0x40 && b <= 0xFC && b != 0x7F) << b;
  }
  // A lead byte takes the byte after it, whatever it is; alone at the end it
  // is a character of its own.
  EXPECT_EQ(char_length(kMixed, 0), 1u);
  EXPECT_EQ(char_length(kMixed, 1), 2u);
  EXPECT_EQ(char_length("\x82\x0A", 0), 2u);
  EXPECT_EQ(char_length("a\x82", 1), 1u);
  EXPECT_EQ(char_length(kMixed, 4), 0u);
  EXPECT_FALSE(ends_inside_character(""));
  EXPECT_FALSE(ends_inside_character(kMixed));
  EXPECT_FALSE(ends_inside_character("\x82\x82"));  // a pair whose trail looks like a lead
  EXPECT_TRUE(ends_inside_character("a\x82"));
  EXPECT_TRUE(ends_inside_character("\x82\xA0\x82"));
}

TEST(Sjis, BoundedCopyNeverCutsADoubleByteCharacter) {
  struct Case {
    std::size_t size;
    std::string expected;
  };
  const Case cases[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, "a\x82\xA0"}, {5, kMixed}, {8, kMixed}};
  for (const Case& c : cases) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const std::size_t copied = copy_bounded(buffer, c.size, kMixed);
    EXPECT_EQ(std::string(buffer), c.expected) << "size " << c.size;
    EXPECT_EQ(copied, c.expected.size());
    for (std::size_t i = copied + 1; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
  }
  char untouched = '#';
  EXPECT_EQ(copy_bounded(&untouched, 0, kMixed), 0u);
  EXPECT_EQ(copy_bounded(nullptr, 4, kMixed), 0u);
  EXPECT_EQ(untouched, '#');
}

}  // namespace
