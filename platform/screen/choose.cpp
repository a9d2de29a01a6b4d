// Choosing the screen from the environment: VELNA_SCREEN and
// VELNA_SCREEN_SIZE, with the fall-back from SDL to headless said on stderr.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "screen/screen.h"

namespace plat::screen {

namespace {

// Splits at the first x or X and writes width and height only once both halves have parsed, so the
// caller's defaults survive a bad string. "1024x768" gives 1024 and 768; "800x600x2" fails because
// its second half, "600x2", holds a non-digit.
bool parse_size(std::string_view text, int& width, int& height) {
  const std::size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  auto number = [](std::string_view digits, int& out) {
    // At most five digits keep value at 99999 or below, so the int cannot overflow; a sign or
    // blank fails the digit test, and zero fails at the return.
    if (digits.empty() || digits.size() > 5) return false;
    int value = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      value = value * 10 + (c - '0');
    }
    out = value;
    return value > 0;
  };
  int w = 0;
  int h = 0;
  if (!number(text.substr(0, x), w) || !number(text.substr(x + 1), h)) return false;
  width = w;
  height = h;
  return true;
}

bool has_display() {
  const char* x11 = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // A variable that is set but empty counts as no display.
  return (x11 && *x11) || (wayland && *wayland);
}

}  // namespace

void desktop_size_from_environment(int& width, int& height) {
  width = 800;
  height = 600;
  const char* size = std::getenv("VELNA_SCREEN_SIZE");
  // An empty value is treated like an unset one: the default stands and nothing is printed.
  if (size && *size && !parse_size(size, width, height)) {
    std::fprintf(stderr, "screen: VELNA_SCREEN_SIZE \"%s\" is not WxH; using 800x600\n", size);
  }
}

std::unique_ptr<Screen> make_screen_from_environment(ScreenMaker sdl) {
  int width = 0;
  int height = 0;
  desktop_size_from_environment(width, height);
  const char* choice = std::getenv("VELNA_SCREEN");
  // A string_view must not be built from a null pointer, so unset becomes empty, which selects the
  // default below.
  const std::string_view wanted = choice ? choice : "";
  if (wanted == "headless") return make_headless_screen(width, height);
  if (wanted != "sdl" && !wanted.empty()) {
    std::fprintf(stderr, "screen: unknown VELNA_SCREEN \"%s\"; using headless\n", choice);
    return make_headless_screen(width, height);
  }
  if (!sdl) {
    if (wanted == "sdl") std::fprintf(stderr, "screen: built without SDL; using headless\n");
    return make_headless_screen(width, height);
  }
  // An explicit "sdl" is tried even when neither display variable is set.
  if (wanted == "sdl" || has_display()) {
    if (auto screen = sdl(width, height)) return screen;
    std::fprintf(stderr, "screen: SDL could not start; using the headless screen\n");
  } else if (!std::getenv("VELNA_SCRIPT")) {
    // Nothing will ever be seen or typed: say why instead of waiting mutely.
    std::fprintf(stderr,
                 "screen: no display (DISPLAY or WAYLAND_DISPLAY is not set); "
                 "running on the headless screen\n");
  }
  return make_headless_screen(width, height);
}

}  // namespace plat::screen
