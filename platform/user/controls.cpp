// Registration of the predefined control classes and the helpers that the
// control procedures share: colours asked from the parent, notifications.
#include "user/controls.h"

#include "gdi/gdi_internal.h"
#include "user/button.h"
#include "user/edit.h"
#include "user/listbox.h"
#include "user/static.h"
#include "user/window.h"

namespace plat::user {

namespace {

// The first two are COLOR_ indices for GetSysColor; the brush is a stock object number for
// GetStockObject.
struct DefaultColors {
  int text;
  int background;
  int brush;
};

// Every kind except CTLCOLOR_BTN gets the window colours on white.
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

// The parent handles the message before this returns and may destroy the control, so callers must
// look up a held Window pointer again.
void notify_parent(HWND control, WORD code) {
  const HWND parent = GetParent(control);
  if (!parent) return;
  SendMessage(parent, WM_COMMAND, static_cast<WPARAM>(GetDlgCtrlID(control)),
              MAKELPARAM(control.value, code));
}

HBRUSH control_colors(HWND control, HDC dc, WORD kind) {
  const DefaultColors defaults = defaults_of(kind);
  // Set before the parent is asked, so that colours its WM_CTLCOLOR handler puts on the same
  // context replace these, even if it answers 0.
  SetTextColor(dc, GetSysColor(defaults.text));
  SetBkColor(dc, GetSysColor(defaults.background));
  SetBkMode(dc, OPAQUE);
  const HWND parent = GetParent(control);
  const LRESULT answer =
      parent ? SendMessage(parent, WM_CTLCOLOR, dc.value, MAKELPARAM(control.value, kind)) : 0;
  const HBRUSH brush(static_cast<WORD>(answer));
  // An answer for which brush_color finds no colour also falls back to the stock brush.
  if (answer != 0 && gdi::brush_color(brush)) return brush;
  return static_cast<HBRUSH>(GetStockObject(defaults.brush));
}

void set_button_type(HWND button, DWORD type) {
  // Style 0x50010003 with type 0x19 becomes 0x50010009: higher bits of the type are dropped, those
  // of the style kept. Nothing is repainted here.
  if (Window* w = find_window(button)) w->style = (w->style & ~DWORD{0x0F}) | (type & 0x0F);
}

}  // namespace plat::user
