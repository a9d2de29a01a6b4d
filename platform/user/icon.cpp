// Icons: the resource icons (one shared handle per name), the stock
// application icon, DrawIcon, and where minimised windows sit as icons
// along the bottom of the desktop.
#include "user/user_state.h"

namespace plat::user {

namespace {

constexpr int kIconSize = 32;
constexpr int kIconCell = 76;                       // horizontal spacing of the desktop's icons
constexpr int kIconBottom = 10 + gfx::kFontHeight;  // room under an icon for its title

// The stock application icon: a small white window with a navy caption.
gfx::IndexedImage application_icon() {
  gfx::IndexedImage image;
  image.width = kIconSize;
  image.height = kIconSize;
  image.indices.assign(kIconSize * kIconSize, -1);
  for (int y = 3; y < 29; ++y) {
    for (int x = 2; x < 30; ++x) {
      const bool edge = y == 3 || y == 28 || x == 2 || x == 29;
      int color = 15;
      if (edge)
        color = 0;
      else if (y < 9)
        color = 1;
      image.indices[y * kIconSize + x] = color;
    }
  }
  return image;
}

HICON shared_icon(const std::string& key, const gfx::IndexedImage& image) {
  State& s = state();
  auto found = s.icon_by_name.find(key);
  if (found != s.icon_by_name.end()) return found->second;
  WORD handle = s.next_icon;
  while (handle == 0 || s.icons.contains(handle)) handle = static_cast<WORD>(handle + 1);
  s.next_icon = static_cast<WORD>(handle + 1);
  s.icons[handle] = Icon{image};
  s.icon_by_name[key] = HICON(handle);
  return HICON(handle);
}

}  // namespace

}  // namespace plat::user

// The functions of user.h, at global scope where their callers see them.
using namespace plat;
using namespace plat::user;

HICON LoadIcon(HINSTANCE, LPCSTR name) {
  if (!name) return HICON();
  if (name == IDI_APPLICATION) return shared_icon("#32512", application_icon());
  if (IS_INTRESOURCE(name)) return HICON();
  const std::string key = upper_ascii(name);
  const auto& icons = state().resources.icons;
  auto found = icons.find(key);
  if (found == icons.end()) return HICON();
  return shared_icon(key, found->second);
}

BOOL DestroyIcon(HICON icon) {
  // Resource icons are shared and stay loaded; destroying one is harmless.
  return state().icons.contains(icon.value) ? TRUE : FALSE;
}

const gfx::IndexedImage* plat::user::icon_image(HICON icon) {
  auto& icons = state().icons;
  auto found = icons.find(icon.value);
  return found == icons.end() ? nullptr : &found->second.image;
}

BOOL DrawIcon(HDC dc, int x, int y, HICON icon) {
  const gfx::IndexedImage* image = icon_image(icon);
  if (!gdi::is_dc(dc) || !image) return FALSE;
  gdi::draw_image(dc, x, y, *image);
  return TRUE;
}

HICON plat::user::class_icon(const Window& w) {
  const WNDCLASS* c = class_of(w);
  if (c && c->hIcon) return c->hIcon;
  return LoadIcon(HINSTANCE(), IDI_APPLICATION);
}

void plat::user::place_icon(Window& w) {
  State& s = state();
  int slot = 0;
  while (slot < static_cast<int>(s.icon_slots.size()) && s.icon_slots[slot]) ++slot;
  if (slot == static_cast<int>(s.icon_slots.size())) s.icon_slots.push_back(HWND());
  s.icon_slots[slot] = w.handle;
  w.icon_slot = slot;
}

RECT plat::user::icon_rect(const Window& w) {
  const State& s = state();
  const int per_row = std::max(1, s.desktop.width / kIconCell);
  const int slot = std::max(0, w.icon_slot);
  const int column = slot % per_row;
  const int row = slot / per_row;
  const int x = column * kIconCell + (kIconCell - kIconSize) / 2;
  const int y = s.desktop.height - kIconBottom - kIconSize - row * (kIconSize + kIconBottom + 8);
  return RECT{x, y, x + kIconSize, y + kIconSize};
}
