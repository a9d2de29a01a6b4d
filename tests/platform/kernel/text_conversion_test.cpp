// AnsiToUtf8 and Utf8ToAnsi: whole texts, pieces cut inside a character,
// what has no form on the other side, and the codes kept for characters
// that CP932 has two codes for.
#include <gtest/gtest.h>

#include <string>

#include "kernel/kernel.h"

namespace {

struct Converted {
  std::string text;
  int used = 0;
  LONG character = 0;
};

Converted ToUtf8(const std::string& cp932) {
  std::string out(3 * cp932.size() + 1, '\0');
  Converted result;
  const int stored =
      AnsiToUtf8(cp932.data(), static_cast<int>(cp932.size()), out.data(), &result.used);
  result.text = out.substr(0, static_cast<std::size_t>(stored));
  return result;
}

Converted ToAnsi(const std::string& utf8) {
  std::string out(utf8.size() + 1, '\0');
  Converted result;
  const int stored = Utf8ToAnsi(utf8.data(), static_cast<int>(utf8.size()), out.data(),
                                &result.used, &result.character);
  result.text = out.substr(0, static_cast<std::size_t>(stored));
  return result;
}

TEST(TextConversion, CodePageToUtf8) {
  struct Case {
    std::string cp932;
    std::string utf8;
    int used;
  };
  const Case cases[] = {
      {"ab\r\n", "ab\r\n", 4},
      {"\x88\x9f\xb1", "\xe4\xba\x9c\xef\xbd\xb1", 3},  // 亜, halfwidth ｱ
      {"a\x88", "a", 1},                                // a lead byte cut off by the end
      {"\x85\x40z", "\xef\xbf\xbdz", 3},                // no Unicode form
      {"\xa0\r\n", "\xef\xbf\xbd\r\n", 3},              // a byte that is no character
      {"\x82\r\n", "\xef\xbf\xbd\r\n", 3},              // a stray lead byte keeps the line end
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const Converted out = ToUtf8(c.cp932);
    EXPECT_EQ(out.text, c.utf8) << c.cp932;
    EXPECT_EQ(out.used, c.used) << c.cp932;
  }
}

TEST(TextConversion, Utf8ToCodePageStopsWhereItMust) {
  struct Case {
    std::string utf8;
    std::string cp932;
    int used;
    LONG character;
  };
  const Case cases[] = {
      {"ab\xe4\xba\x9c", "ab\x88\x9f", 5, 0},
      {"a\xe4\xba", "a", 1, 0},                            // cut off: waits for the rest
      {"a\xf0\x9f\x98\x80z", "a", 1, 0x1F600},             // an emoji
      {"\xf0\xa0\xae\xb7", "", 0, 0x20BB7},                // 𠮷
      {"x\xffy", "x", 1, -1},                              // not UTF-8
      {"\xc0\x80", "", 0, -1},                             // overlong
      {"\xed\xa0\x80", "", 0, -1},                         // a surrogate
      {"\xef\xbf\xbd", "", 0, 0xFFFD},                     // the replacement character
      {"\xef\xbd\xb1\xe2\x85\xb0", "\xb1\xfa\x40", 6, 0},  // ｱ and ⅰ
  };
  for (const Case& c : cases) {
    const Converted out = ToAnsi(c.utf8);
    EXPECT_EQ(out.text, c.cp932) << c.utf8;
    EXPECT_EQ(out.used, c.used) << c.utf8;
    EXPECT_EQ(out.character, c.character) << c.utf8;
  }
}

// CP932 gives some characters two or three codes; the way back keeps the
// one Windows keeps, every other code comes back as it went.
TEST(TextConversion, RoundTripsKeepOneCodeOfEachCharacter) {
  struct Case {
    std::string code;
    std::string kept;
  };
  const Case cases[] = {
      {"\x87\x90", "\x81\xe0"},                            // ≒ of NEC row 13: the JIS code
      {"\x87\x9a", "\x81\xe6"},                            // ∵
      {"\xfa\x5b", "\x81\xe6"},                            // ∵ of the IBM extensions
      {"\xfa\x4a", "\x87\x54"},                            // Ⅰ of the IBM extensions: NEC row 13
      {"\xfa\x58", "\x87\x8a"},                            // ㈱
      {"\xed\x40", "\xfa\x5c"},                            // 纊, NEC-selected: the IBM extension
      {"\xee\xef", "\xfa\x40"},                            // ⅰ
      {"\xee\xf9", "\x81\xca"},                            // ￢
      {"\xfa\x54", "\x81\xca"}, {"\x87\x54", "\x87\x54"},  // the kept codes themselves
      {"\xfa\x5c", "\xfa\x5c"}, {"\x81\xe0", "\x81\xe0"},
  };
  for (const Case& c : cases) {
    const Converted utf8 = ToUtf8(c.code);
    const Converted back = ToAnsi(utf8.text);
    EXPECT_EQ(back.text, c.kept) << utf8.text;
    EXPECT_EQ(back.character, 0);
  }
}

}  // namespace
