// Menus: clicks on the bar and on popup items, the keyboard's way in (Alt,
// Alt+letter, arrows, Enter, Escape), the notifications on the way, and
// the system menu's routing through WM_SYSCOMMAND.
#include "fixture.h"

namespace {

bool menu_open() { return plat::user::tracking<plat::user::MenuTracker>() != nullptr; }

TEST_F(SampleTest, ChoosingAPopupItemSendsInitMessagesThenTheCommand) {
  run("menu Box/Info\nkey Enter");
  const std::vector<std::string> expected{"WM_INITMENU",
                                          "WM_MENUSELECT popup mouse",
                                          "WM_INITMENUPOPUP 1",
                                          "WM_MENUSELECT 211 mouse",
                                          "WM_MENUSELECT closed",
                                          "WM_COMMAND 211",
                                          "box " + std::to_string(IDOK)};
  EXPECT_EQ(rec().events, expected);
  EXPECT_FALSE(menu_open());
}

// The keyboard's way through the menu and what the window hears on it: each
// new highlight as WM_MENUSELECT (a popup's bar item by its popup), the
// popup's WM_INITMENUPOPUP before it opens, and the closing (0xFFFF, no menu)
// before the command.
TEST_F(SampleTest, KeysThroughTheMenuAndTheNotificationsOnTheWay) {
  using Events = std::vector<std::string>;
  struct Row {
    const char* keys;
    Events events;
  };
  const Row rows[] = {
      {"key Alt+B\nkey Down\nkey Enter\nkey N",
       {"WM_INITMENU", "WM_MENUSELECT popup", "WM_INITMENUPOPUP 1", "WM_MENUSELECT 211",
        "WM_MENUSELECT 212", "WM_MENUSELECT closed", "WM_COMMAND 212", "box 7"}},
      {"key Alt\nkey Down\nkey Escape\nkey Escape",
       {"WM_INITMENU", "WM_MENUSELECT popup", "WM_INITMENUPOPUP 0", "WM_MENUSELECT 201",
        "WM_MENUSELECT popup", "WM_MENUSELECT closed"}},
      {"key Alt+F\nkey Right\nkey X\nkey Alt",  // X is no item of Box
       {"WM_INITMENU", "WM_MENUSELECT popup", "WM_INITMENUPOPUP 0", "WM_MENUSELECT 201",
        "WM_MENUSELECT popup", "WM_INITMENUPOPUP 1", "WM_MENUSELECT 211", "WM_MENUSELECT closed"}},
      {"key Alt+F\nkey Up\nkey Up\nkey Enter\nkey Escape",  // the separator is passed over
       {"WM_INITMENU", "WM_MENUSELECT popup", "WM_INITMENUPOPUP 0", "WM_MENUSELECT 201",
        "WM_MENUSELECT 203", "WM_MENUSELECT 202", "WM_MENUSELECT closed", "WM_COMMAND 202",
        "dialog 2"}},
      {"key F10\nkey Right\nkey Right\nkey Enter",
       {"WM_INITMENU", "WM_MENUSELECT popup", "WM_MENUSELECT popup", "WM_MENUSELECT 220",
        "WM_MENUSELECT closed", "WM_COMMAND 220"}},  // Lock: the last
  };
  for (const Row& row : rows) {
    rec().events.clear();
    SetActiveWindow(rec().main);
    run(row.keys);
    EXPECT_EQ(rec().events, row.events) << row.keys;
    EXPECT_FALSE(menu_open()) << row.keys;
  }
}

TEST_F(SampleTest, ABarItemWithoutPopupSendsItsCommandOnClick) {
  run("menu Lock");
  EXPECT_TRUE(saw("WM_COMMAND 220"));
  EXPECT_TRUE(IsIconic(rec().main));
}

TEST_F(SampleTest, KeyboardEntersTheMenuWithAltOrAltLetter) {
  struct Case {
    const char* keys;
    const char* command;  // the WM_COMMAND that must follow, or "" for none
  };
  const Case cases[] = {
      {"key Alt+B\nkey Down\nkey Enter\nbutton いいえ",
       "WM_COMMAND 212"},                                              // the second item of Box
      {"key Alt+B\nkey C\nbutton キャンセル", "WM_COMMAND 213"},       // a mnemonic in the popup
      {"key Alt\nkey Right\nkey Right\nkey Enter", "WM_COMMAND 220"},  // a bar item without popup
      {"key Alt+F\nkey Escape\nkey Escape", ""},
  };
  for (const Case& c : cases) {
    rec().events.clear();
    SetActiveWindow(rec().main);
    run(c.keys);
    if (*c.command) {
      EXPECT_TRUE(saw(c.command)) << c.keys;
    } else {
      for (const std::string& e : rec().events)
        EXPECT_EQ(e.find("WM_COMMAND"), std::string::npos) << c.keys;
    }
    EXPECT_FALSE(menu_open()) << c.keys;
  }
}

TEST_F(SampleTest, ArrowsWrapInsideAPopup) {
  SetActiveWindow(rec().main);
  run("key F10\nkey Down\nkey Up\nkey Enter");  // File opens on Open..., Up wraps to Exit
  EXPECT_TRUE(saw("WM_COMMAND 203"));
  EXPECT_FALSE(IsWindow(rec().main));
}

TEST_F(SampleTest, AClickOutsideClosesTheMenuWithoutACommand) {
  run("click 60 64\ncall check\nclick 700 500", {{"check", [] { EXPECT_TRUE(menu_open()); }}});
  EXPECT_FALSE(menu_open());
  EXPECT_TRUE(saw("WM_INITMENUPOPUP 0"));
  for (const std::string& e : rec().events) EXPECT_EQ(e.find("WM_COMMAND"), std::string::npos);
}

TEST_F(SampleTest, UnknownMenuTextsAreScriptErrors) {
  EXPECT_NE(plat::automation::run_script("menu File/Nothing").find("no menu item \"Nothing\""),
            std::string::npos);
  EXPECT_FALSE(menu_open()) << "the failed command leaves no menu open";
  EXPECT_NE(plat::automation::run_script("\n\nmenu Nope").find("3: no menu \"Nope\""),
            std::string::npos);
  EXPECT_NE(plat::automation::run_script("menu File").find("opens a popup"), std::string::npos);
}

TEST_F(SampleTest, SystemMenuCommandsGoThroughTheWindowProcedure) {
  run("sys Items close");
  EXPECT_TRUE(saw("dropped close"));
  EXPECT_TRUE(IsWindow(rec().list_window)) << "the owned window drops SC_CLOSE";
  run("sys Sample maximize");
  EXPECT_TRUE(IsZoomed(rec().main));
  run("sys Sample restore");
  EXPECT_FALSE(IsZoomed(rec().main));
  EXPECT_NE(plat::automation::run_script("sys Sample restore").find("not available"),
            std::string::npos)
      << "Restore is greyed for a window in its normal state";
  run("sys Sample minimize\nsys Sample restore");
  EXPECT_FALSE(IsIconic(rec().main));
  run("sys Sample close");
  EXPECT_FALSE(IsWindow(rec().main));
  EXPECT_FALSE(IsWindow(rec().list_window)) << "owned windows go with their owner";
  EXPECT_TRUE(saw("WM_DESTROY main"));
}

TEST_F(SampleTest, TheMenuBarWrapsWhenTheWindowIsTooNarrowForIt) {
  // File, Box and Lock take 136 pixels in one row.
  const auto client_height = [this] {
    RECT r;
    GetClientRect(rec().main, &r);
    return r.bottom - r.top;
  };
  MoveWindow(rec().main, 10, 10, 400, 300, TRUE);
  const int one_row = client_height();
  MoveWindow(rec().main, 10, 10, 110, 300, TRUE);
  EXPECT_EQ(client_height(), one_row - 20);  // Lock on a second row
  MoveWindow(rec().main, 10, 10, 60, 300, TRUE);
  EXPECT_EQ(client_height(), one_row - 40);  // one item a row
  const std::vector<RECT> items = plat::user::menu_bar_items(*plat::user::find_window(rec().main));
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[1].top, items[0].top + 20);
  EXPECT_EQ(items[1].left, items[0].left);
  // The items of the later rows are found where they are drawn.
  run("menu Box/Info\nkey Enter");
  EXPECT_TRUE(saw("WM_COMMAND 211"));
}

TEST_F(SampleTest, ADoubleClickOnTheSystemMenuBoxClosesTheWindow) {
  const auto box_of = [](HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    const RECT box = plat::user::nc_layout(*plat::user::find_window(window)).sysbox;
    return std::to_string(r.left + (box.left + box.right) / 2) + " " +
           std::to_string(r.top + (box.top + box.bottom) / 2);
  };
  // One click opens the system menu; a second soon after closes the window.
  run("click " + box_of(rec().main) + "\ncall check\nkey Escape",
      {{"check", [] { EXPECT_TRUE(menu_open()); }}});
  EXPECT_TRUE(IsWindow(rec().main));
  run("dblclick " + box_of(rec().list_window));
  EXPECT_TRUE(saw("dropped close")) << "SC_CLOSE, which the owned window drops";
  EXPECT_FALSE(menu_open());
  run("dblclick " + box_of(rec().main));
  EXPECT_FALSE(IsWindow(rec().main));
}

}  // namespace

namespace {

TEST_F(SampleTest, TheHostsCloseButtonClosesTheMainWindowUnlessItRefuses) {
  plat::screen::InputEvent close;
  close.kind = plat::screen::InputKind::CloseRequest;
  run("menu Lock");
  plat::user::route_input(close);
  settle();
  EXPECT_TRUE(saw("refused close"));
  EXPECT_TRUE(IsWindow(rec().main));
  wait_until_unlocked();
  plat::user::route_input(close);
  MSG m;
  while (GetMessage(&m, HWND(), 0, 0)) DispatchMessage(&m);
  EXPECT_EQ(m.wParam, static_cast<WPARAM>(sample::kExitCode));
  EXPECT_FALSE(IsWindow(rec().main));
}

}  // namespace

namespace {

TEST_F(SampleTest, ACaptionButtonActsOnReleaseOverIt) {
  const plat::user::Window* w = plat::user::find_window(rec().main);
  const RECT box = plat::user::nc_layout(*w).minbox;
  RECT r;
  GetWindowRect(rec().main, &r);
  const POINT on{r.left + (box.left + box.right) / 2, r.top + (box.top + box.bottom) / 2};
  auto mouse = [&](plat::screen::InputKind kind, POINT p) {
    plat::screen::InputEvent e;
    e.kind = kind;
    e.x = p.x;
    e.y = p.y;
    e.button = 1;
    plat::user::route_input(e);
    settle();
  };
  mouse(plat::screen::InputKind::MouseDown, on);
  EXPECT_TRUE(plat::user::caption_button_pressed(*w, HTMINBUTTON));
  mouse(plat::screen::InputKind::MouseMove, POINT{on.x - 100, on.y});
  mouse(plat::screen::InputKind::MouseUp, POINT{on.x - 100, on.y});
  EXPECT_FALSE(IsIconic(rec().main)) << "released elsewhere";
  mouse(plat::screen::InputKind::MouseDown, on);
  mouse(plat::screen::InputKind::MouseUp, on);
  EXPECT_TRUE(IsIconic(rec().main));
}

}  // namespace
