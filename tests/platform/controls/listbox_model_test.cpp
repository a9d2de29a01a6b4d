// List box items and selection rules without a window.
#include "user/listbox_model.h"

#include <gtest/gtest.h>

namespace {

using namespace plat::user;

ListModel list_of(int count, bool multiple) {
  ListModel list;
  list.multiple = multiple;
  // Each text carries its original index, so a test can tell which item moved after an insert or a
  // delete.
  for (int i = 0; i < count; ++i) add_item(list, "item " + std::to_string(i));
  return list;
}

TEST(ListModelItems, InsertAndDeleteKeepSelectionOnItsItem) {
  ListModel list = list_of(3, false);
  ASSERT_TRUE(set_current(list, 1));
  // Inserting ahead of the selected item moves the selection from 1 to 2, and deleting index 0
  // moves it back. Deleting the selected item itself leaves no selection instead of passing it to
  // a neighbour.
  EXPECT_EQ(insert_item(list, 0, "new"), 0);
  EXPECT_EQ(current_selection(list), 2);
  EXPECT_EQ(list.items[2], "item 1");
  EXPECT_TRUE(delete_item(list, 0));
  EXPECT_EQ(current_selection(list), 1);
  EXPECT_TRUE(delete_item(list, 1));
  EXPECT_EQ(current_selection(list), -1);

  // Two items are left here, so index 5 is refused rather than clamped, whereas -1 means append
  // and returns the new index 2.
  EXPECT_EQ(insert_item(list, 5, "beyond"), -1);
  EXPECT_EQ(insert_item(list, -1, "end"), 2);
  EXPECT_FALSE(delete_item(list, 3));
  EXPECT_EQ(item_count(list), 3);
}

TEST(ListModelItems, SortedListInsertsInOrderIgnoringCase) {
  ListModel list;
  // The flag is set before the first item because each add looks for its own place; nothing sorts
  // the list afterwards.
  list.sorted = true;
  for (const char* s : {"beta", "Alpha", "gamma", "alpha2"}) add_item(list, s);
  EXPECT_EQ(list.items, (std::vector<std::string>{"Alpha", "alpha2", "beta", "gamma"}));
}

TEST(ListModelItems, RefusesItemsBeyondTheIndexRange) {
  ListModel list;
  // The texts and the selection flags are parallel vectors, so a test that fills them directly
  // must give both the same size.
  list.items.resize(kMaxListItems);
  list.selected.resize(kMaxListItems);
  EXPECT_EQ(add_item(list, "one too many"), -1);
  EXPECT_EQ(item_count(list), kMaxListItems);
}

TEST(ListModelSelection, SingleSelectionFollowsClicksAndKeys) {
  ListModel list = list_of(10, false);
  EXPECT_EQ(current_selection(list), -1);
  EXPECT_EQ(selected_count(list), 0);
  EXPECT_TRUE(move_caret_by(list, 1));  // nothing selected: the first item
  EXPECT_EQ(current_selection(list), 0);
  EXPECT_TRUE(click_item(list, 4));
  EXPECT_FALSE(click_item(list, 4));  // no change, no notification
  // Caret moves are clamped, from 4 by -10 to 0 and later from 99 to 9, and return false when the
  // selection stays the same. set_current does not clamp: it refuses 10 but accepts -1, which
  // clears the selection.
  EXPECT_TRUE(move_caret_by(list, -10));
  EXPECT_EQ(current_selection(list), 0);
  EXPECT_FALSE(move_caret_by(list, -1));
  EXPECT_TRUE(move_caret_to(list, 99));
  EXPECT_EQ(current_selection(list), 9);
  EXPECT_TRUE(is_selected(list, 9));
  EXPECT_FALSE(is_selected(list, 4));
  EXPECT_EQ(selected_count(list), 1);
  EXPECT_FALSE(set_selected(list, 2, true));  // a multiple-selection request
  EXPECT_FALSE(set_current(list, 10));
  EXPECT_TRUE(set_current(list, -1));
  EXPECT_EQ(current_selection(list), -1);
}

TEST(ListModelSelection, MultipleSelectionTogglesAndReportsTheCaret) {
  ListModel list = list_of(5, true);
  EXPECT_EQ(current_selection(list), 0);  // the caret item
  EXPECT_TRUE(click_item(list, 1));
  EXPECT_TRUE(click_item(list, 3));
  EXPECT_TRUE(click_item(list, 1));  // a second click removes it again
  EXPECT_FALSE(is_selected(list, 1));
  EXPECT_TRUE(is_selected(list, 3));
  // The caret stays on the item clicked last, even though that click deselected it, so this index
  // says nothing about what is selected.
  EXPECT_EQ(current_selection(list), 1);
  EXPECT_EQ(selected_count(list), 1);

  EXPECT_FALSE(move_caret_by(list, 1));  // keys move the caret, not the selection
  EXPECT_EQ(current_selection(list), 2);
  EXPECT_TRUE(toggle_caret(list));
  EXPECT_EQ(selected_count(list), 2);
  // Index -1 addresses all the items at once.
  EXPECT_TRUE(set_selected(list, -1, true));
  EXPECT_EQ(selected_count(list), 5);
  EXPECT_FALSE(set_current(list, 2));
  EXPECT_FALSE(set_selected(list, 5, false));

  clear_items(list);
  EXPECT_EQ(current_selection(list), -1);
  EXPECT_EQ(selected_count(list), 0);
}

TEST(ListModelScrolling, TopIndexKeepsTheItemVisibleAndStaysInRange) {
  ListModel list = list_of(20, false);
  const int visible = 5;
  // Scrolling down goes only as far as needed: item 12 becomes the last of 5 rows, so the top is
  // 12 - 5 + 1 = 8. Item 10 is then already in view, and item 2 above the view becomes the top
  // itself.
  ensure_visible(list, 12, visible);
  EXPECT_EQ(list.top, 8);
  ensure_visible(list, 10, visible);
  EXPECT_EQ(list.top, 8);
  ensure_visible(list, 2, visible);
  EXPECT_EQ(list.top, 2);
  set_top(list, 100, visible);
  // The highest top leaves the last page full: 20 - 5 = 15, and 14 once an item has been deleted.
  EXPECT_EQ(list.top, 15);
  set_top(list, -3, visible);
  EXPECT_EQ(list.top, 0);
  delete_item(list, 0);
  set_top(list, 15, visible);
  EXPECT_EQ(list.top, 14);
}

TEST(ListModelFind, PrefixSearchStartsAfterTheIndexAndWraps) {
  ListModel list;
  for (const char* s : {"Apple", "banana", "apricot", "cherry"}) add_item(list, s);
  // The search starts at the index after the given one, so -1 starts at item 0, and starting from
  // 2 wraps round to "Apple". The item has to begin with the text, which is why "cherry" does not
  // answer to "cherry pie".
  EXPECT_EQ(find_prefix(list, -1, "ap"), 0);
  EXPECT_EQ(find_prefix(list, 0, "AP"), 2);
  EXPECT_EQ(find_prefix(list, 2, "ap"), 0);
  EXPECT_EQ(find_prefix(list, -1, "cherry pie"), -1);
  EXPECT_EQ(find_prefix(list, -1, "durian"), -1);
}

}  // namespace
