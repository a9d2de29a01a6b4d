// Fuzz target of the program's arguments into its start-up: the input is
// the arguments, separated by NUL bytes. They are read by the host's
// conventions; a run hands the log name to the program as its command line
// on a fresh platform, in a directory that holds a few logs with quotes,
// blanks and a leading "-" in their names. The program opens the file the
// name gives, or tells that it cannot in a box that shows the name whole.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "kernel/arguments.h"
#include "kernel/codepage.h"
#include "shell/open_log.h"
#include "state/app_state.h"
#include "user/testing.h"

namespace {

constexpr char kLog[] =
    "Message  #0001          From: A (QN00001)\r\n                        Board No3: B\r\n"
    "Title:T\r\nbody\r\nMAIN \r\n";

void Fail(const char* what, std::string_view name) {
  std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(name.size()), name.data());
  std::abort();
}

// The logs of the directory the program starts in, made once.
void MakeLogs() {
  static const bool made = [] {
    // The last is U+30BD, whose CP932 trail byte is a backslash, then a quote.
    for (const char* name : {"F.LOG", "\"F.LOG", "a b.LOG", "-F.LOG", "x\"\"y", "\xE3\x82\xBD\"\\"})
      velna::fuzz::WriteScratch(name, kLog);
    return true;
  }();
  (void)made;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  std::vector<std::string> arguments = {"velna"};
  for (std::size_t start = 0; start <= input.size() && arguments.size() < 8;) {
    const std::size_t end = std::min(input.find('\0', start), input.size());
    arguments.push_back(input.substr(start, end - start));
    start = end + 1;
  }
  std::vector<const char*> argv;
  for (const std::string& argument : arguments) argv.push_back(argument.c_str());
  const plat::kernel::Arguments read =
      plat::kernel::read_arguments(static_cast<int>(argv.size()), argv.data(), 1);
  using Action = plat::kernel::Arguments::Action;
  if (read.action == Action::kRefuseOption && !read.refused.starts_with("-"))
    Fail("refused as an option", read.refused);
  if (read.action != Action::kRun || read.files.empty()) return 0;
  const std::string& name = read.files.front();
  // Names of this directory only: the end-to-end tests go elsewhere.
  if (name.find('/') != std::string::npos) return 0;

  std::string line;
  std::string unconvertible;
  if (!plat::kernel::windows_command_line(read.files, line, unconvertible)) {
    std::string shown;
    if (unconvertible != name ||
        !plat::kernel::cp932_to_utf8(plat::kernel::utf8_shown_in_cp932(name), shown))
      Fail("no text shows the name", name);
    return 0;
  }
  std::string cp932_name;
  plat::kernel::utf8_to_cp932(name, cp932_name);

  MakeLogs();
  // The program starts in the directory of the logs; the fuzzer's own
  // relative paths need its directory back afterwards.
  const std::filesystem::path started_in = std::filesystem::current_path();
  std::filesystem::current_path(velna::fuzz::ScratchDir());
  velna::fuzz::FreshPlatform(true);
  std::vector<std::string> boxes;
  plat::user::set_message_box_hook(
      [&boxes](HWND, const std::string& text, const std::string&, UINT) {
        boxes.push_back(text);
        return IDOK;
      });
  velna::OpenLogOfCommandLine(velna::App.MainWindow, line.c_str());
  const std::string opened = velna::App.LogPath;
  std::string opened_utf8;
  std::error_code error;
  const bool same_file = !opened.empty() && plat::kernel::cp932_to_utf8(opened, opened_utf8) &&
                         std::filesystem::equivalent(opened_utf8, name, error);
  velna::fuzz::StopProgram();
  std::filesystem::current_path(started_in);

  // An empty name is no name: the program starts without a log, silently.
  if (opened.empty() && name.empty()) {
    if (!boxes.empty()) Fail("a box for the empty name", name);
    return 0;
  }
  if (opened.empty()) {
    if (boxes.size() != 1 || boxes.front().find(cp932_name) == std::string::npos)
      Fail("the refusal does not show the name whole", name);
    return 0;
  }
  if (!boxes.empty() || !same_file) Fail("another file was opened for", name);
  return 0;
}
