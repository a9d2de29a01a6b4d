// System colours and metrics, cursors and the beep. The colours are the
// platform's defaults: white windows, a navy active caption, grey faces and
// a teal desktop.
#include "user/metrics.h"

#include "user/compose.h"
#include "user/context.h"
#include "user/icon.h"
#include "user/startup.h"
#include "user/window.h"

namespace plat::user {

namespace {

struct Cursor {
  HCURSOR shape;
  int count = 0;  // ShowCursor's counter: shown while not negative
};

Cursor& cursor_record() { return part<Cursor>(Part::Cursor); }

// COLOR_ index, colour.
constexpr COLORREF kSystemColors[] = {
    RGB(192, 192, 192),  // COLOR_SCROLLBAR
    RGB(0, 128, 128),    // COLOR_BACKGROUND
    RGB(0, 0, 128),      // COLOR_ACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_INACTIVECAPTION
    RGB(255, 255, 255),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(192, 192, 192),  // COLOR_ACTIVEBORDER
    RGB(192, 192, 192),  // COLOR_INACTIVEBORDER
    RGB(255, 255, 255),  // COLOR_APPWORKSPACE
    RGB(0, 0, 128),      // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(192, 192, 192),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(0, 0, 0),        // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
};

constexpr WORD kArrowCursor = 1;
constexpr WORD kWaitCursor = 2;
constexpr WORD kBeamCursor = 3;

}  // namespace

COLORREF sys_color(int index) {
  if (index < 0 || index >= static_cast<int>(std::size(kSystemColors))) return 0;
  return kSystemColors[index];
}

gfx::Pixel sys_pixel(int index) { return gfx::pixel_of(sys_color(index)); }

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

COLORREF GetSysColor(int index) { return sys_color(index); }

int GetSystemMetrics(int index) {
  switch (index) {
    case SM_CXSCREEN:
      ensure_started();
      return desktop_rect().right;
    case SM_CYSCREEN:
      ensure_started();
      return desktop_rect().bottom;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
      return 17;
    case SM_CYCAPTION:
      return 20;
    case SM_CXBORDER:
    case SM_CYBORDER:
      return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
    case SM_CXFRAME:
    case SM_CYFRAME:
      return 4;
    case SM_CXICON:
    case SM_CYICON:
      return 32;
    case SM_CYMENU:
      return 20;
    case SM_CXICONSPACING:
      return icon_spacing(false);
    case SM_CYICONSPACING:
      return icon_spacing(true);
    default:
      return 0;
  }
}

HCURSOR LoadCursor(HINSTANCE, LPCSTR name) {
  if (name == IDC_ARROW) return HCURSOR(kArrowCursor);
  if (name == IDC_WAIT) return HCURSOR(kWaitCursor);
  if (name == IDC_IBEAM) return HCURSOR(kBeamCursor);
  return HCURSOR();
}

void plat::user::start_cursor() { cursor_record().shape = HCURSOR(kArrowCursor); }

screen::CursorShape plat::user::cursor_shape() {
  const Cursor& c = cursor_record();
  if (c.count < 0 || !c.shape) return screen::CursorShape::Hidden;
  return c.shape.value == kWaitCursor ? screen::CursorShape::Wait : screen::CursorShape::Arrow;
}

void plat::user::update_screen_cursor() {
  if (screen::Screen* screen = attached_screen()) screen->set_cursor(cursor_shape());
}

HCURSOR SetCursor(HCURSOR cursor) {
  Cursor& c = cursor_record();
  const HCURSOR old = c.shape;
  c.shape = cursor;
  if (old != cursor) update_screen_cursor();
  return old;
}

int ShowCursor(BOOL show) {
  Cursor& c = cursor_record();
  c.count += show ? 1 : -1;
  update_screen_cursor();
  return c.count;
}

void MessageBeep(UINT) { current_screen().beep(); }
