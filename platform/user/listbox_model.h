// The items and the selection of a list box without any window: single and
// multiple selection, the caret item, the top index and the moves of the
// keyboard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace plat::user {

// Indexes travel in 16-bit words.
inline constexpr int kMaxListItems = 32767;

struct ListModel {
  bool multiple = false;  // each click toggles one item
  bool sorted = false;
  std::vector<std::string> items;
  std::vector<std::uint32_t> data;  // the value the program keeps with each item
  std::vector<char> selected;       // multiple selection only, one flag per item
  int current = -1;                 // single selection: the selected item
  int caret = -1;                   // the item with the focus rectangle
  int top = 0;
};

int item_count(const ListModel& list);
bool valid_index(const ListModel& list, int index);

// Each returns the index of the new item, or -1 when the list is full or
// `index` is beyond the end (-1 appends).
int add_item(ListModel& list, std::string_view text);
int insert_item(ListModel& list, int index, std::string_view text);
// Returns false for an invalid index.
bool delete_item(ListModel& list, int index);
void clear_items(ListModel& list);

bool is_selected(const ListModel& list, int index);
int selected_count(const ListModel& list);
// Multiple selection: sets or clears one item, which becomes the caret
// item, or every item for -1.
bool set_selected(ListModel& list, int index, bool on);
// Multiple selection: sets or clears the items from `first` to `last`
// (either way round), cut to the items there are; false when none is there.
bool set_selected_range(ListModel& list, int first, int last, bool on);
// Multiple selection: moves the caret item, nothing else.
bool set_caret(ListModel& list, int index);
// Single selection: selects `index`, or nothing for -1.
bool set_current(ListModel& list, int index);
// What LB_GETCURSEL answers: the selection, or the caret item of a
// multiple-selection list; -1 when none.
int current_selection(const ListModel& list);

// A click on an item: single selection selects it, multiple toggles it.
// Returns whether the selection changed.
bool click_item(ListModel& list, int index);
// Moves the caret by `delta` items (clamped); single selection selects the
// item reached. Returns whether the selection changed.
bool move_caret_by(ListModel& list, int delta);
bool move_caret_to(ListModel& list, int index);
// Space in a multiple-selection list.
bool toggle_caret(ListModel& list);

// Top index bounds for `visible` whole rows.
int max_top(const ListModel& list, int visible);
void set_top(ListModel& list, int top, int visible);
void ensure_visible(ListModel& list, int index, int visible);

// The first item after `start` (wrapping, -1 = from the beginning) that
// begins with `prefix`, ASCII case ignored; -1 when none.
int find_prefix(const ListModel& list, int start, std::string_view prefix);

}  // namespace plat::user
