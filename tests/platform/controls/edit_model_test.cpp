// The edit control's text model: caret moves and deletions over
// double-byte characters, and bounded insertion.
#include "user/edit_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plat::user;

// "aあb": 'a', the two bytes of あ (0x82 0xA0), 'b'.
const std::string kMixed =
    "a\x82\xA0"
    "b";

TEST(EditModelEditing, CaretMovesAndDeletesWholeCharacters) {
  EditModel edit;
  set_text(edit, kMixed);
  move_caret(edit, Motion::End, false);
  move_caret(edit, Motion::Left, false);
  EXPECT_EQ(edit.caret, 3u);
  move_caret(edit, Motion::Left, false);
  EXPECT_EQ(edit.caret, 1u);
  EXPECT_TRUE(delete_forward(edit));
  EXPECT_EQ(edit.text, "ab");
  move_caret(edit, Motion::Home, false);
  EXPECT_FALSE(delete_backward(edit));

  set_text(edit, kMixed);
  set_selection(edit, 3, 3);
  EXPECT_TRUE(delete_backward(edit));
  EXPECT_EQ(edit.text, "ab");
  EXPECT_EQ(edit.caret, 1u);
}

TEST(EditModelEditing, ShiftExtendsAndAPlainMoveCollapses) {
  EditModel edit;
  set_text(edit, kMixed);
  move_caret(edit, Motion::Right, true);
  move_caret(edit, Motion::Right, true);
  EXPECT_EQ(selection_start(edit), 0u);
  EXPECT_EQ(selection_end(edit), 3u);
  move_caret(edit, Motion::Left, false);  // collapses to the start
  EXPECT_EQ(edit.caret, 0u);
  EXPECT_FALSE(has_selection(edit));

  set_selection(edit, 0, std::string::npos);
  EXPECT_EQ(selection_end(edit), kMixed.size());
  EXPECT_TRUE(delete_forward(edit));
  EXPECT_EQ(edit.text, "");
}

TEST(EditModelTyping, AssemblesDoubleByteCharactersAndRespectsBounds) {
  EditModel edit;
  EXPECT_TRUE(type_byte(edit, 'a', nullptr));
  EXPECT_TRUE(type_byte(edit, 0x82, nullptr));
  EXPECT_EQ(edit.text, "a");  // the lead byte waits for its trail
  EXPECT_TRUE(type_byte(edit, 0xA0, nullptr));
  EXPECT_EQ(edit.text, "a\x82\xA0");
  EXPECT_EQ(edit.caret, 3u);

  edit.limit = 4;
  EXPECT_TRUE(type_byte(edit, 'b', nullptr));
  EXPECT_FALSE(type_byte(edit, 'c', nullptr));
  EXPECT_EQ(edit.text, kMixed);
  // A double-byte character that would exceed the limit is refused whole.
  set_text(edit, "abc");
  edit.caret = edit.anchor = 3;
  type_byte(edit, 0x82, nullptr);
  EXPECT_FALSE(type_byte(edit, 0xA0, nullptr));
  EXPECT_EQ(edit.text, "abc");

  // The width test sees the whole candidate text.
  EditModel narrow;
  const FitTest three_bytes = [](std::string_view t) { return t.size() <= 3; };
  for (char c : std::string("wxyz")) type_byte(narrow, static_cast<unsigned char>(c), three_bytes);
  EXPECT_EQ(narrow.text, "wxy");
  set_selection(narrow, 0, 3);
  EXPECT_TRUE(replace_selection(narrow, "Q", three_bytes));  // replacing frees room
  EXPECT_EQ(narrow.text, "Q");
}

TEST(EditModelTyping, ReplacementIsCutToWholeCharacters) {
  EditModel edit;
  set_text(edit, "b");
  EXPECT_TRUE(replace_selection(edit, "x\x82", nullptr));
  EXPECT_EQ(edit.text, "xb");  // the lone lead byte would have swallowed the 'b'
  set_text(edit, "");
  EXPECT_TRUE(type_byte(edit, 0x07, nullptr));  // control bytes insert nothing
  EXPECT_EQ(edit.text, "");
}

TEST(EditModelMouse, PositionFromXSnapsToTheNearestBoundary) {
  // 'a' covers 0-8, あ 8-24, 'b' 24-32.
  const std::pair<int, std::size_t> cases[] = {{0, 0},  {3, 0},  {5, 1},   {15, 1},
                                               {17, 3}, {29, 4}, {100, 4}, {-5, 0}};
  for (auto [x, expected] : cases) EXPECT_EQ(position_from_x(kMixed, x), expected) << "x " << x;
}

}  // namespace
