// Build tool for compilers without -fexec-charset=CP932: copies a UTF-8 C++
// source, writing every non-ASCII character inside a narrow string or
// character literal as the octal escapes of its CP932 bytes, so the
// compiled literal holds the same bytes as under GCC's -fexec-charset=CP932.
// Octal escapes are used because a CP932 trail byte may be a backslash or a
// quote, and because an octal escape never swallows a following digit.
// Everything outside literals is copied unchanged; a #line directive keeps
// diagnostics pointing at the original file.
//   cp932_literals INPUT OUTPUT
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void fail(const std::string& file, std::size_t line, const std::string& why) {
  std::fprintf(stderr, "%s:%zu: %s\n", file.c_str(), line, why.c_str());
  std::exit(1);
}

bool to_cp932(std::string_view utf8, std::string& out) {
  iconv_t cd = iconv_open("CP932", "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.assign(utf8.size() * 2 + 4, '\0');
  char* in = const_cast<char*>(utf8.data());
  std::size_t in_left = utf8.size();
  char* to = out.data();
  std::size_t to_left = out.size();
  const bool ok = iconv(cd, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  out.resize(out.size() - to_left);
  return ok && in_left == 0;
}

bool is_word_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: cp932_literals INPUT OUTPUT\n");
    return 2;
  }
  const std::string name = argv[1];
  std::ifstream in(name, std::ios::binary);
  if (!in) fail(name, 0, "cannot read");
  const std::string src((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());

  std::string out = "#line 1 \"" + name + "\"\n";
  std::size_t line = 1;
  std::size_t i = 0;
  const auto copy = [&](std::size_t n) {
    for (std::size_t k = 0; k < n; ++k) line += src[i + k] == '\n';
    out.append(src, i, n);
    i += n;
  };
  while (i < src.size()) {
    const char c = src[i];
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '/') {
      const std::size_t end = src.find('\n', i);
      copy((end == std::string::npos ? src.size() : end) - i);
      continue;
    }
    if (c == '/' && i + 1 < src.size() && src[i + 1] == '*') {
      const std::size_t end = src.find("*/", i + 2);
      if (end == std::string::npos) fail(name, line, "unterminated comment");
      copy(end + 2 - i);
      continue;
    }
    if (c != '"' && c != '\'') {
      copy(1);
      continue;
    }
    // The word just before the quote: a literal's prefix, or the digits of
    // a number with a digit separator.
    std::size_t word_begin = out.size();
    while (word_begin > 0 && is_word_char(out[word_begin - 1])) --word_begin;
    const std::string word = out.substr(word_begin);
    const bool number = !word.empty() && word[0] >= '0' && word[0] <= '9';
    if (c == '\'' && number) {
      copy(1);
      continue;
    }
    const bool raw = !word.empty() && word.back() == 'R' &&
                     (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR");
    const bool narrow = word != "u8" && word != "u" && word != "U" && word != "L";
    if (raw) {
      const std::size_t open = src.find('(', i);
      if (open == std::string::npos) fail(name, line, "bad raw string");
      const std::string close = ")" + src.substr(i + 1, open - i - 1) + "\"";
      const std::size_t end = src.find(close, open);
      if (end == std::string::npos) fail(name, line, "unterminated raw string");
      for (std::size_t k = i; k < end; ++k) {
        if (static_cast<unsigned char>(src[k]) >= 0x80)
          fail(name, line, "a raw string cannot hold a non-ASCII character here");
      }
      copy(end + close.size() - i);
      continue;
    }
    copy(1);  // the opening quote
    while (i < src.size() && src[i] != c) {
      if (src[i] == '\n') fail(name, line, "unterminated literal");
      if (src[i] == '\\') {
        if (narrow && i + 1 < src.size() && (src[i + 1] == 'u' || src[i + 1] == 'U'))
          fail(name, line, "write the character itself, not a universal character name");
        copy(2);
        continue;
      }
      if (static_cast<unsigned char>(src[i]) < 0x80 || !narrow) {
        copy(1);
        continue;
      }
      std::size_t end = i;
      while (end < src.size() && static_cast<unsigned char>(src[end]) >= 0x80) ++end;
      std::string bytes;
      if (!to_cp932(std::string_view(src).substr(i, end - i), bytes))
        fail(name, line, "a character without a CP932 form");
      for (unsigned char b : bytes) {
        char escape[5];
        std::snprintf(escape, sizeof escape, "\\%03o", b);
        out += escape;
      }
      i = end;
    }
    if (i >= src.size()) fail(name, line, "unterminated literal");
    copy(1);  // the closing quote
  }
  std::ofstream file(argv[2], std::ios::binary | std::ios::trunc);
  file << out;
  return file ? 0 : 1;
}
