// The caret, drawn by the compositor over the window that owns it and
// blinking at the system rate, and the text input (IME) that follows the
// focused edit control.
#include "user/user_state.h"

namespace plat::user {

namespace {

RECT caret_screen_rect() {
  const Caret& c = state().caret;
  Window* w = find_window(c.window);
  if (!w) return RECT{};
  const POINT o = client_origin(*w);
  return RECT{o.x + c.pos.x, o.y + c.pos.y, o.x + c.pos.x + c.width, o.y + c.pos.y + c.height};
}

void tell_screen() {
  State& s = state();
  if (s.screen) s.screen->set_text_input(s.text_input, caret_screen_rect());
}

// A caret that appears or moves is on at once, as when a user types.
void restart_blink() {
  Caret& c = state().caret;
  c.blink_start = Clock::now();
  c.blink_half = 0;
}

long long half_periods_since(const Caret& c, Clock::time_point now) {
  const auto elapsed =
      std::chrono::duration_cast<std::chrono::milliseconds>(now - c.blink_start).count();
  return elapsed / std::max<UINT>(1, state().caret_blink_ms);
}

}  // namespace

void caret_dirty() {
  RECT r = caret_screen_rect();
  const std::string& composition = state().composition;
  if (!composition.empty()) r.right = r.left + gfx::text_width(composition) + 2;
  r.bottom = std::max(r.bottom, r.top + gfx::kFontHeight + 2);
  mark_dirty(r);
}

bool caret_blinks_on() { return half_periods_since(state().caret, Clock::now()) % 2 == 0; }

std::optional<Clock::time_point> blink_caret() {
  State& s = state();
  Caret& c = s.caret;
  const Window* w = find_window(c.window);
  if (!w || !is_shown(*w) || c.hide_count > 0 || !s.composition.empty()) return std::nullopt;
  const long long half = half_periods_since(c, Clock::now());
  if (half != c.blink_half) {
    c.blink_half = half;
    caret_dirty();
  }
  return c.blink_start +
         std::chrono::milliseconds((half + 1) * std::max<UINT>(1, s.caret_blink_ms));
}

void destroy_caret_of(HWND window) {
  Caret& c = state().caret;
  if (c.window != window) return;
  caret_dirty();
  c = Caret{};
  if (state().text_input) {
    state().text_input = false;
    state().composition.clear();
    tell_screen();
  }
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

BOOL CreateCaret(HWND window, std::nullptr_t, int width, int height) {
  if (!find_window(window)) return FALSE;
  destroy_caret_of(state().caret.window);
  Caret& c = state().caret;
  c.window = window;
  c.width = width > 0 ? width : 1;
  c.height = height > 0 ? height : gfx::kFontHeight;
  c.pos = POINT{};
  c.hide_count = 1;
  restart_blink();
  return TRUE;
}

BOOL DestroyCaret() {
  if (!state().caret.window) return FALSE;
  destroy_caret_of(state().caret.window);
  return TRUE;
}

BOOL SetCaretPos(int x, int y) {
  Caret& c = state().caret;
  if (!c.window) return FALSE;
  caret_dirty();
  c.pos = POINT{x, y};
  restart_blink();
  caret_dirty();
  if (state().text_input) tell_screen();
  return TRUE;
}

BOOL ShowCaret(HWND window) {
  Caret& c = state().caret;
  if (!c.window || (window && window != c.window)) return FALSE;
  if (c.hide_count > 0) --c.hide_count;
  if (c.hide_count == 0) restart_blink();
  caret_dirty();
  return TRUE;
}

BOOL HideCaret(HWND window) {
  Caret& c = state().caret;
  if (!c.window || (window && window != c.window)) return FALSE;
  ++c.hide_count;
  caret_dirty();
  return TRUE;
}

UINT GetCaretBlinkTime() { return state().caret_blink_ms; }

void SetCaretBlinkTime(UINT milliseconds) {
  state().caret_blink_ms = std::max<UINT>(1, milliseconds);
  restart_blink();
  caret_dirty();
}

void plat::user::enable_text_input(HWND edit, bool enabled) {
  State& s = state();
  if (!enabled && s.focus != edit && s.text_input && s.caret.window && s.caret.window != edit)
    return;
  s.text_input = enabled;
  if (!enabled) s.composition.clear();
  caret_dirty();
  tell_screen();
}
