// Line layout of static texts: explicit breaks, word wrap at blanks and
// between double-byte characters.
#include "user/static_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plat::user::layout_lines;

std::vector<std::string> lines_of(const std::string& text, int width, bool wrap) {
  std::vector<std::string> out;
  for (const auto& span : layout_lines(text, width, wrap)) {
    out.push_back(text.substr(span.start, span.length));
  }
  return out;
}

TEST(StaticLayout, BreaksLinesAndWrapsToTheWidth) {
  struct Case {
    std::string text;
    int width;
    bool wrap;
    std::vector<std::string> lines;
  };
  // Half-width characters are 8 pixels wide, full-width ones 16.
  const std::string a = "\x82\xA0";  // あ
  const Case cases[] = {
      {"one\ntwo", 800, true, {"one", "two"}},
      {"one\r\ntwo\n", 800, true, {"one", "two", ""}},
      {"hello world", 64, true, {"hello", "world"}},
      {"hello world", 64, false, {"hello world"}},
      {"abcdefghij", 32, true, {"abcd", "efgh", "ij"}},
      {a + a + a, 40, true, {a + a, a}},  // never between the bytes of あ
      {"ab  cd", 24, true, {"ab", "cd"}},
      {"x", 0, true, {"x"}},  // at least one character per line
      // Double-byte text breaks at any character, even where a blank
      // stands earlier on the line; single-byte words stay whole.
      {"ab " + a + a + a + a, 64, true, {"ab " + a + a, a + a}},
      {"abc" + a + "def", 40, true, {"abc" + a, "def"}},
      {a + "abcdef", 48, true, {a, "abcdef"}},
      {"path /a/very/long/name", 96, true, {"path", "/a/very/long", "/name"}},
      {"", 100, true, {""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(lines_of(c.text, c.width, c.wrap), c.lines) << c.text << " in " << c.width;
  }
}

}  // namespace
