// Runs the real velna binary as a person would use it: a program directory
// of its own (the binary copied into it, with a settings file and logs), an
// automation script on the headless screen, and the dumps it wrote.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/host_file.h"
#include "support/scratch_dir.h"
#include "support/sjis_text.h"

namespace velna::e2e {

class ProgramDir {
 public:
  ProgramDir();
  ~ProgramDir();
  ProgramDir(const ProgramDir&) = delete;
  ProgramDir& operator=(const ProgramDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  // Writes a file of UTF-8 text as Shift-JIS with CR LF lines.
  void WriteSjis(const std::string& name, const std::string& utf8) const;
  // Copies a fixture of tests/data, turned into Shift-JIS CR LF bytes.
  void CopyFixture(const std::string& fixture, const std::string& name) const;
  // velna.ini with the one net profile QN (handle 翠風, up.txt and the logs
  // in this directory) and `more` after it.
  void WriteSampleSettings(const std::string& more = "") const;
  // Those settings and the sample log QN0101.LOG.
  void WriteSampleSetup(const std::string& more = "") const;

  struct Result {
    int exit_code = -1;
    std::string stderr_text;
    std::string stdout_text;
  };
  // Runs the program with the script (UTF-8, one command a line); "DIR" in
  // the script stands for the program directory. A file size limit (bytes,
  // as `ulimit -f` sets it) applies when it is not 0.
  Result Run(const std::string& script, long file_size_limit = 0) const;
  // A run in the background, for two copies of the program at once: Start
  // returns as soon as the program has been started, Wait waits for its
  // end. `copy` keeps the copies' scripts and outputs apart.
  struct Started {
    int pid = -1;
    std::string name;
  };
  Started Start(const std::string& script, const std::string& copy, long file_size_limit = 0) const;
  Result Wait(const Started& started) const;
  // The desktop size of the next runs ("WxH"); empty, as at first, leaves
  // VELNA_SCREEN_SIZE unset, so the program takes its default.
  void SetScreenSize(const std::string& size) { screen_size_ = size; }
  // The command-line arguments of the next runs and the directory they
  // start in (empty: the test's own).
  void SetCommandLine(std::vector<std::string> arguments, std::filesystem::path directory = {}) {
    arguments_ = std::move(arguments);
    start_directory_ = std::move(directory);
  }
  // An environment variable of the next runs; a null value unsets it.
  void SetEnvironment(const std::string& name, const char* value) {
    environment_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
  }
  nlohmann::json Dump(const std::string& name) const;

 private:
  test::ScratchDir scratch_{"velna-e2e"};
  std::filesystem::path path_ = scratch_.path();
  std::string screen_size_;
  std::vector<std::string> arguments_;
  std::filesystem::path start_directory_;
  std::vector<std::pair<std::string, std::optional<std::string>>> environment_;
};

using test::Sjis;

using test::ReadBytes;
using test::WriteBytes;

// The start that scripts share. The List stands over the main window's menu
// after start-up and is active: MainWindowStart moves it aside and clicks
// the main window, so that its menu is the one in use; OpenLogStart then
// opens `log` through the log dialog and, with `then_main`, clicks the main
// window once more.
std::string MainWindowStart();
std::string OpenLogStart(const std::string& log = "QN0101.LOG", bool then_main = false);

// The window titled `title` in a dump, or null.
const nlohmann::json* FindWindow(const nlohmann::json& dump, const std::string& title);
// The window titled `title`; a test failure and an empty object when the
// dump has none.
const nlohmann::json& WindowOf(const nlohmann::json& dump, const std::string& title);
// The text of the message box captioned `caption` (its first control); a
// test failure and an empty text when the dump has no such box.
std::string BoxText(const nlohmann::json& dump, const std::string& caption);
// The control `id` of a window; a test failure and an empty object when the
// window has none.
const nlohmann::json& ControlOf(const nlohmann::json& window, int id);
// The texts drawn by a window's last paint, in order.
std::vector<std::string> Texts(const nlohmann::json& window);
// The runs of a window's last paint drawn in the highlight colours.
std::vector<nlohmann::json> Highlighted(const nlohmann::json& window);

}  // namespace velna::e2e
