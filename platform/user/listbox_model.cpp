// List box items and selection rules, independent of any window.
#include "user/listbox_model.h"

#include <algorithm>
#include <cctype>
#include <utility>

namespace plat::user {

namespace {

// The inner cast is needed because std::tolower is undefined for a negative char. The unsigned
// result also makes bytes from 0x80 up sort after ASCII.
unsigned char fold(char c) {
  return static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)));
}

bool less_ignoring_case(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return fold(x) < fold(y); });
}

// An empty list yields 0, which is no valid index there, so callers test for an empty list first.
int clamp_index(const ListModel& list, int index) {
  return std::clamp(index, 0, std::max(0, item_count(list) - 1));
}

}  // namespace

int item_count(const ListModel& list) { return static_cast<int>(list.items.size()); }

bool valid_index(const ListModel& list, int index) {
  return index >= 0 && index < item_count(list);
}

// In a sorted list upper_bound puts a text after those equal to it with case ignored: adding
// "APPLE" to "Apple", "Banana" gives index 1. The search relies on the items already being in this
// order, which insert_item with an explicit index does not check.
int add_item(ListModel& list, std::string_view text) {
  if (!list.sorted) return insert_item(list, -1, text);
  const auto at = std::upper_bound(
      list.items.begin(), list.items.end(), text,
      [](std::string_view t, const std::string& item) { return less_ignoring_case(t, item); });
  return insert_item(list, static_cast<int>(at - list.items.begin()), text);
}

int insert_item(ListModel& list, int index, std::string_view text) {
  const int count = item_count(list);
  if (count >= kMaxListItems || index < -1 || index > count) return -1;
  if (index == -1) index = count;
  // items, data and selected are parallel vectors, so each insertion or removal must touch all
  // three at the same index.
  list.items.insert(list.items.begin() + index, std::string(text));
  list.data.insert(list.data.begin() + index, 0);
  list.selected.insert(list.selected.begin() + index, 0);
  // An item at or after the insertion point has moved down by one, and the selection and caret
  // follow it. The first item of an empty list also receives the caret.
  if (list.current >= index) ++list.current;
  if (list.caret >= index) ++list.caret;
  if (list.caret < 0) list.caret = 0;
  return index;
}

bool delete_item(ListModel& list, int index) {
  if (!valid_index(list, index)) return false;
  list.items.erase(list.items.begin() + index);
  list.data.erase(list.data.begin() + index);
  list.selected.erase(list.selected.begin() + index);
  if (list.current == index) {
    list.current = -1;
  } else if (list.current > index) {
    --list.current;
  }
  // Deleting the caret item leaves the caret on its successor, or on the new last item if there is
  // none: with 3 items and the caret at 2, deleting 2 gives 1. Deleting the only item gives -1.
  if (list.caret > index || list.caret >= item_count(list)) --list.caret;
  if (list.top > index) --list.top;
  return true;
}

void clear_items(ListModel& list) {
  list.items.clear();
  list.data.clear();
  list.selected.clear();
  list.current = -1;
  list.caret = -1;
  list.top = 0;
}

bool is_selected(const ListModel& list, int index) {
  if (!valid_index(list, index)) return false;
  return list.multiple ? list.selected[index] != 0 : list.current == index;
}

int selected_count(const ListModel& list) {
  if (!list.multiple) return list.current >= 0 ? 1 : 0;
  // Counting the value 1 works because the flags are only ever written as 0 or 1.
  return static_cast<int>(std::count(list.selected.begin(), list.selected.end(), 1));
}

bool set_selected(ListModel& list, int index, bool on) {
  if (!list.multiple) return false;
  // Setting every item leaves the caret where it was.
  if (index == -1) {
    std::fill(list.selected.begin(), list.selected.end(), on ? 1 : 0);
    return true;
  }
  if (!valid_index(list, index)) return false;
  list.selected[index] = on ? 1 : 0;
  list.caret = index;
  return true;
}

bool set_selected_range(ListModel& list, int first, int last, bool on) {
  if (!list.multiple) return false;
  // The ends are put in order before they are cut: with 5 items, 7 to 3 becomes 3 to 7 and then 3
  // to 4. An empty list gives 0 to -1 and fails the test below.
  if (first > last) std::swap(first, last);
  first = std::max(first, 0);
  last = std::min(last, item_count(list) - 1);
  if (first > last) return false;
  std::fill(list.selected.begin() + first, list.selected.begin() + last + 1, on ? 1 : 0);
  return true;
}

bool set_caret(ListModel& list, int index) {
  if (!list.multiple || !valid_index(list, index)) return false;
  list.caret = index;
  return true;
}

bool set_current(ListModel& list, int index) {
  if (list.multiple || (index != -1 && !valid_index(list, index))) return false;
  list.current = index;
  // Clearing the selection with -1 keeps the caret on its item.
  if (index >= 0) list.caret = index;
  return true;
}

int current_selection(const ListModel& list) {
  if (!list.multiple) return list.current;
  return valid_index(list, list.caret) ? list.caret : -1;
}

bool click_item(ListModel& list, int index) {
  if (!valid_index(list, index)) return false;
  // The caret moves even when the click leaves the selection as it was and the result is false.
  list.caret = index;
  if (list.multiple) {
    list.selected[index] = list.selected[index] ? 0 : 1;
    return true;
  }
  if (list.current == index) return false;
  list.current = index;
  return true;
}

bool move_caret_to(ListModel& list, int index) {
  if (item_count(list) == 0) return false;
  index = clamp_index(list, index);
  list.caret = index;
  // In a multiple-selection list only the caret moves, so the answer is false although the focus
  // rectangle may need redrawing.
  if (list.multiple || list.current == index) return false;
  list.current = index;
  return true;
}

bool move_caret_by(ListModel& list, int delta) {
  if (item_count(list) == 0) return false;
  // A single-selection list with nothing selected starts from its first item.
  const int from = list.multiple ? list.caret : list.current;
  // With no starting item the move goes to item 0, whatever the size or sign of `delta`.
  if (from < 0) return move_caret_to(list, 0);
  return move_caret_to(list, from + delta);
}

bool toggle_caret(ListModel& list) {
  if (!list.multiple || !valid_index(list, list.caret)) return false;
  list.selected[list.caret] = list.selected[list.caret] ? 0 : 1;
  return true;
}

// At least one row is assumed visible. Ten items with 4 visible rows give 6, so the last page is
// full.
int max_top(const ListModel& list, int visible) {
  return std::max(0, item_count(list) - std::max(1, visible));
}

void set_top(ListModel& list, int top, int visible) {
  list.top = std::clamp(top, 0, max_top(list, visible));
}

void ensure_visible(ListModel& list, int index, int visible) {
  if (!valid_index(list, index)) return;
  visible = std::max(1, visible);
  if (index < list.top) {
    list.top = index;
  } else if (index >= list.top + visible) {
    // Scrolls just far enough to make `index` the last visible row: index 7 with 4 rows gives top
    // 4, showing 4 to 7.
    list.top = index - visible + 1;
  }
  set_top(list, list.top, visible);
}

int find_prefix(const ListModel& list, int start, std::string_view prefix) {
  const int count = item_count(list);
  if (count == 0) return -1;
  if (start < -1 || start >= count) start = -1;
  // Takes `count` steps, so `start` itself is tried last: 5 items from 3 are tried as 4, 0, 1, 2,
  // 3. An empty prefix matches the first item tried.
  for (int step = 1; step <= count; ++step) {
    const int index = (start + step) % count;
    const std::string& item = list.items[index];
    if (item.size() < prefix.size()) continue;
    if (std::equal(prefix.begin(), prefix.end(), item.begin(),
                   [](char a, char b) { return fold(a) == fold(b); })) {
      return index;
    }
  }
  return -1;
}

}  // namespace plat::user
