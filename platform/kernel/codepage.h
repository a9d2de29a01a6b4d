// Conversion between the program's CP932 bytes and the host's UTF-8, for
// the edges only: host file names, input, automation scripts and dumps.
#pragma once

#include <string>
#include <string_view>

namespace plat::kernel {

// False (and `out` unspecified) when the text has no form in the target.
bool cp932_to_utf8(std::string_view cp932, std::string& out);
bool utf8_to_cp932(std::string_view utf8, std::string& out);
// For display only: every byte that does not convert becomes U+FFFD.
std::string cp932_to_utf8_lossy(std::string_view cp932);
// UTF-8 text in another character set that iconv knows by `charset`
// (a locale's codeset such as "eucJP"); false when it has no form there.
bool utf8_to_charset(const char* charset, std::string_view utf8, std::string& out);
// For display only: a host text (a file name) in CP932 with every byte
// accounted for: a character with no CP932 form as U+XXXX, a byte that is
// not part of a UTF-8 character as \xNN.
std::string utf8_shown_in_cp932(std::string_view utf8);
// The code point of the UTF-8 character at the start of `text`, or -1 when
// it does not start with a well-formed one (overlong forms, surrogates and
// values past U+10FFFF included).
long utf8_code_point(std::string_view text);

}  // namespace plat::kernel
