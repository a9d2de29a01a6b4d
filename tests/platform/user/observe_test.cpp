// The observation interface: windows in z-order, controls depth first,
// descriptions that follow the show state and end with the window, the
// menu bar as shown, and the open menu with the places of its items.
#include "user/observe.h"

#include <optional>
#include <vector>

#include "fixture.h"
#include "user/icon.h"

namespace {

using namespace plat::user::observe;

// Checks the observation calls against windows the tests build themselves. The fixture registers a
// bare window class, and its helpers create top-level windows and nested children with fixed
// places and ids, so expected lists and rectangles can be written out by hand. The first test
// changes the order, show state and life of those windows and asks for fresh descriptions after
// each step. The second opens a menu through an input script and reads it from a callback while it
// is still open.
bool same(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

LRESULT plain_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(window, message, wParam, lParam);
}

class ObserveTest : public PlatformTest {
 protected:
  void SetUp() override {
    PlatformTest::SetUp();
    WNDCLASS wc;
    wc.lpfnWndProc = plain_proc;
    wc.lpszClassName = "Plain";
    ASSERT_TRUE(RegisterClass(&wc));
  }
  // The place and size are fixed; the tests vary only the title, the style and the menu.
  static HWND top(const char* title, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                  HMENU menu = HMENU()) {
    return CreateWindow("Plain", title, style, 20, 30, 300, 200, HWND(), menu, HINSTANCE(1),
                        nullptr);
  }
  static HWND control(HWND parent, int id) {
    // For a child window the menu argument carries the control id, hence the cast.
    return CreateWindow("Plain", "", WS_CHILD | WS_VISIBLE, 5, 6, 50, 20, parent,
                        HMENU(static_cast<WORD>(id)), HINSTANCE(1), nullptr);
  }
};

TEST_F(ObserveTest, WindowsControlsAndTheirEnd) {
  const HWND first = top("First", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL);
  const HWND second = top("Second");
  // A new window goes on top, so the later one is listed first until the other is activated.
  EXPECT_EQ(top_level_windows(), (std::vector<HWND>{second, first}));
  SetActiveWindow(first);
  EXPECT_EQ(top_level_windows(), (std::vector<HWND>{first, second}));

  const HWND outer = control(first, 1);
  const HWND inner = control(outer, 2);
  const HWND last = control(first, 3);
  // A control's own children come before its next sibling: inner lies under outer, so it precedes
  // last.
  EXPECT_EQ(descendants(first), (std::vector<HWND>{outer, inner, last}));
  const std::optional<WindowView> view = describe(inner);
  ASSERT_TRUE(view);
  EXPECT_EQ(view->id, 2);
  // The placement is relative to the parent and stored as edges: 5 + 50 = 55 and 6 + 20 = 26.
  EXPECT_TRUE(same(view->placement, RECT{5, 6, 55, 26}));
  EXPECT_EQ(view->rect.left, describe(outer)->rect.left + 5);
  EXPECT_TRUE(is_class(*view, "plain"));

  ShowWindow(first, SW_MINIMIZE);
  EXPECT_EQ(describe(first)->shown, Shown::Minimized);
  EXPECT_TRUE(same(describe(first)->rect, icon_rect(first)));
  ShowWindow(second, SW_HIDE);
  EXPECT_EQ(describe(second)->shown, Shown::Hidden);

  // Destroying a parent destroys its children too, so inner ends along with outer.
  DestroyWindow(outer);
  EXPECT_FALSE(describe(outer));
  EXPECT_FALSE(describe(inner));
  EXPECT_EQ(descendants(first), (std::vector<HWND>{last}));
  // Asking about a window that is gone gives an empty answer rather than an error.
  EXPECT_TRUE(menu_bar_item_rects(outer).empty());
  EXPECT_FALSE(scroll_bar(outer, SB_VERT));
}

TEST_F(ObserveTest, TheMenuBarAsShownAndTheOpenMenu) {
  const HWND w =
      top("Menus", WS_OVERLAPPEDWINDOW | WS_VISIBLE, LoadMenu(HINSTANCE(1), "SampleMenu"));
  const std::optional<WindowView> view = describe(w);
  ASSERT_TRUE(view && view->menu);
  ASSERT_GE(view->menu->size(), 3u);
  const MenuEntry& file = view->menu->front();
  EXPECT_EQ(file.text, "&File");
  EXPECT_EQ(file.shown, "File");
  EXPECT_TRUE(file.popup);
  ASSERT_FALSE(file.items.empty());
  EXPECT_EQ(file.items.front().shown, "Open...");
  EXPECT_FALSE(view->menu->back().popup);  // "&Lock" has no popup
  const HWND plain = top("No menu");
  EXPECT_FALSE(describe(plain)->menu);
  DestroyWindow(plain);

  EXPECT_FALSE(open_menu());
  const std::vector<RECT> bar = menu_bar_item_rects(w);
  ASSERT_EQ(bar.size(), view->menu->size());
  const RECT system_box = system_box_rect(w);
  EXPECT_LT(system_box.right, bar.front().right);
  std::optional<OpenMenu> seen;
  // The click lands in the middle of the first bar item. The callback must take the copy during
  // the script, while the popup is down.
  run("click " + std::to_string((bar[0].left + bar[0].right) / 2) + " " +
          std::to_string((bar[0].top + bar[0].bottom) / 2) + "\ncall look\n",
      {{"look", [&] { seen = open_menu(); }}});
  ASSERT_TRUE(seen);
  EXPECT_EQ(seen->window, w);
  EXPECT_FALSE(seen->system);
  ASSERT_TRUE(seen->popup_open);
  ASSERT_EQ(seen->items.size(), seen->item_rects.size());
  EXPECT_EQ(seen->items.front().id, 201u);
  EXPECT_GE(seen->item_rects.front().top, bar[0].bottom);
  close_open_menu();
  EXPECT_FALSE(open_menu());
}

}  // namespace
