// The main window's own arithmetic: marks, scroll steps and list lines.
#include "shell/main_window.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/program.h"
#include "resources/command_ids.h"
#include "shell/list_window.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {
namespace {

// Tests shell logic through the global App, without opening a window: the mark, scroll and
// list-line tests fill in the fields a function reads, call it, and compare the result. Marks
// copies the whole array, so comparisons also cover the -1 in unused slots. The list-line test
// builds on ProgramTest because it writes into the allocated message tables. The last test
// compares the menu resource with the command table instead.
std::vector<int> Marks() { return {App.Marks, App.Marks + kMaxMarks}; }

class MarksTest : public ::testing::Test {
 protected:
  void SetUp() override { App = AppState{}; }
  void MarkMessage(std::int16_t message, int body_lines) {
    App.CurMsg = message;
    App.BodyLines = body_lines;
    ToggleMark();
  }
};

TEST_F(MarksTest, UnmarkingClosesTheGapAndKeepsOrder) {
  MarkMessage(3, 10);
  MarkMessage(7, 20);
  MarkMessage(9, 30);
  // Message 7 is already marked, so this toggle removes it and the 99 is stored nowhere. MarkLines
  // must shift along with Marks: the 30 of message 9 moves from slot 2 to slot 1.
  MarkMessage(7, 99);
  EXPECT_EQ(Marks(), (std::vector<int>{3, 9, -1, -1, -1}));
  EXPECT_EQ(App.MarkLines[0], 10);
  EXPECT_EQ(App.MarkLines[1], 30);
  EXPECT_EQ(App.MarkCount, 2);
}

TEST_F(MarksTest, ASixthMarkIsRefusedAndUnmarkingStillWorks) {
  for (std::int16_t m = 0; m < 5; ++m) MarkMessage(m, m);
  // All five slots are taken, so message 8 is dropped and nothing is pushed out.
  MarkMessage(8, 8);
  EXPECT_EQ(Marks(), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(App.MarkCount, 5);
  MarkMessage(0, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{1, 2, 3, 4, -1}));
  EXPECT_EQ(App.MarkLines[3], 4);
  EXPECT_EQ(App.MarkCount, 4);
}

TEST_F(MarksTest, NoMessageNoMark) {
  // -1 also stands for an empty slot, so toggling here must leave the count alone.
  App.CurMsg = -1;
  ToggleMark();
  EXPECT_EQ(App.MarkCount, 0);
  EXPECT_EQ(Marks(), (std::vector<int>{-1, -1, -1, -1, -1}));
}

TEST(ScrollSteps, LinesAndPagesKeepOneLineOfTheOldPage) {
  App = AppState{};
  App.LineHeight = 16;
  App.ClientHeight = 300;
  App.ViewHeight = 500;
  struct Case {
    int position;
    WPARAM code;
    int expected;
  };
  // A page moves by ClientHeight less one LineHeight, 300 - 16 = 284, so 400 goes up to 116. The
  // line is kept back only while the target stays inside the view: 250 + 300 = 550 passes
  // ViewHeight 500 and stays 550.
  const Case cases[] = {
      {100, SB_PAGEUP, -200},  // not above 0: no line added; the bar clamps to 0
      {400, SB_PAGEUP, 116},  {0, SB_PAGEDOWN, 284},   {250, SB_PAGEDOWN, 550},
      {100, SB_LINEUP, 84},   {100, SB_LINEDOWN, 116}, {100, SB_TOP, 0},
  };
  for (const Case& c : cases) {
    const auto next = ScrolledPosition(c.position, c.code);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(*next, c.expected) << c.position << " code " << c.code;
  }
  // These codes yield an empty optional, which differs from a valid position of 0.
  for (WPARAM code : {SB_THUMBTRACK, SB_THUMBPOSITION, SB_ENDSCROLL}) {
    EXPECT_FALSE(ScrolledPosition(100, code).has_value()) << code;
  }
  // 100,000 lines: positions stay exact far beyond 16 bits.
  App.ViewHeight = 1'600'000;
  // 1,000,300 is still below ViewHeight, so one line of 16 comes off.
  EXPECT_EQ(*ScrolledPosition(1'000'000, SB_PAGEDOWN), 1'000'284);
}

class ListLineTest : public test::ProgramTest {};

TEST_F(ListLineTest, MailsShowTheirHeadOthersTheBoardAndTitle) {
  struct Case {
    const char* head;
    const char* info;
    const char* title;
    const char* line;
  };
  // The board number starts at byte 8 of the info text, after "Board No", and ends at a colon, a
  // blank or the end of the text. Without digits the separating blank remains, giving " ABC".
  const Case cases[] = {
      {"Mail from AB12345", "", "Title:x", "Mail from AB12345"},
      {"#0001 From: a", "Board No3:x", "ABC", "3 ABC"},
      {"#0001 From: a", "Board No12 x", "ABC", "12 ABC"},
      {"#0001 From: a", "Board No1", "ABC", "1 ABC"},
      {"#0001 From: a", "Board No", "ABC", " ABC"},
      {"Mail fromX", "Board No12", "T", "12 T"},  // byte 9 is no blank: not a mail
  };
  for (const Case& c : cases) {
    CopyText(App.MsgHeads[0], c.head);
    CopyText(App.MsgInfos[0], c.info);
    CopyText(App.MsgTitles[0], c.title);
    EXPECT_EQ(MessageListLine(0), c.line) << c.head << " / " << c.info;
  }
}

// Every item of the menu resource reaches a row of the command table.
TEST(CommandTable, EveryMenuItemHasACommand) {
  // Lines `MENUITEM "text" id`; std::regex is left out, since GCC warns
  // about its internals in the sanitizer build.
  std::istringstream script(ProgramResourceScript());
  int items = 0;
  for (std::string line; std::getline(script, line);) {
    const std::size_t text = line.find("MENUITEM \"");
    if (text == std::string::npos) continue;
    // The searched prefix is 10 characters long, so the search starts just past the opening quote
    // and finds the closing one.
    const std::size_t after = line.find('"', text + 10);
    ASSERT_NE(after, std::string::npos) << line;
    // stoul skips leading blanks and stops at the first non-digit, so text after the id does no
    // harm.
    const WPARAM id = std::stoul(line.substr(after + 1));
    ++items;
    EXPECT_TRUE(HasCommand(id)) << "menu command " << id;
  }
  // Without this count the test would pass even if no line matched; it has to change with the
  // number of menu items.
  EXPECT_EQ(items, 19);
}

}  // namespace
}  // namespace velna
