// The platform's entry point: the screen, the program's resources, the
// built-in editor, the automation script if one is asked for, then WinMain.
#include <csignal>
#include <cstdio>
#include <string>

#include "automation/automation.h"
#include "kernel/process.h"
#include "notepad/notepad.h"
#include "program.h"
#include "screen/sdl/sdl_screen.h"
#include "user/user_internal.h"

int main() {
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
  char command_line[] = "";
  return WinMain(plat::kernel::kProgramInstance, HINSTANCE(), command_line, SW_SHOWNORMAL);
}
