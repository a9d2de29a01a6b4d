// The clipboard's text, shared by every window of the desktop and, on a
// screen that has one, with the host's clipboard.
#include "kernel/codepage.h"
#include "user/user_state.h"

namespace plat::user {

namespace {

std::string with_line_ends(std::string_view text, std::string_view line_end) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' || text[i] == '\n') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out.append(line_end);
    } else {
      out += text[i];
    }
  }
  return out;
}

}  // namespace

void set_clipboard_text(std::string_view cp932) {
  State& s = state();
  s.clipboard.assign(cp932);
  // Bytes without a Unicode form reach the host as U+FFFD; the platform's
  // own copy keeps them exactly.
  s.clipboard_host = with_line_ends(kernel::cp932_to_utf8_lossy(cp932), "\n");
  if (s.screen) s.screen->set_clipboard_text(s.clipboard_host);
}

std::string clipboard_text() {
  State& s = state();
  std::string host;
  if (s.screen && s.screen->clipboard_text(host) && host != s.clipboard_host) {
    std::string converted;
    if (kernel::utf8_to_cp932(host, converted)) {
      s.clipboard = with_line_ends(converted, "\r\n");
      s.clipboard_host = host;
    }
  }
  return s.clipboard;
}

}  // namespace plat::user
