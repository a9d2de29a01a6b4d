// Icons (icon.cpp): resource icons, and minimised windows' icons and titles
// on the desktop.
#pragma once

#include "user/window.h"

namespace plat::user {

// Resource icons are shared, one per name, and live as long as the context.
struct Icon {
  gfx::IndexedImage image;
};

RECT icon_rect(const Window& window);

// The distance between neighbouring icons of the desktop, across and up.
int icon_spacing(bool vertical);

// The title under an icon: at most three lines that fit the icon's cell,
// broken after blanks where words allow; the box they fill when `lines`
// lines of at most `width` pixels are shown; and the icon with the room of
// the longest title, which is what a change of the icon redraws.
std::vector<std::string_view> icon_title_lines(std::string_view title);

RECT icon_title_rect(const Window& window, std::size_t lines, int width);

RECT icon_area(const Window& window);

void place_icon(Window& window);

// The window leaves its place among the icons.
void release_icon_slot(Window& window);

HICON class_icon(const Window& window);

const gfx::IndexedImage* icon_image(HICON icon);

}  // namespace plat::user
