// Bounded CP932 copies used by the profile, module and string functions.
#include "kernel/kernel_internal.h"

#include <cstring>

namespace plat::kernel {

std::size_t whole_character_prefix(std::string_view text, std::size_t limit) {
  std::size_t i = 0;
  while (i < text.size()) {
    // A lead byte at the very end of the text has no partner and counts as one byte.
    const std::size_t width =
        (is_lead_byte(static_cast<unsigned char>(text[i])) && i + 1 < text.size()) ? 2 : 1;
    // With limit 3, two double-byte characters give 2, since the second would end at 4.
    if (i + width > limit) break;
    i += width;
  }
  return i;
}

int copy_bounded(char* destination, int size, std::string_view text) {
  if (destination == nullptr || size <= 0) return 0;
  // Size 1 leaves room for the terminator alone.
  const std::size_t n = whole_character_prefix(text, static_cast<std::size_t>(size) - 1);
  std::memcpy(destination, text.data(), n);
  destination[n] = '\0';
  return static_cast<int>(n);
}

}  // namespace plat::kernel
