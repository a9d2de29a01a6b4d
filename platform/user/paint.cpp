// Painting: update rectangles, BeginPaint/EndPaint with the background
// erase and the record of the paint's text runs, and GetDC/ReleaseDC. Every
// context draws into the surface of the window's top-level window.
#include "user/paint.h"

#include <algorithm>

#include "user/compose.h"
#include "user/drive.h"
#include "user/message.h"
#include "user/nonclient.h"
#include "user/startup.h"
#include "user/testing.h"
#include "user/window.h"

namespace plat::user {

namespace {

struct Paint {
  RECT update;  // client coordinates; empty when nothing to paint
  bool erase = false;
  gdi::TextLog painted_text;  // of the last completed WM_PAINT
  gdi::TextLog painting_text;
  bool in_paint = false;
};

Paint& paint_of(Window& w) { return window_part<Paint>(w, WindowPart::Paint); }

RECT unite(const RECT& a, const RECT& b) {
  if (gfx::is_empty(a)) return b;
  if (gfx::is_empty(b)) return a;
  return RECT{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

RECT client_size(const Window& w) {
  const RECT c = client_in_window(w);
  return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

gfx::Surface* surface_of(Window& w) {
  Window* top = top_level_of(&w);
  return top && top->surface ? top->surface.get() : nullptr;
}

HDC make_dc(Window& w, const RECT& client_part, gdi::TextLog* log) {
  gfx::Surface* surface = surface_of(w);
  if (!surface) return HDC();
  const POINT off = surface_offset(w);
  const RECT c = client_in_window(w);
  gdi::DcTarget target;
  target.surface = surface;
  target.origin = POINT{off.x + c.left, off.y + c.top};
  target.clip =
      gfx::intersect(gfx::offset(client_part, target.origin.x, target.origin.y), client_clip(w));
  target.text_log = log;
  return gdi::create_dc(target);
}

}  // namespace

bool needs_paint(const Window& w) {
  const Paint* paint = existing_window_part<Paint>(w, WindowPart::Paint);
  return paint && !gfx::is_empty(paint->update);
}

const gdi::TextLog& painted_text(const Window& w) {
  static const gdi::TextLog kNone;
  const Paint* paint = existing_window_part<Paint>(w, WindowPart::Paint);
  return paint ? paint->painted_text : kNone;
}

void invalidate_tree(Window& w, const RECT& client_rect, bool erase) {
  const RECT whole = client_size(w);
  const RECT part = gfx::intersect(client_rect, whole);
  if (gfx::is_empty(part)) return;
  Paint& paint = paint_of(w);
  paint.update = unite(paint.update, part);
  paint.erase = paint.erase || erase;
  // Children share the parent's surface, so what the parent paints over
  // they paint again.
  for (HWND child : w.children) {
    Window* k = find_window(child);
    if (!k || !k->visible) continue;
    const RECT overlap = gfx::intersect(part, k->rect);
    if (gfx::is_empty(overlap)) continue;
    invalidate_frame(*k);
    const RECT kc = client_in_window(*k);
    const RECT local{overlap.left - k->rect.left - kc.left, overlap.top - k->rect.top - kc.top,
                     overlap.right - k->rect.left - kc.left, overlap.bottom - k->rect.top - kc.top};
    invalidate_tree(*k, local, true);
  }
}

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

void plat::user::invalidate_all(Window& w) { invalidate_tree(w, client_size(w), true); }

void InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
  Window* w = find_window(window);
  if (!w) return;
  invalidate_tree(*w, rect ? *rect : client_size(*w), erase != FALSE);
}

void ValidateRect(HWND window, const RECT* rect) {
  Window* w = find_window(window);
  if (!w) return;
  Paint& paint = paint_of(*w);
  // With one rectangle per window, only a rectangle that covers the whole
  // update area can validate it.
  const RECT covered = rect ? gfx::intersect(paint.update, *rect) : paint.update;
  if (covered.left == paint.update.left && covered.top == paint.update.top &&
      covered.right == paint.update.right && covered.bottom == paint.update.bottom) {
    paint.update = RECT{};
    paint.erase = false;
  }
}

HDC BeginPaint(HWND window, PAINTSTRUCT* paint) {
  Window* w = find_window(window);
  if (!w || !paint) return HDC();
  Paint& record = paint_of(*w);
  const RECT update = gfx::is_empty(record.update) ? RECT{} : record.update;
  const bool erase = record.erase;
  record.update = RECT{};
  record.erase = false;
  record.painting_text.clear();
  record.in_paint = true;
  const HDC dc = make_dc(*w, update, &record.painting_text);
  paint->hdc = dc;
  paint->rcPaint = update;
  paint->fErase = FALSE;
  if (erase && dc) {
    // The erase is not the window's own text.
    gdi::TextLog* log = gdi::replace_text_log(dc, nullptr);
    const LRESULT erased = send(window, WM_ERASEBKGND, dc.value, 0);
    gdi::replace_text_log(dc, log);
    paint->fErase = erased ? FALSE : TRUE;
  }
  if ((w = find_window(window))) mark_window_dirty(*w);
  return dc;
}

void EndPaint(HWND window, const PAINTSTRUCT* paint) {
  if (paint && paint->hdc) gdi::destroy_dc(paint->hdc);
  Window* w = find_window(window);
  if (!w) return;
  Paint& record = paint_of(*w);
  if (record.in_paint) {
    // Swapped, not moved: the next paint reuses the older log's strings.
    std::swap(record.painted_text, record.painting_text);
    record.painting_text.clear();
    record.in_paint = false;
  }
  mark_window_dirty(*w);
}

HDC GetDC(HWND window) {
  Window* w = find_window(window);
  if (!w) return HDC();
  mark_window_dirty(*w);
  return make_dc(*w, client_size(*w), nullptr);
}

int ReleaseDC(HWND window, HDC dc) {
  if (!dc || !gdi::is_dc(dc)) return 0;
  gdi::destroy_dc(dc);
  if (Window* w = find_window(window)) mark_window_dirty(*w);
  return 1;
}

void plat::user::present_desktop() {
  ensure_started();
  if (screen_shows_frames()) compose();
}

void plat::user::compose_desktop(bool whole) {
  ensure_started();
  if (whole) mark_dirty(desktop_rect());
  compose();
}
