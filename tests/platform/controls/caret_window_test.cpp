// The caret in a real window: it blinks at the system rate, on and off for
// the blink time each, and shows at once whenever it is moved or shown.
#include <chrono>
#include <thread>

#include "platform/controls/window_fixture.h"

namespace {

class CaretTest : public ControlWindowTest {
 protected:
  // The parent's background is white; the caret inverts it.
  bool caret_shown() { return pixel_at(parent_, 11, 12) == RGB(0, 0, 0); }
  static void sleep_ms(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
};

TEST_F(CaretTest, BlinksAtTheSystemRateAndShowsAtOnceWhenMoved) {
  EXPECT_EQ(GetCaretBlinkTime(), 530u);
  // A slower rate than the default would make the test long; the margins
  // of 100 ms on each side keep it steady on a busy machine.
  SetCaretBlinkTime(200);
  pump();
  ASSERT_TRUE(CreateCaret(parent_, nullptr, 2, 16));
  SetCaretPos(10, 10);
  ShowCaret(parent_);
  EXPECT_TRUE(caret_shown());
  sleep_ms(300);
  EXPECT_FALSE(caret_shown());
  sleep_ms(200);
  EXPECT_TRUE(caret_shown());

  // Moved in its off half: on at once, and off again a blink time later.
  sleep_ms(200);
  ASSERT_FALSE(caret_shown());
  SetCaretPos(10, 10);
  EXPECT_TRUE(caret_shown());
  sleep_ms(300);
  EXPECT_FALSE(caret_shown());
  HideCaret(parent_);
  ShowCaret(parent_);
  EXPECT_TRUE(caret_shown());
}

}  // namespace
