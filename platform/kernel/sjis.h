// Shift-JIS (code page 932) as the whole platform reads it: lead and trail
// bytes, the length of the character at a place, character boundaries and
// the one bounded copy that never cuts a double-byte character. KERNEL,
// GDI's font, USER, its controls and COMMDLG all use these.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat::sjis {

// The first byte of a double-byte character: 0x81-0x9F and 0xE0-0xFC.
constexpr bool is_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}
// A byte that may follow a lead byte: 0x40-0xFC except 0x7F.
constexpr bool is_trail_byte(unsigned char b) { return b >= 0x40 && b <= 0xFC && b != 0x7F; }

// The length (1 or 2) of the character that starts at `pos`: a lead byte
// and the byte after it, whatever that is; a lead byte at the very end is a
// character of one byte. 0 at or past the end.
std::size_t char_length(std::string_view text, std::size_t pos);
// The character boundary at or before `pos`, found by scanning from the
// start (the only reliable way in Shift-JIS): also the length of the
// longest prefix of at most `pos` bytes that ends on a boundary.
std::size_t floor_boundary(std::string_view text, std::size_t pos);
// The start of the character before, and after, the one at `pos`.
std::size_t previous_boundary(std::string_view text, std::size_t pos);
std::size_t next_boundary(std::string_view text, std::size_t pos);
// True when the text ends with a lead byte that has no byte after it.
bool ends_inside_character(std::string_view text);

// Copies the longest whole-character prefix of `text` that leaves room for
// the terminating zero in `capacity` bytes, and the zero. Returns the bytes
// copied without the zero; writes nothing when capacity is 0 or the
// destination is null.
std::size_t copy_bounded(char* destination, std::size_t capacity, std::string_view text);

}  // namespace plat::sjis
