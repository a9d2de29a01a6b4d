// The multi-line edit's text model: caret and selection over mixed single-
// and double-byte text, line breaks, deletion across line ends, undo, the
// limit and the byte-exact round trip of any text.
#include "user/line_model.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace plat::user;

// "aあ" CR LF "表b": 表 (0x95 0x5C) has a backslash as its trail byte.
const std::string kTwoLines =
    "a\x82\xA0\r\n\x95\x5C"
    "b";

// The caret is placed after the text because its position refers to lines that set_text creates.
LineModel model_of(std::string_view text, TextPos caret = {}) {
  LineModel model;
  set_text(model, text);
  place_caret(model, caret, false);
  return model;
}

TEST(LineModelText, KeepsEveryByteAndSplitsOnlyAtCrLf) {
  // A lone CR, a lone LF, a lead byte before CR LF, an invalid lead byte and
  // no final line end all come back unchanged.
  const std::string texts[] = {"",        "\r\n",       "a\rb\nc", "\x82\r\nx", "\xFD\xFE\x80",
                               kTwoLines, "end\r\n\r\n"};
  for (const std::string& text : texts) {
    const LineModel model = model_of(text);
    EXPECT_EQ(text_of(model), text);
    EXPECT_EQ(text_size(model), text.size());
  }
  // A lone CR or LF stays inside its line, so this is one line. In the next check the two breaks
  // give "end" and two empty lines, since whatever follows the last break counts as a line even
  // when it is empty.
  EXPECT_EQ(model_of("a\rb\nc").lines.size(), 1u);
  EXPECT_EQ(model_of("end\r\n\r\n").lines.size(), 3u);
}

// Byte offsets in the sample are: a at 0, あ at 1 and 2, CR at 3, LF at 4, 表 at 5 and 6, b at 7,
// end at 8. Offset 6 is the trail byte of 表 and snaps back to 5, and 99 is clamped to 8, so
// converting there and back returns the same offset only on a character boundary.
TEST(LineModelText, OffsetsCountCrLfAsTwoBytes) {
  const LineModel model = model_of(kTwoLines);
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

TEST(LineModelCaret, MovesOverCharactersAndLineEnds) {
  struct Case {
    TextPos from;
    LineMotion motion;
    TextPos to;
  };
  // Columns count bytes, so one step right over あ goes from 1 to 3. Moves past either end of the
  // text leave the caret where it is, and PageDown in a text of two lines stops on the last one.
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
    LineModel model = model_of(kTwoLines, c.from);
    move_caret(model, c.motion, false, 20);
    EXPECT_EQ(model.caret, c.to);
    // Without extending, the anchor has to travel with the caret, or a selection would be left
    // behind.
    EXPECT_EQ(model.anchor, c.to);
  }
}

TEST(LineModelCaret, KeepsThePixelColumnOverShortLines) {
  LineModel model = model_of("abcdef\r\nx\r\nabcdef", {0, 5});
  // The first move is held to column 1, the end of "x". The second still reaches column 5, so the
  // wanted pixel position must outlive the first move and not be taken again from the short line.
  move_caret(model, LineMotion::Down, false);
  EXPECT_EQ(model.caret, (TextPos{1, 1}));
  move_caret(model, LineMotion::Down, false);
  EXPECT_EQ(model.caret, (TextPos{2, 5}));
}

TEST(LineModelCaret, WordsStopAtKindsOfCharacters) {
  // "abc  かな漢字、x" then a second line.
  const std::string line = "abc  \x82\xA9\x82\xC8\x8A\xBF\x8E\x9A\x81\x41x";
  struct Case {
    std::size_t from;
    LineMotion motion;
    TextPos to;
  };
  // In bytes, the blanks are at 3 and 4, かな at 5 to 8, 漢字 at 9 to 12, the comma at 13 and 14, and
  // x at 15. A move right skips a run of one kind together with the blanks after it, so 0 goes to
  // 5, and from the end of the line at 16 it crosses to the next line.
  const Case cases[] = {
      {0, LineMotion::WordRight, {0, 5}},  {5, LineMotion::WordRight, {0, 9}},
      {9, LineMotion::WordRight, {0, 13}}, {13, LineMotion::WordRight, {0, 15}},
      {16, LineMotion::WordRight, {1, 0}}, {5, LineMotion::WordLeft, {0, 0}},
      {13, LineMotion::WordLeft, {0, 9}},  {0, LineMotion::WordLeft, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    LineModel model = model_of(line + "\r\nnext", {0, c.from});
    move_caret(model, c.motion, false);
    EXPECT_EQ(model.caret, c.to);
  }
  LineModel model = model_of(line);
  // Column 11 is where 字 begins; the selection must grow in both directions, from 9 to 13, to
  // cover the whole run of kanji.
  select_word(model, TextPos{0, 11});  // inside 漢字
  EXPECT_EQ(selected_text(model), "\x8A\xBF\x8E\x9A");
}

TEST(LineModelSelection, ShiftExtendsAndAPlainMoveCollapses) {
  LineModel model = model_of(kTwoLines, {0, 1});
  move_caret(model, LineMotion::Right, true);
  move_caret(model, LineMotion::Right, true);
  EXPECT_EQ(selected_text(model), "\x82\xA0\r\n");
  // A plain Left with a selection goes to the selection's start at column 1. One step back from
  // the caret at {1, 0} would have ended at {0, 3} instead.
  move_caret(model, LineMotion::Left, false);
  EXPECT_EQ(model.caret, (TextPos{0, 1}));
  EXPECT_FALSE(has_selection(model));
  select_all(model);
  EXPECT_EQ(selected_text(model), kTwoLines);
}

TEST(LineModelEditing, DeletesCharactersAndLineBreaks) {
  struct Case {
    TextPos caret;
    bool backward;
    std::string expected;
    TextPos after;
  };
  // Deleting takes whole characters: both bytes of あ go backward, and both bytes of 表 go forward,
  // including the trail byte that looks like a backslash. A line break also goes as one unit, CR
  // and LF together.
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
    LineModel model = model_of(kTwoLines, c.caret);
    EXPECT_TRUE(c.backward ? delete_backward(model) : delete_forward(model));
    EXPECT_EQ(text_of(model), c.expected);
    EXPECT_EQ(model.caret, c.after);
  }
  // At the start or the end of the text there is nothing to remove, and the false result tells the
  // caller that the text is unchanged.
  LineModel start = model_of(kTwoLines);
  EXPECT_FALSE(delete_backward(start));
  LineModel end = model_of(kTwoLines, {1, 3});
  EXPECT_FALSE(delete_forward(end));
}

TEST(LineModelEditing, TypingBuildsLinesAndDoubleByteCharacters) {
  LineModel model;
  bool changed = false;
  // The loop variable is unsigned so that bytes such as 0x82 arrive as positive values. The two
  // bytes of あ come in separate calls and must join into one character; the CR becomes a line
  // break, the tab is kept and the control byte 0x01 is dropped.
  for (unsigned char byte : std::string("a\x82\xA0\r\tb\x01")) type_byte(model, byte, changed);
  EXPECT_EQ(text_of(model), "a\x82\xA0\r\n\tb");
  EXPECT_EQ(model.caret, (TextPos{1, 2}));
}

TEST(LineModelEditing, PastedLinesLandAtTheCaret) {
  LineModel model = model_of("ab", {0, 1});
  ASSERT_TRUE(replace_selection(model, "1\r\n2\r\n3"));
  EXPECT_EQ(text_of(model), "a1\r\n2\r\n3b");
  // The caret ends behind the inserted "3" and before the old "b", which moved to the last line
  // with it.
  EXPECT_EQ(model.caret, (TextPos{2, 1}));
}

TEST(LineModelEditing, TheLimitRefusesWholeEdits) {
  LineModel model = model_of("abc", {0, 3});
  // The limit counts bytes: "abc" with CR LF and x would need 6 and is refused whole, while CR LF
  // alone makes exactly 5 and fits.
  model.limit = 5;
  EXPECT_FALSE(replace_selection(model, "\r\nx"));  // CR LF counts two bytes
  EXPECT_EQ(text_of(model), "abc");
  EXPECT_TRUE(replace_selection(model, "\r\n"));
  // It starts as true so that the check below proves type_byte clears it on a refused byte.
  bool changed = true;
  EXPECT_FALSE(type_byte(model, 'x', changed));
  EXPECT_FALSE(changed);
  EXPECT_EQ(text_of(model), "abc\r\n");
}

TEST(LineModelUndo, UndoesARunOfTypingAtOnceAndRedoes) {
  LineModel model = model_of("x", {0, 1});
  bool changed = false;
  // The line break does not end the run: one undo takes back all four keys, and a second undo
  // brings them back.
  for (unsigned char byte : std::string("ab\rc")) type_byte(model, byte, changed);
  EXPECT_TRUE(undo(model));
  EXPECT_EQ(text_of(model), "x");
  EXPECT_EQ(model.caret, (TextPos{0, 1}));
  EXPECT_TRUE(undo(model));
  EXPECT_EQ(text_of(model), "xab\r\nc");
}

TEST(LineModelUndo, AMoveStartsANewEdit) {
  LineModel model = model_of("x", {0, 1});
  bool changed = false;
  type_byte(model, 'a', changed);
  // The move closes the run of typing, so the undo below removes only the "b" and leaves the "a"
  // typed before it.
  move_caret(model, LineMotion::TextHome, false);
  type_byte(model, 'b', changed);
  ASSERT_TRUE(undo(model));
  EXPECT_EQ(text_of(model), "xa");
  LineModel joined = model_of("a\r\nb", {1, 0});
  delete_backward(joined);
  ASSERT_TRUE(undo(joined));
  EXPECT_EQ(text_of(joined), "a\r\nb");
  EXPECT_EQ(joined.caret, (TextPos{1, 0}));
  // Loading a text leaves nothing to undo.
  LineModel fresh = model_of("fresh");
  EXPECT_FALSE(undo(fresh));
}

TEST(LineModelGeometry, TabsAdvanceToStopsAndHitsSnapToCharacters) {
  EXPECT_EQ(column_x("a\tb", 1), 8);
  EXPECT_EQ(column_x("a\tb", 2), kTabStopPixels);
  EXPECT_EQ(column_x("a\tb", 3), kTabStopPixels + 8);
  // An x position goes to the nearer character edge: 40 is nearer to the tab's far edge and 20 to
  // its start at 8. Around あ, 7 gives column 0 and 9 gives column 2, never column 1 between its
  // two bytes, and an x beyond the text gives its end.
  EXPECT_EQ(column_at_x("a\tb", 40), 2u);
  EXPECT_EQ(column_at_x("a\tb", 20), 1u);
  EXPECT_EQ(column_at_x("\x82\xA0x", 7), 0u);
  EXPECT_EQ(column_at_x("\x82\xA0x", 9), 2u);
  EXPECT_EQ(column_at_x("\x82\xA0x", 500), 3u);
}

}  // namespace
