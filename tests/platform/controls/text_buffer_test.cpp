// The edit controls' text buffer: caret and selection over mixed single-
// and double-byte text, line breaks, deletion across line ends, undo, the
// limit and the width (the part that fits goes in), the byte-exact round
// trip of any text, and a single-line buffer that keeps every byte on its
// one line.
#include "user/text_buffer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace {

using namespace plat::user;

// "aあ" CR LF "表b": 表 (0x95 0x5C) has a backslash as its trail byte.
const std::string kTwoLines =
    "a\x82\xA0\r\n\x95\x5C"
    "b";

TextBuffer model_of(std::string_view text, TextPos caret = {}, bool multiline = true) {
  TextBuffer model;
  model.multiline = multiline;
  set_text(model, text);
  place_caret(model, caret, false);
  return model;
}

TEST(TextBufferText, KeepsEveryByteAndSplitsOnlyAtCrLf) {
  // A lone CR, a lone LF, a lead byte before CR LF, an invalid lead byte and
  // no final line end all come back unchanged.
  const std::string texts[] = {"",        "\r\n",       "a\rb\nc", "\x82\r\nx", "\xFD\xFE\x80",
                               kTwoLines, "end\r\n\r\n"};
  for (const std::string& text : texts) {
    const TextBuffer model = model_of(text);
    EXPECT_EQ(text_of(model), text);
    EXPECT_EQ(model.size, text.size());
  }
  EXPECT_EQ(model_of("a\rb\nc").lines.size(), 1u);
  EXPECT_EQ(model_of("end\r\n\r\n").lines.size(), 3u);
}

TEST(TextBufferText, OffsetsCountCrLfAsTwoBytes) {
  const TextBuffer model = model_of(kTwoLines);
  struct Case {
    std::size_t offset;
    TextPos pos;
    std::size_t back;
  };
  const Case cases[] = {
      {0, {0, 0}, 0}, {2, {0, 1}, 1},  // inside あ snaps back
      {3, {0, 3}, 3}, {4, {0, 3}, 3},  // inside the line break: end of the line
      {5, {1, 0}, 5}, {6, {1, 0}, 5}, {8, {1, 3}, 8}, {99, {1, 3}, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.offset);
    EXPECT_EQ(pos_of_offset(model, c.offset), c.pos);
    EXPECT_EQ(offset_of(model, c.pos), c.back);
  }
}

TEST(TextBufferCaret, MovesOverCharactersAndLineEnds) {
  struct Case {
    TextPos from;
    LineMotion motion;
    TextPos to;
  };
  const Case cases[] = {
      {{0, 1}, LineMotion::Right, {0, 3}},    {{0, 3}, LineMotion::Right, {1, 0}},
      {{1, 0}, LineMotion::Left, {0, 3}},     {{1, 2}, LineMotion::Left, {1, 0}},
      {{0, 0}, LineMotion::Left, {0, 0}},     {{1, 3}, LineMotion::Right, {1, 3}},
      {{0, 3}, LineMotion::Down, {1, 3}},  // the same pixel column, after 表b
      {{1, 3}, LineMotion::Up, {0, 3}},       {{0, 1}, LineMotion::LineEnd, {0, 3}},
      {{1, 2}, LineMotion::LineHome, {1, 0}}, {{1, 2}, LineMotion::TextHome, {0, 0}},
      {{0, 0}, LineMotion::TextEnd, {1, 3}},  {{0, 0}, LineMotion::PageDown, {1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from.line << ":" << c.from.column << " motion "
                                    << static_cast<int>(c.motion));
    TextBuffer model = model_of(kTwoLines, c.from);
    move_caret(model, c.motion, false, 20);
    EXPECT_EQ(model.caret, c.to);
    EXPECT_EQ(model.anchor, c.to);
  }
}

TEST(TextBufferCaret, KeepsThePixelColumnOverShortLines) {
  TextBuffer model = model_of("abcdef\r\nx\r\nabcdef", {0, 5});
  move_caret(model, LineMotion::Down, false);
  EXPECT_EQ(model.caret, (TextPos{1, 1}));
  move_caret(model, LineMotion::Down, false);
  EXPECT_EQ(model.caret, (TextPos{2, 5}));
}

TEST(TextBufferCaret, WordsStopAtKindsOfCharacters) {
  // "abc  かな漢字、x" then a second line.
  const std::string line = "abc  \x82\xA9\x82\xC8\x8A\xBF\x8E\x9A\x81\x41x";
  struct Case {
    std::size_t from;
    LineMotion motion;
    TextPos to;
  };
  const Case cases[] = {
      {0, LineMotion::WordRight, {0, 5}},  {5, LineMotion::WordRight, {0, 9}},
      {9, LineMotion::WordRight, {0, 13}}, {13, LineMotion::WordRight, {0, 15}},
      {16, LineMotion::WordRight, {1, 0}}, {5, LineMotion::WordLeft, {0, 0}},
      {13, LineMotion::WordLeft, {0, 9}},  {0, LineMotion::WordLeft, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    TextBuffer model = model_of(line + "\r\nnext", {0, c.from});
    move_caret(model, c.motion, false);
    EXPECT_EQ(model.caret, c.to);
  }
  TextBuffer model = model_of(line);
  select_word(model, TextPos{0, 11});  // inside 漢字
  EXPECT_EQ(selected_text(model), "\x8A\xBF\x8E\x9A");
}

TEST(TextBufferSelection, ShiftExtendsAndAPlainMoveCollapses) {
  TextBuffer model = model_of(kTwoLines, {0, 1});
  move_caret(model, LineMotion::Right, true);
  move_caret(model, LineMotion::Right, true);
  EXPECT_EQ(selected_text(model), "\x82\xA0\r\n");
  move_caret(model, LineMotion::Left, false);
  EXPECT_EQ(model.caret, (TextPos{0, 1}));
  EXPECT_FALSE(has_selection(model));
  select_all(model);
  EXPECT_EQ(selected_text(model), kTwoLines);
}

TEST(TextBufferEditing, DeletesCharactersAndLineBreaks) {
  struct Case {
    TextPos caret;
    bool backward;
    std::string expected;
    TextPos after;
  };
  const Case cases[] = {
      {{0, 3},
       true,
       "a\r\n\x95\x5C"
       "b",
       {0, 1}},
      {{1, 0},
       true,
       "a\x82\xA0\x95\x5C"
       "b",
       {0, 3}},  // joins the lines
      {{0, 3},
       false,
       "a\x82\xA0\x95\x5C"
       "b",
       {0, 3}},
      {{1, 0}, false, "a\x82\xA0\r\nb", {1, 0}},
  };
  for (const Case& c : cases) {
    TextBuffer model = model_of(kTwoLines, c.caret);
    EXPECT_TRUE(c.backward ? delete_backward(model) : delete_forward(model));
    EXPECT_EQ(text_of(model), c.expected);
    EXPECT_EQ(model.caret, c.after);
  }
  TextBuffer start = model_of(kTwoLines);
  EXPECT_FALSE(delete_backward(start));
  TextBuffer end = model_of(kTwoLines, {1, 3});
  EXPECT_FALSE(delete_forward(end));
}

TEST(TextBufferEditing, TypingBuildsLinesAndDoubleByteCharacters) {
  TextBuffer model;
  for (unsigned char byte : std::string("a\x82\xA0\r\tb\x01")) type_byte(model, byte);
  EXPECT_EQ(text_of(model), "a\x82\xA0\r\n\tb");
  EXPECT_EQ(model.caret, (TextPos{1, 2}));
}

TEST(TextBufferEditing, PastedLinesLandAtTheCaret) {
  TextBuffer model = model_of("ab", {0, 1});
  ASSERT_TRUE(replace_selection(model, "1\r\n2\r\n3").changed);
  EXPECT_EQ(text_of(model), "a1\r\n2\r\n3b");
  EXPECT_EQ(model.caret, (TextPos{2, 1}));
}

TEST(TextBufferEditing, ALoneCrAndLfThatMeetMakeALineBreak) {
  TextBuffer model = model_of("a\rz", {0, 2});
  ASSERT_TRUE(replace_selection(model, "\nb").changed);
  EXPECT_EQ(model.lines, (std::vector<std::string>{"a", "bz"}));
  EXPECT_EQ(model.caret, (TextPos{1, 1}));
  ASSERT_TRUE(undo(model));
  EXPECT_EQ(model.lines, (std::vector<std::string>{"a\rz"}));
  // Deleting what stands between them joins them too.
  TextBuffer apart = model_of("a\rx\ny", {0, 2});
  EXPECT_TRUE(delete_forward(apart));
  EXPECT_EQ(apart.lines, (std::vector<std::string>{"a", "y"}));
}

TEST(TextBufferEditing, PastTheLimitThePartThatFitsGoesIn) {
  struct Case {
    std::string inserted;
    std::size_t limit;
    std::string expected;
    bool cut;
  };
  // "abc", the caret at its end.
  const Case cases[] = {
      {"\r\nx", 5, "abc\r\n", true},   // CR LF counts two bytes
      {"de\r\nx", 6, "abcde", true},   // never half a line break
      {"d\x82\xA0", 5, "abcd", true},  // never half a double-byte character
      {"\x82\xA0", 4, "abc", true},    // nothing fits: nothing changes
      {"de", 5, "abcde", false},       // exactly to the limit
      {"d\x82", 9, "abcd", false},     // a final lone lead byte is not text
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.inserted);
    TextBuffer model = model_of("abc", {0, 3});
    model.limit = c.limit;
    const EditResult result = replace_selection(model, c.inserted);
    EXPECT_EQ(text_of(model), c.expected);
    EXPECT_EQ(result.cut, c.cut);
    EXPECT_EQ(result.changed, c.expected != "abc");
    EXPECT_EQ(model.size, c.expected.size());
  }
  // A typed character past the limit is refused whole.
  TextBuffer model = model_of("abc\r\n", {1, 0});
  model.limit = 5;
  const EditResult typed = type_byte(model, 'x');
  EXPECT_TRUE(typed.cut);
  EXPECT_FALSE(typed.changed);
  EXPECT_EQ(text_of(model), "abc\r\n");
  // Replacing a selection frees its room.
  select_all(model);
  EXPECT_TRUE(replace_selection(model, "12345678").changed);
  EXPECT_EQ(text_of(model), "12345");
}

TEST(TextBufferUndo, UndoesARunOfTypingAtOnceAndRedoes) {
  TextBuffer model = model_of("x", {0, 1});
  for (unsigned char byte : std::string("ab\rc")) type_byte(model, byte);
  EXPECT_TRUE(undo(model));
  EXPECT_EQ(text_of(model), "x");
  EXPECT_EQ(model.caret, (TextPos{0, 1}));
  EXPECT_TRUE(undo(model));
  EXPECT_EQ(text_of(model), "xab\r\nc");
}

TEST(TextBufferUndo, AMoveStartsANewEdit) {
  TextBuffer model = model_of("x", {0, 1});
  type_byte(model, 'a');
  move_caret(model, LineMotion::TextHome, false);
  type_byte(model, 'b');
  ASSERT_TRUE(undo(model));
  EXPECT_EQ(text_of(model), "xa");
  TextBuffer joined = model_of("a\r\nb", {1, 0});
  delete_backward(joined);
  ASSERT_TRUE(undo(joined));
  EXPECT_EQ(text_of(joined), "a\r\nb");
  EXPECT_EQ(joined.caret, (TextPos{1, 0}));
  TextBuffer fresh = model_of("fresh");
  EXPECT_FALSE(undo(fresh));
}

// Edits in place over many lines against the same edits on one plain
// string: the text, the byte count, the undo of each edit, the lines (a
// lone CR and LF that meet make a line break) and the widest line stay what
// the whole text, split afresh, says they are.
TEST(TextBufferEditing, EditsInPlaceMatchEditsOfTheWholeText) {
  const std::string pieces[] = {"a", "bc", "\r\n", "\x82\xA0", "\t", "\r", "\n", ""};
  std::mt19937 random(2026);
  const auto pick = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  TextBuffer buffer;
  buffer.limit = kLargestEditLimit;
  set_text(buffer, "first\r\nsecond line\r\n\r\nlast");
  std::string text = text_of(buffer);
  std::string before_last_edit = text;
  widest_line(buffer);  // from here on kept as the text changes
  for (int step = 0; step < 2000; ++step) {
    SCOPED_TRACE(step);
    if (pick(8) == 0 && buffer.undo) {
      ASSERT_TRUE(undo(buffer));
      std::swap(text, before_last_edit);
    } else {
      set_selection(buffer, pick(text.size() + 3), pick(text.size() + 3));
      std::string inserted;
      for (std::size_t n = pick(4); n > 0; --n) inserted += pieces[pick(std::size(pieces))];
      const std::size_t from = offset_of(buffer, selection_start(buffer));
      const std::size_t to = offset_of(buffer, selection_end(buffer));
      if (!replace_selection(buffer, inserted).changed) continue;
      before_last_edit = text;
      text.replace(from, to - from, inserted);
    }
    ASSERT_EQ(text_of(buffer), text);
    ASSERT_EQ(buffer.size, text.size());
    TextBuffer fresh;
    set_text(fresh, text);
    ASSERT_EQ(buffer.lines, fresh.lines);
    ASSERT_EQ(widest_line(buffer), widest_line(fresh));
  }
}

TEST(TextBufferGeometry, TabsAdvanceToStopsAndHitsSnapToCharacters) {
  EXPECT_EQ(column_x("a\tb", 1), 8);
  EXPECT_EQ(column_x("a\tb", 2), kTabStopPixels);
  EXPECT_EQ(column_x("a\tb", 3), kTabStopPixels + 8);
  EXPECT_EQ(column_at_x("a\tb", 40), 2u);
  EXPECT_EQ(column_at_x("a\tb", 20), 1u);
  EXPECT_EQ(column_at_x("\x82\xA0x", 7), 0u);
  EXPECT_EQ(column_at_x("\x82\xA0x", 9), 2u);
  EXPECT_EQ(column_at_x("\x82\xA0x", 500), 3u);
}

// The single-line field's geometry: one run, no tab stops. "aあb": 'a'
// covers 0-8, あ 8-24, 'b' 24-32.
TEST(TextBufferGeometry, PositionFromXSnapsToTheNearestBoundary) {
  const std::pair<int, std::size_t> cases[] = {{0, 0},  {3, 0},  {5, 1},   {15, 1},
                                               {17, 3}, {29, 4}, {100, 4}, {-5, 0}};
  for (auto [x, expected] : cases) {
    EXPECT_EQ(position_from_x("a\x82\xA0"
                              "b",
                              x),
              expected)
        << "x " << x;
  }
}

TEST(TextBufferGeometry, TheWidestLineFollowsEdits) {
  TextBuffer model = model_of("ab\r\nabcd\r\nabcd", {1, 4});
  EXPECT_EQ(widest_line(model), 32);
  delete_backward(model);
  EXPECT_EQ(widest_line(model), 32);  // the other line of four is as wide
  move_caret(model, LineMotion::TextEnd, false);
  delete_backward(model);
  EXPECT_EQ(widest_line(model), 24);
  replace_selection(model, "\t\r\nxyzxyzxyz");
  EXPECT_EQ(widest_line(model), 72);
  ASSERT_TRUE(undo(model));
  EXPECT_EQ(widest_line(model), 24);
}

// A single-line buffer: every byte on its one line, the field's width as a
// bound beside the limit, control bytes, Tab and CR not typed.
TEST(TextBufferSingleLine, KeepsEveryByteOnOneLine) {
  TextBuffer field = model_of("a\r\nb", {}, false);
  EXPECT_EQ(field.lines.size(), 1u);
  EXPECT_EQ(text_of(field), "a\r\nb");
  move_caret(field, LineMotion::LineEnd, false);
  for (unsigned char byte : std::string("\r\t\x07z")) type_byte(field, byte);
  EXPECT_EQ(text_of(field), "a\r\nbz");
  EXPECT_TRUE(replace_selection(field, "1\r\n2").changed);
  EXPECT_EQ(field.lines.size(), 1u);
  EXPECT_EQ(field.size, 9u);
  ASSERT_TRUE(undo(field));
  EXPECT_EQ(text_of(field), "a\r\nbz");
}

TEST(TextBufferSingleLine, TheWidthTestSeesTheWholeCandidateLine) {
  const FitTest three_bytes = [](std::string_view t) { return t.size() <= 3; };
  TextBuffer narrow = model_of("", {}, false);
  std::size_t cut = 0;
  for (char c : std::string("wxyz"))
    cut += type_byte(narrow, static_cast<unsigned char>(c), three_bytes).cut;
  EXPECT_EQ(text_of(narrow), "wxy");
  EXPECT_EQ(cut, 1u);
  set_selection(narrow, 0, 3);
  EXPECT_TRUE(replace_selection(narrow, "Q", EditKind::Other, three_bytes).changed);
  EXPECT_EQ(text_of(narrow), "Q");
  const EditResult pasted = replace_selection(narrow, "R\x82\xA0S", EditKind::Other, three_bytes);
  EXPECT_TRUE(pasted.cut);
  EXPECT_EQ(text_of(narrow), "QR");  // あ would make four bytes
}

TEST(TextBufferSingleLine, SelectionOffsetsSnapToCharacters) {
  TextBuffer field = model_of("\x95\x5C\x8E\xA6", {}, false);  // 表示
  set_selection(field, 1, 3);
  EXPECT_EQ(selection_start(field), (TextPos{0, 0}));
  EXPECT_EQ(selection_end(field), (TextPos{0, 2}));
  set_selection(field, 0, std::string::npos);
  EXPECT_EQ(selection_end(field), (TextPos{0, 4}));
  EXPECT_TRUE(delete_forward(field));
  EXPECT_EQ(text_of(field), "");
  EXPECT_FALSE(delete_backward(field));
}

}  // namespace
