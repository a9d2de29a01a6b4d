// Running the real binary for the end-to-end tests.
#include "run_velna.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "kernel/codepage.h"

namespace velna::e2e {

namespace {

// Runs the program under test in a child process and hands its results back to the tests. A
// scratch directory holds a copy of the binary, the settings and logs, the script, the captured
// output and the dumps, so a run's input and results are all found there by file name. Start
// writes the script and forks, and Wait must follow to reap the child and read its output. The
// free functions then look up windows, controls and drawn text in the parsed JSON, reporting a
// missing window or control as a test failure.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  // The search resumes behind the inserted text, so a path that itself contains "DIR" is not
  // expanded again. `from` must not be empty.
  for (std::size_t at = text.find(from); at != std::string::npos;
       at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

}  // namespace

namespace {

const std::string kMainWindowClick = "click 500 400\n";

}  // namespace

std::string MainWindowStart() { return "move List 910 100\n" + kMainWindowClick; }

std::string OpenLogStart(const std::string& log, bool then_main) {
  return MainWindowStart() + "menu ログファイル/ログの選択\ntype " + log + "\nkey Enter\n" +
         (then_main ? kMainWindowClick : "");
}

ProgramDir::ProgramDir() {
  if (path_.empty()) ADD_FAILURE() << "no temporary directory";
  std::filesystem::copy_file(VELNA_BINARY, path_ / "velna");
}

ProgramDir::~ProgramDir() = default;

void ProgramDir::WriteSjis(const std::string& name, const std::string& utf8) const {
  // The temporary stream closes at the end of the statement, so the file is complete before a run
  // starts. Binary mode leaves the converted bytes as they are.
  std::ofstream(path_ / name, std::ios::binary) << Sjis(utf8);
}

void ProgramDir::CopyFixture(const std::string& fixture, const std::string& name) const {
  WriteSjis(name, ReadBytes(std::filesystem::path(VELNA_TEST_DATA_DIR) / fixture));
}

void ProgramDir::WriteSampleSettings(const std::string& more) const {
  // `more` lands directly after LogDir, so lines in it without a section header of their own still
  // belong to [Net- 1].
  const std::string d = path_.string();
  WriteSjis("velna.ini", "[Net- 1]\nINDEX=QN\nHANDLE=翠風\nUpFilePath=" + d +
                             "/up.txt\nLogDir=" + d + "/\n" + more);
}

void ProgramDir::WriteSampleSetup(const std::string& more) const {
  WriteSampleSettings(more);
  CopyFixture("sample.log.txt", "QN0101.LOG");
}

ProgramDir::Result ProgramDir::Run(const std::string& script, long file_size_limit) const {
  return Wait(Start(script, "", file_size_limit));
}

ProgramDir::Started ProgramDir::Start(const std::string& script, const std::string& copy,
                                      long file_size_limit) const {
  const std::filesystem::path script_path = path_ / ("script" + copy + ".txt");
  std::ofstream(script_path) << ReplaceAll(script, "DIR", path_.string());
  const std::filesystem::path err_path = path_ / ("stderr" + copy + ".txt");
  const std::filesystem::path out_path = path_ / ("stdout" + copy + ".txt");
  const pid_t child = fork();
  if (child == 0) {
    // From here to execv only the child changes; the test process keeps its own environment,
    // directory and limits.
    setenv("VELNA_SCREEN", "headless", 1);
    setenv("VELNA_SCRIPT", script_path.c_str(), 1);
    if (screen_size_.empty())
      unsetenv("VELNA_SCREEN_SIZE");
    else
      setenv("VELNA_SCREEN_SIZE", screen_size_.c_str(), 1);
    // Applied in the order they were set and after the variables above, so a later entry wins,
    // even over VELNA_SCREEN.
    for (const auto& [name, value] : environment_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
    std::freopen(err_path.c_str(), "w", stderr);
    std::freopen(out_path.c_str(), "w", stdout);
    if (file_size_limit > 0) {
      // With the hard limit equal to the soft one, an unprivileged program cannot raise it again.
      // The limit also covers the redirected stdout and stderr files.
      const rlimit limit{static_cast<rlim_t>(file_size_limit),
                         static_cast<rlim_t>(file_size_limit)};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    alarm(60);  // a program that hangs is stopped (SIGALRM), and the test fails
    if (!start_directory_.empty() && chdir(start_directory_.c_str()) != 0) _exit(126);
    std::string program = (path_ / "velna").string();
    std::vector<char*> argv = {program.data()};
    // execv wants writable char pointers and this method is const, so argv points into a local
    // copy that must live until the call.
    std::vector<std::string> arguments = arguments_;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
  }
  return Started{child, copy};
}

ProgramDir::Result ProgramDir::Wait(const Started& started) const {
  Result result;
  int status = 0;
  waitpid(started.pid, &status, 0);
  // A run ended by a signal is reported as a shell would: SIGALRM, 14 on Linux, gives 142.
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  result.stderr_text = ReadBytes(path_ / ("stderr" + started.name + ".txt"));
  result.stdout_text = ReadBytes(path_ / ("stdout" + started.name + ".txt"));
  return result;
}

nlohmann::json ProgramDir::Dump(const std::string& name) const {
  const std::string text = ReadBytes(path_ / name);
  // With exceptions off, malformed text yields a discarded value; FindWindow finds no "windows" in
  // it and returns null.
  return nlohmann::json::parse(text, nullptr, false);
}

const nlohmann::json* FindWindow(const nlohmann::json& dump, const std::string& title) {
  if (!dump.contains("windows")) return nullptr;
  for (const auto& window : dump["windows"]) {
    // The pointer leads into `dump`, so the result must be copied when the dump is a temporary.
    if (window.value("title", "") == title) return &window;
  }
  return nullptr;
}

const nlohmann::json& WindowOf(const nlohmann::json& dump, const std::string& title) {
  // Static, because the caller gets a reference that has to outlive this call.
  static const nlohmann::json none = nlohmann::json::object();
  if (const nlohmann::json* window = FindWindow(dump, title)) return *window;
  ADD_FAILURE() << "no window \"" << title << "\" in " << dump.dump(1);
  return none;
}

std::string BoxText(const nlohmann::json& dump, const std::string& caption) {
  const nlohmann::json& box = WindowOf(dump, caption);
  return box.contains("controls") ? box["controls"][0].value("text", "") : "";
}

const nlohmann::json& ControlOf(const nlohmann::json& window, int id) {
  static const nlohmann::json none = nlohmann::json::object();
  if (window.contains("controls")) {
    for (const auto& control : window["controls"]) {
      if (control["id"] == id) return control;
    }
  }
  ADD_FAILURE() << "no control " << id << " in " << window.dump(1);
  return none;
}

std::vector<std::string> Texts(const nlohmann::json& window) {
  std::vector<std::string> texts;
  if (window.contains("text")) {
    for (const auto& run : window["text"]) texts.push_back(run.value("s", ""));
  }
  return texts;
}

std::vector<nlohmann::json> Highlighted(const nlohmann::json& window) {
  std::vector<nlohmann::json> runs;
  if (window.contains("text")) {
    for (const auto& run : window["text"]) {
      // Only the background decides; the text colour is not compared.
      if (run["bg"] == nlohmann::json::array({0, 0, 128})) runs.push_back(run);
    }
  }
  return runs;
}

}  // namespace velna::e2e
