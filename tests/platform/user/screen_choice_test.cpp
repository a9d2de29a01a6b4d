// The screen choice from VELNA_SCREEN: an executable without the SDL screen
// always gets the headless one; with it, SDL is tried when asked for or
// when a display is there, and its failure falls back to headless.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "screen/screen.h"

namespace {

int sdl_tries = 0;

std::unique_ptr<plat::screen::Screen> failing_sdl(int, int) {
  ++sdl_tries;
  return nullptr;
}

std::unique_ptr<plat::screen::Screen> working_sdl(int width, int height) {
  ++sdl_tries;
  return plat::screen::make_headless_screen(width + 1, height + 1);
}

// Sets the variable to the value, or removes it when the value is null.
void set_or_unset(const char* name, const char* value) {
  if (value)
    setenv(name, value, 1);
  else
    unsetenv(name);
}

constexpr const char* kScreenVariables[] = {"VELNA_SCREEN", "VELNA_SCREEN_SIZE", "VELNA_SCRIPT",
                                            "DISPLAY", "WAYLAND_DISPLAY"};

class ScreenChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : kScreenVariables) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
      unsetenv(name);
    }
    sdl_tries = 0;
  }
  void TearDown() override {
    for (const char* name : kScreenVariables) unsetenv(name);
    for (const auto& [name, value] : saved_) setenv(name.c_str(), value.c_str(), 1);
  }
  std::vector<std::pair<std::string, std::string>> saved_;
};

TEST_F(ScreenChoiceTest, SdlIsTriedOnlyWhereItIsBuiltInAndWantedOrPossible) {
  struct Case {
    const char* screen;   // VELNA_SCREEN, or null
    const char* display;  // DISPLAY, or null
    plat::screen::ScreenMaker sdl;
    int tries;
    int width;  // 801 when the (fake) SDL screen was made
  };
  const Case cases[] = {
      {"sdl", ":0", nullptr, 0, 800},          {"sdl", nullptr, failing_sdl, 1, 800},
      {nullptr, ":0", working_sdl, 1, 801},    {nullptr, nullptr, working_sdl, 0, 800},
      {"headless", ":0", working_sdl, 0, 800}, {"sdl", nullptr, working_sdl, 1, 801},
  };
  for (const Case& c : cases) {
    sdl_tries = 0;
    set_or_unset("VELNA_SCREEN", c.screen);
    set_or_unset("DISPLAY", c.display);
    const auto screen = plat::screen::make_screen_from_environment(c.sdl);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(sdl_tries, c.tries) << (c.screen ? c.screen : "-") << (c.display ? c.display : "-");
    EXPECT_EQ(screen->width(), c.width) << (c.screen ? c.screen : "-");
  }
}

// A person who starts the program where there is no display is told why
// nothing shows; a script's run, or a headless screen asked for, is not.
TEST_F(ScreenChoiceTest, NoDisplayIsToldUnlessAScriptOrTheHeadlessScreenRuns) {
  struct Case {
    const char* screen;
    const char* script;
    bool told;
  };
  const Case cases[] = {
      {nullptr, nullptr, true}, {nullptr, "/tmp/s.velna", false}, {"headless", nullptr, false}};
  for (const Case& c : cases) {
    set_or_unset("VELNA_SCREEN", c.screen);
    set_or_unset("VELNA_SCRIPT", c.script);
    testing::internal::CaptureStderr();
    const auto screen = plat::screen::make_screen_from_environment(working_sdl);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(said.find("no display") != std::string::npos, c.told) << said;
  }
}

}  // namespace
