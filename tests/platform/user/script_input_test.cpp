// The automation's input commands as a window procedure receives them: key
// names with their modifiers, the characters TranslateMessage makes of them,
// typed text to its last byte, menu items named up to their tab, and check
// boxes clicked by their text.
#include <string>
#include <vector>

#include "fixture.h"
#include "user/templates.h"

namespace {

// What the probe window's procedure has seen.
struct Heard {
  std::vector<std::string> keys;  // "down F3 shift", "sysdown F10", ...
  std::string chars;              // WM_CHAR bytes
  std::vector<WPARAM> commands;   // WM_COMMAND: the id
  // Grows in step with commands, one entry for each WM_COMMAND, so the same index in both
  // describes one message. The value is the high word of lParam, where a control puts its
  // notification code.
  std::vector<WORD> notifications;
};

// A window procedure gets no pointer to the test, so both reach the record through this function's
// static. It outlives a single test and has to be cleared by assigning a fresh Heard.
Heard& heard() {
  static Heard h;
  return h;
}

// A letter's virtual key code is its capital's character code, so the cast alone names it. A key
// outside the listed ones becomes its number: VK_TAB, which is 9, gives "#9".
std::string key_name(WPARAM key) {
  if (key >= VK_F1 && key <= VK_F12) return "F" + std::to_string(key - VK_F1 + 1);
  if (key == VK_SPACE) return "Space";
  if (key == VK_INSERT) return "Insert";
  if (key == VK_RETURN) return "Enter";
  if (key >= 'A' && key <= 'Z') return std::string(1, static_cast<char>(key));
  return "#" + std::to_string(key);
}

LRESULT probe_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
      // A held modifier sends a key-down of its own before the main key. Leaving it out of the
      // record lets "Shift+F3" be heard as the single entry "down F3 shift".
      if (wParam == VK_SHIFT || wParam == VK_CONTROL || wParam == VK_MENU) break;
      std::string k = (message == WM_KEYDOWN ? "down " : "sysdown ") + key_name(wParam);
      // GetKeyState sets the top bit of its short result while the key is down, which makes it
      // negative. The order of these three tests fixes the order of the suffixes that the expected
      // strings must follow.
      if (GetKeyState(VK_SHIFT) < 0) k += " shift";
      if (GetKeyState(VK_CONTROL) < 0) k += " ctrl";
      if (GetKeyState(VK_MENU) < 0) k += " alt";
      heard().keys.push_back(k);
      return 0;
    }
    case WM_CHAR:
      heard().chars += static_cast<char>(wParam);
      return 0;
    case WM_COMMAND:
      heard().commands.push_back(wParam);
      heard().notifications.push_back(HIWORD(lParam));
      return 0;
    default:
      break;
  }
  return DefWindowProc(window, message, wParam, lParam);
}

constexpr int kCheckId = 40;

class ScriptInputTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    // Cleared before the window exists, so nothing from an earlier test is left and anything sent
    // during creation counts for this one.
    heard() = Heard{};
    std::string error;
    // The gaps before the shortcuts are real tab characters inside the raw string. "Find" comes
    // last, after two items that begin with the same word, so a search that took the first partial
    // match would choose the wrong one.
    ASSERT_TRUE(plat::user::load_resource_script(R"(MENU ProbeMenu
  POPUP "&Edit"
    MENUITEM "&Copy	Ctrl+C" 11
    MENUITEM "&Find...	Ctrl+F" 12
    MENUITEM "Find &Next	F3" 13
    MENUITEM "Find" 14
  END
END
)",
                                                 &error))
        << error;
    WNDCLASS wc;
    wc.lpfnWndProc = probe_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Probe";
    ASSERT_TRUE(RegisterClass(&wc));
    window = CreateWindow("Probe", "Probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 400, 300,
                          HWND(), LoadMenu(HINSTANCE(1), "ProbeMenu"), HINSTANCE(1), nullptr);
    ASSERT_TRUE(window);
    check = CreateWindow("BUTTON", "&Match case", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10,
                         150, 20, window, HMENU(kCheckId), HINSTANCE(1), nullptr);
    ASSERT_TRUE(check);
    // Keys go to the window with the focus. It is put on the probe window and not on the check
    // box, because probe_proc is what records them.
    SetFocus(window);
    settle();
  }
  HWND window;
  HWND check;
};

TEST_F(ScriptInputTest, KeyNamesPressTheirKeyWithTheModifiersHeldAndTranslateAsWindowsDoes) {
  struct Case {
    const char* name;
    const char* key;    // as the focused window hears it
    const char* chars;  // WM_CHAR that TranslateMessage made of it
  };
  // F10 alone arrives as WM_SYSKEYDOWN, being the menu key. Ctrl with a letter makes the control
  // character of the letter's place in the alphabet: F is the sixth, so "\x06", and C the third,
  // so "\x03". Function keys and Insert make no character.
  const Case cases[] = {
      {"F1", "down F1", ""},
      {"F3", "down F3", ""},
      {"F10", "sysdown F10", ""},
      {"F12", "down F12", ""},
      {"Shift+F3", "down F3 shift", ""},
      {"Ctrl+F5", "down F5 ctrl", ""},
      {"Ctrl+F", "down F ctrl", "\x06"},
      {"Ctrl+C", "down C ctrl", "\x03"},
      {"Ctrl+Insert", "down Insert ctrl", ""},
      {"Space", "down Space", " "},
      {"Shift+Space", "down Space shift", " "},
      {"Enter", "down Enter", "\r"},
  };
  for (const Case& c : cases) {
    heard() = Heard{};
    run(std::string("key ") + c.name);
    // Comparing the whole vector also rejects a repeated or extra key-down.
    EXPECT_EQ(heard().keys, std::vector<std::string>{c.key}) << c.name;
    EXPECT_EQ(heard().chars, c.chars) << c.name;
    // The OR of the two states is negative if either has its top bit set, so one comparison shows
    // that both modifiers are up again.
    EXPECT_GE(GetKeyState(VK_SHIFT) | GetKeyState(VK_CONTROL), 0) << c.name << ": released";
  }
  EXPECT_NE(plat::automation::run_script("key F13").find("unknown key"), std::string::npos);
}

TEST_F(ScriptInputTest, TypeKeepsEveryByteAfterTheBlankThatEndsTheCommandWord) {
  // Just one blank or tab ends the command word. The first line therefore leaves " two  ", the
  // second "tab", and the third, whose leading blanks and carriage return are dropped, "x ".
  // Joined they are " two  tabx ".
  run("type  two  \ntype\ttab\n  type x \r\n");
  EXPECT_EQ(heard().chars, " two  tabx ");
}

TEST_F(ScriptInputTest, AMenuItemIsNamedAsShownOrUpToItsTab) {
  // The third name writes the tab as two blanks, followed by the shortcut. The last must match
  // "Find" exactly, giving 14 and not the 12 of "Find...".
  run("menu Edit/Find...\nmenu Edit/Copy\nmenu Edit/Find Next  F3\nmenu Edit/Find");
  EXPECT_EQ(heard().commands, (std::vector<WPARAM>{12, 11, 13, 14}));
  // A name cut short inside the item's text is refused, even with part of the shortcut after it.
  EXPECT_NE(plat::automation::run_script("menu Edit/Find..  Ctrl").find("no menu item"),
            std::string::npos);
}

TEST_F(ScriptInputTest, ButtonClicksACheckBoxByItsText) {
  run("button Match case");
  ASSERT_EQ(heard().commands.size(), 1u);
  EXPECT_EQ(heard().commands[0], WPARAM(kCheckId));
  EXPECT_EQ(heard().notifications[0], BN_CLICKED);
  // BS_AUTOCHECKBOX makes the button turn its own mark over. probe_proc only records the command,
  // so the second click below clears the mark again without help from the parent.
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
  run("button Match case");
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 0);
}

}  // namespace
