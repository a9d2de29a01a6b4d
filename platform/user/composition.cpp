// The input method's composition, drawn by the compositor over the control
// that has it: at the caret, clipped to the control's client area, its
// cursor kept in view by the control's own sideways scroll (an edit hears
// WM_IME_COMPOSITION) and, where that cannot, by scrolling the composition
// alone; the clause being converted in the highlight colours, the rest
// underlined. A composition still open when its
// control loses the focus is committed into that control. Also the notice
// that characters without a CP932 form were left out: the control's frame
// flashes and a one-line note stands below it for two seconds.
#include "user/composition.h"

#include <algorithm>

#include "kernel/codepage.h"
#include "user/caret.h"
#include "user/compose.h"
#include "user/context.h"
#include "user/message.h"
#include "user/metrics.h"
#include "user/window.h"

namespace plat::user {

namespace {

constexpr auto kNoticeTime = std::chrono::milliseconds(2000);
constexpr auto kFlashHalf = std::chrono::milliseconds(250);
constexpr long long kFlashHalves = 6;  // three flashes, then the note alone
constexpr int kNotePadding = 4;
constexpr int kFlashWidth = 2;
constexpr COLORREF kNoteBackground = RGB(255, 255, 192);
constexpr const char* kNoteText = "Shift-JIS にない文字は入力できません";

struct Composition {
  HWND owner;               // the control whose caret it stands at
  std::string text;         // CP932, as shown
  std::string committable;  // what a commit gives
  int cursor = 0;           // byte offsets into text
  int clause_start = 0;
  int clause_end = 0;
  int refused = 0;
  int scroll = 0;  // pixels of it hidden on the left
};

struct Notice {
  bool on = false;
  Clock::time_point since;
  long long half = -1;  // the flash half-period last drawn
  RECT frame{};         // the control, on screen
  RECT note{};
  std::string text;  // CP932
};

struct CompositionRecord {
  Composition composition;
  Notice notice;
};

CompositionRecord& record() { return part<CompositionRecord>(Part::Composition); }

// Where a composition stands: its first character's top-left and the clip,
// on screen. None when its control no longer shows the caret.
struct Layout {
  RECT clip;
  int x = 0;
  int y = 0;
};

std::optional<Layout> layout_of(const Composition& c) {
  Window* w = find_window(c.owner);
  if (!w || !is_shown(*w) || caret_window() != c.owner) return std::nullopt;
  const RECT caret = caret_screen_rect();
  return Layout{client_clip_on_screen(*w), caret.left - c.scroll, caret.top};
}

// The part of the screen the composition covers, its caret included.
RECT area_of(const Composition& c) {
  const std::optional<Layout> at = layout_of(c);
  if (!at || c.text.empty()) return RECT{};
  return gfx::intersect(
      RECT{at->x, at->y, at->x + gfx::text_width(c.text) + 1, at->y + gfx::kFontHeight}, at->clip);
}

int width_of(const Composition& c, int bytes) {
  return gfx::text_width(std::string_view(c.text).substr(0, static_cast<std::size_t>(bytes)));
}

CompositionSpan span_of(const Composition& c) {
  const bool clause = c.clause_end > c.clause_start;
  const int from = width_of(c, clause ? c.clause_start : c.cursor);
  return CompositionSpan{from, clause ? width_of(c, c.clause_end) : from};
}

// Where a span as shown ends: a cursor takes a pixel column of its own.
int shown_end(const CompositionSpan& span) { return std::max(span.to, span.from + 1); }

// What the control's own scroll left out of view of the clause being
// converted, or of the cursor, is brought in by scrolling the composition
// alone over the control.
void keep_cursor_in_view(Composition& c) {
  c.scroll = 0;
  const std::optional<Layout> at = layout_of(c);
  if (!at) return;
  const int origin = at->x;
  const int width = at->clip.right - at->clip.left;
  const CompositionSpan span = span_of(c);
  int scroll = 0;
  const int to = shown_end(span);
  if (origin + to > at->clip.right) scroll = origin + to - at->clip.right;
  if (origin - scroll + span.from < at->clip.left) {
    scroll = std::max(0, origin + span.from - at->clip.left - width / 3);
  }
  c.scroll = scroll;
}

std::optional<RECT> cursor_of(const Composition& c) {
  const std::optional<Layout> at = layout_of(c);
  if (!at || c.text.empty() || gfx::is_empty(at->clip)) return std::nullopt;
  const CompositionSpan span = span_of(c);
  const int x = std::clamp(at->x + span.from, at->clip.left, at->clip.right - 1);
  const int right = std::clamp(at->x + shown_end(span), x + 1, at->clip.right);
  return RECT{x, at->y, right, at->y + gfx::kFontHeight};
}

void notice_dirty(const Notice& n) {
  mark_dirty(n.frame);
  mark_dirty(n.note);
}

void outline(gfx::Surface& desk, const RECT& r, int thickness, gfx::Pixel color, const RECT& clip) {
  gfx::fill_rect(desk, RECT{r.left, r.top, r.right, r.top + thickness}, clip, color);
  gfx::fill_rect(desk, RECT{r.left, r.bottom - thickness, r.right, r.bottom}, clip, color);
  gfx::fill_rect(desk, RECT{r.left, r.top, r.left + thickness, r.bottom}, clip, color);
  gfx::fill_rect(desk, RECT{r.right - thickness, r.top, r.right, r.bottom}, clip, color);
}

long long half_periods(const Notice& n) { return (Clock::now() - n.since) / kFlashHalf; }

}  // namespace

bool composing() { return !record().composition.text.empty(); }

std::optional<RECT> composition_cursor_on_screen() { return cursor_of(record().composition); }

std::optional<CompositionSpan> composition_span(HWND window) {
  const Composition& c = record().composition;
  if (c.text.empty() || c.owner != window) return std::nullopt;
  return span_of(c);
}

void set_composition(const screen::InputEvent& e) {
  Composition& c = record().composition;
  mark_dirty(area_of(c));
  if (e.text.empty()) {
    c = Composition{};
    text_input_moved();
    return;
  }
  const int refused_before = c.owner == caret_window() ? c.refused : 0;
  c.owner = caret_window();
  c.text = e.text;
  c.committable = e.committable;
  const int size = static_cast<int>(c.text.size());
  c.cursor = std::clamp(e.cursor, 0, size);
  c.clause_start = std::clamp(e.clause_start, 0, size);
  c.clause_end = std::clamp(e.clause_end, c.clause_start, size);
  c.refused = e.refused;
  c.scroll = 0;
  send(c.owner, WM_IME_COMPOSITION, 0, 0);
  keep_cursor_in_view(c);
  mark_dirty(area_of(c));
  text_input_moved();
  if (c.refused > refused_before) tell_refused_characters();
}

void drop_composition() {
  Composition& c = record().composition;
  mark_dirty(area_of(c));
  c = Composition{};
}

void commit_composition() {
  Composition& c = record().composition;
  if (c.text.empty()) return;
  const HWND owner = c.owner;
  const std::string text = c.committable;
  drop_composition();
  const Window* w = find_window(owner);
  if (!w || w->dying) return;
  for (char byte : text) send(owner, WM_CHAR, static_cast<BYTE>(byte), 1);
}

void draw_composition(gfx::Surface& desk, const RECT& clip) {
  const Composition& c = record().composition;
  const std::optional<Layout> at = layout_of(c);
  if (!at || c.text.empty()) return;
  const RECT r = gfx::intersect(at->clip, clip);
  if (gfx::is_empty(r)) return;
  const gfx::Pixel text = sys_pixel(COLOR_WINDOWTEXT);
  const std::string_view all = c.text;
  // Three runs: before, inside and after the clause being converted.
  const int cuts[] = {0, c.clause_start, c.clause_end, static_cast<int>(all.size())};
  int x = at->x;
  for (int run = 0; run < 3; ++run) {
    const std::string_view piece = all.substr(static_cast<std::size_t>(cuts[run]),
                                              static_cast<std::size_t>(cuts[run + 1] - cuts[run]));
    if (piece.empty()) continue;
    const bool clause = run == 1;
    const int width =
        gfx::draw_text(desk, x, at->y, piece, clause ? sys_pixel(COLOR_HIGHLIGHTTEXT) : text, true,
                       clause ? sys_pixel(COLOR_HIGHLIGHT) : sys_pixel(COLOR_WINDOW), r);
    if (!clause) gfx::draw_underline(desk, x, at->y, width, r, text);
    x += width;
  }
  // While no clause is converted, the caret stands where the input method
  // keeps its cursor.
  if (c.clause_start == c.clause_end) {
    const int caret = at->x + width_of(c, c.cursor);
    gfx::fill_rect(desk, RECT{caret, at->y, caret + 1, at->y + gfx::kFontHeight}, r, text);
  }
}

void tell_refused_characters() {
  MessageBeep(0);
  const Window* w = find_window(GetFocus());
  if (!w) return;
  Notice& n = record().notice;
  if (n.on) notice_dirty(n);
  n.on = true;
  n.since = Clock::now();
  n.half = 0;
  n.frame = screen_rect(*w);
  if (n.text.empty()) kernel::utf8_to_cp932(kNoteText, n.text);
  const int width = gfx::text_width(n.text) + 2 * kNotePadding;
  const int height = gfx::kFontHeight + kNotePadding;
  const RECT desktop = desktop_rect();
  const int x = std::max(desktop.left, std::min(n.frame.left, desktop.right - width));
  const int below = n.frame.bottom + 2;
  const int y = below + height <= desktop.bottom ? below : std::max(0, n.frame.top - 2 - height);
  n.note = RECT{x, y, x + width, y + height};
  notice_dirty(n);
}

std::optional<Clock::time_point> turn_notice() {
  Notice& n = record().notice;
  if (!n.on) return std::nullopt;
  if (Clock::now() - n.since >= kNoticeTime) {
    n.on = false;
    notice_dirty(n);
    return std::nullopt;
  }
  const long long half = half_periods(n);
  if (half != n.half) {
    n.half = half;
    notice_dirty(n);
  }
  if (half + 1 >= kFlashHalves) return n.since + kNoticeTime;
  return n.since + (half + 1) * kFlashHalf;
}

void draw_notice(gfx::Surface& desk, const RECT& clip) {
  const Notice& n = record().notice;
  if (!n.on) return;
  const long long half = half_periods(n);
  if (half < kFlashHalves && half % 2 == 0) {
    outline(desk, n.frame, kFlashWidth, sys_pixel(COLOR_HIGHLIGHT), clip);
  }
  gfx::fill_rect(desk, n.note, clip, gfx::pixel_of(kNoteBackground));
  outline(desk, n.note, 1, sys_pixel(COLOR_WINDOWTEXT), clip);
  gfx::draw_text(desk, n.note.left + kNotePadding, n.note.top + kNotePadding / 2, n.text,
                 sys_pixel(COLOR_WINDOWTEXT), false, 0, clip);
}

}  // namespace plat::user
