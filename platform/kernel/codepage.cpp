// iconv-based conversion between CP932 and UTF-8.
#include "kernel/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

#include "kernel/sjis.h"

namespace plat::kernel {

namespace {

// ASCII is the same in CP932 and UTF-8 and needs no descriptor: the search
// of all logs names thousands of files, and opening a descriptor takes a
// lock that its threads would queue for.
bool is_ascii(std::string_view text) {
  // Empty text counts as ASCII, so the callers return it without iconv. The cast matters where
  // char is signed: 0x82 would be negative there and pass the test.
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// One conversion with a fresh descriptor: the edges convert short texts
// rarely, so no descriptor is kept between calls.
bool convert(const char* to, const char* from, std::string_view in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  char* src = const_cast<char*>(in.data());
  std::size_t src_left = in.size();
  char chunk[256];
  bool ok = true;
  // Each round converts what fits in the chunk, and iconv moves src and src_left past what it
  // consumed. E2BIG only means the chunk is full, so 300 bytes of output take two rounds; any
  // other error ends the conversion with `out` partly filled.
  while (src_left > 0) {
    char* dst = chunk;
    std::size_t dst_left = sizeof chunk;
    std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
    out.append(chunk, static_cast<std::size_t>(dst - chunk));
    if (r == static_cast<std::size_t>(-1) && errno != E2BIG) {
      ok = false;
      break;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

bool cp932_to_utf8(std::string_view cp932, std::string& out) {
  if (is_ascii(cp932)) {
    out.assign(cp932);
    return true;
  }
  return convert("UTF-8", "CP932", cp932, out);
}

bool utf8_to_cp932(std::string_view utf8, std::string& out) {
  if (is_ascii(utf8)) {
    out.assign(utf8);
    return true;
  }
  return convert("CP932", "UTF-8", utf8, out);
}

// There is no ASCII shortcut here, so a charset name that iconv does not know gives false even for
// plain ASCII text.
bool utf8_to_charset(const char* charset, std::string_view utf8, std::string& out) {
  return convert(charset, "UTF-8", utf8, out);
}

std::string cp932_to_utf8_lossy(std::string_view cp932) {
  std::string result;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const std::size_t len = sjis::char_length(cp932, i);
    std::string piece;
    // Converting one character at a time keeps a bad one from spoiling its neighbours; its whole
    // step of `len` bytes gets a single U+FFFD.
    if (!convert("UTF-8", "CP932", cp932.substr(i, len), piece) || piece.empty()) {
      result += "\xEF\xBF\xBD";
    } else {
      result += piece;
    }
    i += len;
  }
  return result;
}

std::string utf8_shown_in_cp932(std::string_view utf8) {
  std::string shown;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const long code = utf8_code_point(utf8.substr(i));
    char hex[16];
    if (code < 0) {
      // Without the cast a signed byte such as 0x82 would widen to a negative int and print as
      // FFFFFF82.
      std::snprintf(hex, sizeof hex, "\\x%02X", static_cast<unsigned char>(utf8[i]));
      shown += hex;
      ++i;
      continue;
    }
    // The length can be told from the value because utf8_code_point refuses overlong forms: U+3042
    // is below 0x10000, so it took 3 bytes.
    const std::size_t length = code < 0x80 ? 1 : code < 0x800 ? 2 : code < 0x10000 ? 3 : 4;
    std::string converted;
    if (convert("CP932", "UTF-8", utf8.substr(i, length), converted)) {
      shown += converted;
    } else {
      std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code));
      shown += hex;
    }
    i += length;
  }
  return shown;
}

long utf8_code_point(std::string_view text) {
  if (text.empty()) return -1;
  const auto first = static_cast<unsigned char>(text[0]);
  if (first < 0x80) return first;
  std::size_t length = 0;
  long value = 0;
  long smallest = 0;
  // 0xC0 and 0xC1 could only start overlong forms, and bytes from 0xF5 only values past U+10FFFF.
  if (first >= 0xC2 && first <= 0xDF) {
    length = 2, value = first & 0x1F, smallest = 0x80;
  } else if (first >= 0xE0 && first <= 0xEF) {
    length = 3, value = first & 0x0F, smallest = 0x800;
  } else if (first >= 0xF0 && first <= 0xF4) {
    length = 4, value = first & 0x07, smallest = 0x10000;
  } else {
    return -1;
  }
  if (text.size() < length) return -1;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[i]);
    if ((next & 0xC0) != 0x80) return -1;
    // Each trail byte adds six bits: E3 81 82 goes from 0x3 to 0xC1 to 0x3042.
    value = (value << 6) | (next & 0x3F);
  }
  // Range checks on the lead byte are not enough: E0 80 80 yields 0, ED A0 80 the surrogate
  // 0xD800, and F4 90 80 80 yields 0x110000.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  return value;
}

}  // namespace plat::kernel
