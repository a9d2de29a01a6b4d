// The "LISTBOX" control driven through messages in a real window:
// notifications from clicks and keys, selection queries, scrolling, the
// colours it asks for and the rows it paints.
#include <functional>
#include <string>

#include "platform/controls/window_fixture.h"
#include "user/drive.h"

namespace {

// The tests send input and LB_ messages straight to a list box and check it from three sides: its
// answers to queries, the notifications its parent received, and the pixels it painted. The
// fixture's command log is emptied by each reading, so a test reads it once to discard earlier
// notifications and again to see what one action caused. Mouse positions and expected rectangles
// are computed from kRow, the height in pixels of an item until a message changes it. A row is
// counted from the top of the box, so it equals an item's index only while the top index is 0.
constexpr int kRow = 16;

class ListBoxTest : public ControlWindowTest {
 protected:
  // 10 rows visible, `count` items "item 0", "item 1", …
  HWND list_with(int count, DWORD style) {
    // The 160 pixels of height hold exactly ten rows of 16. The last argument is the control's id,
    // which comes back as the 7 in the expected commands.
    const HWND list = child("LISTBOX", "", style, RECT{10, 10, 210, 10 + 10 * kRow}, 7);
    for (int i = 0; i < count; ++i) {
      const std::string item = "item " + std::to_string(i);
      // The returned index must equal i, so the items stay in the order they were added; sorted as
      // text, "item 10" would come before "item 2".
      EXPECT_EQ(SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str())), i);
    }
    return list;
  }
  // Presses and releases three pixels below the top edge of a visible row. The row is not an item
  // index: once the list has scrolled, the top index has to be added to it.
  static void click(HWND list, int row) {
    SendMessage(list, WM_LBUTTONDOWN, 1, at(5, row * kRow + 3));
    SendMessage(list, WM_LBUTTONUP, 0, at(5, row * kRow + 3));
  }
  // Sends the key press alone. No WM_CHAR follows from it, so letter searches are tested by
  // sending that message directly.
  static void key(HWND window, UINT vk) { SendMessage(window, WM_KEYDOWN, vk, 0); }
};

using Commands = std::vector<std::pair<int, WORD>>;

TEST_F(ListBoxTest, EveryReleaseAfterAClickOnAnItemAndEachKeyChangeNotify) {
  const HWND list = list_with(30, LBS_NOTIFY | WS_VSCROLL);
  SendMessage(list, WM_LBUTTONDOWN, 1, at(5, 2 * kRow + 3));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  EXPECT_TRUE(take_commands().empty());  // not while the button is held
  SendMessage(list, WM_LBUTTONUP, 0, at(5, 2 * kRow + 3));
  EXPECT_EQ(take_commands(), (Commands{{7, LBN_SELCHANGE}}));
  // The list takes the focus by itself on a click.
  EXPECT_EQ(GetFocus(), list);

  click(list, 2);  // the same item again: told again, the selection unchanged
  EXPECT_EQ(take_commands(), (Commands{{7, LBN_SELCHANGE}}));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);

  // A drag over three items is told once, on the release.
  SendMessage(list, WM_LBUTTONDOWN, 1, at(5, 3 * kRow + 3));
  // The moves change the selection at once, but the parent must not hear of the items passed on
  // the way.
  SendMessage(list, WM_MOUSEMOVE, 1, at(5, 4 * kRow + 3));
  SendMessage(list, WM_MOUSEMOVE, 1, at(5, 5 * kRow + 3));
  EXPECT_TRUE(take_commands().empty());
  SendMessage(list, WM_LBUTTONUP, 0, at(5, 5 * kRow + 3));
  EXPECT_EQ(take_commands(), (Commands{{7, LBN_SELCHANGE}}));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 5);
  // Puts the selection back on item 2, where the key steps below start, and the next line discards
  // the notification this causes.
  click(list, 2);
  take_commands();

  struct Step {
    UINT key;
    LRESULT selection;
  };
  // Each step starts from the selection the step before left. A page moves by nine, one less than
  // the ten visible rows: from 2 to 11, and from 29 back to 20.
  const Step steps[] = {{VK_DOWN, 3}, {VK_UP, 2},     {VK_NEXT, 11},
                        {VK_END, 29}, {VK_PRIOR, 20}, {VK_HOME, 0}};
  for (const Step& step : steps) {
    key(list, step.key);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), step.selection) << "key " << step.key;
    EXPECT_EQ(take_commands(), (Commands{{7, LBN_SELCHANGE}})) << "key " << step.key;
    // The selection stays in view.
    const auto top = static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
    EXPECT_LE(top, step.selection);
    EXPECT_GT(top + 10, step.selection);
  }
  key(list, VK_UP);  // already at the first item
  EXPECT_TRUE(take_commands().empty());

  // VK_HOME left the top index at 0, so row 4 is item 4. The double click is told on the press and
  // the selection change on the release, in that order.
  SendMessage(list, WM_LBUTTONDBLCLK, 1, at(5, 4 * kRow + 3));
  SendMessage(list, WM_LBUTTONUP, 0, at(5, 4 * kRow + 3));
  EXPECT_EQ(take_commands(), (Commands{{7, LBN_DBLCLK}, {7, LBN_SELCHANGE}}));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4);

  // A click below the last item is no click on an item.
  const HWND short_list = list_with(3, LBS_NOTIFY);
  // Row 6 lies at y = 99, inside the box but below the three items, which end at 48.
  click(short_list, 6);
  EXPECT_TRUE(take_commands().empty());
}

TEST_F(ListBoxTest, ATypedLetterMovesToTheNextItemBeginningWithIt) {
  const HWND list = child("LISTBOX", "", LBS_NOTIFY, RECT{10, 10, 210, 170}, 7);
  for (const char* s : {" 1 general", "apple", "banana", "Blueberry"}) {
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  }
  // The search begins after the current item and wraps round: 'b' finds 2, 'B' goes on to 3, and
  // the next 'b' passes the end and comes back to 2. A letter without a match leaves the selection
  // where it was.
  const std::pair<char, LRESULT> steps[] = {{'b', 2}, {'B', 3}, {'b', 2}, {'a', 1}, {'z', 1}};
  for (auto [typed, selection] : steps) {
    SendMessage(list, WM_CHAR, static_cast<BYTE>(typed), 1);
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), selection) << typed;
  }
  EXPECT_EQ(take_commands().size(), 4u);  // 'z' found nothing
  SendMessage(list, WM_CHAR, ' ', 1);     // a blank is no search, even before " 1 general"
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);
}

TEST_F(ListBoxTest, WithoutNotifyStyleTheParentHearsNothing) {
  const HWND list = list_with(5, 0);
  click(list, 1);
  key(list, VK_DOWN);
  // The selection still moves without the style: the click chose item 1 and the key went on to 2.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 2);
  SendMessage(list, WM_LBUTTONDBLCLK, 1, at(5, 3));
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);  // a double click selects too
  EXPECT_TRUE(take_commands().empty());
}

TEST_F(ListBoxTest, MultipleSelectionTogglesAndAnswersQueries) {
  const HWND list = list_with(6, LBS_NOTIFY | LBS_MULTIPLESEL);
  click(list, 1);
  click(list, 4);
  // The second click on item 1 clears it again, which leaves item 4 as the only selected one.
  click(list, 1);
  EXPECT_EQ(SendMessage(list, LB_GETSEL, 1, 0), 0);
  EXPECT_GT(SendMessage(list, LB_GETSEL, 4, 0), 0);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 1);
  // In a multiple-selection list this answers with the caret, here item 1, although that item is
  // no longer selected.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1);  // the caret item
  // The click that cleared an item is told like the two that selected one.
  EXPECT_EQ(take_commands().size(), 3u);

  // The arrow moves only the caret, from 1 to 2; the space bar then toggles the item under it.
  key(list, VK_DOWN);
  key(list, VK_SPACE);
  EXPECT_GT(SendMessage(list, LB_GETSEL, 2, 0), 0);
  // An index of -1 stands for every item.
  EXPECT_EQ(SendMessage(list, LB_SETSEL, TRUE, -1), LB_OKAY);
  EXPECT_EQ(SendMessage(list, LB_GETSELCOUNT, 0, 0), 6);
  // A single current selection cannot be set in a multiple-selection list, so the message is
  // refused.
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), LB_ERR);
}

TEST_F(ListBoxTest, MessagesReturnTheDocumentedValues) {
  const HWND list = list_with(3, 0);
  char text[32] = {};
  struct Case {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT expected;
  };
  // The rows run in order on one list and build on each other, so moving or adding one can change
  // later answers. With "first" inserted there are four items; selecting 3 and deleting 0 leaves
  // three, with the selection now at 2. Clearing the selection answers LB_ERR even though it
  // succeeds, which is why the row after it checks the effect.
  const Case cases[] = {
      {"count", LB_GETCOUNT, 0, 0, 3},
      {"no selection", LB_GETCURSEL, 0, 0, LB_ERR},
      {"text", LB_GETTEXT, 1, reinterpret_cast<LPARAM>(text), 6},
      {"text of a missing item", LB_GETTEXT, 3, reinterpret_cast<LPARAM>(text), LB_ERR},
      {"text length", LB_GETTEXTLEN, 2, 0, 6},
      {"find", LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ITEM 2"), 2},
      {"find nothing", LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("x"),
       LB_ERR},
      {"insert beyond the end", LB_INSERTSTRING, 9, reinterpret_cast<LPARAM>("z"), LB_ERR},
      {"insert first", LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first"), 0},
      {"select", LB_SETCURSEL, 3, 0, 3},
      {"selection", LB_GETCURSEL, 0, 0, 3},
      {"sel of a single-selection list", LB_SETSEL, TRUE, 1, LB_ERR},
      {"delete", LB_DELETESTRING, 0, 0, 3},
      {"selection follows its item", LB_GETCURSEL, 0, 0, 2},
      {"delete a missing item", LB_DELETESTRING, 5, 0, LB_ERR},
      {"top of a missing item", LB_SETTOPINDEX, 8, 0, LB_ERR},
      {"clear the selection", LB_SETCURSEL, static_cast<WPARAM>(-1), 0, LB_ERR},
      {"cleared", LB_GETCURSEL, 0, 0, LB_ERR},
      {"item data is 0 at first", LB_GETITEMDATA, 1, 0, 0},
      // Windows 3.1 documents only LB_ERR for a failure; it answers TRUE.
      {"set item data answers TRUE", LB_SETITEMDATA, 1, 0x12345678, TRUE},
      {"item data", LB_GETITEMDATA, 1, 0, 0x12345678},
      {"item data moves with its item", LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("new"), 0},
      {"item data after the insert", LB_GETITEMDATA, 2, 0, 0x12345678},
      {"data of a missing item", LB_GETITEMDATA, 9, 0, LB_ERR},
      {"set data of a missing item", LB_SETITEMDATA, 9, 1, LB_ERR},
      {"item height", LB_GETITEMHEIGHT, 0, 0, kRow},
      {"set item height", LB_SETITEMHEIGHT, 0, MAKELPARAM(20, 0), LB_OKAY},
      {"new item height", LB_GETITEMHEIGHT, 0, 0, 20},
      {"height 0", LB_SETITEMHEIGHT, 0, MAKELPARAM(0, 0), LB_ERR},
      {"height past 255", LB_SETITEMHEIGHT, 0, MAKELPARAM(256, 0), LB_ERR},
      {"caret follows the selection", LB_SETCURSEL, 2, 0, 2},
      {"caret", LB_GETCARETINDEX, 0, 0, 2},
      {"no caret moves in a single-selection list", LB_SETCARETINDEX, 0, 0, LB_ERR},
      {"no range in a single-selection list", LB_SELITEMRANGE, TRUE, MAKELPARAM(0, 1), LB_ERR},
      {"reset", LB_RESETCONTENT, 0, 0, LB_OKAY},
      {"empty", LB_GETCOUNT, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SendMessage(list, c.message, c.wParam, c.lParam), c.expected) << c.what;
  }
  // A list that was emptied must take items again, numbered from 0.
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("again"));
  EXPECT_EQ(SendMessage(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text)), 5);
  EXPECT_STREQ(text, "again");
}

TEST_F(ListBoxTest, MultipleSelectionMessagesSelectRangesAndMoveTheCaret) {
  const HWND list = list_with(10, LBS_MULTIPLESEL | WS_VSCROLL);
  SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(kRow, 0));
  // Writes the selection as one character an item, so that a wrong range shows at a glance in the
  // failure message.
  const auto selection = [&] {
    std::string flags;
    for (int i = 0; i < 10; ++i) flags += SendMessage(list, LB_GETSEL, i, 0) > 0 ? 'x' : '.';
    return flags;
  };
  struct Row {
    const char* what;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result;
    const char* selected;  // afterwards, one flag an item
    LRESULT caret;
  };
  // Each row starts from the selection and caret the row before left. Ranges include both ends,
  // may be given backwards and are cut at the last item: 9 to 20 selects only item 9, while 12 to
  // 20 touches no item and fails. A range leaves the caret alone, whereas setting a single item
  // moves it there.
  const Row rows[] = {
      {"range", LB_SELITEMRANGE, TRUE, MAKELPARAM(2, 4), LB_OKAY, "..xxx.....", 0},
      {"range backwards", LB_SELITEMRANGE, TRUE, MAKELPARAM(8, 7), LB_OKAY, "..xxx..xx.", 0},
      {"range cleared", LB_SELITEMRANGE, FALSE, MAKELPARAM(3, 7), LB_OKAY, "..x.....x.", 0},
      {"range past the end", LB_SELITEMRANGE, TRUE, MAKELPARAM(9, 20), LB_OKAY, "..x.....xx", 0},
      {"range of no item", LB_SELITEMRANGE, TRUE, MAKELPARAM(12, 20), LB_ERR, "..x.....xx", 0},
      {"set one moves the caret", LB_SETSEL, TRUE, 5, LB_OKAY, "..x..x..xx", 5},
      {"clear one moves the caret", LB_SETSEL, FALSE, 2, LB_OKAY, ".....x..xx", 2},
      {"all leaves the caret", LB_SETSEL, FALSE, -1, LB_OKAY, "..........", 2},
      {"caret", LB_SETCARETINDEX, 9, FALSE, LB_OKAY, "..........", 9},
      {"caret of a missing item", LB_SETCARETINDEX, 10, FALSE, LB_ERR, "..........", 9},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(SendMessage(list, row.message, row.wParam, row.lParam), row.result) << row.what;
    EXPECT_EQ(selection(), row.selected) << row.what;
    EXPECT_EQ(SendMessage(list, LB_GETCARETINDEX, 0, 0), row.caret) << row.what;
  }
  // The list shows 10 rows of 16 in its 160 pixels: make it 4 rows, and the
  // caret set on the last item scrolls it into view.
  SendMessage(list, LB_SETITEMHEIGHT, 0, MAKELPARAM(40, 0));
  SendMessage(list, LB_SETTOPINDEX, 0, 0);
  EXPECT_EQ(SendMessage(list, LB_SETCARETINDEX, 9, FALSE), LB_OKAY);
  // Four rows of 40 fit, so the smallest top index that shows item 9 in full is 9 - 3 = 6.
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 6);
  RECT row{};
  EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 9, reinterpret_cast<LPARAM>(&row)), 1);
  EXPECT_EQ(row.top, 3 * 40);
  EXPECT_EQ(row.bottom, 4 * 40);
  // A click hits the taller rows.
  SendMessage(list, WM_LBUTTONDOWN, 1, at(5, 40 + 30));
  // y = 70 falls in the second row of 40, which is item 6 + 1 = 7. With rows of 16 it would be the
  // fifth row, past the last item. The press alone selects, without a release.
  EXPECT_GT(SendMessage(list, LB_GETSEL, 7, 0), 0);
}

TEST_F(ListBoxTest, ADragEndsWhenTheFocusOrTheCaptureGoes) {
  // Stands beside the list and serves as the window that takes the focus or the capture away.
  const HWND other = child("BUTTON", "other", BS_PUSHBUTTON, RECT{300, 10, 380, 40}, 8);
  struct Row {
    const char* what;
    std::function<void(HWND)> end;
  };
  // Each entry ends the drag in another way, and the same checks must hold after all of them.
  const Row rows[] = {
      {"release", [](HWND list) { SendMessage(list, WM_LBUTTONUP, 0, at(5, 4 * kRow + 3)); }},
      {"focus taken", [&](HWND) { SetFocus(other); }},
      {"cancel mode", [](HWND list) { SendMessage(list, WM_CANCELMODE, 0, 0); }},
      {"capture taken",
       [&](HWND list) {
         SetCapture(other);
         // The list no longer has the capture when this move over row 6 arrives, so it must end
         // the drag without selecting item 6.
         SendMessage(list, WM_MOUSEMOVE, 1, at(5, 6 * kRow + 3));
       }},
  };
  for (const Row& row : rows) {
    // A new list for each row, so that no drag state is carried over from the previous ending.
    const HWND list = list_with(10, LBS_NOTIFY);
    take_commands();
    SendMessage(list, WM_LBUTTONDOWN, 1, at(5, 2 * kRow + 3));
    // The drag has reached item 4 without a notification yet; however it ends, the parent must be
    // told of that item exactly once.
    SendMessage(list, WM_MOUSEMOVE, 1, at(5, 4 * kRow + 3));
    EXPECT_EQ(GetCapture(), list) << row.what;
    row.end(list);
    EXPECT_NE(GetCapture(), list) << row.what;
    EXPECT_EQ(take_commands(), (Commands{{7, LBN_SELCHANGE}})) << row.what;
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << row.what;
    // Moves after the end select nothing more, and a later release tells nothing.
    SendMessage(list, WM_MOUSEMOVE, 1, at(5, 7 * kRow + 3));
    SendMessage(list, WM_LBUTTONUP, 0, at(5, 7 * kRow + 3));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 4) << row.what;
    EXPECT_TRUE(take_commands().empty()) << row.what;
    // In the last case the capture still belongs to the button and has to be given back.
    ReleaseCapture();
    DestroyWindow(list);
  }
}

TEST_F(ListBoxTest, ScrollBarAndWheelMoveTheTopIndex) {
  const HWND list = list_with(1000, WS_VSCROLL);
  int low = -1;
  int high = -1;
  GetScrollRange(list, SB_VERT, &low, &high);
  // Counts the whole rows from the client area instead of assuming ten, since the expected
  // positions below depend on it.
  const int rows = [&] {
    RECT client;
    GetClientRect(list, &client);
    return (client.bottom - client.top) / kRow;
  }();
  EXPECT_EQ(low, 0);
  // The range ends at the last useful top index, not at the last item: with ten rows it is 990,
  // which shows items 990 to 999.
  EXPECT_EQ(high, 1000 - rows);

  SendMessage(list, WM_VSCROLL, SB_PAGEDOWN, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), rows);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), rows);
  // The thumb position travels in the low word of lParam, with the scroll code alone in wParam.
  SendMessage(list, WM_VSCROLL, SB_THUMBTRACK, MAKELPARAM(500, 0));
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 500);
  SendMessage(list, WM_VSCROLL, SB_BOTTOM, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1000 - rows);
  // One step of the wheel goes three items towards the start, with ten rows from 990 to 987, and
  // the line up after it gives 986.
  SendMessage(list, WM_MOUSEWHEEL, 1, 0);
  EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 1000 - rows - 3);
  SendMessage(list, WM_VSCROLL, SB_LINEUP, 0);
  EXPECT_EQ(GetScrollPos(list, SB_VERT), 1000 - rows - 4);

  // A click selects the item under the pointer, counted from the top index.
  SendMessage(list, WM_LBUTTONDOWN, 1, at(5, 2 * kRow + 1));
  SendMessage(list, WM_LBUTTONUP, 0, at(5, 2 * kRow + 1));
  // The third visible row is two items below the top index, with ten rows 986 + 2 = 988.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 1000 - rows - 4 + 2);
}

TEST_F(ListBoxTest, TheScrollBarShowsItsThumbAsSoonAsTheItemsExceedTheBox) {
  // Starts empty, so the first picture of the bar has no thumb to show.
  const HWND list = list_with(0, WS_VSCROLL);
  RECT r;
  GetWindowRect(list, &r);
  // The bar's column, below its up arrow, as the screen shows it.
  const auto bar = [&] {
    // Pending messages are handled and the desktop is presented before any pixel is read;
    // otherwise the column could show an earlier state.
    pump();
    plat::user::present_desktop();
    std::vector<plat::gfx::Pixel> column;
    // Leaves out 20 pixels at each end, so the arrow buttons do not take part in the comparison.
    for (int y = r.top + 20; y < r.bottom - 20; ++y)
      column.push_back(plat::user::desktop_surface().at(r.right - 8, y));
    return column;
  };
  const std::vector<plat::gfx::Pixel> empty = bar();
  for (int i = 0; i < 1000; ++i) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
  const std::vector<plat::gfx::Pixel> filled = bar();
  // Adding items must be enough to change the bar, with no redraw asked for by the test.
  EXPECT_NE(filled, empty);
  // What a full redraw of the frame shows.
  ShowWindow(list, SW_HIDE);
  ShowWindow(list, SW_SHOW);
  // The bar drawn while items were added has to equal the one from a full redraw, so a partly
  // updated bar fails here.
  EXPECT_EQ(bar(), filled);
}

TEST_F(ListBoxTest, ItemRectanglesAreTheRowsThatArePaintedAndHit) {
  // Ten and a half rows: the eleventh shows its upper half.
  const HWND list = child("LISTBOX", "", WS_VSCROLL, RECT{10, 10, 210, 10 + 10 * kRow + 8}, 7);
  for (int i = 0; i < 30; ++i) {
    const std::string item = "item " + std::to_string(i);
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  SendMessage(list, LB_SETTOPINDEX, 5, 0);
  RECT client;
  GetClientRect(list, &client);
  struct Case {
    int index;
    int top;  // of its row, in client coordinates
  };
  // With top index 5 a row's top is (index - 5) * 16. Items above the box get negative values, and
  // item 15 gets 160 to 176 although the client area ends at 168: rectangles are not clipped.
  const Case cases[] = {{5, 0}, {7, 2 * kRow}, {15, 10 * kRow}, {4, -kRow}, {0, -5 * kRow}};
  auto row_of = [&](int index) {
    RECT row{};
    EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&row)), 1);
    return row;
  };
  for (const Case& c : cases) {
    const RECT row = row_of(c.index);
    EXPECT_EQ(row.top, c.top) << c.index;
    EXPECT_EQ(row.bottom, c.top + kRow) << c.index;
    EXPECT_EQ(row.left, 0);
    EXPECT_EQ(row.right, client.right);
  }
  // A click in a row chooses its item, whose highlight fills that row; the
  // half-shown row is chosen too and scrolled wholly into view.
  for (const int index : {7, 15}) {
    RECT row = row_of(index);
    // The middle of the visible part: y = 40 for item 7, and 164 for item 15, whose lower half is
    // cut off at 168.
    const int y = (row.top + std::min<int>(row.bottom, client.bottom)) / 2;
    SendMessage(list, WM_LBUTTONDOWN, 1, at(row.right / 2, y));
    SendMessage(list, WM_LBUTTONUP, 0, at(row.right / 2, y));
    EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), index);
    // The click may have scrolled the list, so the rectangle is asked for again before it is
    // compared with pixels.
    row = row_of(index);
    EXPECT_LE(row.bottom, client.bottom) << index;
    // Inside the focus rectangle that rings the row.
    EXPECT_EQ(pixel_at(list, row.right - 4, row.top + 1), GetSysColor(COLOR_HIGHLIGHT)) << index;
    EXPECT_EQ(pixel_at(list, row.right - 4, row.bottom - 2), GetSysColor(COLOR_HIGHLIGHT));
    // The pixels just above and below the row must have the window colour, so the highlight is
    // exactly as tall as the rectangle.
    EXPECT_EQ(pixel_at(list, row.right - 4, row.top - 1), GetSysColor(COLOR_WINDOW)) << index;
    EXPECT_EQ(pixel_at(list, row.right - 4, row.bottom), GetSysColor(COLOR_WINDOW)) << index;
  }
  // Values that no row would have show that a failed query leaves the caller's rectangle alone;
  // with 30 items, index 30 is the first invalid one.
  RECT untouched{1, 2, 3, 4};
  EXPECT_EQ(SendMessage(list, LB_GETITEMRECT, 30, reinterpret_cast<LPARAM>(&untouched)), LB_ERR);
  EXPECT_EQ(untouched.left, 1);
}

TEST_F(ListBoxTest, PaintsTheSelectionInHighlightColoursAfterAskingItsParent) {
  const HWND list = list_with(5, LBS_NOTIFY);
  SendMessage(list, LB_SETCURSEL, 1, 0);
  // Forgets what was asked while the list was set up, so that the first entry checked below comes
  // from the repaint.
  parent_log().color_kinds.clear();
  InvalidateRect(list, nullptr, TRUE);
  // Right of the text, inside the row: only the row's fill is there.
  EXPECT_EQ(pixel_at(list, 150, kRow + 8), GetSysColor(COLOR_HIGHLIGHT));
  EXPECT_EQ(pixel_at(list, 150, 2 * kRow + 8), GetSysColor(COLOR_WINDOW));
  // Stops the test here if nothing was asked, because front() on an empty container is undefined.
  ASSERT_FALSE(parent_log().color_kinds.empty());
  EXPECT_EQ(parent_log().color_kinds.front(), CTLCOLOR_LISTBOX);

  // The parent's brush becomes the background.
  parent_log().answer = CreateSolidBrush(RGB(170, 170, 255));
  InvalidateRect(list, nullptr, TRUE);
  // Row 3 is not selected, so it shows the background given by the parent and not the highlight.
  EXPECT_EQ(pixel_at(list, 150, 3 * kRow + 8), RGB(170, 170, 255));
}

}  // namespace
