// The built-in font against its source: glyphs drawn for CP932 codes must be
// the unifont glyphs of the code points those codes stand for, and bytes that
// are not characters must show as boxes of 8 pixels each.
#include <gtest/gtest.h>
#include <iconv.h>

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
                    GlyphCase{"\x81\x60", 0xFF5E, 16},    // ～ (CP932 maps to U+FF5E)
                    GlyphCase{"\x9f\xfc", 0x6ECC, 16},    // last code of the low lead range
                    GlyphCase{"\xe0\x40", 0x6F3E, 16},    // first code of the high lead range
                    GlyphCase{"\xea\xa4", 0x7199, 16},    // last JIS X 0208 kanji
                    GlyphCase{"\xfa\x40", 0x2170, 16}));  // ⅰ, an extension of the code page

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

// Every pair that glibc maps outside the private use area has a glyph; every
// other well-formed pair draws as two boxes. Likewise every single-byte
// character.
TEST(FontTable, CoversEveryMappedCode) {
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
  const auto boxes = render("\x80\x80", 16).pixels;
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      unsigned char out[8];
      char* in_ptr = in;
      char* out_ptr = reinterpret_cast<char*>(out);
      std::size_t in_left = 2, out_left = sizeof out;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      const bool converted =
          iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left) != static_cast<std::size_t>(-1) &&
          out_left == sizeof out - 4;
      const unsigned cp = out[0] | (out[1] << 8) | (out[2] << 16);
      const bool has_glyph = converted && !(cp >= 0xE000 && cp <= 0xF8FF);
      mapped += has_glyph;
      const std::string_view pair(in, 2);
      ASSERT_EQ(plat::gfx::text_width(pair), 16);
      ASSERT_EQ(render(pair, 16).pixels == boxes, !has_glyph) << std::hex << lead << trail;
    }
  }
  iconv_close(cd);
  EXPECT_GT(mapped, 7000);

  const auto box = render("\x80", 8).pixels;
  for (int b = 0x20; b <= 0xDF; ++b) {
    const char c = static_cast<char>(b);
    const bool character = b <= 0x7E || b >= 0xA1;
    ASSERT_EQ(render(std::string_view(&c, 1), 8).pixels == box, !character) << std::hex << b;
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

TEST(FontWidth, FitTextCutsBetweenCharacters) {
  struct Case {
    std::string_view text;
    int width;
    std::string_view fits;
  };
  const Case cases[] = {
      {"ABC", 16, "AB"},
      {"A\x82\xA0", 23, "A"},  // あ needs 16 more pixels
      {"A\x82\xA0", 24, "A\x82\xA0"},
      {"\x82\xA0"
       "B",
       8, ""},
      {"AB", 0, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(plat::gfx::fit_text(c.text, c.width), c.fits) << c.width;
}

}  // namespace
