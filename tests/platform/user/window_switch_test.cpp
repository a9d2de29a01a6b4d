// Switching windows by the keyboard: Alt+F6 among the windows of one
// program in the order they were made (a modeless dialog among them,
// disabled ones passed over), Alt+Tab and Alt+Esc among the programs of the
// desktop.
#include <string>
#include <vector>

#include "fixture.h"
#include "user/drive.h"
#include "user/templates.h"

namespace {

constexpr const char* kToolScript = R"(DIALOG Tool 0 0 120 40
  STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
  CAPTION "Tool"
  CONTROL 10 "EDIT" "" 4 4 100 12 WS_BORDER | WS_TABSTOP
END
)";

BOOL tool_procedure(HWND, UINT message, WPARAM, LPARAM) { return message == WM_INITDIALOG; }

class WindowSwitchTest : public SampleTest {
 protected:
  void SetUp() override {
    SampleTest::SetUp();
    std::string error;
    ASSERT_TRUE(plat::user::load_resource_script(kToolScript, &error)) << error;
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "OtherProgram";
    ASSERT_NE(RegisterClass(&wc), 0);
  }
  static HWND other_program(const char* title) {
    const HWND w = CreateWindow("OtherProgram", title, WS_OVERLAPPEDWINDOW | WS_VISIBLE, 300, 300,
                                200, 150, HWND(), HMENU(), HINSTANCE(2), nullptr);
    ShowWindow(w, SW_SHOWNORMAL);
    return w;
  }
  // Each key of the script in turn, with the window active after it.
  std::vector<HWND> actives_after(const std::vector<std::string>& keys) {
    std::vector<HWND> out;
    for (const std::string& key : keys) {
      run("key " + key);
      out.push_back(GetActiveWindow());
    }
    return out;
  }
  static void key(plat::screen::InputKind kind, UINT vk, std::uint32_t modifiers) {
    plat::screen::InputEvent e;
    e.kind = kind;
    e.key = vk;
    e.modifiers = modifiers;
    plat::user::route_input(e);
  }
};

TEST_F(WindowSwitchTest, AltF6GoesRoundTheProgramsWindowsPassingOverDisabledOnes) {
  const HWND tool = CreateDialog(HINSTANCE(1), "Tool", rec().main, tool_procedure);
  ASSERT_TRUE(tool);
  const HWND other = other_program("Other");
  const HWND main = rec().main;
  const HWND list = rec().list_window;
  SetActiveWindow(main);
  settle();
  EXPECT_EQ(actives_after({"Alt+F6", "Alt+F6", "Alt+F6", "Shift+Alt+F6", "Shift+Alt+F6"}),
            (std::vector<HWND>{list, tool, main, tool, list}))
      << "another program's window is not among them";
  EnableWindow(list, FALSE);
  SetActiveWindow(main);
  EXPECT_EQ(actives_after({"Alt+F6", "Alt+F6"}), (std::vector<HWND>{tool, main}));
  // From the other program, its only window: nothing to go to.
  SetActiveWindow(other);
  EXPECT_EQ(actives_after({"Alt+F6"}), (std::vector<HWND>{other}));
}

TEST_F(WindowSwitchTest, AltTabAndAltEscGoBetweenPrograms) {
  const HWND main = rec().main;
  const HWND first = other_program("First");
  const HWND second = other_program("Second");  // topmost now
  SetActiveWindow(main);
  settle();
  // z-order: main, second, first. Each Alt+Tab alone goes back to the one
  // before; with Alt held, each Tab goes one further, the program chosen
  // shown in a box on the screen until Alt comes up and switches to it.
  EXPECT_EQ(actives_after({"Alt+Tab", "Alt+Tab"}), (std::vector<HWND>{second, main}));
  const auto box_shown = [] {
    plat::user::present_desktop();
    // Beside the title, right of the middle of the screen.
    const plat::gfx::Pixel centre = plat::user::desktop_surface().at(
        GetSystemMetrics(SM_CXSCREEN) / 2 + 150, GetSystemMetrics(SM_CYSCREEN) / 2);
    return plat::gfx::colorref_of(centre) == GetSysColor(COLOR_BTNFACE);
  };
  const auto tab_with_alt_held = [&](int tabs, bool escape) {
    key(plat::screen::InputKind::KeyDown, VK_MENU, plat::screen::kModAlt);
    for (int i = 0; i < tabs; ++i) {
      key(plat::screen::InputKind::KeyDown, VK_TAB, plat::screen::kModAlt);
      key(plat::screen::InputKind::KeyUp, VK_TAB, plat::screen::kModAlt);
      settle();
    }
    EXPECT_EQ(GetActiveWindow(), main) << "nothing switched while Alt is held";
    EXPECT_TRUE(box_shown());
    if (escape) {
      key(plat::screen::InputKind::KeyDown, VK_ESCAPE, plat::screen::kModAlt);
      settle();
    }
    key(plat::screen::InputKind::KeyUp, VK_MENU, 0);
    settle();
    EXPECT_FALSE(box_shown());
  };
  tab_with_alt_held(2, true);
  EXPECT_EQ(GetActiveWindow(), main) << "Escape chose none";
  tab_with_alt_held(2, false);
  EXPECT_EQ(GetActiveWindow(), first);
  // Alt+Esc: the active program to the bottom, the one on top activated;
  // Shift+Alt+Esc: the one at the bottom. The z-order now: first, main,
  // second.
  EXPECT_EQ(actives_after({"Alt+Esc", "Alt+Esc", "Shift+Alt+Esc"}),
            (std::vector<HWND>{main, second, main}));
  EXPECT_EQ(plat::user::z_order().back(), first);
}

TEST_F(WindowSwitchTest, ASwitchToAProgramReachesItsModalDialogAndOpensItsIcon) {
  const HWND other = other_program("Other");
  ShowWindow(rec().main, SW_MINIMIZE);
  SetActiveWindow(other);
  run("key Alt+Esc");
  EXPECT_EQ(GetActiveWindow(), rec().main);
  EXPECT_TRUE(IsIconic(rec().main)) << "Alt+Esc leaves an icon as it is";
  SetActiveWindow(other);
  run("key Alt+Tab");
  EXPECT_EQ(GetActiveWindow(), rec().main);
  EXPECT_FALSE(IsIconic(rec().main)) << "Alt+Tab opens it";
  // While a modal dialog disables the main window, the switch activates the
  // dialog.
  run("menu File/Dialog...\ncall away\nkey Alt+Tab\ncall check\nbutton OK",
      {{"away", [&] { SetActiveWindow(other); }}, {"check", [&] {
                                                     const HWND active = GetActiveWindow();
                                                     EXPECT_NE(active, rec().main);
                                                     const plat::user::Window* w =
                                                         plat::user::find_window(active);
                                                     ASSERT_TRUE(w);
                                                     EXPECT_EQ(w->owner, rec().main);
                                                   }}});
}

}  // namespace
