// The one helper for the fixed-capacity Shift-JIS text fields: every copy
// and append is bounded by the destination array and never leaves half of
// a double-byte character behind.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

#include "win.h"

namespace velna {

// The byte count of the character that starts with `b`.
inline std::size_t CharLength(char b) { return IsDBCSLeadByte(static_cast<BYTE>(b)) ? 2 : 1; }

// The length of `text` when it fits in `limit` bytes; otherwise the length
// of its longest prefix within `limit` that ends on a character boundary
// (boundaries found from the start of `text`).
inline std::size_t FitLength(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return text.size();
  std::size_t i = 0;
  for (;;) {
    const std::size_t step = CharLength(text[i]);
    if (i + step > limit) return i;
    i += step;
  }
}

// The length of `text` without a last lone lead byte: the longest prefix
// that does not end inside a double-byte character.
inline std::size_t CompleteLength(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t step = CharLength(text[i]);
    if (i + step > text.size()) break;
    i += step;
  }
  return i;
}

// Replaces the text of `dest` with as much of `source` as fits.
template <std::size_t N>
std::size_t CopyText(char (&dest)[N], std::string_view source) {
  static_assert(N > 0);
  const std::size_t n = FitLength(source, N - 1);
  if (n > 0) std::memmove(dest, source.data(), n);
  dest[n] = '\0';
  return n;
}

// Appends as much of `source` as fits behind the current text of `dest`.
template <std::size_t N>
std::size_t AppendText(char (&dest)[N], std::string_view source) {
  static_assert(N > 0);
  const std::size_t used = ::strnlen(dest, N - 1);
  const std::size_t n = FitLength(source, N - 1 - used);
  if (n > 0) std::memmove(dest + used, source.data(), n);
  dest[used + n] = '\0';
  return n;
}

// The text of a field as a view (the field is always terminated).
template <std::size_t N>
std::string_view TextOf(const char (&field)[N]) {
  return std::string_view(field, ::strnlen(field, N));
}

}  // namespace velna
