// Character lengths, boundaries and the bounded copy over Shift-JIS bytes.
#include "kernel/sjis.h"

#include <algorithm>
#include <cstring>

namespace plat::sjis {

// Measures and cuts Shift-JIS text by walking it from the start, since a trail byte can have the
// same value as a lead byte or a plain letter. char_length is the single step, floor_boundary
// repeats it, and the other functions build on these two.
std::size_t char_length(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  return is_lead_byte(static_cast<unsigned char>(text[pos])) && pos + 1 < text.size() ? 2 : 1;
}

std::size_t floor_boundary(std::string_view text, std::size_t pos) {
  pos = std::min(pos, text.size());
  std::size_t at = 0;
  while (at < pos) {
    const std::size_t next = at + char_length(text, at);
    if (next > pos) break;
    at = next;
  }
  return at;
}

std::size_t previous_boundary(std::string_view text, std::size_t pos) {
  pos = floor_boundary(text, pos);
  std::size_t at = 0;
  std::size_t previous = 0;
  while (at < pos) {
    previous = at;
    at += char_length(text, at);
  }
  return previous;
}

std::size_t next_boundary(std::string_view text, std::size_t pos) {
  pos = floor_boundary(text, pos);
  return pos + char_length(text, pos);
}

bool ends_inside_character(std::string_view text) {
  if (text.empty()) return false;
  const std::size_t last = previous_boundary(text, text.size());
  // A complete last character starts at size minus 2, so a trail byte that looks like a lead byte
  // does not count.
  return last == text.size() - 1 && is_lead_byte(static_cast<unsigned char>(text[last]));
}

std::size_t copy_bounded(char* destination, std::size_t capacity, std::string_view text) {
  if (destination == nullptr || capacity == 0) return 0;
  // With capacity 4 and two double-byte characters, the limit 3 falls back to 2 bytes.
  const std::size_t count = floor_boundary(text, capacity - 1);
  std::memcpy(destination, text.data(), count);
  destination[count] = '\0';
  return count;
}

}  // namespace plat::sjis
