// The platform's entry point: the arguments read by the host's conventions,
// then the screen, the program's resources, the built-in editor, the
// automation script if one is asked for, and WinMain.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "automation/automation.h"
#include "kernel/arguments.h"
#include "kernel/codepage.h"
#include "kernel/process.h"
#include "main/sdl_loader.h"
#include "notepad/notepad.h"
#include "program.h"
#include "screen/sdl_module.h"
#include "user/startup.h"
#include "user/templates.h"
#include "user/user.h"

namespace {

// --help, --version and a refusal end the run here, before any window
// exists or any file is touched: the exit code, or -1 to run the program.
int answer_arguments(const plat::kernel::Arguments& arguments, const std::string& program) {
  using Action = plat::kernel::Arguments::Action;
  const ProgramUsage& usage = ProgramUsageText();
  const bool japanese = plat::kernel::user_wants_japanese();
  std::string text = japanese ? usage.japanese : usage.english;
  switch (arguments.action) {
    case Action::kRun:
      return -1;
    case Action::kHelp:
      break;
    case Action::kVersion:
      text = std::string(usage.version) + "\n";
      break;
    case Action::kRefuseOption:
      text = program + (japanese ? ": 不明なオプションです: " : ": unknown option: ") +
             arguments.refused + "\n" + text;
      break;
    case Action::kRefuseExtra:
      text = program + (japanese ? ": 引数が多すぎます: " : ": too many arguments: ") +
             arguments.refused + "\n" + text;
      break;
  }
  const bool refused =
      arguments.action == Action::kRefuseOption || arguments.action == Action::kRefuseExtra;
  std::FILE* const out = refused ? stderr : stdout;
  std::fputs(plat::kernel::in_user_charset(text).c_str(), out);
  if (std::fflush(out) != 0) {
    std::fprintf(stderr, "%s: write error: %s\n", program.c_str(), std::strerror(errno));
    return 1;
  }
  return refused ? 2 : 0;
}

// A name that is not UTF-8, or has no CP932 form, cannot reach the
// program: it is shown whole, and the program starts without it.
void tell_unconvertible(const std::string& name) {
  std::string text;
  plat::kernel::utf8_to_cp932(
      "コマンドラインの次の名前は、UTF-8 として読めないか、この環境の文字コード "
      "(Shift-JIS) で表せないため使えません。\n",
      text);
  text += plat::kernel::utf8_shown_in_cp932(name);
  MessageBox(HWND(), text.c_str(), "ERROR", MB_OK | MB_ICONEXCLAMATION);
}

}  // namespace

int main(int argc, char** argv) {
  if (std::getenv(plat::screen::kClipboardKeeperVariable))
    return plat::screen::run_clipboard_keeper();
  const std::string program = argc > 0 ? std::string(argv[0]) : std::string("velna");
  const plat::kernel::Arguments arguments =
      plat::kernel::read_arguments(argc, argv, ProgramUsageText().max_files);
  const int answered = answer_arguments(arguments, program.substr(program.rfind('/') + 1));
  if (answered >= 0) return answered;
  // Past a file-size limit a write then fails with EFBIG and takes the path
  // of a full disk, instead of the process dying in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  if (!plat::user::load_cp932_resource_script(ProgramResourceScript(), &error)) {
    std::fprintf(stderr, "resources: %s\n", error.c_str());
    return 1;
  }
  plat::user::attach_screen(
      plat::screen::make_screen_from_environment(plat::screen::load_sdl_screen));
  plat::notepad::install();
  if (!plat::automation::start_from_environment()) return 3;
  std::string command_line;
  std::string unconvertible;
  if (!plat::kernel::windows_command_line(arguments.files, command_line, unconvertible)) {
    tell_unconvertible(unconvertible);
    command_line.clear();
  }
  return WinMain(plat::kernel::kProgramInstance, HINSTANCE(), command_line.data(), SW_SHOWNORMAL);
}
