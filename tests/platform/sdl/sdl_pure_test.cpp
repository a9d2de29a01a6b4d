// The display-free pieces of the SDL screen: the viewport arithmetic, the
// key table and the input method text conversion.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include "screen/screen.h"
#include "screen/sdl/sdl_input_text.h"
#include "screen/sdl/sdl_keymap.h"
#include "screen/sdl/sdl_viewport.h"

namespace plat::screen::sdl {
namespace {

TEST(FittingScale, LargestIntegerFactorThatFitsAtLeastOne) {
  struct Case {
    int dw, dh, aw, ah, scale;
  };
  const Case cases[] = {
      {1024, 768, 1920, 1050, 1},  // height decides
      {1024, 768, 3840, 2100, 2},  // 3 would fit across but not down
      {640, 480, 1920, 1440, 3},   // exactly three times
      {640, 480, 1919, 1440, 2},   // one pixel short of three
      {1024, 768, 800, 600, 1},    // larger than the display: still 1
      {1024, 768, 0, 0, 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fitting_scale(c.dw, c.dh, c.aw, c.ah), c.scale)
        << c.dw << "x" << c.dh << " in " << c.aw << "x" << c.ah;
  }
}

TEST(Viewport, CentresTheScaledDesktopInTheLetterbox) {
  const Viewport v = Viewport::fit(600, 480, 1281, 1000);
  EXPECT_EQ(v.scale, 2);
  EXPECT_EQ(v.offset_x, 40);  // (1281 - 1200) / 2
  EXPECT_EQ(v.offset_y, 20);
  const RECT all = v.desktop_in_window();
  EXPECT_EQ(all.left, 40);
  EXPECT_EQ(all.top, 20);
  EXPECT_EQ(all.right, 1240);
  EXPECT_EQ(all.bottom, 980);
  const RECT caret = v.to_window(RECT{10, 5, 11, 21});
  EXPECT_EQ(caret.left, 60);
  EXPECT_EQ(caret.top, 30);
  EXPECT_EQ(caret.right, 62);
  EXPECT_EQ(caret.bottom, 62);
}

TEST(Viewport, WindowSmallerThanTheDesktopShowsItsTopLeft) {
  const Viewport v = Viewport::fit(1024, 768, 800, 600);
  EXPECT_EQ(v.scale, 1);
  EXPECT_EQ(v.offset_x, 0);
  EXPECT_EQ(v.offset_y, 0);
  POINT p;
  EXPECT_TRUE(v.to_desktop(799, 599, p));
  EXPECT_EQ(p.x, 799);
  EXPECT_EQ(p.y, 599);
}

TEST(Viewport, MapsWindowPixelsBackAndClampsTheLetterbox) {
  const Viewport v = Viewport::fit(600, 480, 1281, 1000);  // scale 2, offset (40, 20)
  struct Case {
    int wx, wy;
    bool inside;
    int dx, dy;
  };
  const Case cases[] = {
      {40, 20, true, 0, 0},  // first window pixel of the desktop
      {41, 21, true, 0, 0},  // same desktop pixel, second of its block
      {42, 22, true, 1, 1},         {1239, 979, true, 599, 479},  // last pixel
      {1240, 979, false, 599, 479},                               // right letterbox
      {39, 500, false, 0, 240},  // left letterbox: floor, not towards zero
      {0, 0, false, 0, 0},          {-30, 2000, false, 0, 479},  // dragged outside the window
  };
  for (const Case& c : cases) {
    POINT p;
    EXPECT_EQ(v.to_desktop(c.wx, c.wy, p), c.inside) << c.wx << "," << c.wy;
    EXPECT_EQ(p.x, c.dx) << c.wx << "," << c.wy;
    EXPECT_EQ(p.y, c.dy) << c.wx << "," << c.wy;
  }
}

TEST(KeyMap, SdlKeysBecomeVirtualKeys) {
  struct Case {
    SDL_Keycode sdl;
    Uint16 mod;
    UINT vk;
  };
  const Case cases[] = {
      {SDLK_a, KMOD_NONE, 'A'},
      {SDLK_z, KMOD_SHIFT, 'Z'},
      {SDLK_0, KMOD_NONE, '0'},
      {SDLK_9, KMOD_NONE, '9'},
      {SDLK_F1, KMOD_NONE, VK_F1},
      {SDLK_F10, KMOD_NONE, VK_F10},
      {SDLK_F12, KMOD_NONE, VK_F1 + 11},
      {SDLK_RETURN, KMOD_NONE, VK_RETURN},
      {SDLK_KP_ENTER, KMOD_NONE, VK_RETURN},
      {SDLK_ESCAPE, KMOD_NONE, VK_ESCAPE},
      {SDLK_TAB, KMOD_SHIFT, VK_TAB},
      {SDLK_BACKSPACE, KMOD_NONE, VK_BACK},
      {SDLK_DELETE, KMOD_NONE, VK_DELETE},
      {SDLK_SPACE, KMOD_NONE, VK_SPACE},
      {SDLK_LEFT, KMOD_NONE, VK_LEFT},
      {SDLK_RIGHT, KMOD_NONE, VK_RIGHT},
      {SDLK_UP, KMOD_NONE, VK_UP},
      {SDLK_DOWN, KMOD_NONE, VK_DOWN},
      {SDLK_HOME, KMOD_NONE, VK_HOME},
      {SDLK_END, KMOD_NONE, VK_END},
      {SDLK_PAGEUP, KMOD_NONE, VK_PRIOR},
      {SDLK_PAGEDOWN, KMOD_NONE, VK_NEXT},
      {SDLK_LSHIFT, KMOD_NONE, VK_SHIFT},
      {SDLK_RSHIFT, KMOD_NONE, VK_SHIFT},
      {SDLK_LCTRL, KMOD_NONE, VK_CONTROL},
      {SDLK_RCTRL, KMOD_NONE, VK_CONTROL},
      {SDLK_LALT, KMOD_NONE, VK_MENU},
      {SDLK_RALT, KMOD_NONE, VK_MENU},
      {SDLK_KP_8, KMOD_NONE, VK_UP},  // Num Lock off: the keypad navigates
      {SDLK_KP_3, KMOD_NONE, VK_NEXT},
      {SDLK_KP_8, KMOD_NUM, 0},  // Num Lock on: the digit comes as text
      {SDLK_F13, KMOD_NONE, 0},
      {SDLK_CAPSLOCK, KMOD_NONE, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(vk_from_sdl_key(c.sdl, c.mod), c.vk) << "SDL key " << c.sdl;
  }
}

TEST(KeyMap, ModifierBitsFromEitherSide) {
  EXPECT_EQ(modifiers_from_sdl(KMOD_NONE), 0u);
  EXPECT_EQ(modifiers_from_sdl(KMOD_LSHIFT), kModShift);
  EXPECT_EQ(modifiers_from_sdl(KMOD_RCTRL), kModCtrl);
  EXPECT_EQ(modifiers_from_sdl(KMOD_RALT), kModAlt);
  EXPECT_EQ(modifiers_from_sdl(KMOD_LSHIFT | KMOD_LCTRL | KMOD_LALT | KMOD_NUM | KMOD_CAPS),
            kModShift | kModCtrl | kModAlt);
}

TEST(CommittedText, RepresentableCharactersArriveAndOthersAreCounted) {
  struct Case {
    const char* utf8;
    const char* cp932;
    int refused;
  };
  const Case cases[] = {
      {"abc", "abc", 0},
      {"日本語", "\x93\xfa\x96\x7b\x8c\xea", 0},
      {"ｱｲ", "\xb1\xb2", 0},             // half-width katakana: one byte each
      {"①", "\x87\x40", 0},              // a code page 932 extension
      {"😀", "", 1},                      // no CP932 form
      {"あ😀い", "\x82\xa0\x82\xa2", 1},  // the others of the commit survive
      {"한글a", "a", 2},
      {"a\xff"
       "b",
       "ab", 1},  // an invalid byte alone is refused
      {"\xe3"
       "ab",
       "ab", 1},              // a cut sequence does not eat what follows
      {"x\xe3\x81", "x", 1},  // nor stop at the end
      {"", "", 0},
  };
  for (const Case& c : cases) {
    const CommittedText t = committed_text_to_cp932(c.utf8);
    EXPECT_EQ(t.cp932, c.cp932) << c.utf8;
    EXPECT_EQ(t.refused, c.refused) << c.utf8;
  }
}

TEST(CompositionText, UnrepresentableCharactersShowAsTheGetaMark) {
  EXPECT_EQ(composition_to_cp932("にほん"), "\x82\xc9\x82\xd9\x82\xf1");
  EXPECT_EQ(composition_to_cp932("あ😀"), "\x82\xa0\x81\xac");
  EXPECT_EQ(composition_to_cp932(""), "");
}

}  // namespace
}  // namespace plat::screen::sdl
