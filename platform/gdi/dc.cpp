// Device contexts on surfaces: their creation, colours, background mode and
// rectangle fills.
#include "gdi/gdi_state.h"

namespace plat::gdi {

HDC create_dc(const DcTarget& target) {
  const WORD handle = allocate_handle();
  if (handle == 0) return HDC();
  DeviceContext dc;
  dc.target = target;
  dc.brush = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  dc.font = static_cast<HFONT>(GetStockObject(SYSTEM_FONT));
  state().objects.emplace(handle, GdiObject{dc, false});
  return HDC(handle);
}

void destroy_dc(HDC dc) {
  if (find_object<DeviceContext>(dc.value)) state().objects.erase(dc.value);
}

DcTarget* dc_target(HDC dc) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  return context ? &context->target : nullptr;
}

}  // namespace plat::gdi

using namespace plat::gdi;

namespace {

// Replaces one colour of a context; the previous one, or CLR_INVALID for a
// handle that is not a context.
COLORREF replace_color(HDC dc, COLORREF DeviceContext::*which, COLORREF color) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return CLR_INVALID;
  const COLORREF previous = context->*which;
  context->*which = color & 0x00FFFFFF;
  return previous;
}

}  // namespace

COLORREF SetTextColor(HDC dc, COLORREF color) {
  return replace_color(dc, &DeviceContext::text_color, color);
}

COLORREF SetBkColor(HDC dc, COLORREF color) {
  return replace_color(dc, &DeviceContext::bk_color, color);
}

COLORREF GetTextColor(HDC dc) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  return context ? context->text_color : CLR_INVALID;
}

COLORREF GetBkColor(HDC dc) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  return context ? context->bk_color : CLR_INVALID;
}

int SetBkMode(HDC dc, int mode) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
  const int previous = context->bk_mode;
  context->bk_mode = mode;
  return previous;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
  const DeviceContext* context = find_object<DeviceContext>(dc.value);
  const Brush* b = find_object<Brush>(brush.value);
  if (!context || !b || !rect) return 0;
  const DcTarget& t = context->target;
  if (t.surface && !b->hollow) {
    const RECT r{rect->left + t.origin.x, rect->top + t.origin.y, rect->right + t.origin.x,
                 rect->bottom + t.origin.y};
    plat::gfx::fill_rect(*t.surface, r, t.clip, plat::gfx::pixel_of(b->color));
  }
  return 1;
}
