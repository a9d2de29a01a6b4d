// Shared support of the fuzz targets.
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "gdi/gdi_state.h"
#include "gfx/gfx.h"
#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"
#include "kernel/process.h"
#include "platform/program.h"
#include "screen/screen.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "user/startup.h"
#include "user/templates.h"
#include "user/testing.h"

namespace velna::fuzz {

// Gives a fuzz input a new platform and App, puts its bytes in a scratch file and aborts the
// process when a check fails. FreshPlatform comes before PaintHeadless and StopProgram, which both
// work on App.MainWindow. The scratch directory is made on first use and shared by later inputs;
// an exit handler removes it, and abort does not run that handler.
const std::string& ScratchDir() {
  // In memory where there is /dev/shm: every settings write flushes. The
  // name outlives the string for the removal at exit.
  static char name[64];
  static const std::string dir = [] {
    std::snprintf(name, sizeof name, "%s/velna-fuzz-XXXXXX",
                  std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
    // mkdtemp writes the final name over the six X's in place, so `name` must be a writable array
    // and is copied into the string only afterwards.
    if (::mkdtemp(name) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(name); });
    return std::string(name);
  }();
  return dir;
}

std::string WriteScratch(const std::string& name, std::string_view bytes) {
  const std::string path = ScratchDir() + "/" + name;
  // Truncation matters because inputs reuse file names: a 3-byte input after a 10-byte one must
  // not keep 7 old bytes.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) std::abort();
  return path;
}

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void FreshPlatform(bool program) {
  plat::user::reset_state();
  plat::gdi::reset_state();
  plat::kernel::reset_state();
  plat::kernel::testing::set_module_path(ScratchDir() + "/velna");
  plat::user::attach_screen(plat::screen::make_headless_screen(320, 240));
  // A target that records the boxes sets its own hook after this call, which would otherwise
  // replace it.
  plat::user::set_message_box_hook(
      [](HWND, const std::string&, const std::string&, UINT) { return IDOK; });
  // Cleared before StartProgram, so that what the start stores in App is kept.
  App = AppState{};
  if (!program) return;
  plat::user::load_cp932_resource_script(ProgramResourceScript(), nullptr);
  if (!StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL)) std::abort();
}

void StopProgram() {
  if (App.MainWindow) DestroyWindow(App.MainWindow);
  plat::user::set_message_box_hook(nullptr);
}

plat::gdi::TextLog PaintHeadless(std::int16_t (*paint)(HWND, HDC)) {
  plat::gfx::Surface surface;
  surface.resize(160, 64, 0);
  plat::gdi::TextLog runs;
  plat::gdi::DcTarget target;
  target.surface = &surface;
  target.origin = POINT{0, 0};
  target.clip = RECT{0, 0, 160, 64};
  // The target points at two locals, so the context is destroyed before they go out of scope.
  target.text_log = &runs;
  const HDC dc = plat::gdi::create_dc(target);
  paint(App.MainWindow, dc);
  plat::gdi::destroy_dc(dc);
  return runs;
}

void RequireRead(std::string_view text, std::string_view source, const char* what) {
  // The text must occur as one unbroken run: "ad" fails against "abcd", while an empty text
  // passes.
  if (source.find(text) != std::string_view::npos) return;
  std::fprintf(stderr, "%s drew %zu bytes that were not read\n", what, text.size());
  std::abort();
}

}  // namespace velna::fuzz
