// The clipboard's text, shared by every window of the desktop and, on a
// screen that has one, with the host's clipboard.
#include <cstring>

#include "kernel/codepage.h"
#include "kernel/kernel.h"
#include "user/compose.h"
#include "user/context.h"
#include "user/window.h"

namespace plat::user {

namespace {

struct Clipboard {
  std::string text;  // CP932, CR LF line ends
  std::string host;  // UTF-8, as last given to the host clipboard
  bool open = false;  // between OpenClipboard and CloseClipboard
};

Clipboard& clipboard() { return part<Clipboard>(Part::Clipboard); }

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
  Clipboard& c = clipboard();
  c.text.assign(cp932);
  // Bytes without a Unicode form reach the host as U+FFFD; the platform's
  // own copy keeps them exactly.
  c.host = with_line_ends(kernel::cp932_to_utf8_lossy(cp932), "\n");
  if (screen::Screen* screen = attached_screen()) screen->set_clipboard_text(c.host);
}

std::string clipboard_text() {
  Clipboard& c = clipboard();
  screen::Screen* screen = attached_screen();
  std::string host;
  if (screen && screen->clipboard_text(host) && host != c.host) {
    std::string converted;
    if (kernel::utf8_to_cp932(host, converted)) {
      c.text = with_line_ends(converted, "\r\n");
      c.host = host;
    }
  }
  return c.text;
}

}  // namespace plat::user

using namespace plat::user;

BOOL OpenClipboard(HWND) {
  if (clipboard().open) return FALSE;
  clipboard().open = true;
  return TRUE;
}

BOOL CloseClipboard() {
  if (!clipboard().open) return FALSE;
  clipboard().open = false;
  return TRUE;
}

BOOL EmptyClipboard() {
  if (!clipboard().open) return FALSE;
  set_clipboard_text("");
  return TRUE;
}

// The text is taken over at once and the block freed: the clipboard keeps
// its own copy, as every reader of the platform asks for text.
HGLOBAL SetClipboardData(UINT format, HGLOBAL data) {
  const DWORD size = GlobalSize(data);
  if (!clipboard().open || format != CF_TEXT || size == 0) return HGLOBAL();
  const auto* bytes = static_cast<const char*>(GlobalLock(data));
  set_clipboard_text(std::string_view(bytes, ::strnlen(bytes, size)));
  GlobalUnlock(data);
  GlobalFree(data);
  return data;
}
