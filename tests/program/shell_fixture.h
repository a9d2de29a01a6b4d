// The program started in-process on the headless screen, with helpers that
// open a log, show a message and read back what the main window painted.
#pragma once

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "fixture.h"
#include "kernel/process.h"
#include "log/message_index.h"
#include "platform/program.h"
#include "shell/list_window.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "user/templates.h"

namespace velna::test {

// One piece of text from the screen dump, as Runs() fills it: s is UTF-8 though the log is
// Shift-JIS, and fg and bg hold red, green and blue, so white on red is {255,255,255} on
// {255,0,0}.
struct TextRun {
  int x = 0;
  int y = 0;
  std::string s;
  std::vector<int> fg;
  std::vector<int> bg;
};

class ShellTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    test::ProgramTest::SetUp();
    std::string error;
    ASSERT_TRUE(plat::user::load_cp932_resource_script(ProgramResourceScript(), &error)) << error;
    // State left by an earlier test must go before the start, which fills App anew.
    App = AppState{};
    ASSERT_TRUE(StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL));
  }
  void TearDown() override {
    // A test may have closed the window itself.
    if (IsWindow(App.MainWindow)) DestroyWindow(App.MainWindow);
    test::ProgramTest::TearDown();
  }

  // Indexes the log directly, without the open dialog. A failed assertion here ends only this
  // helper, not the calling test.
  void Open(const std::string& title, const std::string& utf8_log) {
    UseLog(title, Sjis(utf8_log));
    ResetMessageList();
    ASSERT_EQ(BuildMessageIndex(App.MainWindow), 1);
    FillMessageList();
  }
  void Show(std::int16_t message, int scroll = 0) {
    App.CurMsg = message;
    App.ViewMode = 0;
    // SetScrollPos clamps to the current range, so a short message's old range would cut a larger
    // scroll; the paint then sets the real range.
    SetScrollRange(App.MainWindow, SB_VERT, 0, 10'000'000, FALSE);
    SetScrollPos(App.MainWindow, SB_VERT, scroll, FALSE);
    Repaint();
  }
  void Repaint() {
    InvalidateRect(App.MainWindow, nullptr, TRUE);
    // Paints at once, so a dump taken next shows the new state.
    UpdateWindow(App.MainWindow);
  }
  // The top of the main window's vertical scroll range.
  static int ScrollMaximum() {
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(App.MainWindow, SB_VERT, &minimum, &maximum);
    return maximum;
  }
  nlohmann::json MainWindowDump() {
    const auto dump = nlohmann::json::parse(plat::automation::dump_json());
    for (const auto& window : dump["windows"]) {
      if (window["class"] == "GenericWClass") return window;
    }
    ADD_FAILURE() << "no main window";
    return {};
  }
  std::vector<TextRun> Runs() {
    std::vector<TextRun> runs;
    const nlohmann::json window = MainWindowDump();
    for (const auto& run : window["text"]) {
      runs.push_back({run["x"], run["y"], run["s"], run["fg"], run["bg"]});
    }
    return runs;
  }
};

}  // namespace velna::test
