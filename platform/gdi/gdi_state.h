// State of the platform's gdi services. It is this room's part of the one
// platform context: nothing else in the room is mutable global state.
#pragma once

#include <unordered_map>
#include <variant>

#include "gdi/gdi_internal.h"

namespace plat::gdi {

struct Brush {
  COLORREF color = 0;
  bool hollow = false;  // NULL_BRUSH: paints nothing
};

struct Pen {
  COLORREF color = 0;
  bool hollow = false;  // NULL_PEN, PS_NULL: draws nothing
};

// There is one font, the built-in bitmap font; a font object only names it.
struct Font {};

// What SaveDC keeps of a context besides its clip.
struct DcSettings {
  COLORREF text_color = RGB(0, 0, 0);
  COLORREF bk_color = RGB(255, 255, 255);
  int bk_mode = OPAQUE;
  HBRUSH brush;
  HFONT font;
  HPEN pen;
  POINT position;  // MoveTo's, in client coordinates
};

struct SavedDc {
  DcSettings settings;
  RECT clip;
};

struct DeviceContext {
  DcTarget target;  // its clip narrows with IntersectClipRect
  DcSettings settings;
  std::vector<SavedDc> saved;  // SaveDC's stack, oldest first
};

struct GdiObject {
  std::variant<Brush, Pen, Font, DeviceContext> body;
  bool stock = false;
};

// Stock objects have the handles kStockHandleBase + their GetStockObject
// index; created objects and contexts take the next free handle after the
// last one given, so a deleted handle stays unused (and refused) for as long
// as possible.
inline constexpr WORD kStockHandleBase = 0x0010;
inline constexpr WORD kFirstCreatedHandle = 0x0040;

struct State {
  State();
  std::unordered_map<WORD, GdiObject> objects;
  WORD next_handle = kFirstCreatedHandle;
};

namespace detail {
extern State* current_state;  // set by the first state() and by reset_state()
State& create_state();
}  // namespace detail
// Inline: every drawing call looks up its device context through it.
inline State& state() {
  return detail::current_state ? *detail::current_state : detail::create_state();
}
// A fresh state (tests). Destructors of State members must not call back
// into the platform.
void reset_state();

// The live object of that kind behind a handle value, or null.
template <typename T>
T* find_object(WORD handle) {
  const auto found = state().objects.find(handle);
  return found == state().objects.end() ? nullptr : std::get_if<T>(&found->second.body);
}

// A free handle for a new object, or 0 when the handle space is full.
WORD allocate_handle();

}  // namespace plat::gdi
