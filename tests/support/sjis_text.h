// Test texts written in UTF-8 as the Shift-JIS bytes the program reads and
// writes: the one converter of the tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "kernel/codepage.h"

namespace velna::test {

// With `crlf`, each LF becomes CR LF, as in the files the program writes.
inline std::string Sjis(std::string_view utf8, bool crlf = true) {
  std::string sjis;
  if (!plat::kernel::utf8_to_cp932(utf8, sjis)) ADD_FAILURE() << "no CP932 form: " << utf8;
  if (!crlf) return sjis;
  std::string out;
  for (char c : sjis) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

}  // namespace velna::test
