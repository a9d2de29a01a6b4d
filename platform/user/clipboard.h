// The clipboard's text as the edit controls and the tests use it
// (clipboard.cpp).
#pragma once

#include <string>
#include <string_view>

#include "user/user.h"

namespace plat::user {

// The clipboard's text: CP932 with CR LF line ends. On a screen with a host
// clipboard, text another program put there since the last set is taken
// instead (converted, LF and lone CR becoming CR LF).
void set_clipboard_text(std::string_view cp932);
std::string clipboard_text();

}  // namespace plat::user
