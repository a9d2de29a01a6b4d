// The SDL screen's translation of host events, on SDL's offscreen video
// driver (no display needed): SDL events are pushed as the host would send
// them and the InputEvents that come out are checked.
#include "screen/sdl/sdl_screen.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gfx.h"
#include "support/host_file.h"

// In a sanitizer build, no leak check for this binary: SDL_Quit unloads
// libraries whose own allocations then show as leaks of unknown modules that
// no suppression can name. Address and undefined-behaviour checks stay on.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

namespace plat::screen {
namespace {

// 512 x 384 on the offscreen display of 1024 x 768: the window starts at
// the largest size that fits, here exactly twice the desktop.
constexpr int kWidth = 512;
constexpr int kHeight = 384;

class SdlScreenTest : public testing::Test {
 protected:
  void SetUp() override { open_screen("none"); }

  // A fresh screen; SDL forgets its hints when the previous one quits it.
  void open_screen(const char* audio_driver, int width = kWidth, int height = kHeight) {
    screen_ = nullptr;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_AUDIODRIVER, audio_driver);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    screen_ = make_sdl_screen(width, height);
    ASSERT_NE(screen_, nullptr) << SDL_GetError();
    drain();
  }

  std::vector<InputEvent> drain() {
    std::vector<InputEvent> events;
    InputEvent e;
    while (screen_->wait_event(e, 0)) events.push_back(e);
    return events;
  }

  static SDL_Window* window() {
    for (Uint32 id = 1; id < 16; ++id) {
      if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    }
    return nullptr;
  }

  static void push_button(Uint32 type, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
  }

  static void push_key(Uint32 type, SDL_Keycode sym, Uint16 mod, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.keysym.mod = mod;
    e.key.repeat = repeat;
    SDL_PushEvent(&e);
  }

  static void push_text(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
  }

  static void push_editing(const char* utf8, int start = 0, int length = -1) {
    SDL_Event e{};
    e.type = SDL_TEXTEDITING;
    SDL_strlcpy(e.edit.text, utf8, sizeof e.edit.text);
    e.edit.start = start;
    e.edit.length = length;
    SDL_PushEvent(&e);
  }

  static void push_window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }

  std::unique_ptr<Screen> screen_;
};

void expect_mouse(const InputEvent& e, InputKind kind, int x, int y, int button) {
  EXPECT_EQ(e.kind, kind);
  EXPECT_EQ(e.x, x);
  EXPECT_EQ(e.y, y);
  EXPECT_EQ(e.button, button);
}

TEST_F(SdlScreenTest, MouseArrivesInDesktopCoordinates) {
  EXPECT_STREQ(screen_->name(), "sdl");
  EXPECT_EQ(screen_->width(), kWidth);
  EXPECT_EQ(screen_->height(), kHeight);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 201, 101);
  push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 202, 102);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 0);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 1023, 767);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 10, 10);  // no such button here
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.y = 2;
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  wheel.wheel.mouseX = 40;
  wheel.wheel.mouseY = 60;
  SDL_PushEvent(&wheel);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 9;
  move.motion.y = 7;
  SDL_PushEvent(&move);

  const std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 6u);
  expect_mouse(events[0], InputKind::MouseDown, 100, 50, 1);
  expect_mouse(events[1], InputKind::MouseUp, 101, 51, 1);
  expect_mouse(events[2], InputKind::MouseDown, 0, 0, 2);
  expect_mouse(events[3], InputKind::MouseDown, 511, 383, 3);
  expect_mouse(events[4], InputKind::MouseWheel, 20, 30, 0);
  EXPECT_EQ(events[4].wheel, -2);  // a flipped wheel turns back
  expect_mouse(events[5], InputKind::MouseMove, 4, 3, 0);
}

TEST_F(SdlScreenTest, ResizedWindowLetterboxesAndAsksForAFullPresent) {
  SDL_Window* w = window();
  ASSERT_NE(w, nullptr);
  int start_w = 0;
  int start_h = 0;
  SDL_GetWindowSize(w, &start_w, &start_h);
  EXPECT_EQ(start_w, 2 * kWidth);
  EXPECT_EQ(start_h, 2 * kHeight);
  SDL_SetWindowSize(w, 1124, 768);  // scale 2, desktop at (50, 0)
  std::vector<InputEvent> events = drain();
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events.back().kind, InputKind::Exposed);

  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 50 + 20, 40);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 49, 300);  // in the letterbox
  push_button(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1123, 767);  // released there
  events = drain();
  ASSERT_EQ(events.size(), 2u);
  expect_mouse(events[0], InputKind::MouseDown, 10, 20, 1);
  expect_mouse(events[1], InputKind::MouseUp, 511, 383, 1);
}

TEST_F(SdlScreenTest, StartsAtTheLargestSizeThatFitsTheDisplay) {
  // 600 x 450 fits the 1024 x 768 display about 1.7 times.
  open_screen("none", 600, 450);
  int w = 0;
  int h = 0;
  SDL_GetWindowSize(window(), &w, &h);
  EXPECT_EQ(w, 1024);
  EXPECT_EQ(h, 768);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1023, 767);
  push_button(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 512, 384);
  const std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 2u);
  expect_mouse(events[0], InputKind::MouseDown, 599, 449, 1);
  expect_mouse(events[1], InputKind::MouseDown, 300, 225, 1);
}

TEST_F(SdlScreenTest, KeysCarryVirtualKeyModifiersAndRepeat) {
  push_key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT | KMOD_NUM);
  push_key(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT, 1);
  push_key(SDL_KEYUP, SDLK_RETURN, KMOD_RCTRL);
  push_key(SDL_KEYDOWN, SDLK_CAPSLOCK, KMOD_NONE);  // not a platform key
  const std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, InputKind::KeyDown);
  EXPECT_EQ(events[0].key, UINT{'A'});
  EXPECT_EQ(events[0].modifiers, kModShift);
  EXPECT_FALSE(events[0].repeat);
  EXPECT_TRUE(events[1].repeat);
  EXPECT_EQ(events[2].kind, InputKind::KeyUp);
  EXPECT_EQ(events[2].key, UINT{VK_RETURN});
  EXPECT_EQ(events[2].modifiers, kModCtrl);
}

struct Seen {
  InputKind kind;
  std::string text;
};

std::vector<Seen> texts_of(const std::vector<InputEvent>& events) {
  std::vector<Seen> seen;
  for (const InputEvent& e : events) {
    if (e.kind == InputKind::Text || e.kind == InputKind::Composition) {
      seen.push_back({e.kind, e.text});
    }
  }
  return seen;
}

void expect_texts(const std::vector<InputEvent>& events, const std::vector<Seen>& expected) {
  const std::vector<Seen> seen = texts_of(events);
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].kind, expected[i].kind) << i;
    EXPECT_EQ(seen[i].text, expected[i].text) << i;
  }
}

TEST_F(SdlScreenTest, CompositionEndsBeforeItsCommittedText) {
  screen_->set_text_input(true, RECT{10, 10, 11, 26});
  push_editing("にほ");
  push_editing("にほ");  // unchanged: not delivered again
  push_editing("にほん");
  push_text("日本");
  push_editing("");  // the input method's own end, already delivered
  expect_texts(drain(), {{InputKind::Composition, "\x82\xc9\x82\xd9"},
                         {InputKind::Composition, "\x82\xc9\x82\xd9\x82\xf1"},
                         {InputKind::Composition, ""},
                         {InputKind::Text, "\x93\xfa\x96\x7b"}});
}

TEST_F(SdlScreenTest, LongCompositionArrivesWhole) {
  screen_->set_text_input(true, RECT{});
  // 16 hiragana: 48 bytes of UTF-8, more than an SDL_TEXTEDITING holds.
  const std::string utf8 = "あいうえおかきくけこさしすせそた";
  SDL_Event e{};
  e.type = SDL_TEXTEDITING_EXT;
  e.editExt.text = SDL_strdup(utf8.c_str());
  SDL_PushEvent(&e);
  const std::vector<Seen> seen = texts_of(drain());
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].kind, InputKind::Composition);
  EXPECT_EQ(seen[0].text.size(), 32u);
  EXPECT_EQ(seen[0].text.substr(30), "\x82\xbd");  // た
}

// The clause that SDL marks (start and length in characters) arrives as
// byte offsets into the CP932 text.
TEST_F(SdlScreenTest, TheConvertedClauseArrivesInBytes) {
  screen_->set_text_input(true, RECT{});
  push_editing("私は日本語", 2, 3);
  push_editing("わた", 1);
  const std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].clause_start, 4);
  EXPECT_EQ(events[0].clause_end, 10);
  EXPECT_EQ(events[1].cursor, 2);
  EXPECT_EQ(events[1].clause_start, events[1].clause_end);
}

// The platform commits an open composition itself when text input goes off;
// the input method's own commit of it, at the next start, is dropped.
TEST_F(SdlScreenTest, TurningTextInputOffLeavesTheCompositionToThePlatform) {
  screen_->set_text_input(true, RECT{});
  push_editing("かぜ", 2);
  expect_texts(drain(), {{InputKind::Composition, "\x82\xa9\x82\xba"}});
  screen_->set_text_input(false, RECT{});
  screen_->set_text_input(true, RECT{1, 1, 2, 17});
  push_editing("");
  push_text("かぜ");
  push_text("き");
  expect_texts(drain(), {{InputKind::Text, "\x82\xab"}});
}

TEST_F(SdlScreenTest, RefusedCharactersAreDroppedCountedAndTheRestArrive) {
  screen_->set_text_input(true, RECT{});
  push_text("a😀b");
  push_text("é");
  push_text("ｱ");
  const std::vector<InputEvent> events = drain();
  expect_texts(events, {{InputKind::Text, "ab"}, {InputKind::Text, ""}, {InputKind::Text, "\xb1"}});
  EXPECT_EQ(events[0].refused, 1);
  EXPECT_EQ(events[1].refused, 1);
  EXPECT_EQ(events[2].refused, 0);
}

TEST_F(SdlScreenTest, WithoutASoundDeviceTheBeepSaysNothing) {
  // No audio driver at all, and the host's own sound library, which reports
  // a missing sound card on standard error.
  for (const char* driver : {"none", "alsa"}) {
    open_screen(driver);
    testing::internal::CaptureStderr();
    screen_->beep();
    screen_->beep();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << driver;
  }
}

// The window's pixels after presenting `desktop` whole.
std::vector<Uint32> shown(Screen& screen, SDL_Window* window, const gfx::Surface& desktop, int w,
                          int h) {
  screen.present(desktop, RECT{0, 0, desktop.width, desktop.height});
  std::vector<Uint32> pixels(static_cast<std::size_t>(w) * h);
  SDL_Renderer* renderer = SDL_GetRenderer(window);
  if (!renderer || SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGB888, pixels.data(),
                                        w * static_cast<int>(sizeof(Uint32))) != 0) {
    ADD_FAILURE() << SDL_GetError();
  }
  return pixels;
}

TEST_F(SdlScreenTest, TheDesktopFillsTheWindowSharplyAtAnySize) {
  // Black, with a white line one pixel wide at x = 100 and a white block.
  gfx::Surface desktop;
  desktop.width = kWidth;
  desktop.height = kHeight;
  desktop.pixels.assign(static_cast<std::size_t>(kWidth) * kHeight, 0);
  for (int y = 0; y < kHeight; ++y) {
    desktop.pixels[static_cast<std::size_t>(y) * kWidth + 100] = 0xFFFFFF;
    for (int x = 300; x < 400 && y >= 100 && y < 200; ++x)
      desktop.pixels[static_cast<std::size_t>(y) * kWidth + x] = 0xFFFFFF;
  }
  const auto level = [](Uint32 pixel) { return static_cast<int>(pixel & 0xFF); };

  // Twice: every desktop pixel is a block of two by two, nothing blurred.
  SDL_Window* w = window();
  ASSERT_NE(w, nullptr);
  std::vector<Uint32> pixels = shown(*screen_, w, desktop, 2 * kWidth, 2 * kHeight);
  const int row = 50 * 2 * kWidth;
  for (int x = 196; x < 206; ++x)
    EXPECT_EQ(level(pixels[row + x]), x == 200 || x == 201 ? 255 : 0) << x;

  // One and a half times: the line stays one pure white pixel with a half
  // tone beside it, neither doubled (nearest neighbour alone) nor smeared
  // (a smooth enlargement alone); the block's inside is pure white.
  SDL_SetWindowSize(w, 768, 576);
  drain();
  pixels = shown(*screen_, w, desktop, 768, 576);
  int pure = 0;
  int sum = 0;
  for (int x = 145; x < 157; ++x) {
    const int v = level(pixels[50 * 768 + x]);
    pure += v == 255;
    sum += v;
  }
  EXPECT_EQ(pure, 1);
  EXPECT_NEAR(sum, 255 * 3 / 2, 40);
  EXPECT_EQ(level(pixels[225 * 768 + 525]), 255);
  EXPECT_EQ(level(pixels[10 * 768 + 700]), 0);
}

TEST_F(SdlScreenTest, BeepIsAToneOnTheAudioOutputWhichThenCloses) {
  // SDL's disk driver stands for the host's audio output.
  const std::string raw = testing::TempDir() + "sdl_screen_beep.raw";
  std::remove(raw.c_str());
  SDL_setenv("SDL_DISKAUDIOFILE", raw.c_str(), 1);
  SDL_SetHint(SDL_HINT_AUDIODRIVER, "disk");
  // SDL numbers the first device opened with SDL_OpenAudioDevice 2.
  constexpr SDL_AudioDeviceID kFirstDevice = 2;

  testing::internal::CaptureStderr();
  screen_->beep();
  const std::string bells = testing::internal::GetCapturedStderr();
  EXPECT_EQ(bells.find('\a'), std::string::npos);  // the tone, not the bell
  EXPECT_EQ(SDL_GetAudioDeviceStatus(kFirstDevice), SDL_AUDIO_PLAYING);

  // Waiting without input lets the tone play out; the device is then closed
  // so that nothing runs while the program idles.
  // SDL's disk driver plays at the pace of real time on its own thread,
  // which a loaded machine may hold back for a while.
  InputEvent e;
  for (int waits = 0; waits < 5 && SDL_GetAudioDeviceStatus(kFirstDevice) != SDL_AUDIO_STOPPED;
       ++waits)
    EXPECT_FALSE(screen_->wait_event(e, 1000));
  EXPECT_EQ(SDL_GetAudioDeviceStatus(kFirstDevice), SDL_AUDIO_STOPPED);

  const std::string bytes = velna::test::ReadBytes(raw);
  std::int16_t loudest = 0;
  for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
    std::int16_t sample;
    std::memcpy(&sample, bytes.data() + i, sizeof sample);
    loudest = std::max<std::int16_t>(loudest, sample);
  }
  EXPECT_GT(loudest, 3000);  // a fifth of full scale, at its start
}

TEST_F(SdlScreenTest, TextOfKeyCombinationsIsDropped) {
  screen_->set_text_input(true, RECT{});
  push_key(SDL_KEYDOWN, SDLK_f, KMOD_LALT);
  push_text("f");
  push_key(SDL_KEYDOWN, SDLK_q, KMOD_RALT);  // AltGr types characters
  push_text("@");
  push_key(SDL_KEYDOWN, SDLK_c, KMOD_LCTRL);
  push_text("c");
  expect_texts(drain(), {{InputKind::Text, "@"}});
}

TEST_F(SdlScreenTest, TheSpaceBarsTextIsLeftToItsKey) {
  // TranslateMessage makes the blank of the key; the host's text of it would
  // be a second one. A blank committed otherwise still arrives.
  screen_->set_text_input(true, RECT{});
  push_key(SDL_KEYDOWN, SDLK_SPACE, KMOD_NONE);
  push_text(" ");
  push_key(SDL_KEYUP, SDLK_SPACE, KMOD_NONE);
  push_text(" ");
  push_key(SDL_KEYDOWN, SDLK_SPACE, KMOD_LSHIFT);
  push_text("\xe3\x80\x80");  // an input method's full-width blank
  expect_texts(drain(), {{InputKind::Text, " "}, {InputKind::Text, "\x81\x40"}});
}

TEST_F(SdlScreenTest, CloseAndExposureRequests) {
  push_window(SDL_WINDOWEVENT_CLOSE);
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  push_window(SDL_WINDOWEVENT_EXPOSED);
  push_window(SDL_WINDOWEVENT_MOVED);  // nothing to say
  const std::vector<InputEvent> events = drain();
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].kind, InputKind::CloseRequest);
  EXPECT_EQ(events[1].kind, InputKind::CloseRequest);
  EXPECT_EQ(events[2].kind, InputKind::Exposed);
}

TEST_F(SdlScreenTest, WaitingReturnsAnEventOrNothing) {
  InputEvent e;
  EXPECT_FALSE(screen_->wait_event(e, 0));
  EXPECT_FALSE(screen_->wait_event(e, 20));
  push_key(SDL_KEYDOWN, SDLK_ESCAPE, KMOD_NONE);
  ASSERT_TRUE(screen_->wait_event(e, -1));
  EXPECT_EQ(e.key, UINT{VK_ESCAPE});
}

}  // namespace
}  // namespace plat::screen
