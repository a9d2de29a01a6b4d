// Modal dialogs: building a dialog from its template, the nested message
// loop with the dialog manager's keys (Tab, Enter, Escape, mnemonics),
// DefDlgProc, and the dialog item helpers.
#include "user/dialog.h"

#include <algorithm>
#include <cstring>

#include "user/compose.h"
#include "user/context.h"
#include "user/controls.h"
#include "user/drive.h"
#include "user/menu.h"
#include "user/message.h"
#include "user/metrics.h"
#include "user/nonclient.h"
#include "user/startup.h"
#include "user/templates.h"
#include "user/window.h"

namespace plat::user {

namespace {

struct Dialogs {
  int modal_depth = 0;  // dialog loops running
};

int& modal_loops() { return part<Dialogs>(Part::Dialogs).modal_depth; }

constexpr const char* kDialogClass = "#DIALOG";

// What a dialog window keeps beside the window record.
struct DialogRecord {
  DLGPROC procedure = nullptr;
  bool ended = false;
  int result = 0;
  int default_id = 0;  // DM_SETDEFID; 0 when the dialog has no default push button
  HWND focus;          // the control that last had the focus; none at first
};

DialogRecord& dialog_of(Window& w) { return window_part<DialogRecord>(w, WindowPart::Dialog); }

// What a control is and which keys it takes, as it answers WM_GETDLGCODE;
// `message` is the key message about to be handled, when there is one.
LRESULT dialog_code(HWND control, const MSG* message = nullptr) {
  return send(control, WM_GETDLGCODE, message ? message->wParam : 0,
              reinterpret_cast<LPARAM>(message));
}

bool is_push_button(LRESULT code) {
  return (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) != 0;
}

bool can_take_focus(const Window& w) { return w.visible && w.enabled && (w.style & WS_TABSTOP); }

LRESULT dialog_window_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* w = find_window(window);
  if (!w) return 0;
  if (dialog_of(*w).procedure) {
    const DLGPROC proc = dialog_of(*w).procedure;
    const BOOL result = proc(window, message, wParam, lParam);
    if (message == WM_CTLCOLOR || message == WM_INITDIALOG) {
      if (result) return result;
    } else if (result) {
      return result;
    }
  }
  return DefDlgProc(window, message, wParam, lParam);
}

}  // namespace

void register_dialog_class() {
  WNDCLASS wc;
  wc.lpfnWndProc = dialog_window_proc;
  wc.lpszClassName = kDialogClass;
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  RegisterClass(&wc);
}

namespace {

void click_button(HWND dialog, HWND button) {
  Window* b = find_window(button);
  if (!b || !b->enabled) {
    MessageBeep(0);
    return;
  }
  send(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(b->id)),
       MAKELPARAM(button.value, BN_CLICKED));
}

void command_from(HWND dialog, int id) {
  const HWND button = GetDlgItem(dialog, id);
  if (Window* b = find_window(button); b && !b->enabled) {
    MessageBeep(0);
    return;
  }
  send(dialog, WM_COMMAND, static_cast<WPARAM>(static_cast<WORD>(id)),
       MAKELPARAM(button.value, BN_CLICKED));
}

// The focus moved by the dialog manager: an edit control's text is
// selected whole.
void focus_control(HWND control) {
  SetFocus(control);
  if (dialog_code(control) & DLGC_HASSETSEL) send(control, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

// A button other than a push button (a check box) is pressed and released
// where it stands, so that it takes the focus and does what a click does.
void press_in_place(HWND button) {
  send(button, WM_LBUTTONDOWN, 1, 0);  // the left button held
  if (find_window(button)) send(button, WM_LBUTTONUP, 0, 0);
}

// A static's text is a label with a mnemonic unless it is shown as it
// stands or names an icon.
bool is_label(const Window& w, LRESULT code) {
  return (code & DLGC_STATIC) && !(w.style & SS_NOPREFIX) && (w.style & 0x0F) != SS_ICON;
}

// The control whose `&` mnemonic is the letter; for a label, the control
// after it.
bool press_mnemonic(HWND dialog, char letter) {
  Window* d = find_window(dialog);
  if (!d) return false;
  const char wanted =
      static_cast<char>(letter >= 'a' && letter <= 'z' ? letter - 'a' + 'A' : letter);
  const std::vector<HWND> children = d->children;
  for (std::size_t i = 0; i < children.size(); ++i) {
    Window* c = find_window(children[i]);
    if (!c || !c->visible || !c->enabled) continue;
    const LRESULT code = dialog_code(children[i]);
    if (!(c = find_window(children[i]))) continue;
    const bool label = is_label(*c, code);
    if (!(code & DLGC_BUTTON) && !label) continue;
    if (menu_display(c->text).mnemonic != wanted) continue;
    if (label) {
      if (HWND next = GetNextDlgTabItem(dialog, children[i], FALSE)) focus_control(next);
    } else if (is_push_button(code)) {
      SetFocus(children[i]);
      click_button(dialog, children[i]);
    } else {
      press_in_place(children[i]);
    }
    return true;
  }
  return false;
}

HWND first_tab_item(HWND dialog) { return GetNextDlgTabItem(dialog, HWND(), FALSE); }

// The control that last had the focus, while it can still take it.
HWND remembered_focus(Window& d) {
  const HWND focus = dialog_of(d).focus;
  const Window* t = find_window(focus);
  return t && t->parent == d.handle && t->visible && t->enabled ? focus : HWND();
}

// The focus given to the dialog itself (WM_SETFOCUS): on the control that
// last had it, else on the first tab stop; an edit's text is selected.
void take_focus(HWND dialog) {
  Window* d = find_window(dialog);
  if (!d) return;
  HWND target = remembered_focus(*d);
  if (!target) target = first_tab_item(dialog);
  if (target) focus_control(target);
}

// The dialog activated: the focus back on the control that last had it.
// When none has had it (WM_INITDIALOG answered FALSE and the procedure set
// no focus), no window has the focus until the dialog is given it.
void restore_focus(HWND dialog) {
  Window* d = find_window(dialog);
  if (!d) return;
  if (const HWND target = remembered_focus(*d)) {
    focus_control(target);
  } else if (GetFocus() && !is_descendant(dialog, GetFocus())) {
    SetFocus(HWND());
  }
}

// The arrow keys move among the controls of the focus's group, passing
// over its labels.
HWND next_in_group(HWND dialog, HWND control, bool previous) {
  HWND next = control;
  for (std::size_t k = dialog_group(control).size(); k > 0; --k) {
    next = GetNextDlgGroupItem(dialog, next, previous ? TRUE : FALSE);
    if (!next || next == control) return HWND();
    if (!(dialog_code(next) & DLGC_STATIC)) return next;
  }
  return HWND();
}

// Enter away from the push buttons: the default push button, or IDOK when
// the dialog has none.
void press_default(HWND dialog) {
  const LRESULT answer = send(dialog, DM_GETDEFID);
  command_from(dialog, HIWORD(answer) == DC_HASDEFID ? LOWORD(answer) : IDOK);
}

// The dialog manager's keys, unless the focused control takes them (its
// dialog code); true when the key was used.
bool key_down(HWND dialog, HWND focus, LRESULT code, UINT key) {
  if (key == VK_TAB && !(code & DLGC_WANTTAB)) {
    const BOOL back = GetKeyState(VK_SHIFT) < 0 ? TRUE : FALSE;
    if (HWND next = GetNextDlgTabItem(dialog, focus, back)) focus_control(next);
    return true;
  }
  if (key == VK_RETURN) {
    if (is_push_button(code) && is_descendant(dialog, focus)) {
      click_button(dialog, focus);
    } else {
      press_default(dialog);
    }
    return true;
  }
  if (key == VK_ESCAPE) {
    command_from(dialog, IDCANCEL);
    return true;
  }
  const bool arrow = key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN;
  if (arrow && !(code & DLGC_WANTARROWS)) {
    if (HWND next = next_in_group(dialog, focus, key == VK_LEFT || key == VK_UP))
      focus_control(next);
    return true;
  }
  // A letter typed on a control that takes no characters is a mnemonic;
  // screens deliver such letters as keys only.
  const bool letter = (key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9');
  const bool plain = GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_MENU) >= 0;
  if (letter && plain && !(code & DLGC_WANTCHARS))
    return press_mnemonic(dialog, static_cast<char>(key));
  return false;
}

// The thick border of the default push button: on the push button that has
// the focus, else on the dialog's default one. Each push button answers
// which border it shows; only those that must change are told.
void show_default_border(HWND dialog) {
  Window* d = find_window(dialog);
  if (!d) return;
  const Window* focus = find_window(GetFocus());
  const bool on_push_button = focus && !is_top_level(*focus) && focus->parent == dialog &&
                              is_push_button(dialog_code(focus->handle));
  const int default_id = dialog_of(*d).default_id;
  const HWND thick = on_push_button ? GetFocus()
                     : default_id   ? GetDlgItem(dialog, default_id)
                                    : HWND();
  for (HWND child : std::vector<HWND>(d->children)) {
    const LRESULT code = find_window(child) ? dialog_code(child) : 0;
    if (!is_push_button(code)) continue;
    const bool wanted = child == thick;
    if (wanted != ((code & DLGC_DEFPUSHBUTTON) != 0))
      send(child, BM_SETSTYLE, wanted ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON, TRUE);
  }
}

}  // namespace

bool is_dialog(const Window& w) { return same_name(w.class_name, kDialogClass); }

std::vector<HWND> dialog_group(HWND control) {
  const Window* c = find_window(control);
  const Window* parent = c ? find_window(c->parent) : nullptr;
  if (!parent) return {};
  const std::vector<HWND>& all = parent->children;
  const auto at = std::find(all.begin(), all.end(), control);
  const auto starts_group = [](HWND h) {
    const Window* w = find_window(h);
    return w && (w->style & WS_GROUP);
  };
  auto first = at;
  while (first != all.begin() && !starts_group(*first)) --first;
  auto end = std::next(at);
  while (end != all.end() && !starts_group(*end)) ++end;
  return std::vector<HWND>(first, end);
}

void dialog_focus_changed(HWND focus) {
  Window* w = find_window(focus);
  if (!w || is_top_level(*w)) return;
  Window* parent = find_window(w->parent);
  if (!parent || !is_dialog(*parent)) return;
  dialog_of(*parent).focus = focus;
  show_default_border(parent->handle);
}

bool dialog_message(HWND dialog, MSG& m) {
  if (m.hwnd != dialog && !is_descendant(dialog, m.hwnd)) return false;
  if (m.message != WM_KEYDOWN && m.message != WM_CHAR && m.message != WM_SYSCHAR) return false;
  const HWND focus = GetFocus();
  const LRESULT code = focus ? dialog_code(focus, &m) : 0;
  switch (m.message) {
    case WM_KEYDOWN:
      return !(code & DLGC_WANTALLKEYS) &&
             key_down(dialog, focus, code, static_cast<UINT>(m.wParam));
    case WM_CHAR: {
      const BYTE ch = static_cast<BYTE>(m.wParam);
      if (code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS)) return false;
      if (ch < 0x80 && ch > ' ') return press_mnemonic(dialog, static_cast<char>(ch));
      return false;
    }
    default:
      return press_mnemonic(dialog, static_cast<char>(m.wParam));
  }
}

namespace {

// Placement: the window rectangle for the template's client size, at its
// place over the owner (or centred), kept on the desktop.
RECT dialog_rect(const DialogTemplate& t, DWORD style, const Window* owner) {
  const RECT desktop = desktop_rect();
  const NcLayout probe = nc_layout_for(style, false, 0, 1000, 1000);
  const int width = t.width * kDialogUnitX + probe.client.left + (1000 - probe.client.right);
  const int height = t.height * kDialogUnitY + probe.client.top + (1000 - probe.client.bottom);
  int x = 0;
  int y = 0;
  if (t.x == CW_USEDEFAULT) {
    const RECT area = owner ? screen_rect(*owner) : desktop;
    x = (area.left + area.right - width) / 2;
    y = (area.top + area.bottom - height) / 2;
  } else {
    const POINT origin = owner ? client_origin(*owner) : POINT{};
    x = origin.x + t.x * kDialogUnitX;
    y = origin.y + t.y * kDialogUnitY;
  }
  x = std::clamp(x, 0, std::max(0, desktop.right - width));
  y = std::clamp(y, 0, std::max(0, desktop.bottom - height));
  return RECT{x, y, x + width, y + height};
}

// Creation: the dialog window and its controls, hidden; the first push
// button that calls itself the default gives the default identifier.
HWND create_dialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC procedure) {
  const DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
  const RECT r = dialog_rect(t, style, find_window(owner));
  const HWND dialog =
      CreateWindow(kDialogClass, t.caption.c_str(), style, r.left, r.top, r.right - r.left,
                   r.bottom - r.top, owner, HMENU(), instance, nullptr);
  if (!dialog) return HWND();
  for (const DialogItem& item : t.items) {
    const HWND control = CreateWindow(
        item.class_name.c_str(), item.text.c_str(), item.style | WS_CHILD | WS_VISIBLE,
        item.x * kDialogUnitX, item.y * kDialogUnitY, item.width * kDialogUnitX,
        item.height * kDialogUnitY, dialog, HMENU(static_cast<WORD>(item.id)), instance, nullptr);
    Window* d = find_window(dialog);
    if (!control || !d) {
      DestroyWindow(dialog);
      return HWND();
    }
    int& default_id = dialog_of(*d).default_id;
    if (!default_id && (dialog_code(control) & DLGC_DEFPUSHBUTTON)) default_id = item.id;
  }
  Window* d = find_window(dialog);
  if (!d) return HWND();
  dialog_of(*d).procedure = procedure;
  return dialog;
}

// The loop: messages go through the dialog manager until EndDialog; the
// result, or -1 when the dialog went away or the program quit.
int dialog_loop(HWND dialog) {
  int result = -1;
  ++modal_loops();
  for (;;) {
    Window* d = find_window(dialog);
    if (!d) break;
    if (const DialogRecord& record = dialog_of(*d); record.ended) {
      result = record.result;
      break;
    }
    MSG m;
    if (!GetMessage(&m, HWND(), 0, 0)) {
      if (!session_ended()) PostQuitMessage(static_cast<int>(m.wParam));
      break;
    }
    if (!dialog_message(dialog, m)) {
      TranslateMessage(&m);
      DispatchMessage(&m);
    }
  }
  --modal_loops();
  return result;
}

}  // namespace

namespace {

// WM_INITDIALOG, then the dialog shown (unless it ended meanwhile), with the
// focus on the first tab stop unless the procedure chose it.
void initialize_dialog(HWND dialog, LPARAM init_param) {
  const HWND first = first_tab_item(dialog);
  // FALSE from WM_INITDIALOG: the procedure chose the focus, or chose none.
  dialog_of(*find_window(dialog)).focus = HWND();
  const LRESULT wants_focus = send(dialog, WM_INITDIALOG, first.value, init_param);
  if (Window* d = find_window(dialog); d && !dialog_of(*d).ended) {
    if (wants_focus && first) dialog_of(*d).focus = first;
    ShowWindow(dialog, SW_SHOWNORMAL);
    if (wants_focus && first && find_window(first)) focus_control(first);
  }
}

Window* owner_top_level(HWND owner) { return top_level_of(find_window(owner)); }

}  // namespace

int run_dialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC procedure,
               LPARAM init_param) {
  ensure_started();
  Window* owner_window = owner_top_level(owner);
  const HWND owner_handle = owner_window ? owner_window->handle : HWND();
  const HWND dialog = create_dialog(instance, t, owner_handle, procedure);
  if (!dialog) return -1;

  const bool owner_was_enabled = owner_handle && IsWindowEnabled(owner_handle);
  if (owner_was_enabled) EnableWindow(owner_handle, FALSE);
  initialize_dialog(dialog, init_param);
  const int result = dialog_loop(dialog);

  if (owner_was_enabled && find_window(owner_handle)) EnableWindow(owner_handle, TRUE);
  if (find_window(dialog)) DestroyWindow(dialog);
  if (owner_was_enabled && find_window(owner_handle) && !GetActiveWindow())
    SetActiveWindow(owner_handle);
  return result;
}

int modal_depth() { return modal_loops(); }

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

namespace {

const DialogTemplate* template_named(LPCSTR template_name) {
  if (!template_name) return nullptr;
  const std::string name =
      IS_INTRESOURCE(template_name)
          ? "#" + std::to_string(reinterpret_cast<std::uintptr_t>(template_name))
          : std::string(template_name);
  return find_dialog_template(name);
}

}  // namespace

int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure) {
  const DialogTemplate* t = template_named(template_name);
  if (!t) return -1;
  const DialogTemplate copy = *t;
  return run_dialog(instance, copy, owner, procedure, 0);
}

// A modeless dialog: built and initialised as DialogBox does, shown when
// its template says WS_VISIBLE, and then left to the caller's loop, which
// hands it its messages through IsDialogMessage. The owner stays enabled.
HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC procedure) {
  const DialogTemplate* t = template_named(template_name);
  if (!t) return HWND();
  const DialogTemplate copy = *t;
  ensure_started();
  Window* owner_window = owner_top_level(owner);
  const HWND dialog =
      create_dialog(instance, copy, owner_window ? owner_window->handle : HWND(), procedure);
  if (!dialog) return HWND();
  if (copy.style & WS_VISIBLE) {
    initialize_dialog(dialog, 0);
  } else {
    // Hidden until the caller shows it: the focus goes in with the first
    // activation.
    dialog_of(*find_window(dialog)).focus = HWND();
    const HWND first = first_tab_item(dialog);
    if (send(dialog, WM_INITDIALOG, first.value, 0) && first) {
      if (Window* d = find_window(dialog)) dialog_of(*d).focus = first;
    }
  }
  return find_window(dialog) ? dialog : HWND();
}

// Every message for the dialog or one of its controls is taken: a key of
// the dialog manager is carried out, anything else translated and
// dispatched. FALSE for the messages of other windows.
BOOL IsDialogMessage(HWND dialog, MSG* message) {
  Window* d = find_window(dialog);
  if (!message || !d || !is_dialog(*d)) return FALSE;
  if (message->hwnd != dialog && !is_descendant(dialog, message->hwnd)) return FALSE;
  if (!dialog_message(dialog, *message)) {
    TranslateMessage(message);
    DispatchMessage(message);
  }
  return TRUE;
}

BOOL EndDialog(HWND dialog, int result) {
  Window* d = find_window(dialog);
  if (!d || !is_dialog(*d)) return FALSE;
  DialogRecord& record = dialog_of(*d);
  record.ended = true;
  record.result = result;
  return TRUE;
}

HWND GetDlgItem(HWND dialog, int id) {
  Window* d = find_window(dialog);
  if (!d) return HWND();
  for (HWND child : d->children) {
    Window* c = find_window(child);
    if (c && static_cast<WORD>(c->id) == static_cast<WORD>(id)) return child;
  }
  return HWND();
}

void SetDlgItemText(HWND dialog, int id, LPCSTR text) {
  SetWindowText(GetDlgItem(dialog, id), text);
}

int GetDlgItemText(HWND dialog, int id, LPSTR buffer, int size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = '\0';
  const HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  return GetWindowText(item, buffer, size);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  const HWND item = GetDlgItem(dialog, id);
  return item ? send(item, message, wParam, lParam) : 0;
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  Window* d = find_window(dialog);
  if (!d) return HWND();
  std::vector<HWND> stops;
  for (HWND child : d->children) {
    Window* c = find_window(child);
    if (c && (can_take_focus(*c) || child == control)) stops.push_back(child);
  }
  if (stops.empty()) return HWND();
  const auto at = std::find(stops.begin(), stops.end(), control);
  const int n = static_cast<int>(stops.size());
  int index = at == stops.end() ? (previous ? n : -1) : static_cast<int>(at - stops.begin());
  for (int k = 0; k < n; ++k) {
    index = ((index + (previous ? -1 : 1)) % n + n) % n;
    Window* c = find_window(stops[index]);
    if (c && can_take_focus(*c)) return stops[index];
  }
  return at == stops.end() ? HWND() : control;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  Window* c = find_window(control);
  if (!c || c->parent != dialog) return HWND();
  const std::vector<HWND> group = dialog_group(control);
  const auto at = std::find(group.begin(), group.end(), control);
  const std::size_t count = group.size();
  std::size_t index = static_cast<std::size_t>(at - group.begin());
  for (std::size_t k = 1; k < count; ++k) {
    index = (index + (previous ? count - 1 : 1)) % count;
    const Window* w = find_window(group[index]);
    if (w && w->visible && w->enabled) return group[index];
  }
  return control;
}

void CheckRadioButton(HWND dialog, int first_id, int last_id, int check_id) {
  for (int id = first_id; id <= last_id; ++id) CheckDlgButton(dialog, id, id == check_id ? 1 : 0);
}

void CheckDlgButton(HWND dialog, int id, UINT check) {
  SendDlgItemMessage(dialog, id, BM_SETCHECK, check, 0);
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Window* d = find_window(dialog);
  if (!d) return 0;
  switch (message) {
    case WM_ERASEBKGND: {
      const HDC dc(static_cast<WORD>(wParam));
      const LRESULT brush =
          send(dialog, WM_CTLCOLOR, wParam, MAKELPARAM(dialog.value, CTLCOLOR_DLG));
      if (!gdi::is_dc(dc)) return 0;
      std::optional<COLORREF> color = gdi::brush_color(HBRUSH(static_cast<WORD>(brush)));
      RECT client;
      GetClientRect(dialog, &client);
      gdi::fill_solid(dc, client, color ? *color : sys_color(COLOR_WINDOW));
      return 1;
    }
    case WM_CLOSE:
      PostMessage(dialog, WM_COMMAND, IDCANCEL,
                  MAKELPARAM(GetDlgItem(dialog, IDCANCEL).value, BN_CLICKED));
      return 0;
    case WM_ACTIVATE:
      if (LOWORD(wParam) == 0) {
        if (is_descendant(dialog, GetFocus()) && GetFocus() != dialog)
          dialog_of(*d).focus = GetFocus();
      } else {
        restore_focus(dialog);
      }
      return 0;
    case WM_SETFOCUS:
      take_focus(dialog);
      return 0;
    case DM_GETDEFID: {
      const int default_id = dialog_of(*d).default_id;
      return default_id ? MAKELONG(static_cast<WORD>(default_id), static_cast<WORD>(DC_HASDEFID))
                        : 0;
    }
    case DM_SETDEFID:
      dialog_of(*d).default_id = static_cast<WORD>(wParam);
      show_default_border(dialog);
      return TRUE;
    case WM_NEXTDLGCTL: {
      const HWND target = LOWORD(lParam)
                              ? HWND(static_cast<WORD>(wParam))
                              : GetNextDlgTabItem(dialog, GetFocus(), wParam ? TRUE : FALSE);
      if (target) focus_control(target);
      return 0;
    }
    case WM_COMMAND:
    case WM_INITDIALOG:
      return 0;
    default:
      return DefWindowProc(dialog, message, wParam, lParam);
  }
}
