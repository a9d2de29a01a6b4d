// AnsiToUtf8 and Utf8ToAnsi: conversions of text that a host program reads
// or writes, piece by piece, through iconv.
#include <iconv.h>

#include <cerrno>
#include <cstring>

#include "kernel/codepage.h"
#include "kernel/kernel.h"
#include "kernel/sjis.h"

namespace {

// How one iconv run over a piece ended.
enum class Stop { End, Invalid, Incomplete };

// Converts as far as iconv goes: from `in` (advanced past what was
// converted) into `out` (advanced past what was stored), which has room for
// `room` bytes. The callers size it for the whole input, so a run that
// finds no room (E2BIG) cannot happen; it would end the conversion.
Stop ConvertRun(iconv_t cd, const char*& in, std::size_t& in_left, char*& out, std::size_t room) {
  char* src = const_cast<char*>(in);
  const std::size_t result = iconv(cd, &src, &in_left, &out, &room);
  in = src;
  if (result != static_cast<std::size_t>(-1) || errno == E2BIG) return Stop::End;
  return errno == EINVAL ? Stop::Incomplete : Stop::Invalid;
}

// The length of the CP932 character at the start of `text` that has no
// Unicode form: a lead byte takes its trail byte with it, any other byte
// stands alone, so that a line end after a stray lead byte stays.
std::size_t UnconvertibleLength(const unsigned char* text, std::size_t left) {
  return left >= 2 && plat::sjis::is_lead_byte(text[0]) && plat::sjis::is_trail_byte(text[1]) ? 2
                                                                                              : 1;
}

}  // namespace

int AnsiToUtf8(LPCSTR source, int count, LPSTR destination, int* used) {
  if (used) *used = 0;
  if (source == nullptr || destination == nullptr || count <= 0) return 0;
  const iconv_t cd = iconv_open("UTF-8", "CP932");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  const char* in = source;
  std::size_t in_left = static_cast<std::size_t>(count);
  char* out = destination;
  const std::size_t capacity = 3 * static_cast<std::size_t>(count);
  while (in_left > 0) {
    const std::size_t room = capacity - static_cast<std::size_t>(out - destination);
    if (ConvertRun(cd, in, in_left, out, room) != Stop::Invalid) break;
    std::memcpy(out, "\xEF\xBF\xBD", 3);
    out += 3;
    const std::size_t skip =
        UnconvertibleLength(reinterpret_cast<const unsigned char*>(in), in_left);
    in += skip;
    in_left -= skip;
  }
  iconv_close(cd);
  if (used) *used = static_cast<int>(in - source);
  return static_cast<int>(out - destination);
}

int Utf8ToAnsi(LPCSTR source, int count, LPSTR destination, int* used, LONG* character) {
  if (used) *used = 0;
  if (character) *character = 0;
  if (source == nullptr || destination == nullptr || count <= 0) return 0;
  const iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return 0;
  const char* in = source;
  std::size_t in_left = static_cast<std::size_t>(count);
  char* out = destination;
  const Stop stop = ConvertRun(cd, in, in_left, out, static_cast<std::size_t>(count));
  iconv_close(cd);
  if (stop == Stop::Invalid && character) {
    *character = plat::kernel::utf8_code_point(std::string_view(in, in_left));
  }
  if (used) *used = static_cast<int>(in - source);
  return static_cast<int>(out - destination);
}
