// Registration of the predefined control classes and the helpers that the
// control procedures share: colours asked from the parent, mnemonic texts.
#include "user/controls.h"

#include "gfx/gfx.h"
#include "user/button.h"
#include "user/edit.h"
#include "user/edit_model.h"
#include "user/listbox.h"
#include "user/static.h"
#include "user/user_internal.h"

namespace plat::user {

namespace {

struct DefaultColors {
  int text;
  int background;
  int brush;
};

DefaultColors defaults_of(WORD kind) {
  if (kind == CTLCOLOR_BTN) return {COLOR_BTNTEXT, COLOR_BTNFACE, LTGRAY_BRUSH};
  return {COLOR_WINDOWTEXT, COLOR_WINDOW, WHITE_BRUSH};
}

void register_control(const char* name, WNDPROC procedure, LPCSTR cursor) {
  WNDCLASS wc;
  wc.lpfnWndProc = procedure;
  wc.hCursor = LoadCursor(HINSTANCE(), cursor);
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

}  // namespace

void register_builtin_controls() {
  register_control("LISTBOX", listbox_procedure, IDC_ARROW);
  register_control("EDIT", edit_procedure, IDC_IBEAM);
  register_control("BUTTON", button_procedure, IDC_ARROW);
  register_control("STATIC", static_procedure, IDC_ARROW);
}

void notify_parent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELPARAM(control.value, code));
}

HBRUSH control_colors(HWND control, HDC dc, WORD kind) {
  const DefaultColors defaults = defaults_of(kind);
  SetTextColor(dc, GetSysColor(defaults.text));
  SetBkColor(dc, GetSysColor(defaults.background));
  SetBkMode(dc, OPAQUE);
  const HWND parent = GetParent(control);
  const LRESULT answer =
      parent ? SendMessage(parent, WM_CTLCOLOR, dc.value, MAKELPARAM(control.value, kind)) : 0;
  const HBRUSH brush(static_cast<WORD>(answer));
  if (answer != 0 && gdi::brush_color(brush)) return brush;
  return static_cast<HBRUSH>(GetStockObject(defaults.brush));
}

MnemonicText resolve_mnemonic(std::string_view text) {
  MnemonicText out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '&' && at + 1 < text.size()) {
      ++at;
      if (text[at] != '&' && out.underline < 0) out.underline = static_cast<int>(out.text.size());
    }
    const std::size_t length = char_length_at(text, at);
    out.text.append(text.substr(at, length));
    at += length - 1;
  }
  return out;
}

void draw_mnemonic_text(HDC dc, int x, int y, const MnemonicText& text) {
  TextOut(dc, x, y, text.text.c_str(), static_cast<int>(text.text.size()));
  if (text.underline < 0) return;
  const gdi::DcTarget* target = gdi::dc_target(dc);
  if (!target || !target->surface) return;
  const std::string_view all(text.text);
  const auto at = static_cast<std::size_t>(text.underline);
  const std::size_t length = char_length_at(all, at);
  const int left = x + gfx::text_width(all.substr(0, at));
  const int width = gfx::text_width(all.substr(at, length));
  gfx::draw_underline(*target->surface, left + target->origin.x, y + target->origin.y, width,
                      target->clip, gfx::pixel_of(GetTextColor(dc)));
}

RECT surface_rect(const gdi::DcTarget& target, const RECT& client) {
  return RECT{client.left + target.origin.x, client.top + target.origin.y,
              client.right + target.origin.x, client.bottom + target.origin.y};
}

}  // namespace plat::user
