// The "&" mnemonic marker of menu, button and label texts: the one parser,
// and the drawing of a parsed text with its underlined character.
#pragma once

#include <string>
#include <string_view>

#include "gdi/gdi.h"

namespace plat::user {

// "&&" is a literal "&"; the first "&X" underlines X, and an ASCII X,
// upper-cased, is the mnemonic key. A final "&" is kept as it is.
struct MnemonicText {
  std::string text;    // without the markers
  int underline = -1;  // byte offset of the underlined character
  char mnemonic = 0;   // upper-case ASCII; 0 when there is none
};
MnemonicText parse_mnemonic(std::string_view text);

// TextOut of the text at (x, y) with its underline in the text colour.
void draw_mnemonic_text(HDC dc, int x, int y, const MnemonicText& text);

}  // namespace plat::user
