// Helpers shared by the kernel's files: CP932 lead bytes and copies that are
// bounded without cutting a double-byte character.
#pragma once

#include <cstddef>
#include <string_view>

namespace plat::kernel {

constexpr bool is_lead_byte(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

// The longest prefix of `text` of at most `limit` bytes that ends on a
// character boundary.
std::size_t whole_character_prefix(std::string_view text, std::size_t limit);

// Copies as much of `text` as fits in `size` bytes with its terminator,
// never cutting a double-byte character. Returns the bytes copied (without
// the terminator); writes nothing when size <= 0.
int copy_bounded(char* destination, int size, std::string_view text);

}  // namespace plat::kernel
