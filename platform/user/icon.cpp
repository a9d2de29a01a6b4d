// Icons: the resource icons (one shared handle per name), the stock
// application icon, DrawIcon, and where minimised windows sit as icons
// along the bottom of the desktop.
#include <map>

#include "user/compose.h"
#include "user/context.h"
#include "user/icon.h"
#include "user/resources.h"
#include "user/window.h"

namespace plat::user {

namespace {

constexpr int kIconSize = 32;
constexpr int kIconCell = 76;  // horizontal spacing of the desktop's icons
constexpr int kTitleWidth = 72;
constexpr int kTitleLines = 3;
constexpr int kIconBottom = 6 + kTitleLines * gfx::kFontHeight;  // room under an icon for its title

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

struct Icons {
  std::map<WORD, Icon> icons;
  std::map<std::string, HICON> by_name;
  WORD next = 1;
  std::vector<HWND> slots;  // minimised top-level windows by slot
};

Icons& icons_record() { return part<Icons>(Part::Icons); }

HICON shared_icon(const std::string& key, const gfx::IndexedImage& image) {
  Icons& s = icons_record();
  auto found = s.by_name.find(key);
  if (found != s.by_name.end()) return found->second;
  WORD handle = s.next;
  while (handle == 0 || s.icons.contains(handle)) handle = static_cast<WORD>(handle + 1);
  s.next = static_cast<WORD>(handle + 1);
  s.icons[handle] = Icon{image};
  s.by_name[key] = HICON(handle);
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
  const gfx::IndexedImage* image = find_icon_template(key);
  return image ? shared_icon(key, *image) : HICON();
}

BOOL DestroyIcon(HICON icon) {
  // Resource icons are shared and stay loaded; destroying one is harmless.
  return icons_record().icons.contains(icon.value) ? TRUE : FALSE;
}

const gfx::IndexedImage* plat::user::icon_image(HICON icon) {
  auto& icons = icons_record().icons;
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
  std::vector<HWND>& slots = icons_record().slots;
  int slot = 0;
  while (slot < static_cast<int>(slots.size()) && slots[slot]) ++slot;
  if (slot == static_cast<int>(slots.size())) slots.push_back(HWND());
  slots[slot] = w.handle;
  w.icon_slot = slot;
}

void plat::user::release_icon_slot(Window& w) {
  std::vector<HWND>& slots = icons_record().slots;
  if (w.icon_slot >= 0 && w.icon_slot < static_cast<int>(slots.size())) slots[w.icon_slot] = HWND();
  w.icon_slot = -1;
}

std::vector<std::string_view> plat::user::icon_title_lines(std::string_view title) {
  std::vector<std::string_view> lines;
  while (!title.empty() && static_cast<int>(lines.size()) < kTitleLines) {
    std::string_view line = gfx::fit_text(title, kTitleWidth);
    if (line.empty()) break;
    // A line that ends inside a word breaks after its last blank instead,
    // unless it is the last line. (A blank is never a trail byte.)
    const bool last = static_cast<int>(lines.size()) == kTitleLines - 1;
    if (!last && line.size() < title.size() && title[line.size()] != ' ') {
      const std::size_t blank = line.rfind(' ');
      if (blank != std::string_view::npos && blank > 0) line = line.substr(0, blank + 1);
    }
    title.remove_prefix(line.size());
    while (!line.empty() && line.back() == ' ') line.remove_suffix(1);
    while (!title.empty() && title.front() == ' ') title.remove_prefix(1);
    lines.push_back(line);
  }
  return lines;
}

RECT plat::user::icon_title_rect(const Window& w, std::size_t lines, int width) {
  const RECT r = icon_rect(w);
  const int centre = (r.left + r.right) / 2;
  return RECT{centre - width / 2 - 1, r.bottom + 1, centre + (width + 1) / 2 + 1,
              r.bottom + 3 + static_cast<int>(lines) * gfx::kFontHeight};
}

RECT plat::user::icon_area(const Window& w) {
  const RECT title = icon_title_rect(w, kTitleLines, kTitleWidth);
  const RECT r = icon_rect(w);
  return RECT{std::min(r.left, title.left), r.top, std::max(r.right, title.right), title.bottom};
}

int plat::user::icon_spacing(bool vertical) {
  return vertical ? kIconSize + kIconBottom + 8 : kIconCell;
}

RECT plat::user::icon_rect(const Window& w) {
  const RECT desktop = desktop_rect();
  const int per_row = std::max(1, desktop.right / kIconCell);
  const int slot = std::max(0, w.icon_slot);
  const int column = slot % per_row;
  const int row = slot / per_row;
  const int x = column * kIconCell + (kIconCell - kIconSize) / 2;
  const int y = desktop.bottom - kIconBottom - kIconSize - row * icon_spacing(true);
  return RECT{x, y, x + kIconSize, y + kIconSize};
}
