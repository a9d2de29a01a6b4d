// MessageBox: a modal dialog built from a template made here, with the text
// in a static control and the buttons the type asks for, sized to the text
// (wrapped to fit the desktop) and centred over the owner.
#include <algorithm>

#include "user/compose.h"
#include "user/context.h"
#include "user/startup.h"
#include "user/static_model.h"
#include "user/templates.h"
#include "user/testing.h"
#include "user/window.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

constexpr int kMargin = 16;       // pixels around the text and the buttons
constexpr int kButtonWidth = 88;  // pixels
constexpr int kButtonHeight = 28;
constexpr int kButtonGap = 16;
constexpr int kLineHeight = gfx::kFontHeight;

struct BoxButton {
  int id;
  const char* utf8;
};

std::vector<BoxButton> buttons_for(UINT type) {
  switch (type & 0x0F) {
    case MB_OKCANCEL:
      return {{IDOK, "OK"}, {IDCANCEL, "キャンセル"}};
    case MB_YESNO:
      return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}};
    case MB_ABORTRETRYIGNORE:
      return {{IDABORT, "中止(&A)"}, {IDRETRY, "再試行(&R)"}, {IDIGNORE, "無視(&I)"}};
    case MB_YESNOCANCEL:
      return {{IDYES, "はい(&Y)"}, {IDNO, "いいえ(&N)"}, {IDCANCEL, "キャンセル"}};
    case MB_RETRYCANCEL:
      return {{IDRETRY, "再試行(&R)"}, {IDCANCEL, "キャンセル"}};
    default:
      return {{IDOK, "OK"}};
  }
}

// The index of the default button among `count`: the first one when the
// type names a button the box does not have.
std::size_t default_button(UINT type, std::size_t count) {
  const std::size_t index = (type >> 8) & 0x0F;
  return index < count ? index : 0;
}

BOOL message_box_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      const auto type = static_cast<UINT>(lParam);
      set_window_state(dialog, std::make_shared<UINT>(type));
      const std::vector<BoxButton> buttons = buttons_for(type);
      const std::size_t chosen = default_button(type, buttons.size());
      if (chosen == 0) return TRUE;  // the dialog manager focuses the first button
      SetFocus(GetDlgItem(dialog, buttons[chosen].id));
      return FALSE;
    }
    case WM_COMMAND: {
      const UINT* type = window_state_as<UINT>(dialog);
      const int id = LOWORD(wParam);
      for (const BoxButton& b : buttons_for(type ? *type : MB_OK)) {
        if (b.id == id) {
          EndDialog(dialog, id);
          return TRUE;
        }
      }
      // Escape or Close on a box without a Cancel button: OK alone closes.
      if (id == IDCANCEL && type && (*type & 0x0F) == MB_OK) EndDialog(dialog, IDOK);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

int to_units(int pixels, int unit) { return (pixels + unit - 1) / unit; }

struct MessageBoxRecord {
  MessageBoxHook hook;
};

MessageBoxHook& message_box_hook() { return part<MessageBoxRecord>(Part::MessageBox).hook; }

// The height of a box's client area: the text, then the buttons below it.
int client_height(int lines) {
  return kMargin + lines * kLineHeight + kMargin + kButtonHeight + kMargin;
}

// The most lines of text a box can show with its buttons, caption and
// frame still on the desktop.
int lines_that_fit() {
  const int client = desktop_rect().bottom - desktop_rect().top - GetSystemMetrics(SM_CYCAPTION) -
                     2 * GetSystemMetrics(SM_CYDLGFRAME) - 2 * kDialogUnitY;
  return std::max(1, (client - client_height(0)) / kLineHeight);
}

// A text of more lines (once wrapped) than the box can show keeps its first
// and last lines, with "…" on a line between them in place of the rest, so
// that the buttons stay on the desktop and the end of the text (often the
// reason for what it tells) is still read.
std::string fit_lines_to_desktop(const std::string& text, int wrap_width) {
  const std::vector<LineSpan> spans = layout_lines(text, wrap_width, true);
  const auto room = static_cast<std::size_t>(lines_that_fit());
  if (spans.size() <= room) return text;
  const std::size_t tail = room >= 3 ? (room - 1) / 2 : 0;
  const std::size_t head = room >= 3 ? room - 1 - tail : room;
  std::string fitted;
  const auto add = [&](const LineSpan& span) {
    if (!fitted.empty()) fitted += '\n';
    fitted.append(text, span.start, span.length);
  };
  for (std::size_t i = 0; i < head; ++i) add(spans[i]);
  if (tail > 0) {
    fitted += "\n\x81\x63";  // …
    for (std::size_t i = spans.size() - tail; i < spans.size(); ++i) add(spans[i]);
  }
  return fitted;
}

}  // namespace

void set_message_box_hook(MessageBoxHook hook) { message_box_hook() = std::move(hook); }

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type) {
  ensure_started();
  const std::string body = text ? text : "";
  const std::string title = caption ? caption : utf8_to_sjis("エラー");
  if (const MessageBoxHook& hook = message_box_hook()) return hook(owner, body, title, type);

  // Lines wider than three quarters of the desktop wrap, so that the box
  // always fits on it; the static, exactly that wide then, wraps them the
  // same way.
  const int wrap_width = std::max(160, (desktop_rect().right - desktop_rect().left) * 3 / 4) /
                         kDialogUnitX * kDialogUnitX;
  std::string shown;  // the text without the CR of its CR LF line ends
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] != '\r' || i + 1 >= body.size() || body[i + 1] != '\n') shown += body[i];
  }
  shown = fit_lines_to_desktop(shown, wrap_width);
  const std::vector<LineSpan> unwrapped = layout_lines(shown, 0, false);
  const std::vector<LineSpan> spans = layout_lines(shown, wrap_width, true);
  int widest = 0;
  for (const LineSpan& span : spans) {
    widest =
        std::max(widest, gfx::text_width(std::string_view(shown).substr(span.start, span.length)));
  }
  const bool wrapped = spans.size() > unwrapped.size();
  if (wrapped) widest = wrap_width;
  const int lines = static_cast<int>(spans.size());
  const std::vector<BoxButton> buttons = buttons_for(type);
  const std::size_t chosen = default_button(type, buttons.size());
  const int count = static_cast<int>(buttons.size());
  const int buttons_width = count * kButtonWidth + (count - 1) * kButtonGap;
  const int text_height = lines * kLineHeight;
  const int client_w = std::max({widest + 2 * kMargin, buttons_width + 2 * kMargin, 160});
  const int client_h = client_height(lines);

  DialogTemplate t;
  t.name = "#MESSAGEBOX";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.x = CW_USEDEFAULT;
  t.width = to_units(client_w, kDialogUnitX);
  t.height = to_units(client_h, kDialogUnitY);
  t.caption = title;
  DialogItem label;
  label.class_name = "STATIC";
  label.text = shown;
  label.style = SS_LEFT | SS_NOPREFIX;
  label.x = kMargin / kDialogUnitX;
  label.y = kMargin / kDialogUnitY;
  label.width = wrapped ? wrap_width / kDialogUnitX : to_units(widest, kDialogUnitX) + 1;
  label.height = to_units(text_height, kDialogUnitY);
  t.items.push_back(label);
  int x = (t.width * kDialogUnitX - buttons_width) / 2;
  for (std::size_t i = 0; i < buttons.size(); ++i) {
    DialogItem b;
    b.id = buttons[i].id;
    b.class_name = "BUTTON";
    b.text = utf8_to_sjis(buttons[i].utf8);
    b.style = WS_TABSTOP | (i == chosen ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    b.x = x / kDialogUnitX;
    b.y = (kMargin + text_height + kMargin) / kDialogUnitY;
    b.width = kButtonWidth / kDialogUnitX;
    b.height = kButtonHeight / kDialogUnitY;
    t.items.push_back(b);
    x += kButtonWidth + kButtonGap;
  }
  if (type & 0xF0) MessageBeep(type & 0xF0);
  return run_dialog(HINSTANCE(), t, owner, message_box_proc, static_cast<LPARAM>(type));
}
