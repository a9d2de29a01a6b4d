// The input method's composition in both edit controls, replayed as SDL
// delivers it: committed into its edit when the focus leaves with another
// top-level window's activation, and kept in view by the edit's own
// sideways scroll.
#include <string>

#include "kernel/codepage.h"
#include "platform/ime_replay.h"
#include "window_fixture.h"

namespace {

using namespace ime_replay;

class CompositionTest : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    screen = attach_replay_screen();
  }
  // The events arrive one at a time, each once the one before is shown.
  void replay(const Session& session) {
    for (const ImeEvent& e : session) {
      screen->replay({e});
      pixel_at(parent_, 0, 0);
    }
  }
  static std::string text_of(HWND window) {
    char text[64];
    GetWindowText(window, text, sizeof text);
    return plat::kernel::cp932_to_utf8_lossy(text);
  }
  ReplayScreen* screen = nullptr;
};

TEST_F(CompositionTest, AnotherWindowsActivationCommitsTheCompositionIntoItsEdit) {
  for (const DWORD style : {DWORD{0}, DWORD{ES_MULTILINE}}) {
    const HWND edit = child("EDIT", "", WS_BORDER | style, RECT{10, 10, 300, 60});
    const HWND other = CreateWindow("ControlsTestParent", "Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                    400, 300, 200, 100, HWND(), HMENU(), HINSTANCE(), nullptr);
    SetActiveWindow(parent_);
    SetFocus(edit);
    replay(kKaze);
    SetActiveWindow(other);
    pump();
    EXPECT_EQ(text_of(edit), "かぜ") << style;
    SetActiveWindow(parent_);
    SetFocus(edit);
    replay(kKazeLate);
    pump();
    EXPECT_EQ(text_of(edit), "かぜ") << "the input method's late commit lands nowhere; " << style;
    DestroyWindow(other);
    DestroyWindow(edit);
  }
}

// A composition at the end of a long line scrolls the multi-line edit
// sideways as typing would, and its commit leaves the view where it was.
TEST_F(CompositionTest, AMultiLineEditScrollsSidewaysWithTheComposition) {
  const HWND edit = child("EDIT", "ABCDEFGHIJKLMNOPQRSTUVW", WS_BORDER | WS_HSCROLL | ES_MULTILINE,
                          RECT{10, 10, 210, 110});
  SetFocus(edit);
  SendMessage(edit, EM_SETSEL, 0, MAKELPARAM(23, 23));
  pump();
  EXPECT_EQ(GetScrollPos(edit, SB_HORZ), 0);
  replay({editing("かなかな", 4)});
  const int during = GetScrollPos(edit, SB_HORZ);
  EXPECT_GT(during, 0) << "scrolled to show the composition's end";
  replay({input("かなかな")});
  EXPECT_EQ(text_of(edit), "ABCDEFGHIJKLMNOPQRSTUVWかなかな");
  EXPECT_EQ(GetScrollPos(edit, SB_HORZ), during);
}

}  // namespace
