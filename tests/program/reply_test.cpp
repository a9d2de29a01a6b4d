// Reply composition: the composition file byte for byte (greeting, quotes,
// marks, mails, signatures), its failures, and the reply road in-process
// up to the up file.
#include "compose/reply.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "compose/up_file.h"
#include "fixture.h"
#include "kernel/kernel_testing.h"
#include "log/message_index.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {
namespace {

using test::ReadBytes;
using test::Sjis;
using test::WriteBytes;

// Drives reply composition through the global App: a test sets the shown message, marks and line
// counts there, calls ComposeReply, and then compares the bytes of tmp.txt, the recorded message
// boxes and what is left in App. SetUp has to put the log in place before BuildMessageIndex reads
// it, since CurMsg and Marks are indexes into the three messages it finds. The editor command is
// one that exits at once, so tmp.txt stays as ComposeReply wrote it. The question that follows is
// answered No by default, which leaves up.txt alone; the confirmed replies switch the answer to
// Yes.
class ReplyTest : public test::WindowsTest {
 protected:
  void SetUp() override {
    test::WindowsTest::SetUp();
    UseLog("QN0101.LOG", test::DataFile("sample.log.txt"));
    ASSERT_EQ(BuildMessageIndex(App.MainWindow), 1);
    ASSERT_EQ(App.MsgCount, 3);
    CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
    CopyText(App.ActiveProfile.HANDLE, Sjis("翠風", false));
    CopyText(App.QuoteHeader, Sjis("＞", false));
    CopyText(App.EditorCommand, "true");
    box_answer = IDNO;
  }
  std::string Composition() { return ReadBytes(dir() / "tmp.txt"); }
  // The signature pads the handle so that it ends at column 70: 66 blanks before a 4-byte handle,
  // 64 before a 6-byte one. The greeting uses a fixed 8.
  static std::string Blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
  // The signature line of the handle 翠風 (4 bytes) with no signature file.
  static std::string HandleSignature() { return "\r\n" + Blanks(66) + Sjis("翠風\n\n"); }
};

// Message 0 of the sample: board 12, from 翠風 (QN00001), three body lines
// (two of text, one empty) before a board line. Message 1: a mail.
TEST_F(ReplyTest, CompositionFilesByteForByte) {
  const std::string greeting = "\r\n" + Blanks(8) + Sjis("翠風 (QN00001)さん\n\n");
  const std::string quote0 =
      Sjis("＞今日の話題\n＞今日はいい天気でした。\n＞皆さんはいかがですか。\n");
  // A repeating alphabet makes a cut at the wrong place visible. The last byte kept is number 255
  // from zero, and 255 % 26 = 21 gives 'V'.
  std::string signature300;
  for (int i = 0; i < 300; ++i) signature300 += static_cast<char>('A' + i % 26);
  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::string expected;
  };
  // BodyLines counts body lines beyond the title, which is quoted even at 0. With 3, the empty
  // third line of message 0 adds no quoted line, so 3 and 9 give the same text.
  const Case cases[] = {
      {"no marks", [] { App.CurMsg = 0, App.BodyLines = 3; },
       greeting + quote0 + HandleSignature()},
      {"more lines than the body: the quote ends with it",
       [] { App.CurMsg = 0, App.BodyLines = 9; }, greeting + quote0 + HandleSignature()},
      {"no body lines", [] { App.CurMsg = 0, App.BodyLines = 0; },
       greeting + Sjis("＞今日の話題\n") + HandleSignature()},
      {"registered name",
       [&] {
         // The key is the whole sender text with its number, and the value replaces the さん as
         // well: さま comes from the file and nothing is added to it.
         WriteBytes(dir() / "velna.ini", Sjis("[HANDLE]\n翠風 (QN00001)=翠風さま\n"));
         App.CurMsg = 0, App.BodyLines = 1;
       },
       "\r\n" + Blanks(8) + Sjis("翠風さま\n\n＞今日の話題\n＞今日はいい天気でした。\n") +
           HandleSignature()},
      {"a mail has no greeting", [] { App.CurMsg = 1, App.BodyLines = 1; },
       Sjis("\n\n＞件名: お知らせ\n＞来週の集まりのお知らせです。\n") + HandleSignature()},
      {"marks quote the marked messages in mark order",
       [] {
         // The shown message is the mail, yet it is not quoted: marks take its place. Each mark
         // brings its own line count from MarkLines, and its own greeting.
         App.CurMsg = 1;
         App.MarkCount = 2;
         App.Marks[0] = 2, App.MarkLines[0] = 1;
         App.Marks[1] = 0, App.MarkLines[1] = 1;
       },
       "\r\n" + Blanks(8) + Sjis("山田さん\n\n＞Re: 今日の話題\n＞わたしも元気です。\n") +
           greeting + Sjis("＞今日の話題\n＞今日はいい天気でした。\n") + HandleSignature()},
      {"signature file: its first 256 bytes",
       [&] {
         WriteBytes(dir() / "__signat.ure", signature300);
         App.CurMsg = 0, App.BodyLines = 0;
       },
       greeting + Sjis("＞今日の話題\n") + "\r\n" + signature300.substr(0, 256) + "\r\n"},
      {"no signature, no handle",
       [] {
         App.ActiveProfile.HANDLE[0] = '\0';
         App.CurMsg = 0, App.BodyLines = 0;
       },
       greeting + Sjis("＞今日の話題\n") + "\r\n"},
      {"six-byte handle ends at column 70",
       [] {
         CopyText(App.ActiveProfile.HANDLE, "AB1234");
         App.CurMsg = 0, App.BodyLines = 0;
       },
       greeting + Sjis("＞今日の話題\n") + "\r\n" + Blanks(64) + "AB1234\r\n\r\n"},
  };
  for (const Case& c : cases) {
    // The arrangements leave files and a changed handle behind, so these are put back before the
    // next one runs; afterwards would undo what it has just set up.
    std::filesystem::remove(dir() / "velna.ini");
    std::filesystem::remove(dir() / "__signat.ure");
    CopyText(App.ActiveProfile.HANDLE, Sjis("翠風", false));
    c.arrange();
    const std::int16_t shown_before = App.CurMsg;
    boxes.clear();
    EXPECT_EQ(ComposeReply(App.MainWindow, kReplyMode), 1) << c.what;
    EXPECT_EQ(Composition(), c.expected) << c.what;
    // The editor ran and the question was asked; marks are used up and the
    // shown message is kept.
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].caption, "アペンド");
    EXPECT_EQ(App.MarkCount, 0);
    for (std::int16_t mark : App.Marks) EXPECT_EQ(mark, -1);
    EXPECT_EQ(App.CurMsg, shown_before);
    EXPECT_FALSE(std::filesystem::exists(dir() / "up.txt")) << c.what;  // answered No
  }
}

TEST_F(ReplyTest, LongLinesAreQuotedAsTheViewCountedThem) {
  // A body line of 301 bytes whose 256th byte begins a double-byte
  // character, then a short line.
  std::string long_line = "a";
  // 1 + 150 * 2 = 301 bytes, so double-byte characters begin at odd offsets. Offset 255 is such a
  // start, and a cut at 256 bytes would split the pair; 255 bytes hold "a" and 127 whole
  // characters.
  for (int i = 0; i < 150; ++i) long_line += Sjis("あ", false);
  UseLog("QN0102.LOG", Sjis("top\nMessage  #0001          From: x y\n"
                            "                        Board No3 z\n"
                            "Title:t\n") +
                           long_line + "\r\nb\r\nMAIN \r\n");
  ASSERT_EQ(BuildMessageIndex(App.MainWindow), 1);
  App.CurMsg = 0;
  // BodyLines is left to the paint here instead of being set by hand, so the quote is tested
  // against the view's own count. UpdateWindow paints before it returns.
  InvalidateRect(App.MainWindow, nullptr, TRUE);
  UpdateWindow(App.MainWindow);
  // The long line counts once, "b" once, and the MAIN line not at all. The 46 bytes past the cut
  // are dropped rather than carried to a line of their own.
  ASSERT_EQ(App.BodyLines, 2);
  EXPECT_EQ(ComposeReply(App.MainWindow, kReplyMode), 1);
  const std::string quote = Sjis("＞", false);
  EXPECT_EQ(Composition(), "\r\n" + Blanks(8) + Sjis("x yさん\n\n＞t\n") + quote +
                               long_line.substr(0, 255) + "\r\n" + quote + "b\r\n" +
                               HandleSignature());
}

// Each box keeps its caption and first line, then names the file that
// failed and the system's reason.
TEST_F(ReplyTest, FailuresAreToldAndKeepTheMarks) {
  App.CurMsg = 0;
  App.MarkCount = 1;
  App.Marks[0] = 2;
  const std::string tmp = dir().string() + "/tmp.txt";
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* caption;
    std::string path;
    const char* reason;
  };
  const Case cases[] = {
      {"composition file cannot be created",
       [&] { CopyText(App.TmpPath, dir_sjis() + "absent/tmp.txt"); }, "File Open4",
       dir().string() + "/absent/tmp.txt", "見つかりません"},
      {"composition file read-only", [&] { chmod((dir() / "tmp.txt").c_str(), 0444); },
       "File Open4", tmp, "アクセスが拒否されました"},
      {"log gone", [&] { std::filesystem::remove(dir() / "QN0101.LOG"); }, "File Open5",
       dir().string() + "/QN0101.LOG", "見つかりません"},
  };
  for (const Case& c : cases) {
    WriteBytes(dir() / "tmp.txt", "earlier");
    c.arrange();
    boxes.clear();
    EXPECT_EQ(ComposeReply(App.MainWindow, kReplyMode), 0) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].text.substr(0, 15), "Not found file\n") << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(c.path), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(std::string("理由：")), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(c.reason), std::string::npos) << boxes[0].text;
    EXPECT_EQ(boxes[0].caption, c.caption);
    EXPECT_EQ(App.MarkCount, 1) << c.what;
    EXPECT_EQ(App.Marks[0], 2);
    EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), "earlier") << c.what;
    chmod((dir() / "tmp.txt").c_str(), 0644);
    CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
  }
  // While the editor runs, no second composition starts.
  App.EditorBusy = 1;
  boxes.clear();
  EXPECT_EQ(ComposeReply(App.MainWindow, kReplyMode), 0);
  EXPECT_TRUE(boxes.empty());
  App.EditorBusy = 0;
}

// A composition file that cannot be written in full (a full disk at any
// write, at the flush or at the rename that puts it in place) is told, and
// no editor runs on it; the earlier composition file stays whole and the
// marks stay for the next try.
TEST_F(ReplyTest, AWriteFailureOfTheCompositionIsToldBeforeTheEditor) {
  using plat::kernel::testing::FileOperation;
  App.CurMsg = 0;
  App.MarkCount = 1;
  App.Marks[0] = 2;
  App.MarkLines[0] = 1;
  for (const FileOperation operation :
       {FileOperation::kWrite, FileOperation::kFlush, FileOperation::kRename}) {
    for (int n = 1;; ++n) {
      WriteBytes(dir() / "tmp.txt", "earlier");
      boxes.clear();
      plat::kernel::testing::fail_nth_file_operation(operation, n, ENOSPC);
      const std::int16_t result = ComposeReply(App.MainWindow, kReplyMode);
      const bool failed = plat::kernel::testing::file_failure_happened();
      plat::kernel::testing::fail_nth_file_operation(operation, 0, 0);
      // Past the composition's last operation of the kind, the editor runs.
      if (result == 1) {
        EXPECT_GT(n, operation == FileOperation::kWrite ? 3 : 1);
        App.MarkCount = 1;
        App.Marks[0] = 2;
        break;
      }
      EXPECT_TRUE(failed) << n;
      EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), "earlier") << n;
      ASSERT_EQ(boxes.size(), 1u) << n;
      EXPECT_EQ(boxes[0].caption, "tmp.txt");
      EXPECT_NE(boxes[0].text.find(dir().string() + "/tmp.txt"), std::string::npos);
      EXPECT_EQ(App.MarkCount, 1) << n;
      EXPECT_EQ(App.CurMsg, 0);
    }
  }
  // No half-written file is left beside it.
  for (const auto& entry : std::filesystem::directory_iterator(dir()))
    EXPECT_EQ(entry.path().filename().string().find("tmp.txt."), std::string::npos) << entry.path();
}

TEST_F(ReplyTest, ConfirmedRepliesNameTheShownMessage) {
  box_answer = IDYES;
  App.CurMsg = 0;
  App.BodyLines = 3;
  App.MarkCount = 1;
  App.Marks[0] = 2;
  App.MarkLines[0] = 1;
  App.MoveReplyBoard = 1;  // board 3 of the sample's board list
  // This call quotes marked message 2 and uses up the mark, so the next one falls back to the
  // shown message 0.
  ASSERT_EQ(ComposeReply(App.MainWindow, kReplyMode), 1);
  const std::string first = Composition();
  ASSERT_EQ(ComposeReply(App.MainWindow, kMoveReplyMode), 1);
  const std::string second = Composition();
  // The entries are appended in order, each closed by "//" and "s". The first is addressed to
  // board 12, that of the shown message, although its text quotes another.
  EXPECT_EQ(ReadBytes(dir() / "up.txt"), "er12;0012;y;\r\n" + first + "//\r\ns\r\n" +
                                             Sjis("ew3;移動->今日の話題;y;\n") + second +
                                             "//\r\ns\r\n");
  EXPECT_NE(first.find(Sjis("山田", false)), std::string::npos);  // the marked message
  EXPECT_EQ(first.find(Sjis("今日はいい天気", false)), std::string::npos);
}

// The composition file is made anew: a link or another name of the up file
// in its place is replaced, and the up file keeps its entries.
TEST_F(ReplyTest, TheCompositionFileIsNeverWrittenThroughALink) {
  const std::string entries = "ew3;;y;\r\nunsent\r\n//\r\ns\r\n";
  const std::function<void()> places[] = {
      [&] { std::filesystem::create_symlink(dir() / "up.txt", dir() / "tmp.txt"); },
      [&] { std::filesystem::create_hard_link(dir() / "up.txt", dir() / "tmp.txt"); },
  };
  for (const auto& place : places) {
    std::filesystem::remove(dir() / "tmp.txt");
    // The up file must exist before a hard link to it can be made, and tmp.txt must be gone before
    // either kind of link can take its name.
    WriteBytes(dir() / "up.txt", entries);
    place();
    App.CurMsg = 0, App.BodyLines = 1;
    EXPECT_EQ(ComposeReply(App.MainWindow, kReplyMode), 1);
    // For the hard link this is the telling check, as is_symlink is false for it in any case:
    // truncating tmp.txt in place would have emptied both names.
    EXPECT_EQ(ReadBytes(dir() / "up.txt"), entries);
    EXPECT_FALSE(std::filesystem::is_symlink(dir() / "tmp.txt"));
    EXPECT_NE(Composition().find(Sjis("＞今日の話題")), std::string::npos);
  }
}

}  // namespace
}  // namespace velna
