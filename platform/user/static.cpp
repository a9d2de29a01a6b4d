// The "STATIC" control: texts (aligned, wrapped, with "&" mnemonics), frames
// and filled rectangles, and icons; all in the colours the parent gives.
#include "user/static.h"

#include <algorithm>
#include <memory>

#include "gfx/gfx.h"
#include "user/controls.h"
#include "user/mnemonic.h"
#include "user/painter.h"
#include "user/static_model.h"
#include "user/window_state.h"

namespace plat::user {

namespace {

// Runs the static control: WM_CREATE stores a Static record with the window, and later messages
// find it there. The kind in the style decides the rest: text is laid out in lines, shapes are
// filled or outlined, and an icon is loaded by the name held in the window text. Icon statics take
// the fixed icon size whenever an icon is loaded or set.
constexpr int kIconSize = 32;

// The style is copied once at creation, so a later change of the window's style does not alter the
// kind.
struct Static {
  DWORD style = 0;
  HICON icon;
};

Static* static_of(HWND window) { return window_state_as<Static>(window); }

// The low four bits hold the kind; flags such as SS_NOPREFIX lie above them and must be masked off
// before comparing.
DWORD kind_of(const Static& s) { return s.style & 0x0F; }

bool is_text_kind(DWORD kind) {
  return kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT || kind == SS_SIMPLE ||
         kind == SS_LEFTNOWORDWRAP;
}

std::string window_text(HWND window) {
  // One character more than the text, because GetWindowText also writes a terminating zero. The
  // string is then cut to the count it returns.
  std::string text(static_cast<std::size_t>(GetWindowTextLength(window)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// Keeps the window's place in its parent and changes its size.
void resize_in_place(HWND window, int width, int height) {
  RECT r;
  GetWindowRect(window, &r);
  POINT corner{r.left, r.top};
  // GetWindowRect answers in screen coordinates but MoveWindow expects a child's place in its
  // parent's client area; without the conversion the control would jump.
  if (const HWND parent = GetParent(window)) ScreenToClient(parent, &corner);
  MoveWindow(window, corner.x, corner.y, width, height, TRUE);
}

// The window text is the icon's name, not something to show. The control takes the icon size even
// when no icon was found.
void load_icon(HWND window, Static& s) {
  const HINSTANCE instance(GetWindowWord(window, GWW_HINSTANCE));
  const std::string name = window_text(window);
  s.icon = LoadIcon(instance, name.c_str());
  resize_in_place(window, kIconSize, kIconSize);
}

LRESULT on_create(HWND window) {
  auto s = std::make_shared<Static>();
  s->style = static_cast<DWORD>(GetWindowLong(window, GWL_STYLE));
  // Stored before any resizing, so that messages sent by MoveWindow already find the record.
  set_window_state(window, s);
  const DWORD kind = kind_of(*s);
  if (kind == SS_ICON) {
    load_icon(window, *s);
  } else if (!is_text_kind(kind)) {
    // A frame or bar with no height still shows as a one-pixel rule.
    RECT client;
    GetClientRect(window, &client);
    if (client.bottom <= client.top) resize_in_place(window, client.right - client.left, 1);
  }
  return 0;
}

// Only an icon static shows an icon; any other kind answers 0 and keeps
// its size and text.
LRESULT on_set_icon(HWND window, Static& s, WPARAM icon) {
  if (kind_of(s) != SS_ICON) return 0;
  const HICON previous = s.icon;
  s.icon = HICON(static_cast<WORD>(icon));
  // A null icon clears the picture but leaves the size as it is.
  if (s.icon) resize_in_place(window, kIconSize, kIconSize);
  InvalidateRect(window, nullptr, TRUE);
  return previous.value;
}

LRESULT on_set_text(HWND window, Static& s, WPARAM wParam, LPARAM lParam) {
  // The default procedure must store the new text first, because load_icon reads the icon's name
  // back from the window.
  const LRESULT result = DefWindowProc(window, WM_SETTEXT, wParam, lParam);
  if (kind_of(s) == SS_ICON) load_icon(window, s);
  InvalidateRect(window, nullptr, TRUE);
  return result;
}

// Black is the window frames' colour, grey the screen background's and
// white the window background's, whatever the scheme makes them.
COLORREF shape_color(DWORD kind) {
  switch (kind) {
    case SS_BLACKRECT:
    case SS_BLACKFRAME:
      return GetSysColor(COLOR_WINDOWFRAME);
    case SS_GRAYRECT:
    case SS_GRAYFRAME:
      return GetSysColor(COLOR_BACKGROUND);
    default:
      return GetSysColor(COLOR_WINDOW);
  }
}

// Frames get only an outline; their inside is left untouched, as on_paint does not fill the
// background for shapes.
void paint_shape(HDC dc, DWORD kind, const RECT& client) {
  const bool frame = kind == SS_BLACKFRAME || kind == SS_GRAYFRAME || kind == SS_WHITEFRAME;
  if (frame) {
    paint_outline(dc, client, shape_color(kind));
  } else {
    paint_fill(dc, client, shape_color(kind));
  }
}

void paint_text(HWND window, HDC dc, const Static& s, const RECT& client) {
  const DWORD kind = kind_of(s);
  const std::string raw = window_text(window);
  MnemonicText label;
  if (s.style & SS_NOPREFIX) {
    label.text = raw;
  } else {
    label = parse_mnemonic(raw);
  }
  const int width = client.right - client.left;
  // SS_SIMPLE and SS_LEFTNOWORDWRAP are not wrapped to the width.
  const bool wrap = kind == SS_LEFT || kind == SS_CENTER || kind == SS_RIGHT;
  std::vector<LineSpan> lines = layout_lines(label.text, width, wrap);
  if (kind == SS_SIMPLE && lines.size() > 1) lines.resize(1);
  // Set after the parent has chosen its colours in on_paint, so grey wins for a disabled control.
  if (!IsWindowEnabled(window)) SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
  int y = client.top;
  for (const LineSpan& line : lines) {
    const std::string_view text = std::string_view(label.text).substr(line.start, line.length);
    // The free width of this line: 100 wide with a text of 40 leaves 60, so centred text starts 30
    // in and right-aligned text 60 in. For text that is too wide it is negative, and the start
    // moves left of the client area.
    const int slack = width - gfx::text_width(text);
    int x = client.left;
    if (kind == SS_CENTER) x += slack / 2;
    if (kind == SS_RIGHT) x += slack;
    MnemonicText piece{std::string(text)};
    const auto underline = static_cast<std::size_t>(label.underline);
    // The underline is an index into the whole label, so only the line holding it gets one,
    // counted from that line's start: index 7 in a line starting at 5 becomes 2.
    if (label.underline >= 0 && underline >= line.start && underline < line.start + line.length) {
      piece.underline = static_cast<int>(underline - line.start);
    }
    draw_mnemonic_text(dc, x, y, piece);
    y += gfx::kFontHeight;
  }
}

void on_paint(HWND window, const Static& s) {
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  RECT client;
  GetClientRect(window, &client);
  const DWORD kind = kind_of(s);
  // Asked before anything is drawn, since the parent may set the text colours in the context as
  // well as give the brush.
  const HBRUSH background = control_colors(window, dc, CTLCOLOR_STATIC);
  if (is_text_kind(kind) || kind == SS_ICON) FillRect(dc, &client, background);
  if (kind == SS_ICON) {
    if (s.icon) DrawIcon(dc, client.left, client.top, s.icon);
  } else if (is_text_kind(kind)) {
    paint_text(window, dc, s, client);
  } else {
    paint_shape(dc, kind, client);
  }
  EndPaint(window, &paint);
}

}  // namespace

LRESULT static_procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CREATE) return on_create(window);
  Static* s = static_of(window);
  // Messages that come before WM_CREATE has stored the record get the default handling.
  if (!s) return DefWindowProc(window, message, wParam, lParam);
  switch (message) {
    case WM_PAINT:
      on_paint(window, *s);
      return 0;
    case WM_SETTEXT:
      return on_set_text(window, *s, wParam, lParam);
    case WM_ENABLE:
      InvalidateRect(window, nullptr, TRUE);
      return 0;
    case WM_GETDLGCODE:
      return DLGC_STATIC;
    case WM_NCHITTEST:
      // Lets the mouse through to the window beneath, so the control takes no clicks itself.
      return HTTRANSPARENT;
    case STM_SETICON:
      return on_set_icon(window, *s, wParam);
    case STM_GETICON:
      return s->icon.value;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace plat::user
