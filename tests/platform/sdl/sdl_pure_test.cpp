// The display-free pieces of the SDL screen: the viewport arithmetic, the
// key table and the input method text conversion.
#include <SDL_keycode.h>
#include <gtest/gtest.h>

#include <vector>

#include "screen/screen.h"
#include "screen/sdl/sdl_keymap.h"
#include "screen/sdl/sdl_viewport.h"
#include "screen/text_input.h"

namespace plat::screen::sdl {
namespace {

TEST(FittingSize, LargestSizeOfTheDesktopsAspect) {
  struct Case {
    int dw, dh, aw, ah, w, h;
  };
  const Case cases[] = {
      {1024, 768, 1920, 1050, 1400, 1050},  // height decides: about 1.37 times
      {1024, 768, 1920, 1010, 1346, 1010},  // the same less a frame
      {640, 480, 1920, 1440, 1920, 1440},   // exactly three times
      {640, 480, 1919, 1440, 1919, 1439},   // width decides
      {1024, 768, 800, 600, 800, 600},      // smaller than the desktop
      {1024, 768, 0, 0, 1, 1},
  };
  for (const Case& c : cases) {
    const Size size = fitting_size(c.dw, c.dh, c.aw, c.ah);
    EXPECT_EQ(size.w, c.w) << c.dw << "x" << c.dh << " in " << c.aw << "x" << c.ah;
    EXPECT_EQ(size.h, c.h) << c.dw << "x" << c.dh << " in " << c.aw << "x" << c.ah;
  }
}

TEST(Viewport, FillsTheWindowAndEnlargesToTheNextIntegerFactor) {
  struct Case {
    int dw, dh, ww, wh;
    RECT target;
    int factor;
    bool exact;
  };
  const Case cases[] = {
      {600, 480, 1200, 960, {0, 0, 1200, 960}, 2, true},      // an exact factor stays exact
      {600, 480, 1281, 1000, {15, 0, 1265, 1000}, 3, false},  // 2.08: three, then reduced
      {512, 384, 768, 576, {0, 0, 768, 576}, 2, false},       // 1.5
      {1024, 768, 1400, 1050, {0, 0, 1400, 1050}, 2, false},  // 1.37
      {1024, 768, 800, 700, {0, 50, 800, 650}, 1, false},     // below 1: reduced only
      {600, 480, 600, 480, {0, 0, 600, 480}, 1, true},
  };
  for (const Case& c : cases) {
    const Viewport v = Viewport::fit(c.dw, c.dh, c.ww, c.wh);
    const RECT t = v.desktop_in_window();
    EXPECT_EQ((std::vector<int>{t.left, t.top, t.right, t.bottom}),
              (std::vector<int>{c.target.left, c.target.top, c.target.right, c.target.bottom}))
        << c.ww << "x" << c.wh;
    EXPECT_EQ(v.factor, c.factor) << c.ww << "x" << c.wh;
    EXPECT_EQ(v.exact(), c.exact) << c.ww << "x" << c.wh;
  }
  // A caret's rectangle at 1.5 times.
  const RECT caret = Viewport::fit(512, 384, 768, 576).to_window(RECT{10, 5, 11, 21});
  EXPECT_EQ((std::vector<int>{caret.left, caret.top, caret.right, caret.bottom}),
            (std::vector<int>{15, 7, 16, 31}));
}

TEST(Viewport, MapsWindowPixelsBackAndClampsTheLetterbox) {
  const Viewport v = Viewport::fit(600, 480, 1280, 960);  // scale 2, target (40, 0)-(1240, 960)
  const Viewport h = Viewport::fit(512, 384, 768, 700);   // 1.5, target (0, 62)-(768, 638)
  struct Case {
    const Viewport& v;
    int wx, wy;
    bool inside;
    int dx, dy;
  };
  const Case cases[] = {
      {v, 40, 0, true, 0, 0},  // first window pixel of the desktop
      {v, 41, 1, true, 0, 0},  // same desktop pixel, second of its block
      {v, 42, 2, true, 1, 1},          {v, 1239, 959, true, 599, 479},  // last pixel
      {v, 1240, 959, false, 599, 479},                                  // right letterbox
      {v, 39, 500, false, 0, 250},    // left letterbox: floor, not towards zero
      {v, -30, 2000, false, 0, 479},  // dragged outside the window
      {h, 0, 62, true, 0, 0},          {h, 2, 64, true, 1, 1},         {h, 3, 65, true, 2, 2},
      {h, 767, 637, true, 511, 383},   {h, 100, 61, false, 66, 0},  // the letterbox above
  };
  for (const Case& c : cases) {
    POINT p;
    EXPECT_EQ(c.v.to_desktop(c.wx, c.wy, p), c.inside) << c.wx << "," << c.wy;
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

TEST(CompositionText, UnrepresentableCharactersShowAsTheGetaMarkAndAreLeftOutOfTheCommit) {
  const CompositionText plain = composition_to_cp932("にほん");
  EXPECT_EQ(plain.shown, "\x82\xc9\x82\xd9\x82\xf1");
  EXPECT_EQ(plain.committable, plain.shown);
  EXPECT_EQ(plain.offsets, (std::vector<int>{0, 2, 4, 6}));
  const CompositionText mixed = composition_to_cp932("あ😀a");
  EXPECT_EQ(mixed.shown,
            "\x82\xa0\x81\xac"
            "a");
  EXPECT_EQ(mixed.committable,
            "\x82\xa0"
            "a");
  EXPECT_EQ(mixed.refused, 1);
  EXPECT_EQ(mixed.offsets, (std::vector<int>{0, 2, 4, 5}));
  EXPECT_EQ(composition_to_cp932("").shown, "");
}

}  // namespace
}  // namespace plat::screen::sdl
