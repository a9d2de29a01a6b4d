// Menus: clicks on the bar and on popup items, the keyboard's way in (Alt,
// Alt+letter, arrows, Enter, Escape), the notifications on the way, and
// the system menu's routing through WM_SYSCOMMAND.
#include "user/menu.h"

#include "fixture.h"
#include "user/drive.h"
#include "user/frame_drag.h"
#include "user/nonclient.h"
#include "user/observe.h"
#include "user/tracker.h"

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

// Left and Right go round the menu bar and the system menu, which stands
// before its first item and opens as it is reached; from the system menu
// they go on to the bar, opening the popup there.
TEST_F(SampleTest, LeftAndRightGoRoundTheMenuBarAndTheSystemMenu) {
  struct Case {
    const char* keys;
    const char* command;  // the WM_COMMAND that must follow, or "" for Minimize
  };
  const std::string minimize = "key Down\nkey Down\nkey Down\nkey Enter";
  const Case cases[] = {
      {"key Alt\nkey Left\n", ""},
      {"key Alt+B\nkey Left\nkey Left\n", ""},
      {"key Alt+Space\nkey Right\nkey Right\nkey Enter\nkey Enter", "WM_COMMAND 211"},
      {"key Alt\nkey Left\nkey Left\nkey Enter", "WM_COMMAND 220"},  // Lock: the last item
  };
  for (const Case& c : cases) {
    rec().events.clear();
    SetActiveWindow(rec().main);
    run(c.keys + (*c.command ? std::string() : minimize));
    if (*c.command) {
      EXPECT_TRUE(saw(c.command)) << c.keys;
    } else {
      EXPECT_TRUE(IsIconic(rec().main)) << c.keys;
      ShowWindow(rec().main, SW_RESTORE);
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

namespace {

// Conformance of the menu functions with Windows 3.1's documentation, one
// row a call on the sample's menu, each row seeing the state the rows
// before it left: the call, its answer, and GetMenuState of the item after.
TEST_F(SampleTest, MenuItemStatesAnswerAsDocumented) {
  enum class Call { State, Enable, Check };
  struct Row {
    const char* what;
    Call call;
    UINT item;
    UINT flags;
    int answer;
    UINT state_after;
  };
  const UINT kNone = static_cast<UINT>(-1);
  const Row rows[] = {
      {"an item of a popup is found by its command", Call::State, 211, MF_BYCOMMAND, 0, 0},
      {"no such command", Call::State, 999, MF_BYCOMMAND, -1, kNone},
      {"a popup: MF_POPUP and its item count in the high byte", Call::State, 1, MF_BYPOSITION,
       MF_POPUP | (3 << 8), MF_POPUP | (3 << 8)},
      {"grey: the previous state, enabled", Call::Enable, 211, MF_GRAYED, MF_ENABLED, MF_GRAYED},
      // Windows 3.1 keeps MF_GRAYED and MF_DISABLED apart: a grey item is not
      // also reported as disabled.
      {"disabled: the previous state, grey", Call::Enable, 211, MF_DISABLED, MF_GRAYED,
       MF_DISABLED},
      {"enabled again: the previous state, disabled", Call::Enable, 211, MF_ENABLED, MF_DISABLED,
       0},
      {"no such item to enable", Call::Enable, 999, MF_GRAYED, -1, kNone},
      {"a bar item by its place", Call::Enable, 2, MF_BYPOSITION | MF_GRAYED, MF_ENABLED,
       MF_GRAYED},
      {"the bar item by its command", Call::State, 220, MF_BYCOMMAND, MF_GRAYED, MF_GRAYED},
      {"checked: the previous state, unchecked", Call::Check, 212, MF_CHECKED, MF_UNCHECKED,
       MF_CHECKED},
      {"a check keeps the item enabled", Call::State, 212, MF_BYCOMMAND, MF_CHECKED, MF_CHECKED},
      {"unchecked: the previous state, checked", Call::Check, 212, MF_UNCHECKED, MF_CHECKED, 0},
      {"no such item to check", Call::Check, 999, MF_CHECKED, -1, kNone},
      {"a place past the end", Call::Check, 3, MF_BYPOSITION | MF_CHECKED, -1, kNone},
  };
  const HMENU menu = GetMenu(rec().main);
  ASSERT_TRUE(menu);
  for (const Row& row : rows) {
    int answer = 0;
    switch (row.call) {
      case Call::State:
        answer = static_cast<int>(GetMenuState(menu, row.item, row.flags));
        break;
      case Call::Enable:
        answer = EnableMenuItem(menu, row.item, row.flags);
        break;
      case Call::Check:
        answer = CheckMenuItem(menu, row.item, row.flags);
        break;
    }
    EXPECT_EQ(answer, row.answer) << row.what;
    EXPECT_EQ(GetMenuState(menu, row.item, row.flags & MF_BYPOSITION), row.state_after) << row.what;
  }
  const HMENU file = GetSubMenu(menu, 0);
  EXPECT_EQ(GetMenuState(file, 2, MF_BYPOSITION), MF_SEPARATOR);
  EXPECT_FALSE(GetSubMenu(menu, 2)) << "Lock opens no popup";
  EXPECT_EQ(GetMenuItemCount(menu), 3);
  EXPECT_EQ(GetMenuItemCount(HMENU(0x7777)), -1);
  EXPECT_EQ(GetMenuItemID(menu, 2), 220u);
  EXPECT_EQ(GetMenuItemID(menu, 0), static_cast<UINT>(-1)) << "a popup has no command";
  EXPECT_EQ(GetMenuItemID(file, 2), 0u) << "a separator";
  char text[8] = {};
  EXPECT_EQ(GetMenuString(menu, 211, text, sizeof text, MF_BYCOMMAND), 5);
  EXPECT_STREQ(text, "&Info");
  EXPECT_EQ(GetMenuString(menu, 211, text, 3, MF_BYCOMMAND), 2);
  EXPECT_STREQ(text, "&I");
  EXPECT_EQ(GetMenuString(menu, 999, text, sizeof text, MF_BYCOMMAND), 0);
}

// A grey item is chosen neither by a click, nor by Enter, nor by its
// mnemonic, whether the program greyed it beforehand or in its
// WM_INITMENUPOPUP, which comes after WM_INITMENU and before the popup shows.
TEST_F(SampleTest, GreyItemsAreNotChosen) {
  const auto click_first_item = [] {
    const std::optional<plat::user::observe::OpenMenu> open = plat::user::observe::open_menu();
    ASSERT_TRUE(open && open->popup_open);
    const RECT& r = open->item_rects[0];
    click_next((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  };
  const std::vector<RECT> bar = plat::user::observe::menu_bar_item_rects(rec().main);
  const std::string box = std::to_string((bar[1].left + bar[1].right) / 2) + " " +
                          std::to_string((bar[1].top + bar[1].bottom) / 2);
  const std::string lock = std::to_string((bar[2].left + bar[2].right) / 2) + " " +
                           std::to_string((bar[2].top + bar[2].bottom) / 2);
  const char* const inputs[] = {
      "",  // the click of the hook
      "key Alt+B\nkey Enter\nkey Escape\nkey Escape",
      "key Alt+B\nkey I\nkey Escape\nkey Escape",
  };
  for (const bool in_init : {false, true}) {
    EnableMenuItem(GetMenu(rec().main), 211, in_init ? MF_ENABLED : MF_GRAYED);
    rec().grey_on_popup = in_init ? std::vector<UINT>{211} : std::vector<UINT>{};
    for (const char* input : inputs) {
      rec().events.clear();
      SetActiveWindow(rec().main);
      if (*input) {
        run(input);
      } else {
        run("click " + box + "\ncall item\nkey Escape\nkey Escape", {{"item", click_first_item}});
      }
      EXPECT_FALSE(saw("WM_COMMAND 211")) << input << (in_init ? " greyed in the init" : "");
      EXPECT_FALSE(menu_open()) << input;
      ASSERT_GE(rec().events.size(), 3u) << input;
      EXPECT_EQ(rec().events[0], "WM_INITMENU") << input;
    }
    const std::string refused = plat::automation::run_script("menu Box/Info");
    EXPECT_NE(refused.find("menu item \"Info\" is greyed"), std::string::npos) << refused;
    EXPECT_FALSE(menu_open());
  }
  // A grey bar item without popup: neither its click nor its mnemonic.
  EnableMenuItem(GetMenu(rec().main), 220, MF_GRAYED);
  DrawMenuBar(rec().main);
  rec().events.clear();
  run("click " + lock + "\nkey Escape\nkey Alt+L");
  EXPECT_FALSE(saw("WM_COMMAND 220"));
  EXPECT_FALSE(IsIconic(rec().main));
  EXPECT_NE(plat::automation::run_script("menu Lock").find("menu \"Lock\" is greyed"),
            std::string::npos);
}

// A grey item's text is drawn in COLOR_GRAYTEXT, an enabled one's in
// COLOR_MENUTEXT; a checked item has its mark in the left margin.
TEST_F(SampleTest, GreyAndCheckedItemsAreDrawnSo) {
  EnableMenuItem(GetMenu(rec().main), 212, MF_GRAYED);
  CheckMenuItem(GetMenu(rec().main), 213, MF_CHECKED);
  struct Seen {
    bool grey = false;
    bool black = false;
  };
  std::vector<Seen> seen(3);
  bool marked = false;
  const auto look = [&] {
    plat::user::present_desktop();
    const std::optional<plat::user::observe::OpenMenu> open = plat::user::observe::open_menu();
    ASSERT_TRUE(open && open->popup_open);
    const plat::gfx::Surface& screen = plat::user::desktop_surface();
    for (std::size_t i = 0; i < 3; ++i) {
      const RECT& r = open->item_rects[i];
      for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left + 16; x < r.right; ++x) {
          const COLORREF c = plat::gfx::colorref_of(screen.at(x, y));
          seen[i].grey = seen[i].grey || c == GetSysColor(COLOR_GRAYTEXT);
          seen[i].black = seen[i].black || c == GetSysColor(COLOR_MENUTEXT);
        }
        for (int x = r.left; x < r.left + 16 && i == 2; ++x)
          marked = marked || plat::gfx::colorref_of(screen.at(x, y)) != GetSysColor(COLOR_MENU);
      }
    }
  };
  // Opened by the mouse, no item is lit.
  const std::vector<RECT> bar = plat::user::observe::menu_bar_item_rects(rec().main);
  run("click " + std::to_string((bar[1].left + bar[1].right) / 2) + " " +
          std::to_string((bar[1].top + bar[1].bottom) / 2) + "\ncall look\nkey Escape",
      {{"look", look}});
  EXPECT_TRUE(seen[0].black && !seen[0].grey);
  EXPECT_TRUE(seen[1].grey && !seen[1].black);
  EXPECT_TRUE(seen[2].black && !seen[2].grey);
  EXPECT_TRUE(marked);
}

}  // namespace
