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

bool utf8_to_charset(const char* charset, std::string_view utf8, std::string& out) {
  return convert(charset, "UTF-8", utf8, out);
}

std::string cp932_to_utf8_lossy(std::string_view cp932) {
  std::string result;
  std::size_t i = 0;
  while (i < cp932.size()) {
    const std::size_t len = sjis::char_length(cp932, i);
    std::string piece;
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
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const std::size_t len = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    const std::string_view piece = utf8.substr(i, len);
    std::string converted;
    std::string code;
    char hex[16];
    if (convert("CP932", "UTF-8", piece, converted)) {
      shown += converted;
      i += piece.size();
    } else if (convert("UTF-32BE", "UTF-8", piece, code) && code.size() == 4) {
      const auto byte = [&code](int k) { return static_cast<unsigned char>(code[k]); };
      std::snprintf(hex, sizeof hex, "U+%04X", byte(1) << 16 | byte(2) << 8 | byte(3));
      shown += hex;
      i += piece.size();
    } else {
      std::snprintf(hex, sizeof hex, "\\x%02X", lead);
      shown += hex;
      ++i;
    }
  }
  return shown;
}

}  // namespace plat::kernel
