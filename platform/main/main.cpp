// The platform's entry point: the screen, the program's resources, the
// built-in editor, the automation script if one is asked for, then WinMain.
#include <csignal>
#include <cstdio>
#include <string>

#include "automation/automation.h"
#include "kernel/codepage.h"
#include "kernel/process.h"
#include "notepad/notepad.h"
#include "program.h"
#include "screen/sdl/sdl_screen.h"
#include "user/user.h"
#include "user/user_internal.h"

namespace {

// The program's command line as Windows hands it over: the arguments after
// the program's name, in CP932, separated by blanks, one with a blank in it
// in double quotes. An argument with no CP932 form cannot be named to the
// program: it is left out and told to the user.
std::string command_line_of(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    std::string argument;
    if (!plat::kernel::utf8_to_cp932(argv[i], argument)) {
      std::string shown;
      plat::kernel::utf8_to_cp932(
          "コマンドラインの次の名前は、この環境の文字コード (Shift-JIS) "
          "で表せないため使えません。\n",
          shown);
      for (const char c : std::string(argv[i]))
        shown += static_cast<unsigned char>(c) < 0x80 ? c : '?';
      MessageBox(HWND(), shown.c_str(), "ERROR", MB_OK | MB_ICONEXCLAMATION);
      continue;
    }
    if (!line.empty()) line += ' ';
    const bool quoted = argument.empty() || argument.find_first_of(" \t") != std::string::npos;
    line += quoted ? '"' + argument + '"' : argument;
  }
  return line;
}

}  // namespace

int main(int argc, char** argv) {
  // Past a file-size limit a write then fails with EFBIG and takes the path
  // of a full disk, instead of the process dying in the middle of it.
  std::signal(SIGXFSZ, SIG_IGN);
  std::string error;
  if (!plat::user::load_resource_script(ProgramResourceScript(), &error)) {
    std::fprintf(stderr, "resources: %s\n", error.c_str());
    return 1;
  }
  plat::user::attach_screen(
      plat::screen::make_screen_from_environment(plat::screen::make_sdl_screen));
  plat::notepad::install();
  if (!plat::automation::start_from_environment()) return 3;
  std::string command_line = command_line_of(argc, argv);
  return WinMain(plat::kernel::kProgramInstance, HINSTANCE(), command_line.data(), SW_SHOWNORMAL);
}
