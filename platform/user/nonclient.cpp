// The non-client area: one layout function (frame, caption with its boxes,
// menu bar, window scroll bars, client) shared by drawing, hit testing and
// the client rectangle, and the drawing of all of it into the window's
// top-level surface.
#include "user/nonclient.h"

#include <algorithm>

#include "user/frame_drag.h"
#include "user/menu.h"
#include "user/metrics.h"
#include "user/painter.h"
#include "user/scrollbar.h"
#include "user/window.h"

namespace plat::user {

namespace {

constexpr int kCaption = 20;  // including the line under it
constexpr int kScrollBar = 17;

// Right and bottom are pulled up to left and top, so a part with no room becomes empty and not
// inverted: left 4 with right 2 gives 4 to 4. The drawing code then skips it by its is_empty test.
RECT make_rect(int l, int t, int r, int b) { return RECT{l, t, std::max(l, r), std::max(t, b)}; }

// A caption box (minimise, maximise): a raised face that sinks while held.
void draw_caption_box(HDC dc, const RECT& box, bool pressed) {
  paint_face(dc, box, !pressed, pressed ? 1 : 2);
}

void draw_caption(Window& w, HDC dc, const NcLayout& l) {
  // A flashed window is drawn in the inactive colours even while it is the active one; the frame's
  // border does not take part in this.
  const bool active = GetActiveWindow() == w.handle && !w.flashed;
  const RECT& caption = l.caption;
  const COLORREF frame = sys_color(COLOR_WINDOWFRAME);
  paint_fill(dc, caption, sys_color(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION));
  // caption.bottom is the row just below the caption rectangle, the last of the kCaption rows.
  paint_hline(dc, caption.left, caption.right, caption.bottom, frame);
  int text_left = caption.left + 4;
  int text_right = caption.right - 4;
  // An empty box means the style does not ask for it. Each box present narrows the room for the
  // title by moving text_left or text_right.
  if (!gfx::is_empty(l.sysbox)) {
    const RECT& box = l.sysbox;
    paint_fill(dc, box, sys_color(COLOR_BTNFACE));
    paint_vline(dc, box.right, box.top, box.bottom, frame);
    // The system-menu bar: a white bar with a shadow.
    const int y = (box.top + box.bottom) / 2 - 1;
    const RECT bar{box.left + 3, y, box.right - 3, y + 3};
    paint_fill(dc, gfx::offset(bar, 1, 1), sys_color(COLOR_BTNSHADOW));
    paint_fill(dc, bar, sys_color(COLOR_BTNHIGHLIGHT));
    paint_outline(dc, bar, frame);
    text_left = box.right + 4;
  }
  if (!gfx::is_empty(l.maxbox)) {
    const bool pressed = caption_button_pressed(w, HTMAXBUTTON);
    const int shift = pressed ? 1 : 0;
    // Only the arrow moves with the press; the face is drawn at the box's own place.
    const RECT box = gfx::offset(l.maxbox, shift, shift);
    draw_caption_box(dc, l.maxbox, pressed);
    // A maximised window shows both arrows, 3 pixels up and 4 down from the centre, as the box now
    // restores the window.
    if (w.show == ShowState::Maximized) {
      paint_arrow(dc, gfx::offset(box, 0, -3), Arrow::Up);
      paint_arrow(dc, gfx::offset(box, 0, 4), Arrow::Down);
    } else {
      paint_arrow(dc, box, Arrow::Up);
    }
    text_right = std::min(text_right, box.left - 4);
  }
  if (!gfx::is_empty(l.minbox)) {
    const bool pressed = caption_button_pressed(w, HTMINBUTTON);
    const int shift = pressed ? 1 : 0;
    const RECT box = gfx::offset(l.minbox, shift, shift);
    draw_caption_box(dc, l.minbox, pressed);
    paint_arrow(dc, box, Arrow::Down);
    text_right = std::min(text_right, box.left - 4);
  }
  // The boxes can leave no room at all in a narrow window, so the width is held at 0 or more.
  const std::string title(gfx::fit_text(w.text, std::max(0, text_right - text_left)));
  const int width = gfx::text_width(title);
  // Centred between the boxes and not in the whole caption: a title 80 pixels wide in a room of
  // 200 starts 60 pixels in.
  const int x = text_left + std::max(0, (text_right - text_left - width) / 2);
  const int y = caption.top + (caption.bottom - caption.top - gfx::kFontHeight) / 2;
  // The clip and colours must not last beyond the title, as the menu bar and scroll bars are drawn
  // later through the same context.
  SaveDC(dc);
  IntersectClipRect(dc, text_left, caption.top, text_right, caption.bottom);
  SetTextColor(dc, sys_color(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, x, y, title.c_str(), static_cast<int>(title.size()));
  RestoreDC(dc, -1);
}

void draw_menu_bar(Window& w, HDC dc, const NcLayout& l) {
  const RECT& bar = l.menubar;
  paint_fill(dc, bar, sys_color(COLOR_MENU));
  paint_hline(dc, bar.left, bar.right, bar.bottom, sys_color(COLOR_WINDOWFRAME));
  Menu* menu = find_menu(w.menu);
  // The bar is filled before this test, so a handle that finds no menu leaves an empty bar and not
  // old pixels.
  if (!menu) return;
  const std::vector<RECT> items = menu_bar_items(w);
  const int lit_item = lit_bar_item(w);
  SetBkMode(dc, TRANSPARENT);
  // Rectangles and items come from separate sources, so the loop stops at the shorter of the two.
  for (std::size_t i = 0; i < items.size() && i < menu->items.size(); ++i) {
    const RECT& r = items[i];
    const bool lit = lit_item == static_cast<int>(i);
    if (lit) paint_fill(dc, r, sys_color(COLOR_HIGHLIGHT));
    const bool grey = menu->items[i].grayed;
    // Grey wins over the highlight: a lit but grayed item keeps grey text on the highlight colour.
    SetTextColor(dc,
                 sys_color(grey ? COLOR_GRAYTEXT : (lit ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT)));
    const int y = r.top + (r.bottom - r.top - gfx::kFontHeight) / 2;
    draw_mnemonic_text(dc, r.left + 8, y, menu_display(menu->items[i].text));
  }
}

void draw_frame_border(Window& w, HDC dc, const NcLayout& l, const RECT& whole) {
  const int b = l.border;
  if (b <= 0) return;
  const COLORREF line = sys_color(COLOR_WINDOWFRAME);
  paint_outline(dc, whole, line);
  if (b == 1) return;
  // For a border of 4 the outer line is at pixel 0, the fill at 1 and 2 and this inner line at 3.
  // For a border of 2 the loop below does not run and the two lines touch.
  const RECT inner{whole.left + b - 1, whole.top + b - 1, whole.right - b + 1,
                   whole.bottom - b + 1};
  const bool active = GetActiveWindow() == w.handle;
  int fill = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
  // A frame that cannot be sized takes the caption's colours instead of the border's.
  if (!(w.style & WS_THICKFRAME)) fill = active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION;
  const RECT ring{whole.left + 1, whole.top + 1, whole.right - 1, whole.bottom - 1};
  for (int i = 0; i < b - 2; ++i) {
    paint_outline(dc, RECT{ring.left + i, ring.top + i, ring.right - i, ring.bottom - i},
                  sys_color(fill));
  }
  paint_outline(dc, inner, line);
  if (w.style & WS_THICKFRAME) {
    // The corner notches of a sizing frame.
    const int n = kCaption + b;
    paint_hline(dc, whole.left, whole.left + b, whole.top + n, line);
    paint_hline(dc, whole.right - b, whole.right, whole.top + n, line);
    paint_hline(dc, whole.left, whole.left + b, whole.bottom - n, line);
    paint_hline(dc, whole.right - b, whole.right, whole.bottom - n, line);
    paint_vline(dc, whole.left + n, whole.top, whole.top + b, line);
    paint_vline(dc, whole.right - n, whole.top, whole.top + b, line);
    paint_vline(dc, whole.left + n, whole.bottom - b, whole.bottom, line);
    paint_vline(dc, whole.right - n, whole.bottom - b, whole.bottom, line);
  }
}

}  // namespace

NcLayout nc_layout_for(DWORD style, bool child, int menu_rows, int width, int height) {
  NcLayout l;
  // WS_CAPTION is made of two bits, WS_BORDER and WS_DLGFRAME, so both must be set; either one
  // alone means a border without a caption.
  const bool caption = (style & WS_CAPTION) == WS_CAPTION;
  if (style & WS_THICKFRAME) {
    l.border = 4;
  } else if ((!child && (style & DS_MODALFRAME)) || (style & WS_CAPTION) == WS_DLGFRAME) {
    l.border = child ? 2 : 4;
  } else if (style & WS_BORDER) {
    // A caption with neither a sizing nor a modal frame also ends here, as WS_CAPTION contains
    // WS_BORDER.
    l.border = 1;
  }
  const int b = l.border;
  int top = b;
  if (caption) {
    // One row less than kCaption, which leaves the last row for the line that draw_caption puts
    // under it.
    l.caption = make_rect(b, b, width - b, b + kCaption - 1);
    top += kCaption;
    const int box = kCaption - 1;
    if (style & WS_SYSMENU) l.sysbox = make_rect(b, b, b + box, b + box);
    if (!child) {
      // The boxes are laid from the right edge inwards, so the minimise box takes the corner when
      // there is no maximise box.
      int right = width - b;
      if (style & WS_MAXIMIZEBOX) {
        l.maxbox = make_rect(right - box, b, right, b + box);
        right -= box;
      }
      if (style & WS_MINIMIZEBOX) l.minbox = make_rect(right - box, b, right, b + box);
    }
  }
  if (menu_rows > 0 && !child) {
    // The last row of the bar's height is left for the line under it, as with the caption.
    l.menubar = make_rect(b, top, width - b, top + menu_rows * kMenuBarRow - 1);
    top += menu_rows * kMenuBarRow;
  }
  int right = width - b;
  int bottom = height - b;
  // A bordered child's scroll bar overlaps the border, as on the original.
  const int overlap = (child && b == 1) ? 1 : 0;
  if (style & WS_VSCROLL) {
    // In a bordered child 100 pixels wide, right is 99 and the bar runs from 83 to 100, over the
    // border. The client then ends at 83, so it gives up 16 pixels and not 17.
    l.vscroll =
        make_rect(right - kScrollBar + overlap, top - overlap, right + overlap, bottom + overlap);
    right -= kScrollBar - overlap;
  }
  if (style & WS_HSCROLL) {
    // Uses right after the vertical bar has reduced it, so the horizontal bar stops there and the
    // corner between the two stays free.
    l.hscroll =
        make_rect(b - overlap, bottom - kScrollBar + overlap, right + overlap, bottom + overlap);
    bottom -= kScrollBar - overlap;
    // The vertical bar was laid out to the full height, before it was known that a horizontal one
    // follows, so it is shortened now.
    if (style & WS_VSCROLL) l.vscroll.bottom = bottom + overlap;
  }
  l.client = make_rect(b, top, right, bottom);
  return l;
}

NcLayout nc_layout(const Window& w) {
  const bool child = !is_top_level(w);
  const RECT& r = w.rect;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // The menu bar takes as many rows as its items need at this width.
  int rows = 0;
  if (!child && w.menu) {
    // A trial layout with one row supplies the bar's width, which does not depend on the number of
    // rows; menu_bar_rows then counts how many the items fill.
    const RECT first_row = nc_layout_for(w.style, false, 1, width, height).menubar;
    rows = menu_bar_rows(w, first_row);
  }
  return nc_layout_for(w.style, child, rows, width, height);
}

namespace {

struct Frame {
  // Starts true, so the first draw_frame_if_invalid of a new window tries to draw its frame.
  bool invalid = true;
};

Frame& frame_of(Window& w) { return window_part<Frame>(w, WindowPart::Frame); }

// The frame draws through a context whose origin is the window's top-left
// corner, clipped to the window (and, for a child, to its parent's client).
void draw_nc(Window& w) {
  // Cleared before the tests below, so a hidden window or one without a surface loses its mark
  // without being drawn. It has to be marked again with invalidate_frame once it can be shown.
  frame_of(w).invalid = false;
  Window* top = top_level_of(&w);
  if (!top || !top->surface || !is_shown(w)) return;
  const POINT at = surface_offset(w);
  const RECT whole{0, 0, w.rect.right - w.rect.left, w.rect.bottom - w.rect.top};
  // The clip is in the surface's coordinates, hence the shift by at, while whole and the layout
  // count from the window's own corner.
  RECT clip = gfx::offset(whole, at.x, at.y);
  if (!is_top_level(w)) {
    if (Window* parent = find_window(w.parent)) clip = gfx::intersect(clip, client_clip(*parent));
  }
  const HDC dc = gdi::create_dc({top->surface.get(), at, clip, nullptr});
  if (!dc) return;
  const NcLayout l = nc_layout(w);
  // The border goes first, because the scroll bars of a bordered child overlap it and must end up
  // on top.
  draw_frame_border(w, dc, l, whole);
  if (!gfx::is_empty(l.caption)) draw_caption(w, dc, l);
  if (!gfx::is_empty(l.menubar)) draw_menu_bar(w, dc, l);
  if (!gfx::is_empty(l.vscroll)) {
    draw_scroll_bar(dc, scroll_geometry(l.vscroll, true, shown_info(w, SB_VERT)),
                    pressed_part(w, SB_VERT));
  }
  if (!gfx::is_empty(l.hscroll)) {
    draw_scroll_bar(dc, scroll_geometry(l.hscroll, false, shown_info(w, SB_HORZ)),
                    pressed_part(w, SB_HORZ));
  }
  // Neither bar covers the square where they meet, so it is filled here, and only when both exist.
  if (!gfx::is_empty(l.vscroll) && !gfx::is_empty(l.hscroll)) {
    const RECT corner{l.vscroll.left, l.hscroll.top, l.vscroll.right, l.hscroll.bottom};
    paint_fill(dc, corner, sys_color(COLOR_BTNFACE));
  }
  // The context was made for this one drawing and is destroyed on the only path that follows its
  // creation.
  gdi::destroy_dc(dc);
  mark_window_dirty(w);
}

}  // namespace

void invalidate_frame(Window& w) { frame_of(w).invalid = true; }

void draw_frame_if_invalid(Window& w) {
  if (frame_of(w).invalid) draw_nc(w);
}

LRESULT nc_hit_test(const Window& w, POINT screen) {
  // A minimised top-level window counts as caption all over; this comes before the rectangle test,
  // so the point is not even looked at.
  if (is_top_level(w) && w.show == ShowState::Minimized) return HTCAPTION;
  const RECT r = screen_rect(w);
  if (!gfx::contains(r, screen)) return HTNOWHERE;
  // The layout counts from the window's corner, so the screen point is moved there first.
  const POINT p{screen.x - r.left, screen.y - r.top};
  const NcLayout l = nc_layout(w);
  if (gfx::contains(l.client, p)) return HTCLIENT;
  // Tested before the frame, since a bordered child's bars cover part of its border. The boxes
  // likewise come before the caption that contains them.
  if (gfx::contains(l.vscroll, p)) return HTVSCROLL;
  if (gfx::contains(l.hscroll, p)) return HTHSCROLL;
  if (gfx::contains(l.sysbox, p)) return HTSYSMENU;
  if (gfx::contains(l.minbox, p)) return HTMINBUTTON;
  if (gfx::contains(l.maxbox, p)) return HTMAXBUTTON;
  if (gfx::contains(l.menubar, p)) return HTMENU;
  const int width = r.right - r.left;
  const int height = r.bottom - r.top;
  // Only a window in its normal state can be sized; at any other time its sizing border falls
  // through to HTBORDER.
  if ((w.style & WS_THICKFRAME) && w.show == ShowState::Normal) {
    const int b = l.border;
    // With a border of 4 the corner zones reach 24 pixels along each edge: in a window 300 wide,
    // the point (10, 2) sizes the top left corner and (100, 2) the top edge only.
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
      // In a window smaller than two corner zones a point can be near both ends; the first match
      // wins, so top goes before bottom and left before right.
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
  if (gfx::contains(l.caption, p)) return HTCAPTION;
  // What is left belongs to no part: the border, the lines under the caption and menu bar, and the
  // square between two scroll bars.
  return HTBORDER;
}

}  // namespace plat::user
