// Loads the SDL screen module when a real window is wanted, from beside the
// program (an installed program) or else from the build directory (a copy
// of the program that a test made elsewhere). The program then falls back
// to the headless screen if the module is missing or SDL cannot start.
#include "main/sdl_loader.h"

#include <dlfcn.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "screen/sdl_module.h"

namespace plat::screen {

namespace {

// The module stays loaded to the end: the screen's code lives in it.
void* open_module() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  const std::filesystem::path beside = program.parent_path() / kSdlModuleFile;
  if (!error && std::filesystem::exists(beside, error))
    return dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
  const std::string built = std::string(VELNA_BUILD_DIR) + "/" + kSdlModuleFile;
  return dlopen(built.c_str(), RTLD_NOW | RTLD_LOCAL);
}

}  // namespace

std::unique_ptr<Screen> load_sdl_screen(int width, int height) {
  void* module = open_module();
  if (!module) {
    std::fprintf(stderr, "screen: %s\n", dlerror());
    return nullptr;
  }
  const auto entry = reinterpret_cast<SdlModuleEntry>(dlsym(module, kSdlModuleEntry));
  if (!entry) {
    std::fprintf(stderr, "screen: %s has no %s\n", kSdlModuleFile, kSdlModuleEntry);
    return nullptr;
  }
  return std::unique_ptr<Screen>(entry(width, height));
}

int run_clipboard_keeper() {
  void* module = open_module();
  const auto entry =
      module ? reinterpret_cast<SdlKeeperEntry>(dlsym(module, kSdlKeeperEntry)) : nullptr;
  return entry ? entry() : 1;
}

}  // namespace plat::screen
