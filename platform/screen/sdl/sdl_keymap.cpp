// SDL keycodes to VK_ codes: letters and digits by range, the rest by table.
#include "screen/sdl/sdl_keymap.h"

#include <SDL_keycode.h>

#include <iterator>

#include "screen/screen.h"

namespace plat::screen::sdl {

namespace {

struct KeyRow {
  SDL_Keycode sdl;
  UINT vk;
};

// Columns: SDL keycode, virtual key.
constexpr KeyRow kKeys[] = {
    {SDLK_RETURN, VK_RETURN}, {SDLK_KP_ENTER, VK_RETURN}, {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_TAB, VK_TAB},       {SDLK_BACKSPACE, VK_BACK},  {SDLK_DELETE, VK_DELETE},
    {SDLK_SPACE, VK_SPACE},   {SDLK_LEFT, VK_LEFT},       {SDLK_RIGHT, VK_RIGHT},
    {SDLK_UP, VK_UP},         {SDLK_DOWN, VK_DOWN},       {SDLK_HOME, VK_HOME},
    {SDLK_END, VK_END},       {SDLK_PAGEUP, VK_PRIOR},    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_LSHIFT, VK_SHIFT},  {SDLK_RSHIFT, VK_SHIFT},    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL}, {SDLK_LALT, VK_MENU},       {SDLK_RALT, VK_MENU},
    {SDLK_INSERT, VK_INSERT},
};

// The keypad's second meaning while Num Lock is off. With Num Lock on its
// digits arrive as text.
constexpr KeyRow kKeypadNavigation[] = {
    {SDLK_KP_1, VK_END},    {SDLK_KP_2, VK_DOWN},  {SDLK_KP_3, VK_NEXT},
    {SDLK_KP_4, VK_LEFT},   {SDLK_KP_6, VK_RIGHT}, {SDLK_KP_7, VK_HOME},
    {SDLK_KP_8, VK_UP},     {SDLK_KP_9, VK_PRIOR}, {SDLK_KP_PERIOD, VK_DELETE},
    {SDLK_KP_0, VK_INSERT},
};

// Scans the rows in order. No row maps to 0, so 0 can stand for a key that is not in the table.
template <std::size_t N>
UINT find(const KeyRow (&rows)[N], SDL_Keycode key) {
  for (const KeyRow& row : rows) {
    if (row.sdl == key) return row.vk;
  }
  return 0;
}

}  // namespace

UINT vk_from_sdl_key(std::int32_t sdl_keycode, std::uint16_t sdl_mod) {
  const SDL_Keycode key = sdl_keycode;
  // SDL's letter keycodes are the lower-case characters while the virtual keys are the upper-case
  // ones: SDLK_c lies 2 past SDLK_a and gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<UINT>('A' + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<UINT>('0' + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + static_cast<UINT>(key - SDLK_F1);
  // With Num Lock off, SDLK_KP_7 becomes VK_HOME here. With it on, the keypad digits find no row
  // in kKeys either and return 0, so SdlScreen::on_key pushes no key event beside the text. Keypad
  // Enter has its row in kKeys and works in both states.
  if ((sdl_mod & KMOD_NUM) == 0) {
    if (const UINT vk = find(kKeypadNavigation, key)) return vk;
  }
  return find(kKeys, key);
}

// Each KMOD_ mask covers the left and right key together, so either side sets the bit. Left Shift
// with right Ctrl gives 1 | 2 = 3; Num Lock and other states are dropped.
std::uint32_t modifiers_from_sdl(std::uint16_t sdl_mod) {
  std::uint32_t modifiers = 0;
  if (sdl_mod & KMOD_SHIFT) modifiers |= kModShift;
  if (sdl_mod & KMOD_CTRL) modifiers |= kModCtrl;
  if (sdl_mod & KMOD_ALT) modifiers |= kModAlt;
  return modifiers;
}

}  // namespace plat::screen::sdl
