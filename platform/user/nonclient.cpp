// The non-client area: one layout function (frame, caption with its boxes,
// menu bar, window scroll bars, client) shared by drawing, hit testing and
// the client rectangle, and the drawing of all of it into the window's
// top-level surface.
#include <algorithm>

#include "user/user_state.h"

namespace plat::user {

namespace {

constexpr int kCaption = 20;  // including the line under it
constexpr int kMenuBar = 20;  // including the line under it
constexpr int kScrollBar = 17;

RECT make_rect(int l, int t, int r, int b) { return RECT{l, t, std::max(l, r), std::max(t, b)}; }

bool contains(const RECT& r, POINT p) {
  return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

RECT offset(const RECT& r, POINT by) {
  return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

gfx::Pixel px(int color) { return gfx::pixel_of(sys_color(color)); }

void draw_button_box(gfx::Surface& s, const RECT& r, const RECT& clip, bool pressed) {
  gfx::fill_rect(s, r, clip, px(COLOR_BTNFACE));
  gfx::draw_bevel(s, r, clip, !pressed, pressed ? 1 : 2);
}

void draw_caption(Window& w, gfx::Surface& s, const NcLayout& l, POINT at, const RECT& clip) {
  const bool active = state().active == w.handle && !w.flashed;
  const RECT caption = offset(l.caption, at);
  gfx::fill_rect(s, caption, clip, px(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  gfx::draw_hline(s, caption.left, caption.right, caption.bottom, clip, px(COLOR_WINDOWFRAME));
  int text_left = caption.left + 4;
  int text_right = caption.right - 4;
  if (!gfx::is_empty(l.sysbox)) {
    const RECT box = offset(l.sysbox, at);
    gfx::fill_rect(s, box, clip, px(COLOR_BTNFACE));
    gfx::draw_vline(s, box.right, box.top, box.bottom, clip, px(COLOR_WINDOWFRAME));
    // The system-menu bar: a white bar with a shadow.
    const int y = (box.top + box.bottom) / 2 - 1;
    const RECT bar{box.left + 3, y, box.right - 3, y + 3};
    gfx::fill_rect(s, offset(bar, POINT{1, 1}), clip, px(COLOR_BTNSHADOW));
    gfx::fill_rect(s, bar, clip, px(COLOR_BTNHIGHLIGHT));
    gfx::draw_frame(s, bar, clip, px(COLOR_WINDOWFRAME));
    text_left = box.right + 4;
  }
  if (!gfx::is_empty(l.maxbox)) {
    const bool pressed = caption_button_pressed(w, HTMAXBUTTON);
    const RECT box = offset(offset(l.maxbox, at), POINT{pressed ? 1 : 0, pressed ? 1 : 0});
    draw_button_box(s, offset(l.maxbox, at), clip, pressed);
    if (w.show == ShowState::Maximized) {
      draw_arrow(s, RECT{box.left, box.top - 3, box.right, box.bottom - 3}, Arrow::Up, clip);
      draw_arrow(s, RECT{box.left, box.top + 4, box.right, box.bottom + 4}, Arrow::Down, clip);
    } else {
      draw_arrow(s, box, Arrow::Up, clip);
    }
    text_right = std::min(text_right, box.left - 4);
  }
  if (!gfx::is_empty(l.minbox)) {
    const bool pressed = caption_button_pressed(w, HTMINBUTTON);
    const RECT box = offset(offset(l.minbox, at), POINT{pressed ? 1 : 0, pressed ? 1 : 0});
    draw_button_box(s, offset(l.minbox, at), clip, pressed);
    draw_arrow(s, box, Arrow::Down, clip);
    text_right = std::min(text_right, box.left - 4);
  }
  const std::string title(gfx::fit_text(w.text, std::max(0, text_right - text_left)));
  const int width = gfx::text_width(title);
  const int x = text_left + std::max(0, (text_right - text_left - width) / 2);
  const int y = caption.top + (caption.bottom - caption.top - gfx::kFontHeight) / 2;
  const RECT text_clip =
      gfx::intersect(clip, RECT{text_left, caption.top, text_right, caption.bottom});
  gfx::draw_text(s, x, y, title, px(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT), false,
                 0, text_clip);
}

void draw_menu_bar(Window& w, gfx::Surface& s, const NcLayout& l, POINT at, const RECT& clip) {
  const RECT bar = offset(l.menubar, at);
  gfx::fill_rect(s, bar, clip, px(COLOR_MENU));
  gfx::draw_hline(s, bar.left, bar.right, bar.bottom, clip, px(COLOR_WINDOWFRAME));
  Menu* menu = find_menu(w.menu);
  if (!menu) return;
  const std::vector<RECT> items = menu_bar_items(w);
  const int lit_item = lit_bar_item(w);
  for (std::size_t i = 0; i < items.size() && i < menu->items.size(); ++i) {
    const RECT r = offset(items[i], at);
    const bool lit = lit_item == static_cast<int>(i);
    if (lit) gfx::fill_rect(s, r, clip, px(COLOR_HIGHLIGHT));
    const MenuDisplay d = menu_display(menu->items[i].text);
    const gfx::Pixel fg = px(lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    const int x = r.left + 8;
    const int y = r.top + (r.bottom - r.top - gfx::kFontHeight) / 2;
    gfx::draw_text(s, x, y, d.text, fg, false, 0, clip);
    if (d.underline >= 0) {
      const int ux = x + gfx::text_width(std::string_view(d.text).substr(0, d.underline));
      const bool dbcs = IsDBCSLeadByte(static_cast<BYTE>(d.text[d.underline]));
      const int uw = gfx::text_width(std::string_view(d.text).substr(d.underline, dbcs ? 2 : 1));
      gfx::draw_underline(s, ux, y, uw, clip, fg);
    }
  }
}

void draw_frame_border(Window& w, gfx::Surface& s, const NcLayout& l, const RECT& whole,
                       const RECT& clip) {
  const int b = l.border;
  if (b <= 0) return;
  gfx::draw_frame(s, whole, clip, px(COLOR_WINDOWFRAME));
  if (b == 1) return;
  const RECT inner{whole.left + b - 1, whole.top + b - 1, whole.right - b + 1,
                   whole.bottom - b + 1};
  const bool active = state().active == w.handle;
  int fill = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
  if (!(w.style & WS_THICKFRAME)) fill = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
  const RECT ring{whole.left + 1, whole.top + 1, whole.right - 1, whole.bottom - 1};
  for (int i = 0; i < b - 2; ++i) {
    gfx::draw_frame(s, RECT{ring.left + i, ring.top + i, ring.right - i, ring.bottom - i}, clip,
                    px(fill));
  }
  gfx::draw_frame(s, inner, clip, px(COLOR_WINDOWFRAME));
  if (w.style & WS_THICKFRAME) {
    // The corner notches of a sizing frame.
    const int n = kCaption + b;
    const gfx::Pixel line = px(COLOR_WINDOWFRAME);
    gfx::draw_hline(s, whole.left, whole.left + b, whole.top + n, clip, line);
    gfx::draw_hline(s, whole.right - b, whole.right, whole.top + n, clip, line);
    gfx::draw_hline(s, whole.left, whole.left + b, whole.bottom - n, clip, line);
    gfx::draw_hline(s, whole.right - b, whole.right, whole.bottom - n, clip, line);
    gfx::draw_vline(s, whole.left + n, whole.top, whole.top + b, clip, line);
    gfx::draw_vline(s, whole.right - n, whole.top, whole.top + b, clip, line);
    gfx::draw_vline(s, whole.left + n, whole.bottom - b, whole.bottom, clip, line);
    gfx::draw_vline(s, whole.right - n, whole.bottom - b, whole.bottom, clip, line);
  }
}

}  // namespace

NcLayout nc_layout_for(DWORD style, bool child, bool has_menu, int width, int height) {
  NcLayout l;
  const bool caption = (style & WS_CAPTION) == WS_CAPTION;
  if (style & WS_THICKFRAME) {
    l.border = 4;
  } else if ((!child && (style & DS_MODALFRAME)) || (style & WS_CAPTION) == WS_DLGFRAME) {
    l.border = child ? 2 : 4;
  } else if (style & WS_BORDER) {
    l.border = 1;
  }
  const int b = l.border;
  int top = b;
  if (caption) {
    l.caption = make_rect(b, b, width - b, b + kCaption - 1);
    top += kCaption;
    const int box = kCaption - 1;
    if (style & WS_SYSMENU) l.sysbox = make_rect(b, b, b + box, b + box);
    if (!child) {
      int right = width - b;
      if (style & WS_MAXIMIZEBOX) {
        l.maxbox = make_rect(right - box, b, right, b + box);
        right -= box;
      }
      if (style & WS_MINIMIZEBOX) l.minbox = make_rect(right - box, b, right, b + box);
    }
  }
  if (has_menu && !child) {
    l.menubar = make_rect(b, top, width - b, top + kMenuBar - 1);
    top += kMenuBar;
  }
  int right = width - b;
  int bottom = height - b;
  // A bordered child's scroll bar overlaps the border, as on the original.
  const int overlap = (child && b == 1) ? 1 : 0;
  if (style & WS_VSCROLL) {
    l.vscroll =
        make_rect(right - kScrollBar + overlap, top - overlap, right + overlap, bottom + overlap);
    right -= kScrollBar - overlap;
  }
  if (style & WS_HSCROLL) {
    l.hscroll =
        make_rect(b - overlap, bottom - kScrollBar + overlap, right + overlap, bottom + overlap);
    bottom -= kScrollBar - overlap;
    if (style & WS_VSCROLL) l.vscroll.bottom = bottom + overlap;
  }
  l.client = make_rect(b, top, right, bottom);
  return l;
}

NcLayout nc_layout(const Window& w) {
  const bool child = !is_top_level(w);
  const RECT& r = w.rect;
  return nc_layout_for(w.style, child, !child && static_cast<bool>(w.menu), r.right - r.left,
                       r.bottom - r.top);
}

void draw_nc(Window& w) {
  w.nc_dirty = false;
  Window* top = top_level_of(&w);
  if (!top || !top->surface || !is_shown(w)) return;
  gfx::Surface& s = *top->surface;
  const POINT at = surface_offset(w);
  const RECT whole{at.x, at.y, at.x + (w.rect.right - w.rect.left),
                   at.y + (w.rect.bottom - w.rect.top)};
  RECT clip = whole;
  if (!is_top_level(w)) {
    if (Window* parent = find_window(w.parent)) clip = gfx::intersect(clip, client_clip(*parent));
  }
  const NcLayout l = nc_layout(w);
  draw_frame_border(w, s, l, whole, clip);
  if (!gfx::is_empty(l.caption)) draw_caption(w, s, l, at, clip);
  if (!gfx::is_empty(l.menubar)) draw_menu_bar(w, s, l, at, clip);
  if (!gfx::is_empty(l.vscroll)) {
    draw_scroll_bar(s,
                    scroll_geometry(offset(l.vscroll, at), true, shown_info(w, SB_VERT, w.vscroll)),
                    clip, pressed_part(w, SB_VERT));
  }
  if (!gfx::is_empty(l.hscroll)) {
    draw_scroll_bar(
        s, scroll_geometry(offset(l.hscroll, at), false, shown_info(w, SB_HORZ, w.hscroll)), clip,
        pressed_part(w, SB_HORZ));
  }
  if (!gfx::is_empty(l.vscroll) && !gfx::is_empty(l.hscroll)) {
    const RECT corner{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
    gfx::fill_rect(s, offset(corner, at), clip, px(COLOR_BTNFACE));
  }
  mark_window_dirty(w);
}

LRESULT nc_hit_test(const Window& w, POINT screen) {
  if (is_top_level(w) && w.show == ShowState::Minimized) return HTCAPTION;
  const RECT r = screen_rect(w);
  if (!contains(r, screen)) return HTNOWHERE;
  const POINT p{screen.x - r.left, screen.y - r.top};
  const NcLayout l = nc_layout(w);
  if (contains(l.client, p)) return HTCLIENT;
  if (contains(l.vscroll, p)) return HTVSCROLL;
  if (contains(l.hscroll, p)) return HTHSCROLL;
  if (contains(l.sysbox, p)) return HTSYSMENU;
  if (contains(l.minbox, p)) return HTMINBUTTON;
  if (contains(l.maxbox, p)) return HTMAXBUTTON;
  if (contains(l.menubar, p)) return HTMENU;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  if ((w.style & WS_THICKFRAME) && w.show == ShowState::Normal) {
    const int b = l.border;
    const int corner = kCaption + b;
    const bool left = p.x < b;
    const bool right = p.x >= width - b;
    const bool top = p.y < b;
    const bool bottom = p.y >= height - b;
    if (left || right || top || bottom) {
      const bool near_top = p.y < corner;
      const bool near_bottom = p.y >= height - corner;
      const bool near_left = p.x < corner;
      const bool near_right = p.x >= width - corner;
      if ((top || left) && near_top && near_left) return HTTOPLEFT;
      if ((top || right) && near_top && near_right) return HTTOPRIGHT;
      if ((bottom || left) && near_bottom && near_left) return HTBOTTOMLEFT;
      if ((bottom || right) && near_bottom && near_right) return HTBOTTOMRIGHT;
      if (left) return HTLEFT;
      if (right) return HTRIGHT;
      if (top) return HTTOP;
      return HTBOTTOM;
    }
  }
  if (contains(l.caption, p)) return HTCAPTION;
  return HTBORDER;
}

}  // namespace plat::user
