// wsprintf formatting and bounds, AnsiUpper on double-byte text, lead bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "kernel/kernel.h"

namespace {

TEST(Wsprintf, Conversions) {
  // Passing the array itself, not a pointer, lets wsprintf know its 64 bytes.
  const auto fmt = [](auto... args) {
    char out[64];
    wsprintf(out, args...);
    return std::string(out);
  };
  // 40000 lies above the signed 16-bit maximum of 32767, so a %u that narrowed to short would
  // print -25536.
  EXPECT_EQ(fmt("%d|%u|%x|%X", static_cast<short>(-7), 40000u, 255, 255), "-7|40000|ff|FF");
  EXPECT_EQ(fmt("%ld|%lu|%lx", LONG{-123456}, DWORD{0xDEADBEEF}, DWORD{0xDEADBEEF}),
            "-123456|3735928559|deadbeef");
  EXPECT_EQ(fmt("[%2d][%3d][%3d]", 5, 42, 1234), "[ 5][ 42][1234]");
  // Zero padding goes between sign and digits: -42 in five columns is -0042.
  EXPECT_EQ(fmt("[%05d][%-4d][%05d]", 42, 7, -42), "[00042][7   ][-0042]");
  EXPECT_EQ(fmt("[%-10s][%6s][%s]", "ab", "cd", static_cast<const char*>(nullptr)),
            "[ab        ][    cd][(null)]");
  EXPECT_EQ(fmt("%c%c 100%%", 'o', 'k'), "ok 100%");
  EXPECT_EQ(fmt("%d %ld", LONG{-2147483647 - 1}, 7), "-2147483648 7");
}

TEST(Wsprintf, DirectCallReadsPromotedArguments) {
  char out[32];
  EXPECT_EQ(wsprintf_bounded(out, sizeof out, "%d %ld %u %s", -1, -5L, 3u, "x"), 9);
  EXPECT_STREQ(out, "-1 -5 3 x");
}

TEST(Wsprintf, OutputIsCutAtCapacityOnCharacterBoundaries) {
  const std::string so = "\x83\\";  // ソ, trail byte '\'
  struct Case {
    std::size_t capacity;
    const char* expected;
  };
  // "ab" + ソ + "12" + ソ formatted from pieces: "%s%s%d%s".
  const Case cases[] = {
      {1, ""},
      {2, "a"},
      {3, "ab"},
      {4, "ab"},
      {5, "ab\x83\\"},
      {6, "ab\x83\\1"},
      {8, "ab\x83\\12"},
      {9, "ab\x83\\12\x83\\"},
      {10, "ab\x83\\12\x83\\"},
      {32, "ab\x83\\12\x83\\"},
  };
  // The cut also ends the output: at capacity 4, "ab" and the NUL leave one byte, too few for ソ,
  // and the digits that follow must not fill it.
  for (const Case& c : cases) {
    char out[40];
    // The largest capacity is 32, so out[c.capacity] stays inside these 40 marked bytes.
    std::memset(out, '#', sizeof out);
    const int n = wsprintf_bounded(out, c.capacity, "%s%s%d%s", "ab", so.c_str(), 12, so.c_str());
    EXPECT_STREQ(out, c.expected) << c.capacity;
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    EXPECT_EQ(out[c.capacity], '#') << "wrote past the capacity " << c.capacity;
  }
  char untouched = '#';
  // Capacity 0 has no room even for the NUL, so nothing may be written.
  EXPECT_EQ(wsprintf_bounded(&untouched, 0, "abc"), 0);
  EXPECT_EQ(untouched, '#');

  char small[4];
  EXPECT_EQ(wsprintf(small, "%d", 123456), 3);
  EXPECT_STREQ(small, "123");
}

TEST(Strings, AnsiUpperLeavesDoubleByteCharactersWhole) {
  // ヂ (83 61) and ア (83 41) differ only in a trail byte that looks like a/A.
  char text[] = "abc\x83\x61xyz\x83\x41q\x82\xa0z";
  EXPECT_EQ(AnsiUpper(text), text);
  EXPECT_STREQ(text, "ABC\x83\x61XYZ\x83\x41Q\x82\xa0Z");
  // A lead byte right before the NUL must not take it as its trail byte, or the scan would run
  // past the array.
  char dangling[] = "a\x83";
  EXPECT_STREQ(AnsiUpper(dangling), "A\x83");
}

TEST(Strings, LeadBytesAndCopies) {
  for (int b = 0; b < 256; ++b) {
    // The gap from 0xA0 to 0xDF includes half-width katakana, which are single bytes.
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    EXPECT_EQ(IsDBCSLeadByte(static_cast<BYTE>(b)) != FALSE, lead) << b;
  }
  char buffer[16];
  EXPECT_EQ(lstrcpy(buffer, "ab"), buffer);
  EXPECT_EQ(lstrcat(buffer, "\x83\\c"), buffer);
  EXPECT_STREQ(buffer, "ab\x83\\c");
  // The length counts bytes, not characters: a, b, 83, 5C and c make five.
  EXPECT_EQ(lstrlen(buffer), 5);
  EXPECT_EQ(lstrlen(nullptr), 0);
}

}  // namespace
