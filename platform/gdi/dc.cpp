// Device contexts on surfaces: their creation, colours and background mode,
// the saved states and the clip, and the rectangles and lines drawn through
// them in client coordinates.
#include "gdi/gdi_state.h"

namespace plat::gdi {

namespace {

// Keeps a DeviceContext behind each HDC in the shared object table and draws through it. Calls
// look the context up by handle and give their failure value when there is none. Drawing calls
// shift client coordinates by the target's origin and pass gfx the target's clip, which is already
// in surface coordinates. A context without a surface still keeps its colours, position and saved
// states, but nothing is drawn. SaveDC, RestoreDC and IntersectClipRect work on the same settings
// and clip that the drawing calls read.
DeviceContext* context_of(HDC dc) { return find_object<DeviceContext>(dc.value); }

// A client rectangle moved to the surface behind the context.
RECT on_surface(const DcTarget& t, const RECT& r) { return gfx::offset(r, t.origin.x, t.origin.y); }

}  // namespace

HDC create_dc(const DcTarget& target) {
  const WORD handle = allocate_handle();
  // No handle could be allocated; the caller gets a null HDC and nothing is added to the table.
  if (handle == 0) return HDC();
  DeviceContext dc;
  dc.target = target;
  // A new context starts with stock objects selected, so drawing works before the first
  // SelectObject.
  dc.settings.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc.settings.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  dc.settings.pen = static_cast<HPEN>(GetStockObject(BLACK_PEN));
  state().objects.emplace(handle, GdiObject{dc, false});
  return HDC(handle);
}

void destroy_dc(HDC dc) {
  // The table also holds brushes and pens; the typed lookup keeps a handle of another kind from
  // being erased here.
  if (context_of(dc)) state().objects.erase(dc.value);
}

bool is_dc(HDC dc) { return context_of(dc) != nullptr; }

// Returns the log it replaces, so that a caller can put it back afterwards. Null means either that
// there was no log or that the handle is no context.
TextLog* replace_text_log(HDC dc, TextLog* log) {
  DeviceContext* context = context_of(dc);
  if (!context) return nullptr;
  TextLog* previous = context->target.text_log;
  context->target.text_log = log;
  return previous;
}

void fill_solid(HDC dc, const RECT& rect, COLORREF color) {
  const DeviceContext* context = context_of(dc);
  if (!context || !context->target.surface) return;
  const DcTarget& t = context->target;
  // Only the rectangle is shifted; adding the origin to the clip as well would move it twice.
  gfx::fill_rect(*t.surface, on_surface(t, rect), t.clip, gfx::pixel_of(color));
}

void draw_image(HDC dc, int x, int y, const gfx::IndexedImage& image) {
  const DeviceContext* context = context_of(dc);
  if (!context || !context->target.surface) return;
  const DcTarget& t = context->target;
  gfx::draw_indexed(*t.surface, x + t.origin.x, y + t.origin.y, image, t.clip);
}

}  // namespace plat::gdi

using namespace plat::gdi;

namespace {

// Replaces one colour of a context; the previous one, or CLR_INVALID for a
// handle that is not a context.
COLORREF replace_color(HDC dc, COLORREF DcSettings::*which, COLORREF color) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return CLR_INVALID;
  const COLORREF previous = context->settings.*which;
  // Clearing the high byte means a stored colour can never equal CLR_INVALID: setting 0xFFFFFFFF
  // stores 0x00FFFFFF. The returned previous colour is therefore distinct from the failure value
  // once a colour has been set.
  context->settings.*which = color & 0x00FFFFFF;
  return previous;
}

// The surface, the colour of a live brush (empty for NULL_BRUSH) and the
// rectangle on the surface, for the brush-taking rectangle calls.
struct BrushTarget {
  // Points into the context in the object table, so it is valid only while that context exists;
  // the callers use it at once.
  const DcTarget* target = nullptr;
  std::optional<COLORREF> color;
  RECT rect;
};

std::optional<BrushTarget> brush_target(HDC dc, const RECT* rect, HBRUSH brush) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  const Brush* b = find_object<Brush>(brush.value);
  // A null rectangle or a handle that is no live brush is a failure, while a hollow brush is a
  // success that leaves the colour empty.
  if (!context || !b || !rect) return std::nullopt;
  BrushTarget out;
  out.target = &context->target;
  if (!b->hollow) out.color = b->color;
  out.rect = on_surface(context->target, *rect);
  return out;
}

// The colour a context's pen draws in; empty for a hollow pen.
std::optional<COLORREF> pen_color(const DeviceContext& context) {
  const Pen* pen = find_object<Pen>(context.settings.pen.value);
  if (!pen || pen->hollow) return std::nullopt;
  return pen->color;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return replace_color(dc, &DcSettings::text_color, color);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return replace_color(dc, &DcSettings::bk_color, color);
}

COLORREF GetTextColor(HDC dc) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  return context ? context->settings.text_color : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  return context ? context->settings.bk_color : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  // 0 can stand for failure because the two modes are 1 and 2; an unknown mode changes nothing.
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = context->settings.bk_mode;
  context->settings.bk_mode = mode;
  return previous;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const auto b = brush_target(dc, rect, brush);
  if (!b) return 0;
  // A hollow brush or a missing surface draws nothing but still counts as success.
  if (b->target->surface && b->color) {
    plat::gfx::fill_rect(*b->target->surface, b->rect, b->target->clip,
                         plat::gfx::pixel_of(*b->color));
  }
  return 1;
}

int FrameRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const auto b = brush_target(dc, rect, brush);
  if (!b) return 0;
  if (b->target->surface && b->color) {
    plat::gfx::draw_frame(*b->target->surface, b->rect, b->target->clip,
                          plat::gfx::pixel_of(*b->color));
  }
  return 1;
}

void DrawFocusRect(HDC dc, const RECT* rect) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context || !rect || !context->target.surface) return;
  const DcTarget& t = context->target;
  plat::gfx::draw_focus_rect(*t.surface, on_surface(t, *rect), t.clip);
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return FALSE;
  const DcTarget& t = context->target;
  if (!t.surface) return TRUE;
  const RECT outline = on_surface(t, RECT{left, top, right, bottom});
  const std::optional<COLORREF> pen = pen_color(*context);
  const std::optional<COLORREF> fill = brush_color(context->settings.brush);
  // For Rectangle(0, 0, 10, 10) with a pen the fill covers 1 to 8 each way and the frame takes 0
  // and 9. Without a pen the fill starts at 0 and still ends at 8, because the right and bottom
  // edges are reduced in both cases.
  const int inset = pen ? 1 : 0;
  if (fill) {
    // With a pen the fill stops inside the outline on every side.
    const RECT inside{outline.left + inset, outline.top + inset, outline.right - 1,
                      outline.bottom - 1};
    plat::gfx::fill_rect(*t.surface, inside, t.clip, plat::gfx::pixel_of(*fill));
  }
  if (pen) plat::gfx::draw_frame(*t.surface, outline, t.clip, plat::gfx::pixel_of(*pen));
  return TRUE;
}

DWORD MoveTo(HDC dc, int x, int y) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return 0;
  const POINT previous = context->settings.position;
  context->settings.position = POINT{x, y};
  // Each coordinate is cut to 16 bits for the return value, so -1 comes back as 0xFFFF. The
  // position kept in the context is not cut.
  return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC dc, int x, int y) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return FALSE;
  const DcTarget& t = context->target;
  // Copied before the position is overwritten, since the line still needs its old start. The
  // position stays in client coordinates and the origin is added only when drawing. It moves even
  // when a hollow pen or a missing surface means no line is drawn.
  const POINT from = context->settings.position;
  context->settings.position = POINT{x, y};
  const std::optional<COLORREF> pen = pen_color(*context);
  if (t.surface && pen) {
    plat::gfx::draw_line(*t.surface, from.x + t.origin.x, from.y + t.origin.y, x + t.origin.x,
                         y + t.origin.y, t.clip, plat::gfx::pixel_of(*pen));
  }
  return TRUE;
}

int SaveDC(HDC dc) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return 0;
  // Of the target only the clip is saved; its surface, origin and text log are not part of a saved
  // state.
  context->saved.push_back(SavedDc{context->settings, context->target.clip});
  return static_cast<int>(context->saved.size());
}

BOOL RestoreDC(HDC dc, int saved) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return FALSE;
  const int depth = static_cast<int>(context->saved.size());
  // A negative number counts back from the top: at depth 3, -1 gives 3 and -3 gives 1, while -4
  // gives 0 and is refused below.
  const int level = saved < 0 ? depth + 1 + saved : saved;
  if (saved == 0 || level < 1 || level > depth) return FALSE;
  const SavedDc& back = context->saved[static_cast<std::size_t>(level - 1)];
  // Both copies must come before the resize, because back refers to an element that the resize
  // destroys. The restored state is dropped too: restoring level 2 of 3 leaves a depth of 1.
  context->settings = back.settings;
  context->target.clip = back.clip;
  context->saved.resize(static_cast<std::size_t>(level - 1));
  return TRUE;
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return ERROR;
  DcTarget& t = context->target;
  // The rectangle is moved to the surface first, as the clip is kept there. Repeated calls can
  // shrink the clip but not widen it; a wider one comes back through RestoreDC.
  t.clip = plat::gfx::intersect(t.clip, on_surface(t, RECT{left, top, right, bottom}));
  return plat::gfx::is_empty(t.clip) ? NULLREGION : SIMPLEREGION;
}
