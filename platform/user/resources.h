// Loaded resources by name (resource_script.cpp); dialog templates are in
// templates.h.
#pragma once

#include "user/menu.h"
#include "user/window.h"

namespace plat::user {

// Resources, by name in any ASCII case; null when none is loaded (dialog
// templates: templates.h).
const std::vector<MenuTemplateItem>* find_menu_template(std::string_view name);

const gfx::IndexedImage* find_icon_template(std::string_view name);

}  // namespace plat::user
