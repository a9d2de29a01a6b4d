// Test support for the program.
#include "fixture.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "gdi/gdi_state.h"
#include "kernel/codepage.h"
#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"
#include "kernel/process.h"
#include "platform/program.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/templates.h"
#include "user/testing.h"

namespace velna::test {

std::string DataFile(const std::string& name) {
  std::ifstream in(std::filesystem::path(VELNA_TEST_DATA_DIR) / name, std::ios::binary);
  // ASSERT_TRUE works only in void functions, so a missing file fails the test here but still
  // returns the conversion of an empty text.
  EXPECT_TRUE(in) << name;
  std::stringstream text;
  text << in.rdbuf();
  return Sjis(text.str());
}

void ProgramTest::SetUp() {
  plat::user::reset_state();
  plat::gdi::reset_state();
  plat::kernel::reset_state();
  App = AppState{};
  // Must follow the assignment above, which would otherwise overwrite the tables just set up in
  // App.
  ASSERT_TRUE(AllocateIndexTables());
  scratch_.emplace("velna-test");
  dir_ = scratch_->path();
  ASSERT_FALSE(dir_.empty());
  MoveProgramTo(dir_);
  plat::user::set_message_box_hook(
      [this](HWND owner, const std::string& text, const std::string& caption, UINT type) {
        // Recorded before on_box runs, so the callback already finds this box in boxes; box_answer
        // is read after it, so the callback can still choose the reply.
        boxes.push_back({plat::kernel::cp932_to_utf8_lossy(text),
                         plat::kernel::cp932_to_utf8_lossy(caption), type, owner});
        if (on_box) on_box(boxes.back());
        return box_answer;
      });
}

void ProgramTest::TearDown() {
  // The hook captures this fixture, so it must not outlive it.
  plat::user::set_message_box_hook(nullptr);
  plat::kernel::testing::clear_module_path();
  scratch_.reset();
}

std::string ProgramTest::dir_sjis() const { return Sjis(dir_.string() + "/", false); }

// Leaves dir_ alone: after a move, UseLog and dir_sjis still refer to the scratch directory.
void ProgramTest::MoveProgramTo(const std::filesystem::path& directory) {
  std::filesystem::create_directories(directory);
  plat::kernel::testing::set_module_path((directory / "velna").string());
}

void ProgramTest::UseLog(const std::string& title, std::string_view bytes) {
  WriteBytes(dir_ / title, bytes);
  CopyText(App.LogPath, dir_sjis() + Sjis(title, false));
  CopyText(App.LogTitle, Sjis(title, false));
}

void WindowsTest::SetUp() {
  ProgramTest::SetUp();
  std::string error;
  ASSERT_TRUE(plat::user::load_cp932_resource_script(ProgramResourceScript(), &error)) << error;
  ASSERT_TRUE(StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL));
}

void WindowsTest::TearDown() {
  // Runs while the box hook and scratch directory still exist; IsWindow covers tests that closed
  // the window themselves.
  if (IsWindow(App.MainWindow)) DestroyWindow(App.MainWindow);
  ProgramTest::TearDown();
}

}  // namespace velna::test
