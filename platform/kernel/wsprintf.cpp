// The bounded wsprintf: the whole output is formatted first, then stored
// cut at the capacity on a character boundary.
#include <cstdarg>
#include <string>

#include "kernel/kernel.h"
#include "kernel/sjis.h"

namespace {

// Formats text into a growing string and then copies out as much as the caller's buffer holds.
// format reads each conversion's flags, width and size into a Conversion, fetches the argument,
// and lets pad apply the width. The two public entry points differ only in whether every integer
// argument is read as long, which must match how the caller passed them.
struct Conversion {
  bool left = false;
  bool zero = false;
  std::size_t width = 0;
  bool is_long = false;
};

// Zeros go between the sign and the digits: -42 with %05d has a fill of 2 and gives -0042. A body
// wider than the width is never cut.
void pad(std::string& out, const std::string& body, const Conversion& conversion) {
  if (body.size() >= conversion.width) {
    out += body;
    return;
  }
  const std::size_t fill = conversion.width - body.size();
  if (conversion.left) {
    out += body;
    out.append(fill, ' ');
  } else if (conversion.zero && !body.empty() && body[0] == '-') {
    out += '-';
    out.append(fill, '0');
    out.append(body, 1);
  } else {
    out.append(fill, conversion.zero ? '0' : ' ');
    out += body;
  }
}

std::string digits(unsigned long long value, unsigned base, bool upper) {
  const char* symbols = upper ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string text;
  // The body runs once even for zero, which therefore gives "0" and not an empty string.
  do {
    text.insert(text.begin(), symbols[value % base]);
    value /= base;
  } while (value != 0);
  return text;
}

// Integers are 32-bit, as LONG and DWORD are. With `all_long` every integer
// argument was passed as long; otherwise only those of %l conversions.
std::string format(const char* fmt, va_list args, bool all_long) {
  std::string out;
  for (const char* p = fmt; *p != '\0'; ++p) {
    if (*p != '%') {
      out += *p;
      continue;
    }
    ++p;
    Conversion conversion;
    for (;; ++p) {
      if (*p == '-') {
        conversion.left = true;
      } else if (*p == '0') {
        conversion.zero = true;
      } else {
        break;
      }
    }
    // Left alignment wins over zero filling, since zeros after a number would change its value.
    if (conversion.left) conversion.zero = false;
    while (*p >= '0' && *p <= '9')
      conversion.width = conversion.width * 10 + static_cast<std::size_t>(*p++ - '0');
    if (*p == 'l') {
      conversion.is_long = true;
      ++p;
    }
    // A format that ends inside a conversion stops here, before the loop's increment would step
    // past the terminator.
    if (*p == '\0') break;
    const auto next_integer = [&]() -> long {
      return (all_long || conversion.is_long) ? va_arg(args, long) : va_arg(args, int);
    };
    switch (*p) {
      case 's': {
        const char* text = va_arg(args, const char*);
        pad(out, text != nullptr ? text : "(null)", conversion);
        break;
      }
      case 'c':
        pad(out, std::string(1, static_cast<char>(next_integer())), conversion);
        break;
      case 'd':
      case 'i': {
        // A long argument is narrowed to its low 32 bits, so 4294967295 prints as -1.
        const auto value = static_cast<std::int32_t>(next_integer());
        // The negation is done in unsigned arithmetic, so the lowest value, -2147483648, gives
        // 2147483648 without overflow.
        const std::string magnitude =
            digits(value < 0 ? 0ull - static_cast<unsigned long long>(value)
                             : static_cast<unsigned long long>(value),
                   10, false);
        pad(out, value < 0 ? "-" + magnitude : magnitude, conversion);
        break;
      }
      case 'u':
        pad(out, digits(static_cast<std::uint32_t>(next_integer()), 10, false), conversion);
        break;
      case 'x':
      case 'X':
        pad(out, digits(static_cast<std::uint32_t>(next_integer()), 16, *p == 'X'), conversion);
        break;
      default:  // %% and unknown conversions stand for the character itself
        // No argument is consumed and the width is ignored, so %5% gives a single percent sign.
        out += *p;
        break;
    }
  }
  return out;
}

int store(LPSTR destination, std::size_t capacity, const std::string& text) {
  // The result is the number of bytes stored, not the length of the full text.
  return static_cast<int>(plat::sjis::copy_bounded(destination, capacity, text));
}

}  // namespace

int wsprintf_bounded(LPSTR destination, std::size_t capacity, LPCSTR format_text, ...) {
  if (format_text == nullptr) return store(destination, capacity, "");
  va_list args;
  va_start(args, format_text);
  const std::string text = format(format_text, args, false);
  va_end(args);
  return store(destination, capacity, text);
}

namespace plat::kernel {

int wsprintf_long_arguments(LPSTR destination, std::size_t capacity, LPCSTR format_text, ...) {
  if (format_text == nullptr) return store(destination, capacity, "");
  va_list args;
  va_start(args, format_text);
  const std::string text = format(format_text, args, true);
  va_end(args);
  return store(destination, capacity, text);
}

}  // namespace plat::kernel
