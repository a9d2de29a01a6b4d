// Character-by-character UTF-8 to CP932 conversion of input method text, and
// the order of the compositions and commits that reach the platform.
#include "screen/text_input.h"

#include <algorithm>
#include <utility>

#include "kernel/codepage.h"

namespace plat::screen {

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

bool same_rect(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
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

CompositionText composition_to_cp932(std::string_view utf8) {
  CompositionText result;
  for_each_character(utf8, [&](const std::string& cp932, bool ok) {
    result.offsets.push_back(static_cast<int>(result.shown.size()));
    result.shown += ok ? std::string_view(cp932) : kGetaMark;
    if (ok) {
      result.committable += cp932;
    } else {
      ++result.refused;
    }
  });
  result.offsets.push_back(static_cast<int>(result.shown.size()));
  return result;
}

void TextInput::set_enabled(bool enabled, const RECT& caret) {
  if (enabled && enabled_ && same_rect(caret, caret_)) return;
  caret_ = caret;
  if (enabled) {
    host_.place_candidates(caret);
    if (!enabled_) host_.start_text_input();
  } else if (enabled_) {
    host_.stop_text_input();
    if (!utf8_.empty()) handed_over_ = std::exchange(utf8_, {});
  }
  enabled_ = enabled;
}

void TextInput::editing(std::string_view utf8, int start, int length, std::uint32_t time_ms) {
  if (!enabled_) return;
  if (utf8.empty()) {
    end_composition(time_ms);
    return;
  }
  // A new composition: whatever the platform committed is done with.
  handed_over_.clear();
  if (utf8 == utf8_ && start == start_ && length == length_) return;
  utf8_ = utf8;
  start_ = start;
  length_ = length;
  CompositionText text = composition_to_cp932(utf8);
  const int characters = static_cast<int>(text.offsets.size()) - 1;
  auto offset = [&](int character) { return text.offsets[std::clamp(character, 0, characters)]; };
  InputEvent event;
  event.kind = InputKind::Composition;
  event.time_ms = time_ms;
  event.cursor = offset(start);
  if (length > 0) {
    event.clause_start = offset(start);
    event.clause_end = offset(start + length);
  } else {
    event.clause_start = event.clause_end = event.cursor;
  }
  event.text = std::move(text.shown);
  event.committable = std::move(text.committable);
  event.refused = text.refused;
  out_.push_back(std::move(event));
}

void TextInput::committed(std::string_view utf8, std::uint32_t time_ms) {
  if (!handed_over_.empty()) {
    const bool repeated = utf8 == handed_over_;
    handed_over_.clear();
    if (repeated) return;
  }
  end_composition(time_ms);
  const CommittedText text = committed_text_to_cp932(utf8);
  if (text.cp932.empty() && text.refused == 0) return;
  InputEvent event;
  event.kind = InputKind::Text;
  event.time_ms = time_ms;
  event.text = text.cp932;
  event.refused = text.refused;
  out_.push_back(std::move(event));
}

void TextInput::end_composition(std::uint32_t time_ms) {
  if (utf8_.empty()) return;
  utf8_.clear();
  InputEvent event;
  event.kind = InputKind::Composition;
  event.time_ms = time_ms;
  out_.push_back(std::move(event));
}

}  // namespace plat::screen
