// Windows: creation and destruction messages, owners, show states, focus
// and activation, texts and the class words.
#include <algorithm>
#include <vector>

#include "fixture.h"
#include "user/drive.h"
#include "user/icon.h"

namespace {

// A window procedure logs the messages that reach it and hands them on to the default handling, so
// the tests can check the order and parameters of messages as well as the resulting window state.
// The log is shared by all windows of the registered class and outlives a single test, so the
// fixture empties it before each one. Tests that look at one step empty it again just before that
// step. The last two tests turn to the titles under icons: first how the text is split, then the
// pixels drawn on the desktop.
struct Seen {
  HWND window;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

std::vector<Seen>& seen() {
  static std::vector<Seen> log;
  return log;
}

LRESULT recording_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before it is passed on, so a message that the default handling sends in turn stands
  // after the one that caused it.
  seen().push_back({window, message, wParam, lParam});
  return DefWindowProc(window, message, wParam, lParam);
}

// Filters by handle alone and keeps the order of arrival, so it also works for a window that has
// since been destroyed.
std::vector<UINT> messages_of(HWND window) {
  std::vector<UINT> out;
  for (const Seen& s : seen()) {
    if (s.window == window) out.push_back(s.message);
  }
  return out;
}

class WindowTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    seen().clear();
    WNDCLASS wc;
    wc.lpfnWndProc = recording_proc;
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = "Recorder";
    ASSERT_TRUE(RegisterClass(&wc));
  }
  // The class is registered as "Recorder" and asked for as "recorder", so every window made here
  // also relies on class names ignoring case. The id travels in the menu parameter: for a child it
  // is the control id, for a top-level window it would be taken as a menu handle and so stays 0
  // there. A failed creation comes back as a null handle for the caller to check.
  HWND make(const char* title, DWORD style, HWND parent = HWND(), int id = 0) {
    return CreateWindow("recorder", title, style, 10, 20, 300, 200, parent,
                        HMENU(static_cast<WORD>(id)), HINSTANCE(1), nullptr);
  }
};

TEST_F(WindowTest, CreationSendsNcCreateCreateSizeMoveInOrderWithTheClientSize) {
  const HWND w = make("One", WS_OVERLAPPEDWINDOW | WS_VSCROLL);
  ASSERT_TRUE(w);
  const std::vector<UINT> all = messages_of(w);
  // Must stop the test when it fails, as the range below reads four entries.
  ASSERT_GE(all.size(), 4u);
  const std::vector<UINT> first(all.begin(), all.begin() + 4);
  EXPECT_EQ(first, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_SIZE, WM_MOVE}));
  RECT client;
  GetClientRect(w, &client);
  // Frame 4, caption 20, scroll bar 17.
  EXPECT_EQ(client.right, 300 - 2 * 4 - 17);
  EXPECT_EQ(client.bottom, 200 - 2 * 4 - 20);
  // The size message packs the client width into the low word and the height into the high word,
  // here 275 and 172. The order check above already requires such a message, so the loop does not
  // pass for want of one.
  for (const Seen& s : seen()) {
    if (s.window == w && s.message == WM_SIZE) {
      EXPECT_EQ(LOWORD(s.lParam), client.right);
      EXPECT_EQ(HIWORD(s.lParam), client.bottom);
    }
  }
  EXPECT_FALSE(IsWindowVisible(w));
}

// Each expected size is 300 x 200 less the parts of the style. With both scroll bars that is 300 -
// 8 - 17 = 275 by 200 - 8 - 20 - 17 = 155. For the bordered child with a bar it is 300 - 2 - 17 +
// 1 = 282, since bar and border share one column.
TEST_F(WindowTest, TheFrameAndItsPartsDecideTheClientArea) {
  const HWND parent = make("Parent", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  struct Case {
    DWORD style;
    int width;  // of the client area, from a 300 x 200 window
    int height;
  };
  const Case cases[] = {
      {WS_OVERLAPPEDWINDOW, 292, 172},         // sizing frame 4, caption 20
      {WS_OVERLAPPED | WS_CAPTION, 298, 178},  // thin border
      {WS_POPUP | WS_CAPTION | DS_MODALFRAME, 292, 172},
      {WS_POPUP, 300, 200},
      {WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, 275, 155},
      {WS_CHILD | WS_BORDER, 298, 198},
      {WS_CHILD | WS_BORDER | WS_VSCROLL, 282, 198},  // the bar overlaps the border
      {WS_CHILD | 0x80, 300, 200},                    // a control style, not a modal frame
  };
  for (const Case& c : cases) {
    const bool child = (c.style & WS_CHILD) != 0;
    const HWND w = make("", c.style, child ? parent : HWND(), child ? 1 : 0);
    ASSERT_TRUE(w);
    RECT client;
    GetClientRect(w, &client);
    EXPECT_EQ(client.right, c.width) << std::hex << c.style;
    EXPECT_EQ(client.bottom, c.height) << std::hex << c.style;
  }
}

// The points are screen coordinates. The right frame starts at x = 306 and the bar is 17 wide, so
// it covers 289 to 305 and x = 298 hits it; y = 219 is the last row of the window.
TEST_F(WindowTest, HitTestingNamesThePartsOfTheFrame) {
  const HWND w = make("W", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_VISIBLE);
  // The window is at (10, 20), 300 x 200.
  struct Case {
    int x, y;
    LRESULT hit;
  };
  const Case cases[] = {{160, 30, HTCAPTION},   {20, 30, HTSYSMENU},  {280, 30, HTMINBUTTON},
                        {300, 30, HTMAXBUTTON}, {11, 21, HTTOPLEFT},  {308, 218, HTBOTTOMRIGHT},
                        {11, 120, HTLEFT},      {160, 219, HTBOTTOM}, {100, 100, HTCLIENT},
                        {298, 100, HTVSCROLL},  {400, 100, HTNOWHERE}};
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.x, c.y)), c.hit) << c.x << "," << c.y;
  }
}

TEST_F(WindowTest, CreateFailsForUnknownClassOrChildWithoutParentOrAMenuThatIsNone) {
  // Without WS_CHILD the id is read as a menu handle, and no menu has this one.
  EXPECT_FALSE(make("menu", WS_OVERLAPPED, HWND(), 0x3333));
  EXPECT_FALSE(CreateWindow("NoSuchClass", "", WS_OVERLAPPED, 0, 0, 10, 10, HWND(), HMENU(),
                            HINSTANCE(), nullptr));
  EXPECT_FALSE(make("child", WS_CHILD));
}

TEST_F(WindowTest, DestroyTakesOwnedWindowsAndChildrenAndMovesActivationToTheOwner) {
  const HWND owner = make("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND owned = make("Owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
  const HWND child = make("", WS_CHILD | WS_VISIBLE, owned, 7);
  const HWND other = make("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  EXPECT_EQ(GetParent(owned), owner);
  EXPECT_EQ(GetParent(child), owned);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  // Focus on a child activates its top-level window, although another window was created later.
  SetFocus(child);
  EXPECT_EQ(GetActiveWindow(), owned);

  DestroyWindow(owned);
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_FALSE(IsWindow(child));
  // The owner comes before the other top-level window, which gets the activation only once the
  // owner is gone too.
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  // Leaves only the messages of the owner's own destruction, so the first and last entries can be
  // checked.
  seen().clear();
  DestroyWindow(owner);
  EXPECT_EQ(GetActiveWindow(), other);
  const std::vector<UINT> last = messages_of(owner);
  EXPECT_EQ(last.front(), WM_KILLFOCUS) << "the focus leaves before the window goes";
  const auto destroy = std::find(last.begin(), last.end(), static_cast<UINT>(WM_DESTROY));
  ASSERT_NE(destroy, last.end());
  EXPECT_EQ(last.back(), WM_NCDESTROY);
  EXPECT_FALSE(DestroyWindow(owner));
}

TEST_F(WindowTest, MinimisingTheOwnerHidesOwnedWindowsUntilItIsRestored) {
  const HWND owner = make("Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND owned = make("Owned", WS_OVERLAPPEDWINDOW | WS_VISIBLE, owner);
  ShowWindow(owner, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(owner));
  EXPECT_FALSE(IsWindowVisible(owned));
  // Restores the window from its icon to its former place and size, and brings back the owned
  // window without a call of its own.
  ShowWindow(owner, SW_SHOWNOACTIVATE);
  EXPECT_FALSE(IsIconic(owner));
  EXPECT_TRUE(IsWindowVisible(owned));
  RECT r;
  GetWindowRect(owner, &r);
  EXPECT_EQ(r.left, 10);
  EXPECT_EQ(r.right - r.left, 300);
}

TEST_F(WindowTest, MaximiseFillsTheScreenAndRestoreGoesBack) {
  const HWND w = make("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ShowWindow(w, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(w));
  RECT client;
  GetClientRect(w, &client);
  // The client area alone spans the screen's width, so no side frame takes room from it.
  EXPECT_EQ(client.right, GetSystemMetrics(SM_CXSCREEN));
  ShowWindow(w, SW_RESTORE);
  RECT r;
  GetWindowRect(w, &r);
  EXPECT_EQ(r.right - r.left, 300);
}

TEST_F(WindowTest, FocusMessagesNameTheOtherWindow) {
  const HWND top = make("Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND a = make("", WS_CHILD | WS_VISIBLE, top, 1);
  const HWND b = make("", WS_CHILD | WS_VISIBLE, top, 2);
  SetFocus(a);
  seen().clear();
  EXPECT_EQ(SetFocus(b), a);
  // Exactly two messages: the focus moves within one top-level window, so no activation messages
  // join them.
  ASSERT_EQ(seen().size(), 2u);
  EXPECT_EQ(seen()[0].window, a);
  EXPECT_EQ(seen()[0].message, WM_KILLFOCUS);
  EXPECT_EQ(seen()[0].wParam, b.value);
  EXPECT_EQ(seen()[1].window, b);
  EXPECT_EQ(seen()[1].message, WM_SETFOCUS);
  EXPECT_EQ(seen()[1].wParam, a.value);
  EnableWindow(b, FALSE);
  EXPECT_EQ(GetFocus(), HWND()) << "a disabled window loses the focus";
}

TEST_F(WindowTest, WindowTextIsBoundedAndKeepsDoubleByteCharactersWhole) {
  // "ab" then two double-byte characters.
  const HWND w = make("ab\x82\xa0\x82\xa2", WS_OVERLAPPED);
  // Room for four bytes and the terminator: "ab" and one whole character. The buffer of four below
  // has room for three, which would split that character, so only two bytes are copied. The length
  // is counted in bytes, 2 + 2 * 2 = 6.
  char buffer[5];
  EXPECT_EQ(GetWindowText(w, buffer, sizeof buffer), 4);
  EXPECT_STREQ(buffer, "ab\x82\xa0");
  char small[4];
  EXPECT_EQ(GetWindowText(w, small, sizeof small), 2);
  EXPECT_STREQ(small, "ab");
  EXPECT_EQ(GetWindowTextLength(w), 6);
}

TEST_F(WindowTest, ClassWordsAndWindowWords) {
  const HWND w = make("W", WS_OVERLAPPEDWINDOW);
  const HICON icon = LoadIcon(HINSTANCE(), "Sample");
  ASSERT_TRUE(icon);
  EXPECT_EQ(LoadIcon(HINSTANCE(), "SAMPLE"), icon) << "names are not case-sensitive";
  // Returns the previous value, which is 0 because the class was registered without an icon.
  EXPECT_EQ(SetClassWord(w, GCW_HICON, icon.value), 0);
  EXPECT_EQ(GetClassWord(w, GCW_HICON), icon.value);
  EXPECT_EQ(GetWindowWord(w, GWW_HINSTANCE), 1);
  EXPECT_TRUE(GetWindowTask(w));
}

// The list's address comes in through the LPARAM; returning TRUE keeps the enumeration going.
BOOL collect(HWND window, LPARAM list) {
  reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
  return TRUE;
}

TEST_F(WindowTest, EnumWindowsListsTopLevelWindowsTopmostFirst) {
  const HWND a = make("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND b = make("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // A child, made to show that it is left out of the list.
  make("", WS_CHILD, a, 3);
  std::vector<HWND> found;
  EnumWindows(collect, reinterpret_cast<LPARAM>(&found));
  EXPECT_EQ(found, (std::vector<HWND>{b, a}));
  // Activation also raises the window, which reverses the order found above.
  SetActiveWindow(a);
  found.clear();
  EnumWindows(collect, reinterpret_cast<LPARAM>(&found));
  EXPECT_EQ(found, (std::vector<HWND>{a, b}));
}

}  // namespace

namespace {

TEST(IconTitle, WrapsOntoThreeLinesAfterBlanks) {
  using plat::user::icon_title_lines;
  using plat::user::utf8_to_sjis;
  struct Case {
    const char* title;
    std::vector<std::string> lines;  // UTF-8
  };
  const Case cases[] = {
      {"Sample", {"Sample"}},
      {"", {}},
      // Nine half-width characters a line; a word that would be cut moves on.
      {"Reading the log file now", {"Reading", "the log", "file now"}},
      {"Sample window", {"Sample", "window"}},
      // Without a blank the line is cut between characters; the third line
      // is cut where the title does not end.
      {"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxx", {"xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx"}},
      {"翠灯 （QN0101.LOG： 翠風）", {"翠灯", "（QN0101.", "LOG： 翠"}},
  };
  for (const Case& c : cases) {
    // Widths are counted in CP932 bytes, where a full-width character takes two. "（QN0101." is 2 +
    // 7 = 9 and fills its line; "LOG： 翠" is 8, and one more full-width character would make 10.
    const std::string title = utf8_to_sjis(c.title);
    std::vector<std::string> lines;
    for (std::string_view line : icon_title_lines(title)) lines.emplace_back(line);
    std::vector<std::string> expected;
    for (const std::string& line : c.lines) expected.push_back(utf8_to_sjis(line));
    EXPECT_EQ(lines, expected) << c.title;
  }
}

TEST_F(WindowTest, AnIconShowsEachLineOfItsTitle) {
  const HWND w = make("Reading the log file now", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  const HWND other = make("Other", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  ShowWindow(w, SW_MINIMIZE);
  // Moves the activation away, so the icon is checked as an inactive window.
  SetActiveWindow(other);
  settle();
  plat::user::present_desktop();
  const RECT icon = plat::user::icon_rect(*plat::user::find_window(w));
  // White title text on the teal desktop, in each of the three line bands.
  for (int line = 0; line < 3; ++line) {
    int white = 0;
    // The bands start 2 pixels below the icon and are 16 high, so the second covers bottom + 18 to
    // bottom + 33. The columns reach 20 pixels past the icon on both sides.
    for (int y = icon.bottom + 2 + 16 * line; y < icon.bottom + 2 + 16 * (line + 1); ++y) {
      for (int x = icon.left - 20; x < icon.right + 20; ++x)
        white += plat::user::desktop_surface().at(x, y) == 0xFFFFFFu ? 1 : 0;
    }
    // A count above 20, so that a few stray white pixels do not pass for a line of text.
    EXPECT_GT(white, 20) << "line " << line;
  }
}

}  // namespace
