// The fixture of the window manager's tests: a fresh platform on an 800 x 600
// headless screen, optionally with the sample program started, and helpers
// to run scripts and read the dump.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "automation/automation.h"
#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "sample.h"
#include "user/startup.h"
#include "user/templates.h"
#include "user/testing.h"
#include "user/window.h"
#include "win.h"

class PlatformTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::user::reset_state();
    plat::gdi::reset_state();
    plat::kernel::reset_state();
    plat::user::attach_screen(plat::screen::make_headless_screen(800, 600));
    std::string error;
    ASSERT_TRUE(plat::user::load_resource_script(sample::resource_script(), &error)) << error;
  }
  void TearDown() override {
    plat::user::reset_state();
    plat::gdi::reset_state();
  }

  // Runs a script; fails the test when it stops with an error.
  void run(const std::string& script,
           const std::map<std::string, std::function<void()>>& hooks = {}) {
    const std::string error = plat::automation::run_script(script, hooks);
    EXPECT_EQ(error, "") << script;
  }
  // Lets the platform do everything it has to do (paint, queued messages).
  void settle() { run(""); }
  std::string dump() { return plat::automation::dump_json(); }
  // From a hook of a running script: a click at a screen point, made as the
  // script's next steps.
  static void click_next(int x, int y) { plat::automation::click_next(POINT{x, y}); }
};

class SampleTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    ASSERT_TRUE(sample::start(HINSTANCE(1), SW_SHOWNORMAL));
    settle();
  }
  sample::Record& rec() { return sample::record(); }
  // The lock of the sample ends after its timer ticks; however slowly the
  // machine runs them, this waits for that (ten seconds at most).
  void wait_until_unlocked() {
    for (int i = 0; i < 200 && rec().locked; ++i) run("wait 50");
    ASSERT_FALSE(rec().locked);
  }
  bool saw(const std::string& event) {
    for (const std::string& e : rec().events) {
      if (e == event) return true;
    }
    return false;
  }
};
