// The string functions: copies, lengths, upper-casing that leaves double-byte
// characters whole, and the lead-byte test (the rules are in sjis.h).
#include <cstring>

#include "kernel/kernel.h"
#include "kernel/sjis.h"

LPSTR lstrcpy(LPSTR destination, LPCSTR source) {
  if (destination == nullptr || source == nullptr) return nullptr;
  return std::strcpy(destination, source);
}

LPSTR lstrcat(LPSTR destination, LPCSTR source) {
  if (destination == nullptr || source == nullptr) return nullptr;
  return std::strcat(destination, source);
}

int lstrlen(LPCSTR text) { return text == nullptr ? 0 : static_cast<int>(std::strlen(text)); }

LPSTR AnsiUpper(LPSTR text) {
  if (text == nullptr) return nullptr;
  for (char* p = text; *p != '\0'; ++p) {
    if (plat::sjis::is_lead_byte(static_cast<unsigned char>(*p))) {
      if (p[1] == '\0') break;
      ++p;
    } else if (*p >= 'a' && *p <= 'z') {
      *p = static_cast<char>(*p - 'a' + 'A');
    }
  }
  return text;
}

BOOL IsDBCSLeadByte(BYTE value) { return plat::sjis::is_lead_byte(value) ? TRUE : FALSE; }
