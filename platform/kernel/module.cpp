// The module path of the program, the millisecond clock and the
// processor's features.
#include <unistd.h>
#if defined(__x86_64__)
// The header is C, and clang's C++ knows no _Bool.
#define _Bool bool
#include <sys/platform/x86.h>
#undef _Bool
#endif

#include <ctime>
#include <string>

#include "kernel/codepage.h"
#include "kernel/kernel.h"
#include "kernel/kernel_state.h"
#include "kernel/process.h"
#include "kernel/sjis.h"

using namespace plat::kernel;

int GetModuleFileName(HINSTANCE instance, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (instance && instance != kProgramInstance) return 0;
  State& s = state();
  if (!s.module_path_override && !s.module_path) {
    char link[4096];
    const ssize_t n = ::readlink("/proc/self/exe", link, sizeof link);
    if (n <= 0 || n == static_cast<ssize_t>(sizeof link)) return 0;
    s.module_path.emplace(link, static_cast<std::size_t>(n));
  }
  const std::string& host = s.module_path_override ? *s.module_path_override : *s.module_path;
  // A path with no CP932 form cannot be named to the program.
  std::string cp932;
  if (!utf8_to_cp932(host, cp932)) return 0;
  return static_cast<int>(plat::sjis::copy_bounded(buffer, static_cast<std::size_t>(size), cp932));
}

DWORD GetTickCount() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  // 2 s and 345678901 ns give 2345; the cast to DWORD wraps the count to 0 after about 49.7 days.
  return static_cast<DWORD>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                            static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

BOOL IsProcessorFeaturePresent(DWORD feature) {
#if defined(__x86_64__)
  // Usable: the processor has the instructions and the system saves their
  // registers.
  if (feature == PF_AVX2_INSTRUCTIONS_AVAILABLE) return CPU_FEATURE_ACTIVE(AVX2) ? TRUE : FALSE;
#endif
  return FALSE;
}
