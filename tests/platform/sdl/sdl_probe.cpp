// A small program that opens the SDL screen, shows a known picture and prints
// every input event it receives, one line each, so that a script driving it
// with real X events can check what arrived and where.
//
//   sdl_probe WIDTH HEIGHT
//
// The picture: a teal desktop, a navy bar at (20, 10)-(220, 28) and a white
// box below it. F2 turns text input on (caret at (30, 40)), F3 turns it off,
// F4 shows the wait cursor, F5 paints a red square at (300, 200)-(320, 216)
// and a green one at (400, 200)-(420, 216) but presents only the red one's
// rectangle. The program ends on a close request.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kernel/codepage.h"
#include "screen/sdl/sdl_screen.h"

namespace {

using plat::screen::InputEvent;
using plat::screen::InputKind;
using plat::screen::Screen;

constexpr plat::gfx::Pixel kTeal = 0x008080;
constexpr plat::gfx::Pixel kNavy = 0x000080;
constexpr plat::gfx::Pixel kWhite = 0xFFFFFF;
constexpr plat::gfx::Pixel kRed = 0xFF0000;
constexpr plat::gfx::Pixel kGreen = 0x00FF00;

void fill(plat::gfx::Surface& s, const RECT& r, plat::gfx::Pixel color) {
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x)
      s.pixels[static_cast<std::size_t>(y) * s.width + x] = color;
  }
}

plat::gfx::Surface picture(int width, int height) {
  plat::gfx::Surface s;
  s.width = width;
  s.height = height;
  s.pixels.assign(static_cast<std::size_t>(width) * height, kTeal);
  fill(s, RECT{20, 10, 220, 28}, kNavy);
  fill(s, RECT{20, 28, 220, 120}, kWhite);
  return s;
}

std::string hex(const std::string& bytes) {
  std::string out;
  char two[3];
  for (unsigned char b : bytes) {
    std::snprintf(two, sizeof two, "%02x", b);
    out += two;
  }
  return out;
}

void print(const InputEvent& e, Screen& screen) {
  switch (e.kind) {
    case InputKind::MouseMove:
      std::printf("move %d %d\n", e.x, e.y);
      break;
    case InputKind::MouseDown:
    case InputKind::MouseUp:
      std::printf("%s %d %d %d\n", e.kind == InputKind::MouseDown ? "down" : "up", e.x, e.y,
                  e.button);
      break;
    case InputKind::MouseWheel:
      std::printf("wheel %d %d %d\n", e.x, e.y, e.wheel);
      break;
    case InputKind::KeyDown:
    case InputKind::KeyUp:
      std::printf("%s %u %u%s\n", e.kind == InputKind::KeyDown ? "keydown" : "keyup", e.key,
                  e.modifiers, e.repeat ? " repeat" : "");
      break;
    case InputKind::Text:
      // As the platform does, a refusal beeps (without audio the window flashes).
      if (e.refused > 0) {
        std::printf("refused %d\n", e.refused);
        screen.beep();
      } else {
        std::printf("text %s %s\n", plat::kernel::cp932_to_utf8_lossy(e.text).c_str(),
                    hex(e.text).c_str());
      }
      break;
    case InputKind::Composition:
      std::printf("composition %s\n", hex(e.text).c_str());
      break;
    case InputKind::CloseRequest:
      std::printf("close\n");
      break;
    case InputKind::Exposed:
      std::printf("exposed\n");
      break;
  }
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: sdl_probe WIDTH HEIGHT\n");
    return 2;
  }
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  auto screen = plat::screen::make_sdl_screen(width, height);
  if (!screen) {
    std::fprintf(stderr, "sdl_probe: no SDL screen\n");
    return 1;
  }
  std::string title;
  plat::kernel::utf8_to_cp932("翠灯 probe", title);
  screen->set_title(title);
  plat::gfx::Surface desktop = picture(width, height);
  const RECT whole{0, 0, width, height};
  screen->present(desktop, whole);
  std::printf("ready %d %d\n", screen->width(), screen->height());
  std::fflush(stdout);

  InputEvent e;
  for (;;) {
    if (!screen->wait_event(e, -1)) continue;
    print(e, *screen);
    if (e.kind == InputKind::CloseRequest) return 0;
    if (e.kind == InputKind::Exposed) screen->present(desktop, whole);
    if (e.kind != InputKind::KeyDown) continue;
    // Each change is announced once made, so that a driver can wait for it.
    if (e.key == VK_F1 + 1) {
      screen->set_text_input(true, RECT{30, 40, 31, 56});
      std::printf("input on\n");
    } else if (e.key == VK_F1 + 2) {
      screen->set_text_input(false, RECT{});
      std::printf("input off\n");
    } else if (e.key == VK_F1 + 3) {
      screen->set_cursor(plat::screen::CursorShape::Wait);
      std::printf("cursor wait\n");
    } else if (e.key == VK_F1 + 4) {
      const RECT red{300, 200, 320, 216};
      fill(desktop, red, kRed);
      fill(desktop, RECT{400, 200, 420, 216}, kGreen);
      screen->present(desktop, red);
      std::printf("painted\n");
    }
    std::fflush(stdout);
  }
}
