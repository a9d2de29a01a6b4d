// The message index and the board list built from logs: line forms, the
// columns taken from the header lines, the cut rules, the board list, chunk
// boundaries, long lines, limits and failures.
#include "log/message_index.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "fixture.h"
#include "kernel/kernel_testing.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {
namespace {

using test::Sjis;

// A log from CP932 lines, each ended by CR LF.
std::string Log(const std::vector<std::string>& lines) {
  std::string log;
  for (const std::string& line : lines) log += line + "\r\n";
  return log;
}

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

std::string Pad(std::string text, std::size_t column, char fill = ' ') {
  if (text.size() < column) text.append(column - text.size(), fill);
  return text;
}

// Header line 1 of a message: the five-byte field at columns 9 to 13 and
// the rest from column 24.
std::string MessageLine(const std::string& field, const std::string& rest) {
  return Pad(Pad("Message", 9) + field, 24) + rest;
}
// Header line 1 of a mail: the sender's ID from column 25.
std::string MailLine(const std::string& rest) { return Pad("Private Mail", 25) + rest; }
std::string InfoLine(const std::string& info) { return Pad("", 24) + info; }
std::string TitleLine(const std::string& title) { return "Title:" + title; }
// A board line: number, ": ", the kind byte, the name from column 15, a
// blank and dot leaders up to `length` bytes.
std::string BoardLine(const std::string& number, char kind, const std::string& name,
                      std::size_t length = 60) {
  std::string line = Pad(number + ": " + kind, 15) + name + " ";
  return Pad(line, length, '\xA5');
}

std::vector<std::string> Message(const std::string& field, const std::string& rest,
                                 const std::string& info, const std::string& title,
                                 const std::vector<std::string>& body = {}) {
  std::vector<std::string> lines = {MessageLine(field, rest), InfoLine(info), TitleLine(title)};
  lines.insert(lines.end(), body.begin(), body.end());
  return lines;
}

std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
  std::vector<std::string> lines;
  for (const auto& part : parts) lines.insert(lines.end(), part.begin(), part.end());
  return lines;
}

class MessageIndexTest : public test::ProgramTest {
 protected:
  void Build(const std::string& log) {
    UseLog("QN0101.LOG", log);
    ASSERT_EQ(BuildMessageIndex(nullptr), 1);
  }
  std::string Head(int k) const { return std::string(TextOf(App.MsgHeads[k])); }
  std::string Info(int k) const { return std::string(TextOf(App.MsgInfos[k])); }
  std::string Title(int k) const { return std::string(TextOf(App.MsgTitles[k])); }
  std::string Board(int k) const { return std::string(TextOf(App.BoardNames[k])); }
};

TEST_F(MessageIndexTest, TakesTheColumnsOfEachHeaderLine) {
  const std::string log = Log(Join({
      {"Welcome"},
      Message("#1234", "From: " + Sjis("翠風", false), "Board No12 " + Sjis("雑談", false),
              Sjis("今日の話題", false), {"body line", ""}),
      Message("# 987", "From: sender", "Board No5: x", "second"),
      {"Messages waiting", "info of the third", "third title"},
  }));
  Build(log);
  ASSERT_EQ(App.MsgCount, 3);
  EXPECT_EQ(App.MsgOffsets[0], 9);  // after "Welcome" CR LF
  EXPECT_EQ(Head(0), "#1234 From: " + Sjis("翠風", false));
  EXPECT_EQ(Info(0), "Board No12 " + Sjis("雑談", false));
  EXPECT_EQ(Title(0), Sjis("今日の話題", false));
  EXPECT_EQ(Head(1), "# 987 From: sender");
  EXPECT_EQ(Info(1).substr(8, 2), "5:");
  // A line that merely begins with "Message" is a header too; its short
  // lines give empty texts where their columns are missing.
  EXPECT_EQ(log.substr(App.MsgOffsets[2], 16), "Messages waiting");
  EXPECT_EQ(Head(2), "waiti ");
  EXPECT_EQ(Info(2), "");
  EXPECT_EQ(Title(2), "title");
}

TEST_F(MessageIndexTest, TheFirstLineIsNeverIndexed) {
  Build(Log(Join(
      {Message("#0001", "From: a", "i", "first"), Message("#0002", "From: b", "i", "second")})));
  ASSERT_EQ(App.MsgCount, 1);
  EXPECT_EQ(Title(0), "second");
}

TEST_F(MessageIndexTest, HeadTextOfAFullLineFitsItsEntry) {
  // Header line 1 of 57 bytes: field, blank and columns 24 to 56, 39 bytes.
  const std::string rest(33, 'x');
  Build(Log(Join({{"top"}, Message("#1234", rest, "i", "t")})));
  EXPECT_EQ(Head(0), "#1234 " + rest);
  EXPECT_EQ(Head(0).size(), 39u);

  // A longer line is cut to 39 bytes without splitting a character.
  const std::string a = Sjis("あ", false);
  Build(Log(Join({{"top"}, Message("#1234", "x" + Repeat(a, 20), "i", "t")})));
  EXPECT_EQ(Head(0), "#1234 x" + Repeat(a, 16));
}

TEST_F(MessageIndexTest, InformationAndTitleCutsKeepTheLeadByteRule) {
  struct Case {
    unsigned char byte;
    std::size_t info_length;  // bytes of MsgInfos: columns 24 to the end
  };
  for (const Case c : {Case{0x82, 38}, Case{0xEF, 39}, Case{0x41, 39}}) {
    std::string info_line(70, 'i');
    info_line[62] = static_cast<char>(c.byte);
    Build(Log({"top", MessageLine("#0001", "x"), info_line, "Title:t"}));
    EXPECT_EQ(Info(0), info_line.substr(24, c.info_length)) << int(c.byte);
  }
  // Title: at most 69 bytes of the line; from column 6 that is 63.
  std::string title_line = "Title:" + std::string(70, 't');
  title_line[68] = '\x90';
  Build(Log({"top", MessageLine("#0001", "x"), InfoLine("i"), title_line}));
  EXPECT_EQ(Title(0), title_line.substr(6, 62));
}

TEST_F(MessageIndexTest, MailHeadsNameTheSenderAndCutAtABlank) {
  struct Case {
    std::string rest;  // from column 25
    std::string head;
  };
  const std::string id = "AB12345";
  const Case cases[] = {
      // 50 bytes: never cut.
      {id + " " + std::string(17, 'n'), "Mail from " + id + " " + std::string(17, 'n')},
      // 51 bytes: cut only at a blank in column 25 itself.
      {id + " " + std::string(18, 'n'), "Mail from " + id + " " + std::string(18, 'n')},
      {" " + id + std::string(18, 'n'), "Mail from "},
      // Longer: the first blank from column 25 ends the ID.
      {id + " " + std::string(30, 'n'), "Mail from " + id},
  };
  for (const Case& c : cases) {
    Build(Log({"top", MailLine(c.rest), "unused second line", "Title:" + Sjis("件名", false)}));
    EXPECT_EQ(Head(0), c.head) << c.rest;
    EXPECT_EQ(Info(0), "");
    EXPECT_EQ(Title(0), "Title:" + Sjis("件名", false));
  }
  // A mail's title is the whole third line, cut to its entry between
  // characters.
  const std::string a = Sjis("あ", false);
  Build(Log({"top", MailLine(id + " x"), "2", "T" + Repeat(a, 34)}));
  EXPECT_EQ(Title(0), "T" + Repeat(a, 31));
}

TEST_F(MessageIndexTest, BuildsTheBoardList) {
  Build(
      Log({"top", BoardLine("0012", '#', "ABC"), BoardLine("0003", ' ', Sjis("雑談ボード", false)),
           BoardLine("0012", ' ', "again"),            // duplicate: nothing added
           BoardLine("0007", ' ', "short", 49),        // 49 bytes: too short
           BoardLine("0008", ' ', "long enough", 50),  // 50 bytes
           BoardLine("0000", ' ', "zero"),
           "0009:X not a board line because column 5 is no blank and it is long enough",
           Pad("0010: " + std::string("N"), 15) + std::string(40, 'n')}));  // no dot leaders
  ASSERT_EQ(App.BoardCount, 5);
  EXPECT_EQ(Board(0), " 12#ABC");
  EXPECT_EQ(App.BoardNumbers[0], 12);
  EXPECT_EQ(Board(1), "  3 " + Sjis("雑談ボード", false));
  EXPECT_EQ(Board(2), "  8 long enough");
  EXPECT_EQ(Board(3), "  0 zero");
  EXPECT_EQ(Board(4), " 10 " + std::string(33, 'n'));
  EXPECT_EQ(Board(5), "");
  EXPECT_EQ(App.BoardNumbers[5], 0);
}

TEST_F(MessageIndexTest, EveryHeaderIsFoundWhereverChunksBreak) {
  // Shifting the log byte by byte moves the headers across every position
  // of the 256-byte chunks, the final short chunk included.
  for (std::size_t filler = 0; filler < 300; ++filler) {
    std::vector<std::string> lines = {"top", std::string(filler, 'f')};
    std::vector<std::int32_t> expected;
    std::size_t offset = 5 + filler + 2;
    for (int m = 0; m < 6; ++m) {
      const std::vector<std::string> message =
          Message("#000" + std::to_string(m), "From: s", "i", "t" + std::to_string(m),
                  {std::string(37 * m, 'b'), "0001: x"});
      expected.push_back(static_cast<std::int32_t>(offset));
      for (const std::string& line : message) {
        lines.push_back(line);
        offset += line.size() + 2;
      }
    }
    const std::string log = Log(lines);
    Build(log);
    ASSERT_EQ(App.MsgCount, 6) << "filler " << filler;
    for (int m = 0; m < 6; ++m) {
      ASSERT_EQ(App.MsgOffsets[m], expected[m]) << "filler " << filler << " message " << m;
      ASSERT_EQ(Title(m), "t" + std::to_string(m)) << "filler " << filler;
    }
  }
}

TEST_F(MessageIndexTest, AHeaderWithoutALineEndAtTheEndIsNotIndexed) {
  // Whatever its length, also where it fills whole chunks; the same header
  // with its line end is indexed.
  const std::string before = Log({"x", MessageLine("#0001", "x"), InfoLine("i"), "Title:t"});
  for (std::size_t tail : {1, 220, 221, 222, 223, 224, 300, 478, 479, 1000}) {
    const std::string header = MessageLine("#0012", "From: abc") + std::string(tail, 'Z');
    Build(before + header);
    EXPECT_EQ(App.MsgCount, 1) << header.size();
    Build(before + header + "\r\n");
    EXPECT_EQ(App.MsgCount, 2) << header.size();
  }
}

TEST_F(MessageIndexTest, LongLinesAreSteppedOver) {
  const std::string long_line(600, 'L');
  std::string long_with_lf(300, 'M');
  long_with_lf[100] = '\n';  // a bare LF inside a long line
  const std::string long_header = MessageLine("#0002", std::string(280, 'h'));
  const std::string log =
      Log(Join({{"top", long_line, long_with_lf},
                Message("#0001", "From: a", "i", "after long lines"),
                {long_header, std::string(300, 'I'), "Title:after long header lines"},
                {long_line, BoardLine("0004", ' ', "board")}}));
  Build(log);
  ASSERT_EQ(App.MsgCount, 2);
  EXPECT_EQ(log.substr(App.MsgOffsets[0], 12), "Message  #00");
  EXPECT_EQ(Title(0), "after long lines");
  EXPECT_EQ(log.substr(App.MsgOffsets[1], 14), "Message  #0002");
  EXPECT_EQ(Head(1), "#0002 " + std::string(33, 'h'));
  EXPECT_EQ(Info(1), std::string(39, 'I'));
  EXPECT_EQ(Title(1), "after long header lines");
  ASSERT_EQ(App.BoardCount, 1);
  EXPECT_EQ(Board(0), "  4 board");
}

// Without CR, a header line's end is looked for only within a bounded
// distance: the reads of an index grow with the file, not with messages
// times file size, and a header line longer than that distance has no next
// line.
TEST_F(MessageIndexTest, LogsWithoutCrIndexInReadsLinearInTheFile) {
  const auto lf_only_log = [](int messages) {
    std::string log = "top\n";
    for (int m = 0; m < messages; ++m) {
      log += MessageLine("#0001", "x") + "\n" + InfoLine("i") + "\nTitle:t\n";
      log += Repeat(Pad("body", 79, '.') + "\n", 50);
    }
    return log;
  };
  std::uint64_t reads[2] = {};
  for (int doubling = 0; doubling < 2; ++doubling) {
    const int messages = 150 << doubling;
    const std::uint64_t before = plat::kernel::testing::host_read_count();
    Build(lf_only_log(messages));
    reads[doubling] = plat::kernel::testing::host_read_count() - before;
    ASSERT_EQ(App.MsgCount, messages);
    EXPECT_EQ(Info(0), "");
  }
  EXPECT_LT(reads[1], 3 * reads[0]) << reads[0] << " then " << reads[1];

  const std::string far_cr = MessageLine("#0002", "far") + std::string(70000, 'x') + "\r\n";
  Build(Log({"top"}) + far_cr + Log({InfoLine("i"), "Title:t"}));
  ASSERT_EQ(App.MsgCount, 1);
  EXPECT_EQ(Head(0), "#0002 far" + std::string(30, 'x'));
  EXPECT_EQ(Info(0), "");
  const std::string near_cr = MessageLine("#0003", "near") + std::string(60000, 'x') + "\r\n";
  Build(Log({"top"}) + near_cr + Log({InfoLine("i"), "Title:t"}));
  EXPECT_EQ(Info(0), "i");
  EXPECT_EQ(Title(0), "t");
}

TEST_F(MessageIndexTest, RecordsNothingBeyondItsLimitsAndSaysSo) {
  std::vector<std::string> lines = {"top"};
  for (int m = 0; m < kMaxMessages + 5; ++m) {
    lines.push_back(MessageLine("#0001", "x"));
    lines.push_back(InfoLine("i"));
    lines.push_back(TitleLine(std::to_string(m)));
  }
  for (int b = 0; b < kMaxBoards + 3; ++b)
    lines.push_back(BoardLine("0" + std::to_string(100 + b % 50).substr(0, 3), ' ', "b"));
  Build(Log(lines));
  EXPECT_EQ(App.MsgCount, kMaxMessages);
  EXPECT_EQ(Title(kMaxMessages - 1), std::to_string(kMaxMessages - 1));
  EXPECT_EQ(App.BoardCount, 50);  // 100 board lines recorded, 50 distinct numbers
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Index");
  EXPECT_NE(boxes[0].text.find("5 件"), std::string::npos) << boxes[0].text;
  // The three board lines past the limit name boards already listed.
  EXPECT_EQ(boxes[0].text.find("ボード"), std::string::npos) << boxes[0].text;
}

// A session log repeats the board list at every call: the repeats past the
// recorded board lines lose nothing and tell nothing, while a board that
// only lines past them name is told by number, once, whether its lines are
// one-line boards or not. Lines too short for the list, and boards that a
// recorded line names (even one too short for the list), are no loss.
TEST_F(MessageIndexTest, TellsOnlyOfBoardsThatTheRecordedLinesMiss) {
  const auto call = [](const std::vector<int>& boards) {
    std::vector<std::string> lines = {"USERID QN00001", "MAIN"};
    for (const int b : boards) {
      char number[8];
      std::snprintf(number, sizeof number, "%04d", b);
      lines.push_back(BoardLine(number, b % 2 ? '#' : ' ', "board"));
    }
    lines.push_back("MAIN ");
    return lines;
  };
  std::vector<int> listed;
  for (int b = 1; b <= 40; ++b) listed.push_back(b);
  std::vector<std::string> session =
      Join({{"top"}, call(listed), {BoardLine("0099", ' ', "s", 30)}, call(listed), call(listed)});
  Build(Log(session));
  EXPECT_EQ(App.BoardCount, 40);
  EXPECT_TRUE(boxes.empty()) << boxes[0].text;

  std::vector<int> grown = listed;
  grown.insert(grown.end(), {412, 77, 99});
  std::vector<std::string> lines = Join({session, call(grown), call(grown)});
  lines.push_back(BoardLine("0500", ' ', "too short", 49));
  Build(Log(lines));
  EXPECT_EQ(App.BoardCount, 40);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Index");
  EXPECT_EQ(boxes[0].text,
            "ボード行が 100 行を超えたため、ボード 77, 412 が一覧に入っていません。\n");
}

TEST_F(MessageIndexTest, TellsHowManyMessagesWereLeftOut) {
  std::vector<std::string> lines = {"top"};
  for (int m = 0; m < kMaxMessages + 1; ++m) {
    const std::vector<std::string> message =
        Message("#0001", "From: s", "i", std::to_string(m), {"body"});
    lines.insert(lines.end(), message.begin(), message.end());
  }
  Build(Log(lines));
  EXPECT_EQ(App.MsgCount, kMaxMessages);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "メッセージが 1000 件を超えたため、1 件を読み込んでいません。\n");
  lines.resize(lines.size() - 4);
  Build(Log(lines));
  EXPECT_EQ(boxes.size(), 1u);  // 1000 messages: nothing lost
}

TEST_F(MessageIndexTest, IndexesOnlyBelowTheOffsetLimit) {
  const std::string log = Log(
      Join({{"top"}, Message("#0001", "x", "i", "kept"), Message("#0002", "x", "i", "beyond")}));
  UseLog("QN0101.LOG", log);
  const auto limit = static_cast<std::int32_t>(log.find("Message  #0002") + 3);
  ASSERT_EQ(BuildMessageIndexWithin(nullptr, limit), 1);
  ASSERT_EQ(App.MsgCount, 1);
  EXPECT_EQ(Title(0), "kept");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("2GB"), std::string::npos);
}

// What the early look at a log's first messages saw: the count it was given
// and the texts of those messages at that moment.
struct FirstLook {
  int calls = 0;
  int count = 0;
  std::int16_t msg_count = 0;
  std::vector<std::string> titles;
};
FirstLook first_look;
void RecordFirstLook(int count) {
  ++first_look.calls;
  first_look.count = count;
  first_look.msg_count = App.MsgCount;
  first_look.titles.clear();
  for (int k = 0; k < count; ++k) first_look.titles.emplace_back(TextOf(App.MsgTitles[k]));
}

TEST_F(MessageIndexTest, ShowsTheFirstMessagesOnceAndBuildsTheSameIndex) {
  std::vector<std::string> lines = {"top"};
  for (int m = 0; m < 8; ++m) {
    const auto message =
        Message("#000" + std::to_string(m), "From: s", "i", "t" + std::to_string(m),
                {std::string(300, 'b'), BoardLine("0001", ' ', "board")});
    lines.insert(lines.end(), message.begin(), message.end());
  }
  const std::string log = Log(lines);
  UseLog("QN0101.LOG", log);
  ASSERT_EQ(BuildMessageIndex(nullptr), 1);
  std::vector<std::string> titles;
  for (int k = 0; k < App.MsgCount; ++k) titles.push_back(Title(k));
  ASSERT_EQ(titles.size(), 8u);
  const auto fourth = static_cast<std::int64_t>(log.find("Message  #0003"));
  // wanted, reach, the count shown (0: not shown)
  const struct {
    int wanted;
    std::int64_t reach;
    int shown;
  } cases[] = {
      {3, INT64_MAX, 3},     // enough messages found
      {100, fourth + 1, 4},  // far enough into the log, before the fifth
      {100, static_cast<std::int64_t>(log.size()) + 1, 0},  // pass 1 ends first
  };
  for (const auto& c : cases) {
    first_look = {};
    const FirstMessages first{c.wanted, c.reach, RecordFirstLook};
    const HFILE file = OpenLogToIndex(nullptr);
    ASSERT_NE(file, HFILE_ERROR);
    ASSERT_EQ(BuildMessageIndexOf(nullptr, file, kMaxIndexedOffset, IndexSearches::kWidest, &first),
              1);
    EXPECT_EQ(first_look.calls, c.shown ? 1 : 0) << c.wanted;
    if (c.shown) {
      EXPECT_EQ(first_look.count, c.shown);
      EXPECT_EQ(first_look.msg_count, c.shown);
      EXPECT_EQ(first_look.titles,
                std::vector<std::string>(titles.begin(), titles.begin() + c.shown));
    }
    ASSERT_EQ(App.MsgCount, 8);
    for (int k = 0; k < 8; ++k) EXPECT_EQ(Title(k), titles[k]) << k;
    EXPECT_EQ(App.BoardCount, 1);
  }
}

TEST_F(MessageIndexTest, AMissingLogLeavesTheIndexAsItWas) {
  Build(Log(
      Join({{"top"}, Message("#0001", "x", "i", "old"), {BoardLine("0001", ' ', "old board")}})));
  CopyText(App.LogPath, dir_sjis() + "missing.log");
  EXPECT_EQ(BuildMessageIndex(nullptr), 0);
  ASSERT_EQ(boxes.size(), 1u);
  // The Part's first line, then the log's path and the system's reason.
  EXPECT_EQ(boxes[0].text.rfind("Not found file\n", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(dir_sjis() + "missing.log"), std::string::npos);
  EXPECT_NE(boxes[0].text.find("理由："), std::string::npos);
  EXPECT_EQ(boxes[0].caption, "File Open7");
  EXPECT_EQ(App.MsgCount, 1);
  EXPECT_EQ(Title(0), "old");
  EXPECT_EQ(App.BoardCount, 1);
}

TEST_F(MessageIndexTest, ALogWithoutHeadersKeepsOldTextsAndBuildsBoards) {
  Build(Log(Join({{"top"}, Message("#0001", "x", "i", "old")})));
  Build(Log({"top", BoardLine("0002", '#', "one-line")}));
  EXPECT_EQ(App.MsgCount, 0);
  EXPECT_EQ(Title(0), "old");
  ASSERT_EQ(App.BoardCount, 1);
  EXPECT_EQ(Board(0), "  2#one-line");
}

TEST_F(MessageIndexTest, TheReadableFixtureIndexesAsExpected) {
  Build(test::DataFile("sample.log.txt"));
  ASSERT_EQ(App.MsgCount, 3);
  EXPECT_EQ(Head(0), "#0012 From: " + Sjis("翠風", false) + " (QN00001)");
  EXPECT_EQ(Info(0).substr(8, 2), "12");
  EXPECT_EQ(Title(0), Sjis("今日の話題", false));
  EXPECT_EQ(Head(1), "Mail from QN00002");
  EXPECT_EQ(Title(1), Sjis("件名: お知らせ", false));
  EXPECT_EQ(Head(2), "# 987 From: " + Sjis("山田", false));
  EXPECT_EQ(Info(2).substr(8, 2), "3:");
  ASSERT_EQ(App.BoardCount, 3);
  EXPECT_EQ(Board(0), "  1#" + Sjis("ひとこと", false));
  EXPECT_EQ(Board(1), "  3 " + Sjis("雑談", false));
  EXPECT_EQ(Board(2), " 12 " + Sjis("技術", false));
}

TEST_F(MessageIndexTest, NoIndexTablesMeansNoIndex) {
  App = AppState{};
  plat::kernel::testing::fail_nth_allocation(4);
  EXPECT_FALSE(AllocateIndexTables());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "Index Alloc Error");
  EXPECT_EQ(boxes[0].caption, "ERROR");
  UseLog("QN0101.LOG", Log({"top", MessageLine("#0001", "x"), "i", "t"}));
  EXPECT_EQ(BuildMessageIndex(nullptr), 0);
  EXPECT_EQ(App.MsgCount, 0);
}

}  // namespace
}  // namespace velna
