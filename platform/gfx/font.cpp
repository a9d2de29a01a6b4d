// Cell decoding over the generated font table, and the box glyphs that mark
// bytes which are not characters.
#include "gfx/font.h"

#include "gfx/font_table.h"
#include "kernel/sjis.h"

namespace plat::gfx::font {

namespace {

// Turns the bytes at one position of a text into a cell: how many bytes it takes, how wide it is
// and which bitmap draws it. A caller walks a text by advancing by the cell's byte count, which is
// at least 1 even for bad input. The row pointers lead into constant tables and are not to be
// freed.
constexpr std::uint8_t kBox[16] = {0x00, 0x00, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42,
                                   0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x00, 0x00};
// Two boxes side by side: a well-formed pair with no glyph.
constexpr std::uint8_t kDoubleBox[32] = {
    0x00, 0x00, 0x00, 0x00, 0x7E, 0x7E, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42,
    0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x42, 0x7E, 0x7E, 0x00, 0x00, 0x00, 0x00};

// Closes the gap between the two lead ranges: 0x9F gives slot 30 and 0xE0 slot 31. The argument
// must be a lead byte.
int lead_slot(unsigned b) {
  return b <= 0x9F ? static_cast<int>(b - 0x81) : static_cast<int>(b - 0xE0 + 0x1F);
}

const std::uint8_t* glyph_bytes(const char* table, std::uint16_t index, int size) {
  return reinterpret_cast<const std::uint8_t*>(table) + static_cast<std::size_t>(index) * size;
}

}  // namespace

Cell cell_at(std::string_view text, std::size_t pos) {
  const auto b = static_cast<unsigned char>(text[pos]);
  if (sjis::is_lead_byte(b)) {
    if (pos + 1 >= text.size() || !sjis::is_trail_byte(static_cast<unsigned char>(text[pos + 1]))) {
      // Only the lead byte is consumed, so the byte after it is decoded on its own.
      return Cell{1, 8, kBox};
    }
    const auto t = static_cast<unsigned char>(text[pos + 1]);
    // For 0x82 0xA0 the slot is 1 and the trail offset 96, so the entry is 1 * 189 + 96 = 285.
    const std::uint16_t index =
        font_table::kFullIndex[lead_slot(b) * font_table::kTrailCount + (t - 0x40)];
    if (index == font_table::kAbsent) return Cell{2, 16, kDoubleBox};
    return Cell{2, 16, glyph_bytes(font_table::kFullGlyphs, index, font_table::kFullGlyphBytes)};
  }
  const std::uint16_t index = font_table::kHalfIndex[b];
  if (index == font_table::kAbsent) return Cell{1, 8, kBox};
  return Cell{1, 8, glyph_bytes(font_table::kHalfGlyphs, index, font_table::kHalfGlyphBytes)};
}

}  // namespace plat::gfx::font
