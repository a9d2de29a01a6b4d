// The compositor: the teal desktop, the icons of minimised windows with
// their titles, the windows' surfaces in z-order, an open menu, the caret,
// the input method's composition and the notice of refused characters. Only
// the changed region is redrawn and presented.
#include "user/compose.h"

#include <algorithm>

#include "user/caret.h"
#include "user/composition.h"
#include "user/context.h"
#include "user/drive.h"
#include "user/icon.h"
#include "user/menu.h"
#include "user/metrics.h"
#include "user/startup.h"
#include "user/window.h"
#include "user/window_switch.h"

namespace plat::user {

namespace {

struct Desktop {
  std::unique_ptr<screen::Screen> screen;
  gfx::Surface surface;
  RECT dirty;  // composed and presented by the next compose()
};

Desktop& desktop() { return part<Desktop>(Part::Desktop); }

void draw_icon_of(gfx::Surface& desk, const Window& w, const RECT& clip) {
  const RECT r = icon_rect(w);
  if (const gfx::IndexedImage* image = icon_image(class_icon(w))) {
    gfx::draw_indexed(desk, r.left, r.top, *image, clip);
  }
  const std::vector<std::string_view> lines = icon_title_lines(w.text);
  int widest = 0;
  for (std::string_view line : lines) widest = std::max(widest, gfx::text_width(line));
  // The active icon's title stands in one box of the caption colour.
  if (GetActiveWindow() == w.handle && !w.flashed && !lines.empty()) {
    gfx::fill_rect(desk, icon_title_rect(w, lines.size(), widest), clip,
                   sys_pixel(COLOR_ACTIVECAPTION));
  }
  const int centre = (r.left + r.right) / 2;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const int x = centre - gfx::text_width(lines[i]) / 2;
    const int y = r.bottom + 2 + static_cast<int>(i) * gfx::kFontHeight;
    gfx::draw_text(desk, x, y, lines[i], sys_pixel(COLOR_CAPTIONTEXT), false, 0, clip);
  }
}

bool shows_surface(const Window& w) {
  return w.visible && w.show != ShowState::Minimized && w.surface;
}

bool covers(const RECT& outer, const RECT& inner) {
  return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
         outer.bottom >= inner.bottom;
}

}  // namespace

// The desktop's pixels, made when they are first composed.
gfx::Surface& desktop_pixels(Desktop& d) {
  if (d.surface.width == 0 && d.screen) {
    d.surface.resize(d.screen->width(), d.screen->height(), sys_pixel(COLOR_BACKGROUND));
  }
  return d.surface;
}

void attach_screen(std::unique_ptr<screen::Screen> screen) {
  Desktop& d = desktop();
  d.screen = std::move(screen);
  d.surface = gfx::Surface();
  d.dirty = desktop_rect();
}

screen::Screen* attached_screen() { return desktop().screen.get(); }

screen::Screen& current_screen() {
  ensure_started();
  return *desktop().screen;
}

const gfx::Surface& desktop_surface() {
  ensure_started();
  compose();
  return desktop().surface;
}

bool screen_shows_frames() {
  const Desktop& d = desktop();
  return d.screen && d.screen->shows_frames();
}

RECT desktop_rect() {
  const Desktop& d = desktop();
  return d.screen ? RECT{0, 0, d.screen->width(), d.screen->height()} : RECT{};
}

void mark_dirty(const RECT& r) {
  RECT& dirty = desktop().dirty;
  const RECT clipped = gfx::intersect(r, desktop_rect());
  if (gfx::is_empty(clipped)) return;
  if (gfx::is_empty(dirty)) {
    dirty = clipped;
  } else {
    dirty = RECT{std::min(dirty.left, clipped.left), std::min(dirty.top, clipped.top),
                 std::max(dirty.right, clipped.right), std::max(dirty.bottom, clipped.bottom)};
  }
}

void compose() {
  const std::vector<HWND>& zorder = z_order();
  Desktop& d = desktop();
  const RECT dirty = d.dirty;
  if (gfx::is_empty(dirty)) return;
  d.dirty = RECT{};
  gfx::Surface& desk = desktop_pixels(d);
  // The topmost window whose surface covers the whole changed region hides
  // the desktop, the icons and every window below it: composing starts there.
  std::size_t lowest = zorder.size();  // index in zorder, topmost first
  for (std::size_t i = 0; i < zorder.size(); ++i) {
    const Window* w = find_window(zorder[i]);
    if (w && shows_surface(*w) && covers(surface_on_screen(*w), dirty)) {
      lowest = i;
      break;
    }
  }
  if (lowest == zorder.size()) {
    gfx::fill_rect(desk, dirty, dirty, sys_pixel(COLOR_BACKGROUND));
    for (auto it = zorder.rbegin(); it != zorder.rend(); ++it) {
      Window* w = find_window(*it);
      if (w && w->visible && w->show == ShowState::Minimized) draw_icon_of(desk, *w, dirty);
    }
  }
  for (std::size_t i = std::min(lowest + 1, zorder.size()); i-- > 0;) {
    const Window* w = find_window(zorder[i]);
    if (!w || !shows_surface(*w)) continue;
    const RECT at = surface_on_screen(*w);
    const RECT src{0, 0, w->surface->width, w->surface->height};
    gfx::copy_surface(desk, at.left, at.top, *w->surface, src, dirty);
  }
  draw_menu_overlay(desk, dirty);
  draw_switch_box(desk, dirty);
  draw_caret(desk, dirty);
  draw_composition(desk, dirty);
  draw_notice(desk, dirty);
  if (d.screen) d.screen->present(desk, dirty);
}

}  // namespace plat::user
