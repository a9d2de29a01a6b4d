// The search engine: hits on character boundaries of a line, case folding
// of ASCII letters only, whole lines of any length, the edges of the
// blocks it reads, and the search of a log file from worker threads.
#include "log/search.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "fixture.h"
#include "log/message_index.h"
#include "state/app_state.h"

namespace velna {
namespace {

using test::Sjis;

TEST(FindInLineTest, HitsBeginOnCharacterBoundariesAndFoldOnlyAsciiLetters) {
  struct Case {
    const char* what;
    std::string line;
    std::string text;
    bool match_case;
    std::size_t at;
  };
  const std::size_t no = std::string_view::npos;
  const Case cases[] = {
      {"the trail byte of Ｒ is no q", Sjis("Ｒ", false), "q", false, no},
      {"the trail byte of ソ is no backslash", Sjis("ソ", false), "\\", true, no},
      {"a q after Ｒ is found", Sjis("Ｒq", false), "q", false, 2},
      {"a hit across two characters is refused", Sjis("ソソ", false), "\x5C\x83\x5C", true, no},
      {"a double-byte text", Sjis("新しいソフトです", false), Sjis("ソフト", false), true, 6},
      {"ASCII letters fold", "Hello World", "WORLD", false, 6},
      {"unless case counts", "Hello World", "WORLD", true, no},
      {"full-width letters do not fold", Sjis("Ｗ", false), Sjis("ｗ", false), false, no},
      {"a text ending in a lead byte covers no whole character", Sjis("AＲ", false), "A\x82", true,
       no},
      {"lead bytes pair off from the line's start",
       "\x82\x82\x82\x82"
       "A",
       "A", true, 4},
      {"a letter after an odd run of lead bytes is a trail byte",
       "\x82\x82\x82"
       "A",
       "A", true, no},
      {"a lead byte takes any byte after it",
       "\x82\x0A"
       "A",
       "A", true, 2},
      {"an empty text finds nothing", "abc", "", true, no},
  };
  for (const Case& c : cases) EXPECT_EQ(FindInLine(c.line, c.text, c.match_case), c.at) << c.what;
  EXPECT_EQ(FindInLine("abab", "ab", true, 1), 2u);
}

// A log of CR LF lines; the offset of every line.
struct Built {
  std::string bytes;
  std::vector<std::int64_t> starts;
};
Built BuildLog(const std::vector<std::string>& lines) {
  Built log;
  for (const std::string& line : lines) {
    log.starts.push_back(static_cast<std::int64_t>(log.bytes.size()));
    log.bytes += line + "\r\n";
  }
  return log;
}

class SearchTest : public test::ProgramTest {
 protected:
  // Writes the log and searches the message at offset 0 in blocks of
  // `block_size` bytes.
  MessageSearch Search(const std::string& log, const std::string& text, bool match_case,
                       std::size_t block_size) {
    UseLog("QN0101.LOG", log);
    OFSTRUCT info;
    const HFILE file = OpenFile(App.LogPath, &info, OF_READ);
    EXPECT_NE(file, HFILE_ERROR);
    const LogReader blocks = StartReading(LogFile{file}, block_size);
    const MessageSearch found =
        SearchMessage(*blocks, 0, PrepareSearchText(text, match_case), true);
    EXPECT_FALSE(ReadFailed(*blocks));
    _lclose(file);
    return found;
  }
};

const std::string kHead = "Message  #0001          From: a";

TEST_F(SearchTest, EveryByteOfALongLineIsSearchedAndTheViewRuleEndsTheBody) {
  std::string line(300, '.');
  line.replace(248, 8, "ENDS256!");
  line.replace(260, 8, "PAST260!");
  const Built log = BuildLog({kHead, "info", "Title:t", "first", line, "MAIN menu", "PAST260!"});
  for (const std::size_t block : {kMinBlockSize, kBlockSize}) {
    const MessageSearch ends = Search(log.bytes, "ENDS256!", true, block);
    ASSERT_TRUE(ends.hit);
    EXPECT_EQ(ends.hit_offset, log.starts[4] + 248);
    const MessageSearch past = Search(log.bytes, "past260!", false, block);
    ASSERT_TRUE(past.hit);
    EXPECT_EQ(past.hit_offset, log.starts[4] + 260);
    EXPECT_EQ(past.hit_line, 4);
    EXPECT_EQ(past.lines, 5);  // the menu line ends the body
  }
  // Header lines are searched; nothing after the stop line is.
  EXPECT_EQ(Search(log.bytes, "info", true, kBlockSize).hit_line, 1);
  const Built stopped = BuildLog({kHead, "info", "Title:t", "0012:x", "PAST260!"});
  EXPECT_FALSE(Search(stopped.bytes, "PAST260!", true, kBlockSize).hit);
}

TEST_F(SearchTest, BlockEdgesNeitherLoseNorInventHits) {
  const std::size_t block = kMinBlockSize;
  // Short lines up to a line that straddles the first block's end, then a
  // line of many blocks whose bytes are all lead and trail bytes (Ｒ is
  // 0x82 0x71: its second byte is "q"), with a q at its very end.
  std::vector<std::string> lines = {kHead, "info", "Title:t"};
  while (BuildLog(lines).bytes.size() < block - 40) lines.push_back("short line");
  lines.push_back(std::string(30, '-') + "STRADDLE" + std::string(30, '-'));
  std::string long_line;
  for (int i = 0; i < 6000; ++i) long_line += "\x82\x71";
  lines.push_back(long_line + "q");
  const Built log = BuildLog(lines);
  const std::size_t straddle = lines.size() - 2;
  ASSERT_LT(log.starts[straddle], static_cast<std::int64_t>(block));
  ASSERT_GT(log.starts[straddle + 1], static_cast<std::int64_t>(block));

  const MessageSearch across = Search(log.bytes, "straddle", false, block);
  ASSERT_TRUE(across.hit);
  EXPECT_EQ(across.hit_offset, log.starts[straddle] + 30);
  EXPECT_EQ(across.hit_line, static_cast<std::int32_t>(straddle));

  const MessageSearch q = Search(log.bytes, "q", true, block);
  ASSERT_TRUE(q.hit);
  EXPECT_EQ(q.hit_offset, log.starts[straddle + 1] + 12000);
  EXPECT_EQ(q.lines, static_cast<std::int32_t>(lines.size()));
  // A line of lead bytes only: the q after an even run of them begins a
  // character, after an odd run it is the second byte of one.
  lines.back() = std::string(12000, '\x82') + "q";
  EXPECT_EQ(Search(BuildLog(lines).bytes, "Q", false, block).hit_offset,
            log.starts[straddle + 1] + 12000);
  lines.back().insert(0, "\x82");
  EXPECT_FALSE(Search(BuildLog(lines).bytes, "Q", false, block).hit);
}

TEST_F(SearchTest, ACrRightAfterALineEndBelongsToNoLine) {
  struct Case {
    const char* what;
    std::string line;  // after the header lines, before "after hit"
    std::int32_t hit_line;
  };
  const Case cases[] = {
      // "y", "" (the third CR ends an empty line), "AIN z": the M stands
      // after a CR but begins no line, so no stop line ends the body.
      {"a run of three CRs", "y\r\r\rMAIN z", 6},
      // "a", then "\n\nMAIN x" after the second CR, no stop line either.
      {"a CR before CR LF", "a\r\r\n\nMAIN x", 5},
      // After CR CR the M begins a line: the body ends there.
      {"a stop line after CR CR", "y\r\rMAIN z", -1},
  };
  for (const Case& c : cases) {
    const Built log = BuildLog({kHead, "info", "Title:t", c.line, "after hit"});
    const MessageSearch found = Search(log.bytes, "hit", true, kMinBlockSize);
    EXPECT_EQ(found.hit ? found.hit_line : -1, c.hit_line) << c.what;
  }
  // A text that holds a CR stands in no line.
  EXPECT_FALSE(Search(BuildLog({kHead, "a"}).bytes, "a\r", true, kBlockSize).hit);
}

TEST_F(SearchTest, TheFileSearchReportsWhatTheListShowsFromAnyThread) {
  const std::string log = Sjis(
      "top\n"
      "Message  #0001          From: 翠風 (AB00001)\n"
      "                        Board No12 雑談\n"
      "Title:最初の話題\n"
      "ZMODEM の話\n"
      "Message  #0002          From: 山田\n"
      "                        Board No3: 雑談\n"
      "Title:二番目\n"
      "nothing\n"
      "Private Mail             QN00002  (1997/01/06 10:00) From 山田太郎\n"
      " \n"
      "件名: zmodem\n");
  UseLog("QN0101.LOG", log);
  std::vector<std::vector<MessageHit>> found(4);
  std::vector<LogSearchResult> results(4);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < found.size(); ++t) {
    threads.emplace_back(
        [&, t] { results[t] = SearchLogFile(App.LogPath, "zmodem", false, nullptr, found[t]); });
  }
  for (std::thread& thread : threads) thread.join();
  for (std::size_t t = 0; t < found.size(); ++t) {
    EXPECT_EQ(results[t], LogSearchResult::kSearched);
    ASSERT_EQ(found[t].size(), 2u);
    EXPECT_EQ(found[t][0].message, 0);
    EXPECT_EQ(found[t][0].list_text, Sjis("12 最初の話題", false));
    EXPECT_EQ(found[t][0].header_lines[2], Sjis("Title:最初の話題", false));
    EXPECT_EQ(found[t][0].hit_line, 3);
    EXPECT_EQ(found[t][1].message, 2);
    EXPECT_EQ(found[t][1].hit_line, 2);
    EXPECT_EQ(found[t][1].list_text, "Mail from QN00002");
  }
  // A stop flag set beforehand ends the search at once; a missing file is
  // unreadable.
  std::atomic<bool> stop{true};
  std::vector<MessageHit> none;
  EXPECT_EQ(SearchLogFile(App.LogPath, "zmodem", false, &stop, none), LogSearchResult::kStopped);
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(SearchLogFile((dir_sjis() + "none.log").c_str(), "zmodem", false, nullptr, none),
            LogSearchResult::kUnreadable);
}

}  // namespace
}  // namespace velna
