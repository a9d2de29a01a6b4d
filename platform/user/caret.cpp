// The caret, drawn by the compositor over the window that owns it and
// blinking at the system rate, and the text input (IME) that follows the
// focused edit control (its composition: composition.cpp).
#include "user/caret.h"

#include "user/compose.h"
#include "user/composition.h"
#include "user/context.h"
#include "user/controls.h"
#include "user/window.h"

namespace plat::user {

namespace {

struct Caret {
  HWND window;
  int width = 0;
  int height = 0;
  POINT pos;
  int hide_count = 1;
  // Blinking: the caret is on in the even half-periods counted from
  // blink_start; blink_half is the half-period last asked to be drawn.
  Clock::time_point blink_start;
  long long blink_half = 0;
};

struct CaretRecord {
  Caret caret;
  UINT blink_ms = 530;  // half of a blink period, as Windows sets it by default
  bool text_input = false;
};

CaretRecord& caret_record() { return part<CaretRecord>(Part::Caret); }
Caret& the_caret() { return caret_record().caret; }

void tell_screen() {
  if (screen::Screen* screen = attached_screen()) {
    screen->set_text_input(caret_record().text_input,
                           composition_cursor_on_screen().value_or(caret_screen_rect()));
  }
}

// A caret that appears or moves is on at once, as when a user types.
void restart_blink() {
  Caret& c = the_caret();
  c.blink_start = Clock::now();
  c.blink_half = 0;
}

long long half_periods_since(const Caret& c, Clock::time_point now) {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - c.blink_start).count();
  return elapsed / std::max<UINT>(1, caret_record().blink_ms);
}

}  // namespace

HWND caret_window() { return the_caret().window; }

RECT caret_screen_rect() {
  const Caret& c = the_caret();
  Window* w = find_window(c.window);
  if (!w) return RECT{};
  const POINT o = client_origin(*w);
  return RECT{o.x + c.pos.x, o.y + c.pos.y, o.x + c.pos.x + c.width, o.y + c.pos.y + c.height};
}

RECT client_clip_on_screen(const Window& window) {
  const RECT clip = client_clip(window);
  const RECT top = surface_on_screen(*top_level_of(const_cast<Window*>(&window)));
  return RECT{clip.left + top.left, clip.top + top.top, clip.right + top.left,
              clip.bottom + top.top};
}

void caret_dirty() { mark_dirty(caret_screen_rect()); }

void text_input_moved() {
  if (caret_record().text_input) tell_screen();
}

void draw_caret(gfx::Surface& desk, const RECT& clip) {
  const CaretRecord& s = caret_record();
  const Caret& c = s.caret;
  Window* w = find_window(c.window);
  if (!w || !is_shown(*w)) return;
  const POINT o = client_origin(*w);
  const int x = o.x + c.pos.x;
  const int y = o.y + c.pos.y;
  if (composing() || c.hide_count > 0 || !caret_blinks_on()) return;
  // The caret is inverted pixels, kept inside its window's client area.
  const RECT client = client_clip_on_screen(*w);
  const RECT desktop{0, 0, desk.width, desk.height};
  const RECT r = gfx::intersect(gfx::intersect(RECT{x, y, x + c.width, y + c.height}, client),
                                gfx::intersect(clip, desktop));
  for (int yy = r.top; yy < r.bottom; ++yy) {
    for (int xx = r.left; xx < r.right; ++xx) {
      gfx::Pixel& p = desk.pixels[static_cast<std::size_t>(yy) * desk.width + xx];
      p = ~p & 0xFFFFFF;
    }
  }
}

bool caret_blinks_on() { return half_periods_since(the_caret(), Clock::now()) % 2 == 0; }

std::optional<Clock::time_point> blink_caret() {
  CaretRecord& s = caret_record();
  Caret& c = s.caret;
  const Window* w = find_window(c.window);
  if (!w || !is_shown(*w) || c.hide_count > 0 || composing()) return std::nullopt;
  const long long half = half_periods_since(c, Clock::now());
  if (half != c.blink_half) {
    c.blink_half = half;
    caret_dirty();
  }
  return c.blink_start + std::chrono::milliseconds((half + 1) * std::max<UINT>(1, s.blink_ms));
}

void destroy_caret_of(HWND window) {
  Caret& c = the_caret();
  if (c.window != window) return;
  commit_composition();
  caret_dirty();
  c = Caret{};
  if (caret_record().text_input) {
    caret_record().text_input = false;
    tell_screen();
  }
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

BOOL CreateCaret(HWND window, std::nullptr_t, int width, int height) {
  if (!find_window(window)) return FALSE;
  destroy_caret_of(the_caret().window);
  Caret& c = the_caret();
  c.window = window;
  c.width = width > 0 ? width : 1;
  c.height = height > 0 ? height : gfx::kFontHeight;
  c.pos = POINT{};
  c.hide_count = 1;
  restart_blink();
  return TRUE;
}

BOOL DestroyCaret() {
  if (!the_caret().window) return FALSE;
  destroy_caret_of(the_caret().window);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = the_caret();
  if (!c.window) return FALSE;
  caret_dirty();
  c.pos = POINT{x, y};
  restart_blink();
  caret_dirty();
  if (caret_record().text_input) tell_screen();
  return TRUE;
}

void GetCaretPos(POINT* point) {
  if (point != nullptr) *point = the_caret().pos;
}

BOOL ShowCaret(HWND window) {
  Caret& c = the_caret();
  if (!c.window || (window && window != c.window)) return FALSE;
  if (c.hide_count > 0) --c.hide_count;
  if (c.hide_count == 0) restart_blink();
  caret_dirty();
  return TRUE;
}

BOOL HideCaret(HWND window) {
  Caret& c = the_caret();
  if (!c.window || (window && window != c.window)) return FALSE;
  ++c.hide_count;
  caret_dirty();
  return TRUE;
}

UINT GetCaretBlinkTime() { return caret_record().blink_ms; }

void SetCaretBlinkTime(UINT milliseconds) {
  caret_record().blink_ms = std::max<UINT>(1, milliseconds);
  restart_blink();
  caret_dirty();
}

void plat::user::enable_text_input(HWND edit, bool enabled) {
  CaretRecord& s = caret_record();
  if (!enabled && GetFocus() != edit && s.text_input && s.caret.window && s.caret.window != edit)
    return;
  // A composition open as its control loses the focus is committed there
  // at once, as the input methods of Windows do, before the focus moves on.
  if (!enabled) commit_composition();
  s.text_input = enabled;
  caret_dirty();
  tell_screen();
}
