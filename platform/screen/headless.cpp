// The headless screen: a desktop that exists only in memory, for tests and
// automation. It produces no input of its own; waiting simply lets time pass.
#include <chrono>
#include <thread>

#include "screen/screen.h"

namespace plat::screen {

namespace {

class HeadlessScreen final : public Screen {
 public:
  HeadlessScreen(int width, int height) : width_(width), height_(height) {}

  const char* name() const override { return "headless"; }
  int width() const override { return width_; }
  int height() const override { return height_; }
  void present(const gfx::Surface&, const RECT&) override {}
  bool shows_frames() const override { return false; }

  bool wait_event(InputEvent&, int timeout_ms) override {
    if (timeout_ms < 0) {
      // Nothing will ever arrive: sleep in long steps rather than spin.
      for (;;) std::this_thread::sleep_for(std::chrono::hours(1));
    }
    if (timeout_ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(timeout_ms));
    return false;
  }

  void set_cursor(CursorShape) override {}
  void set_text_input(bool, const RECT&) override {}
  void set_title(const std::string&) override {}
  void beep() override {}

 private:
  int width_;
  int height_;
};

}  // namespace

std::unique_ptr<Screen> make_headless_screen(int width, int height) {
  return std::make_unique<HeadlessScreen>(width, height);
}

}  // namespace plat::screen
