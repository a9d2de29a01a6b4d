// Parsing the "&" marker out of a text and drawing the result underlined.
#include "user/mnemonic.h"

#include "gfx/gfx.h"
#include "kernel/sjis.h"
#include "user/painter.h"

namespace plat::user {

namespace {

// Bytes from 0x80 up give 0, so a marked double-byte character is underlined but has no key.
char key_of(unsigned char c) {
  if (c >= 0x80) return 0;
  return static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
}

}  // namespace

MnemonicText parse_mnemonic(std::string_view text) {
  MnemonicText out;
  for (std::size_t at = 0; at < text.size();) {
    // A final "&" fails the second test and is copied like other text. "A&&B&C" becomes "A&BC"
    // with underline 3 and mnemonic 'C'.
    if (text[at] == '&' && at + 1 < text.size()) {
      ++at;
      // Later markers are still dropped from the text, but the first one keeps the underline.
      if (text[at] != '&' && out.underline < 0) {
        out.underline = static_cast<int>(out.text.size());
        out.mnemonic = key_of(static_cast<unsigned char>(text[at]));
      }
    }
    const std::size_t length = sjis::char_length(text, at);
    out.text.append(text.substr(at, length));
    at += length;
  }
  return out;
}

void draw_mnemonic_text(HDC dc, int x, int y, const MnemonicText& text) {
  TextOut(dc, x, y, text.text.c_str(), static_cast<int>(text.text.size()));
  if (text.underline < 0) return;
  const std::string_view all(text.text);
  const auto at = static_cast<std::size_t>(text.underline);
  // The underline starts after the measured width of the text before it, so both must use the same
  // font metrics.
  const int left = x + gfx::text_width(all.substr(0, at));
  const int width = gfx::text_width(all.substr(at, sjis::char_length(all, at)));
  paint_hline(dc, left, left + width, y + gfx::kFontHeight - 1, GetTextColor(dc));
}

}  // namespace plat::user
