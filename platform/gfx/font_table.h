// The bitmap font as generated at build time from unifont: glyph bitmaps
// indexed by CP932 code. Rows are top to bottom, the leftmost pixel in the
// high bit; absent codes have the index kAbsent and draw as the box.
#pragma once

#include <cstdint>

namespace plat::gfx::font_table {

inline constexpr std::uint16_t kAbsent = 0xFFFF;
// Lead bytes 0x81-0x9F then 0xE0-0xFC; trail bytes 0x40-0xFC (0x7F never
// has a glyph).
inline constexpr int kLeadCount = (0x9F - 0x81 + 1) + (0xFC - 0xE0 + 1);
inline constexpr int kTrailCount = 0xFC - 0x40 + 1;
inline constexpr int kHalfGlyphBytes = 16;  // 8 x 16
inline constexpr int kFullGlyphBytes = 32;  // 16 x 16

extern const std::uint16_t kHalfIndex[256];
extern const std::uint16_t kFullIndex[kLeadCount * kTrailCount];
extern const char kHalfGlyphs[];
extern const char kFullGlyphs[];

}  // namespace plat::gfx::font_table
