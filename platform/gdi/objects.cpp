// The GDI handle table: stock objects, brushes and pens, selecting objects
// into contexts, deleting them and counting the live ones.
#include <memory>
#include <utility>

#include "gdi/gdi_state.h"

namespace plat::gdi {

namespace {

// Keeps the handle table in which brushes, pens, fonts and device contexts share one space of
// handle values. The table is built with the stock objects on the first use of state(); the create
// calls then add entries under handles from allocate_handle, and find_object resolves a handle to
// an object of the expected kind. Contexts refer to the selected objects by handle value only, so
// deletion has to search the contexts for uses before it erases an entry.
std::unique_ptr<State>& state_holder() {
  static std::unique_ptr<State> holder = std::make_unique<State>();
  return holder;
}

struct StockEntry {
  int which;
  GdiObject object;
};

// GetStockObject index, object.
const StockEntry kStock[] = {
    {WHITE_BRUSH, {Brush{RGB(255, 255, 255)}, true}},
    {LTGRAY_BRUSH, {Brush{RGB(192, 192, 192)}, true}},
    {GRAY_BRUSH, {Brush{RGB(128, 128, 128)}, true}},
    {DKGRAY_BRUSH, {Brush{RGB(64, 64, 64)}, true}},
    {BLACK_BRUSH, {Brush{RGB(0, 0, 0)}, true}},
    {NULL_BRUSH, {Brush{0, true}, true}},
    {WHITE_PEN, {Pen{RGB(255, 255, 255)}, true}},
    {BLACK_PEN, {Pen{RGB(0, 0, 0)}, true}},
    {NULL_PEN, {Pen{0, true}, true}},
    {SYSTEM_FONT, {Font{}, true}},
    {SYSTEM_FIXED_FONT, {Font{}, true}},
};

// Comparing bare values across the three fields is enough, because objects of all kinds share one
// table and so no two live ones have the same handle.
bool selects(const DcSettings& settings, WORD handle) {
  return settings.brush.value == handle || settings.font.value == handle ||
         settings.pen.value == handle;
}

// Selected into a context now or in one of its saved states.
bool selected_anywhere(WORD handle) {
  for (const auto& [value, object] : state().objects) {
    const auto* dc = std::get_if<DeviceContext>(&object.body);
    if (!dc) continue;
    if (selects(dc->settings, handle)) return true;
    // A saved state still names its objects by handle. If one were deleted, that handle would
    // point at nothing or, once the handles wrap round, at a different object.
    for (const SavedDc& saved : dc->saved) {
      if (selects(saved.settings, handle)) return true;
    }
  }
  return false;
}

}  // namespace

State::State() {
  for (const StockEntry& entry : kStock) {
    objects.emplace(static_cast<WORD>(kStockHandleBase + entry.which), entry.object);
  }
}

State* detail::current_state = nullptr;

State& detail::create_state() {
  current_state = state_holder().get();
  return *current_state;
}

void reset_state() {
  // The new state is complete before the old one is destroyed, and current_state is pointed at it
  // only afterwards.
  state_holder() = std::make_unique<State>();
  detail::current_state = state_holder().get();
}

WORD allocate_handle() {
  State& s = state();
  // One try for each value from kFirstCreatedHandle to 0xFFFF, so a full table ends the loop. The
  // search wraps from 0xFFFF to 0x0040 and thus never gives out 0 or a stock handle.
  for (int tries = 0; tries <= 0xFFFF - kFirstCreatedHandle; ++tries) {
    const WORD candidate = s.next_handle;
    s.next_handle = candidate == 0xFFFF ? kFirstCreatedHandle : static_cast<WORD>(candidate + 1);
    if (!s.objects.contains(candidate)) return candidate;
  }
  return 0;
}

std::optional<COLORREF> brush_color(HBRUSH brush) {
  const Brush* b = find_object<Brush>(brush.value);
  if (!b || b->hollow) return std::nullopt;
  return b->color;
}

int live_object_count() {
  int count = 0;
  for (const auto& [value, object] : state().objects) count += object.stock ? 0 : 1;
  return count;
}

}  // namespace plat::gdi

using namespace plat::gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
  const WORD handle = allocate_handle();
  if (handle == 0) return HBRUSH();
  // The mask keeps the three colour bytes: 0x02FF8000 is stored as 0x00FF8000.
  state().objects.emplace(handle, GdiObject{Brush{color & 0x00FFFFFF}, false});
  return HBRUSH(handle);
}

HPEN CreatePen(int style, int width, COLORREF color) {
  // Checked before a handle is taken, so a refused pen does not advance next_handle. Widths 0 and
  // 1 are both accepted and not stored.
  if ((style != PS_SOLID && style != PS_NULL) || width < 0 || width > 1) return HPEN();
  const WORD handle = allocate_handle();
  if (handle == 0) return HPEN();
  state().objects.emplace(handle, GdiObject{Pen{color & 0x00FFFFFF, style == PS_NULL}, false});
  return HPEN(handle);
}

// Stock objects, objects still selected into a context, contexts themselves
// (destroyed through their own call) and unknown handles are refused.
BOOL DeleteObject(HGDIOBJ object) {
  const auto found = state().objects.find(object.value);
  if (found == state().objects.end() || found->second.stock ||
      std::holds_alternative<DeviceContext>(found->second.body) ||
      selected_anywhere(object.value)) {
    return FALSE;
  }
  state().objects.erase(found);
  return TRUE;
}

HGDIOBJ GetStockObject(int which) {
  for (const StockEntry& entry : kStock) {
    // Only indices listed in kStock give a handle; index 7 would give 0x0017.
    if (entry.which == which) return HGDIOBJ(static_cast<WORD>(kStockHandleBase + which));
  }
  return HGDIOBJ();
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
  DeviceContext* context = find_object<DeviceContext>(dc.value);
  if (!context) return HGDIOBJ();
  DcSettings& settings = context->settings;
  // The kind of the object decides which setting is replaced. The previous handle is returned so
  // that the caller can select it again, which an object needs before DeleteObject accepts it.
  if (find_object<Brush>(object.value)) {
    return std::exchange(settings.brush, static_cast<HBRUSH>(object));
  }
  if (find_object<Pen>(object.value)) return std::exchange(settings.pen, static_cast<HPEN>(object));
  if (find_object<Font>(object.value)) {
    return std::exchange(settings.font, static_cast<HFONT>(object));
  }
  return HGDIOBJ();
}
