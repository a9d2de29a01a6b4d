// The edit control's text model: Shift-JIS boundaries, caret moves and
// deletions over double-byte characters, bounded insertion and copies.
#include "user/edit_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plat::user;

// "aあb": 'a', the two bytes of あ (0x82 0xA0), 'b'.
const std::string kMixed =
    "a\x82\xA0"
    "b";
// "表" is 0x95 0x5C: its trail byte is a backslash.
const std::string kBackslashTrail =
    "\x95\x5C"
    "x";

TEST(EditModelBoundaries, StepOverDoubleByteCharacters) {
  struct Case {
    std::string text;
    std::size_t pos;
    std::size_t floor, previous, next;
  };
  const Case cases[] = {
      {kMixed, 0, 0, 0, 1},          {kMixed, 1, 1, 0, 3}, {kMixed, 2, 1, 0, 3},  // inside あ
      {kMixed, 3, 3, 1, 4},          {kMixed, 4, 4, 3, 4}, {kBackslashTrail, 1, 0, 0, 2},
      {kBackslashTrail, 2, 2, 0, 3}, {"\x82", 0, 0, 0, 1},  // a lone lead byte at the end is one
                                                            // character
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pos " << c.pos << " in " << c.text.size() << " bytes");
    EXPECT_EQ(floor_boundary(c.text, c.pos), c.floor);
    EXPECT_EQ(previous_boundary(c.text, c.pos), c.previous);
    EXPECT_EQ(next_boundary(c.text, c.pos), c.next);
  }
}

TEST(EditModelCopy, NeverCutsADoubleByteCharacter) {
  struct Case {
    std::size_t size;
    std::string expected;
  };
  const Case cases[] = {{1, ""}, {2, "a"}, {3, "a"}, {4, "a\x82\xA0"}, {5, kMixed}, {8, kMixed}};
  for (const Case& c : cases) {
    char buffer[8];
    std::fill(std::begin(buffer), std::end(buffer), '#');
    const std::size_t copied = copy_bounded(kMixed, buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.expected) << "size " << c.size;
    EXPECT_EQ(copied, c.expected.size());
    for (std::size_t i = copied + 1; i < sizeof buffer; ++i) EXPECT_EQ(buffer[i], '#') << i;
  }
  char untouched = '#';
  EXPECT_EQ(copy_bounded(kMixed, &untouched, 0), 0u);
  EXPECT_EQ(untouched, '#');
}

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
