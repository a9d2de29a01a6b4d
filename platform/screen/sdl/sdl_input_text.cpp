// Character-by-character UTF-8 to CP932 conversion of input method text.
#include "screen/sdl/sdl_input_text.h"

#include "kernel/codepage.h"

namespace plat::screen::sdl {

namespace {

// The geta mark (U+3013) in CP932, the customary stand-in for a character
// that the code page cannot show.
constexpr std::string_view kGetaMark = "\x81\xAC";

// Bytes of the UTF-8 sequence that starts at `text[0]`: as many as its lead
// byte announces, cut short before a byte that cannot continue it, so that a
// broken sequence never swallows the character after it.
std::size_t sequence_length(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  std::size_t wanted = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    wanted = 4;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    wanted = 3;
  } else if (lead >= 0xC2 && lead <= 0xDF) {
    wanted = 2;
  }
  std::size_t length = 1;
  while (length < wanted && length < text.size() &&
         (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) {
    ++length;
  }
  return length;
}

// Calls `each(cp932, ok)` for every character of `utf8`.
template <typename Each>
void for_each_character(std::string_view utf8, Each each) {
  std::size_t i = 0;
  std::string piece;
  while (i < utf8.size()) {
    const std::size_t length = sequence_length(utf8.substr(i));
    const bool ok = kernel::utf8_to_cp932(utf8.substr(i, length), piece) && !piece.empty();
    each(piece, ok);
    i += length;
  }
}

}  // namespace

CommittedText committed_text_to_cp932(std::string_view utf8) {
  CommittedText result;
  for_each_character(utf8, [&](const std::string& cp932, bool ok) {
    if (ok) {
      result.cp932 += cp932;
    } else {
      ++result.refused;
    }
  });
  return result;
}

std::string composition_to_cp932(std::string_view utf8) {
  std::string result;
  for_each_character(utf8, [&](const std::string& cp932, bool ok) {
    result += ok ? std::string_view(cp932) : kGetaMark;
  });
  return result;
}

}  // namespace plat::screen::sdl
