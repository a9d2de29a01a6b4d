// Test support for the program: Shift-JIS CR LF bytes from readable UTF-8
// text, a scratch directory, and a fixture that gives every test a fresh
// platform, a fresh AppState with its index tables, a program directory of
// its own and a recorder of message boxes.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/host_file.h"
#include "support/scratch_dir.h"
#include "support/sjis_text.h"
#include "win.h"

namespace velna::test {

// A fixture file of tests/data (UTF-8 text) as CP932 CR LF bytes.
std::string DataFile(const std::string& name);

struct ShownBox {
  std::string text;     // UTF-8
  std::string caption;  // UTF-8
  UINT type = 0;
  HWND owner = HWND();
};

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The program directory (with the executable "velna" in it); its CP932
  // form ends with "/".
  std::filesystem::path dir() const { return dir_; }
  std::string dir_sjis() const;
  // Puts the program in another directory (created) of the given name.
  void MoveProgramTo(const std::filesystem::path& directory);

  // Writes `bytes` as a log in the program directory and points LogPath and
  // LogTitle at it.
  void UseLog(const std::string& title, std::string_view bytes);

  std::vector<ShownBox> boxes;
  int box_answer = IDOK;
  // Called for each box as it is shown, to look at the state at that moment.
  std::function<void(const ShownBox&)> on_box;

 private:
  std::optional<ScratchDir> scratch_;
  std::filesystem::path dir_;
};

// A ProgramTest with the program started on the headless screen: the
// resources loaded, the main window and the list window created.
class WindowsTest : public ProgramTest {
 protected:
  void SetUp() override;
  void TearDown() override;
};

}  // namespace velna::test
