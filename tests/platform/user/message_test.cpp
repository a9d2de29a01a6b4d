// The message queue: posted order, peeking, the quit message, timers and
// the translation of keys and text into WM_CHAR bytes.
#include <vector>

#include "fixture.h"
#include "kernel/process.h"

namespace {

// Drives the message queue through a window whose procedure logs chosen messages in one static
// vector. The log outlives a test, so the fixture empties it before it creates its window. Tests
// of timers and typing let a script pump the messages and then read the log; the others call
// PeekMessage or GetMessage themselves and check the MSG they get, which is never dispatched.
std::vector<MSG>& got() {
  static std::vector<MSG> log;
  return log;
}

LRESULT keeping_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER || message == WM_TIMER || message == WM_CHAR || message == WM_KEYDOWN) {
    // The time is set to zero and the point left empty, so a logged entry tells only the window,
    // the message and its parameters.
    got().push_back(MSG{window, message, wParam, lParam, 0, {}});
    return 0;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

class MessageTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    got().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = keeping_proc;
    wc.lpszClassName = "Keeper";
    ASSERT_TRUE(RegisterClass(&wc));
    window = CreateWindow("Keeper", "Keeper", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100,
                          HWND(), HMENU(), HINSTANCE(1), nullptr);
    ASSERT_TRUE(window);
    // Works off what creating the window queued, such as painting, so that a test's own GetMessage
    // meets only what the test caused.
    settle();
  }
  std::vector<UINT> kinds() {
    std::vector<UINT> out;
    for (const MSG& m : got()) out.push_back(m.message);
    return out;
  }
  HWND window;
};

TEST_F(MessageTest, PostedMessagesArriveInOrderAndPeekingDoesNotTakeThem) {
  PostMessage(window, WM_USER, 1, 0);
  PostMessage(window, WM_USER, 2, 0);
  MSG m;
  ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_TRUE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE));
  EXPECT_EQ(m.wParam, 1u);
  ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
  EXPECT_EQ(m.wParam, 2u);
  EXPECT_FALSE(PeekMessage(&m, HWND(), 0, 0, PM_REMOVE)) << "nothing left, and peeking never waits";
  // No window has this handle, so the post must fail.
  EXPECT_FALSE(PostMessage(HWND(0x7777), WM_USER, 0, 0));
}

TEST_F(MessageTest, QuitEndsGetMessageWithItsCode) {
  PostQuitMessage(9);
  MSG m;
  // GetMessage returns zero for WM_QUIT but still fills in the message, with the exit code in
  // wParam.
  EXPECT_FALSE(GetMessage(&m, HWND(), 0, 0));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, 9u);
}

TEST_F(MessageTest, TimersFireWhileTheProgramWaitsAndStopWhenKilled) {
  EXPECT_TRUE(SetTimer(window, 4, 30, nullptr));
  run("wait 200");
  const std::size_t fired = got().size();
  // 200 ms hold six full periods of 30 ms; asking for three leaves room for a slow machine.
  EXPECT_GE(fired, 3u);
  for (const MSG& m : got()) {
    EXPECT_EQ(m.message, WM_TIMER);
    EXPECT_EQ(m.wParam, 4u);
  }
  EXPECT_TRUE(KillTimer(window, 4));
  // The first call removed the timer, so the second finds none.
  EXPECT_FALSE(KillTimer(window, 4));
  run("wait 100");
  EXPECT_EQ(got().size(), fired);
}

TEST_F(MessageTest, KeysBecomeKeyDownAndControlCharactersTextBecomesBytes) {
  run("key Enter\ntype a日");
  // WM_KEYDOWN VK_RETURN, its WM_CHAR 13, then 'a' and the two bytes of 日 (0x93FA), lead first.
  EXPECT_EQ(kinds(), (std::vector<UINT>{WM_KEYDOWN, WM_CHAR, WM_CHAR, WM_CHAR, WM_CHAR}));
  // Stops the test on a shorter log, since the lines below index up to 4.
  ASSERT_EQ(got().size(), 5u);
  EXPECT_EQ(got()[0].wParam, VK_RETURN);
  EXPECT_EQ(got()[1].wParam, 13u);
  EXPECT_EQ(got()[2].wParam, static_cast<WPARAM>('a'));
  EXPECT_EQ(got()[3].wParam, 0x93u);
  EXPECT_EQ(got()[4].wParam, 0xFAu);
}

}  // namespace

namespace {

TEST_F(MessageTest, GetMessageWakesWhenAChildProcessEnds) {
  // WinExec reports success by a value above 31; 32 itself is not accepted here.
  ASSERT_GT(WinExec("sleep 0.1", 1), 32u);
  MSG m;
  // No window, input or timer can end this wait: only the child's exit.
  ASSERT_TRUE(GetMessage(&m, HWND(), 0, 0));
  EXPECT_EQ(m.message, WM_NULL);
  // The wake-up alone is not relied on for the child's state: it is read after reaping.
  plat::kernel::reap_children();
  ASSERT_FALSE(plat::kernel::children().empty());
  EXPECT_FALSE(plat::kernel::children().back().running);
}

}  // namespace
