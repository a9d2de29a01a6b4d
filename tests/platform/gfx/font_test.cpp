// The built-in font against its source: glyphs drawn for CP932 codes must be
// the unifont glyphs of the code points those codes stand for, and bytes that
// are not characters must show as boxes of 8 pixels each.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

#include "gfx/gfx.h"

namespace {

using plat::gfx::Surface;

constexpr plat::gfx::Pixel kPaper = 0xFFFFFF;
constexpr plat::gfx::Pixel kInk = 0x000000;

// The hex digits of one code point's glyph in the unifont source.
std::string unifont_hex(unsigned code_point) {
  char key[16];
  std::snprintf(key, sizeof key, "%04X:", code_point);
  std::ifstream in(VELNA_UNIFONT_HEX);
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind(key, 0) == 0) return line.substr(std::string(key).size());
  }
  return {};
}

// Which pixels of a 16-row cell of `cell_width` the hex glyph sets; a glyph
// narrower than the cell sits in its middle.
std::vector<bool> expected_bits(const std::string& hex, int cell_width) {
  const int glyph_width = static_cast<int>(hex.size()) / 4;  // 4 digits per 16-pixel row
  const int offset = (cell_width - glyph_width) / 2;
  std::vector<bool> bits(static_cast<std::size_t>(cell_width) * 16, false);
  const int digits_per_row = glyph_width / 4;
  for (int row = 0; row < 16; ++row) {
    const unsigned long value =
        std::stoul(hex.substr(row * digits_per_row, digits_per_row), nullptr, 16);
    for (int col = 0; col < glyph_width; ++col) {
      bits[row * cell_width + offset + col] = (value >> (glyph_width - 1 - col)) & 1;
    }
  }
  return bits;
}

Surface render(std::string_view sjis, int width) {
  Surface s;
  s.resize(width, 16, kPaper);
  plat::gfx::draw_text(s, 0, 0, sjis, kInk, false, kPaper, RECT{0, 0, width, 16});
  return s;
}

// The pixels of columns [x0, x0 + w) of a rendering.
std::vector<plat::gfx::Pixel> columns(const Surface& s, int x0, int w) {
  std::vector<plat::gfx::Pixel> out;
  for (int y = 0; y < s.height; ++y) {
    for (int x = x0; x < x0 + w; ++x) out.push_back(s.at(x, y));
  }
  return out;
}

struct GlyphCase {
  const char* sjis;
  unsigned code_point;
  int width;
};

class FontGlyph : public testing::TestWithParam<GlyphCase> {};

TEST_P(FontGlyph, DrawsTheUnifontGlyphOfItsCodePoint) {
  const GlyphCase& c = GetParam();
  const std::string hex = unifont_hex(c.code_point);
  ASSERT_FALSE(hex.empty()) << "no glyph in the source for U+" << std::hex << c.code_point;
  ASSERT_EQ(plat::gfx::text_width(c.sjis), c.width);
  const Surface s = render(c.sjis, c.width);
  const std::vector<bool> bits = expected_bits(hex, c.width);
  int inked = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < c.width; ++x) {
      EXPECT_EQ(s.at(x, y), bits[y * c.width + x] ? kInk : kPaper) << "pixel " << x << "," << y;
      inked += bits[y * c.width + x];
    }
  }
  EXPECT_GT(inked, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cp932, FontGlyph,
    testing::Values(GlyphCase{"\x82\xa0", 0x3042, 16},  // あ
                    GlyphCase{"\x8a\xbf", 0x6F22, 16},  // 漢
                    GlyphCase{"\x82\x60", 0xFF21, 16},  // Ａ
                    GlyphCase{"\xb1", 0xFF71, 8},       // ｱ half-width katakana
                    GlyphCase{"\\", 0x005C, 8},         // a backslash, not a yen sign
                    GlyphCase{"A", 0x0041, 8},
                    // ―: trail byte 0x5C, and an 8-wide source glyph in a 16 cell
                    GlyphCase{"\x81\x5c", 0x2015, 16},
                    GlyphCase{"\x81\x60", 0xFF5E, 16}));  // ～ (CP932 maps to U+FF5E)

TEST(FontBox, EveryBadByteIsOneVisibleBox) {
  const Surface box = render("\x80", 8);
  int inked = 0;
  for (auto p : box.pixels) inked += p == kInk;
  EXPECT_GT(inked, 8) << "a bad byte must not draw as nothing";

  const auto box_pixels = columns(box, 0, 8);
  for (const char* bad : {"\xfd", "\xfe", "\xff", "\xa0", "\x7f", "\x01"}) {
    EXPECT_EQ(plat::gfx::text_width(bad), 8);
    EXPECT_EQ(columns(render(bad, 8), 0, 8), box_pixels)
        << "byte " << +static_cast<unsigned char>(bad[0]);
  }
}

TEST(FontBox, LeadWithoutValidTrailIsOneBadByteAndTheNextStandsAlone) {
  const auto box_pixels = columns(render("\x80", 8), 0, 8);
  const struct {
    const char* text;
    const char* second;  // how the byte after the lead must draw on its own
  } cases[] = {{"\x81\x20", " "},
               {"\x82"
                "1",
                "1"},
               {"\x82\x7f", "\x7f"},
               {"\x81\xfd", "\xfd"}};
  for (const auto& c : cases) {
    ASSERT_EQ(plat::gfx::text_width(c.text), 16) << c.text;
    const Surface s = render(c.text, 16);
    EXPECT_EQ(columns(s, 0, 8), box_pixels);
    EXPECT_EQ(columns(s, 8, 8), columns(render(c.second, 8), 0, 8));
  }
  // A lead byte at the very end.
  EXPECT_EQ(plat::gfx::text_width("A\x82"), 16);
  EXPECT_EQ(columns(render("A\x82", 16), 8, 8), box_pixels);
}

TEST(FontBox, WellFormedPairWithoutGlyphShowsABoxPerByte) {
  // 0x8540 is in the unassigned rows; 0xF040 is user-defined.
  for (const char* pair : {"\x85\x40", "\xf0\x40"}) {
    EXPECT_EQ(plat::gfx::text_width(pair), 16);
    EXPECT_EQ(render(pair, 16).pixels, render("\x80\x80", 16).pixels);
  }
}

TEST(FontWidth, CountsCellsNotBytes) {
  const struct {
    const char* text;
    int width;
  } cases[] = {{"", 0},
               {"AB", 16},
               {"\x82\xa0"
                "A",
                24},
               {"\xb1\xb2\xb3", 24},
               {"\x82\xa0\x82", 24},
               {"\x81\x81\x81", 24}};
  for (const auto& c : cases) EXPECT_EQ(plat::gfx::text_width(c.text), c.width) << c.text;
}

}  // namespace
