// The up file: every command form byte for byte, the copy of the
// composition text, the open failures, and appends that land whole or not
// at all.
#include "compose/up_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>

#include "fixture.h"
#include "kernel/kernel_testing.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {
namespace {

using test::ReadBytes;
using test::Sjis;
using test::WriteBytes;

const std::string kTerminator = "//\r\ns\r\n";

class UpFileTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    test::ProgramTest::SetUp();
    CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
    App.MsgCount = 1;
    App.CurMsg = 0;
  }
  std::filesystem::path up() const { return dir() / "up.txt"; }
  void Text(std::string_view bytes) { WriteBytes(dir() / "tmp.txt", bytes); }
  static void Board(int index, int number, const char* name_utf8, bool one_line) {
    char name[kBoardNameSize];
    wsprintf(name, one_line ? "%3d#%s" : "%3d %s", number, Sjis(name_utf8, false).c_str());
    CopyText(App.BoardNames[index], name);
    App.BoardNumbers[index] = static_cast<std::int16_t>(number);
  }
  static void Message(const char* head, const char* info, const char* title_utf8) {
    CopyText(App.MsgHeads[0], head);
    CopyText(App.MsgInfos[0], info);
    CopyText(App.MsgTitles[0], Sjis(title_utf8, false));
  }
};

TEST_F(UpFileTest, EveryCommandFormByteForByte) {
  struct Case {
    const char* what;
    std::function<std::int16_t()> append;
    std::string expected;  // UTF-8 with "\n" for CR LF; the text and terminator follow
  };
  const auto new_write = [](bool one_line) {
    Board(0, 1, "ひとこと", true);
    Board(1, 12, "技術", one_line);
    App.NewWriteBoard = 1;
    CopyText(App.NewWriteSubject, Sjis("テスト", false));
    App.OneLineWrite = one_line ? 1 : 0;
    return AppendNewWrite(App.MainWindow, kNewWriteMode);
  };
  const auto mail = [](const char* id, const char* broadcast) {
    CopyText(App.MailId, id);
    CopyText(App.MailBroadcastIds, broadcast);
    CopyText(App.MailSubject, Sjis("お知らせ", false));
    return AppendNewWrite(App.MainWindow, kMailMode);
  };
  const auto reply = [](const char* head, const char* info, int mode) {
    Message(head, info, "議題");
    Board(0, 7, "雑談", false);
    App.MoveReplyBoard = 0;
    return AppendReply(App.MainWindow, mode);
  };
  const Case cases[] = {
      {"new write", [&] { return new_write(false); }, "ew12;テスト;y;\n"},
      {"empty subject",
       [&] {
         Board(0, 5, "雑談", false);
         App.NewWriteBoard = 0;
         App.NewWriteSubject[0] = '\0';
         return AppendNewWrite(App.MainWindow, kNewWriteMode);
       },
       "ew5;;y;\n"},
      {"mail to broadcast IDs", [&] { return mail("", "AB12345\r\nCD67890\r\n"); },
       "em\nAB12345\nCD67890\n0\nお知らせ;y;\n"},
      {"mail to a typed ID", [&] { return mail("XY99999\r\n", ""); },
       "em\nXY99999\n0\nお知らせ;y;\n"},
      {"mail to both", [&] { return mail("XY99999\r\n", "AB12345\r\n"); },
       "em\nXY99999\nAB12345\n0\nお知らせ;y;\n"},
      {"reply", [&] { return reply("#1234 From: x", "Board No12 雑談", kReplyMode); },
       "er12;1234;y;\n"},
      {"reply, short numbers",
       [&] { return reply("# 987 From: x", "Board No5: 雑談", kReplyMode); }, "er5;987;y;\n"},
      {"reply, no board text", [&] { return reply("#0001 From: x", "", kReplyMode); },
       "er;0001;y;\n"},
      {"moving reply", [&] { return reply("#1234 From: x", "Board No12", kMoveReplyMode); },
       "ew7;移動->議題;y;\n"},
      {"reply to a mail",
       [&] {
         Message("Mail from AB12345", "", "Title:件名");
         return AppendReply(App.MainWindow, kReplyMode);
       },
       "em\nAB12345\n0\nRe)件名;y;\n"},
      {"moving reply to a mail",
       [&] {
         Message("Mail from AB12345 x", "", "Title:件名");
         App.MoveReplyBoard = -1;  // not used for a mail
         return AppendReply(App.MainWindow, kMoveReplyMode);
       },
       "em\nAB12345\n0\nRe)件名;y;\n"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(up());
    Text(Sjis("本文\n"));
    boxes.clear();
    EXPECT_EQ(c.append(), 1) << c.what;
    EXPECT_EQ(ReadBytes(up()), Sjis(c.expected) + Sjis("本文\n") + kTerminator) << c.what;
    EXPECT_TRUE(boxes.empty()) << c.what;
  }
  // "移動" is these four bytes.
  reply("#1234 From: x", "Board No12", kMoveReplyMode);
  EXPECT_NE(ReadBytes(up()).find("ew7;\x88\xda\x93\xae->"), std::string::npos);
}

TEST_F(UpFileTest, AOneLineWriteIsTheCommandAlone) {
  Board(0, 12, "ひとこと", true);
  App.NewWriteBoard = 0;
  CopyText(App.NewWriteSubject, Sjis("テスト", false));
  App.OneLineWrite = 1;
  Text("");
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
  EXPECT_EQ(ReadBytes(up()), Sjis("ew12\nテスト\ny\n"));
}

TEST_F(UpFileTest, TheMailsBroadcastIdsAreGoneWhateverTheOutcome) {
  CopyText(App.MailBroadcastIds, "AB12345\r\n");
  CopyText(App.MailSubject, "s");
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kMailMode), 0);  // no composition file
  EXPECT_EQ(App.MailBroadcastIds[0], '\0');
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File Open1");
}

TEST_F(UpFileTest, TextsAreCopiedExactlyWhateverTheirLength) {
  Board(0, 3, "雑談", false);
  App.NewWriteBoard = 0;
  std::string expected;
  std::string bytes600;
  for (int i = 0; i < 600; ++i) bytes600 += static_cast<char>(i % 251 + 1);
  struct Case {
    std::string text;
  };
  const Case cases[] = {
      {std::string(256, 'a')},
      {bytes600},
      {Sjis("最後の行に改行がない")},  // "//" continues the last line
      {""},
      {std::string(100'000, 'x') + "\r\n"},
  };
  for (const Case& c : cases) {
    Text(c.text);
    ASSERT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
    expected += "ew3;;y;\r\n" + c.text + kTerminator;
  }
  // Each entry follows the one before, from offset 0 of the new file on.
  EXPECT_EQ(ReadBytes(up()), expected);
  EXPECT_TRUE(boxes.empty());
}

TEST_F(UpFileTest, FilesThatCannotBeOpenedAreToldAndNothingIsWritten) {
  Board(0, 3, "雑談", false);
  App.NewWriteBoard = 0;
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* caption;
  };
  const Case cases[] = {
      {"no composition file", [&] { std::filesystem::remove(dir() / "tmp.txt"); }, "File Open1"},
      {"no up file directory",
       [&] { CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "absent/up.txt"); }, "File Open2"},
      {"empty up file path", [&] { App.ActiveProfile.UpFilePath[0] = '\0'; }, "File Open2"},
      {"up file refuses writing",
       [&] {
         WriteBytes(up(), "old");
         // The third open: the composition file, the test, then the up file.
         plat::kernel::testing::fail_nth_file_operation(plat::kernel::testing::FileOperation::kOpen,
                                                        3, EACCES);
       },
       "File Open3"},
  };
  for (const Case& c : cases) {
    Text("text");
    c.arrange();
    boxes.clear();
    EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_EQ(boxes[0].text, "Not found file");
    EXPECT_EQ(boxes[0].caption, c.caption) << c.what;
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(!std::filesystem::exists(up()) || ReadBytes(up()) == "old") << c.what;
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
  }
}

// The same with a real read-only file, where the user can make one.
TEST_F(UpFileTest, AReadOnlyUpFileIsLeftAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "root writes read-only files";
  WriteBytes(up(), "old");
  chmod(up().c_str(), 0444);
  Board(0, 3, "雑談", false);
  App.NewWriteBoard = 0;
  Text("text");
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File Open3");
  EXPECT_EQ(ReadBytes(up()), "old");
}

TEST_F(UpFileTest, AnUpFileInUseIsNotAppendedTo) {
  WriteBytes(up(), "old");
  Board(0, 3, "雑談", false);
  App.NewWriteBoard = 0;
  Text("text");
  OFSTRUCT info;
  const HFILE other = OpenFile(App.ActiveProfile.UpFilePath, &info, OF_READ);
  ASSERT_TRUE(_llock(other));
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0);
  EXPECT_EQ(ReadBytes(up()), "old");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("使用中"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("何も追加していません"), std::string::npos);
  EXPECT_NE(boxes[0].text.find(dir().string() + "/tmp.txt"), std::string::npos);
  _lclose(other);
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
  EXPECT_EQ(ReadBytes(up()), "oldew3;;y;\r\ntext" + kTerminator);
}

// Every open, read, write, flush and lock of an append fails in turn: the up
// file then holds exactly what it held before, or the whole new entry when
// the append got round the failure, and the user was told of every failure.
TEST_F(UpFileTest, AFailureAnywhereLeavesTheUpFileAsItWas) {
  using plat::kernel::testing::FileOperation;
  const std::string before = "ew3;;y;\r\nearlier\r\n" + kTerminator;
  std::string text;
  for (int i = 0; i < 700; ++i) text += static_cast<char>('a' + i % 26);
  const std::string entry = "ew3;;y;\r\n" + text + kTerminator;
  Board(0, 3, "雑談", false);
  App.NewWriteBoard = 0;
  Text(text);
  struct Case {
    FileOperation operation;
    int error;
  };
  const Case cases[] = {
      {FileOperation::kOpen, EACCES}, {FileOperation::kRead, EIO},  {FileOperation::kWrite, ENOSPC},
      {FileOperation::kWrite, EIO},   {FileOperation::kFlush, EIO}, {FileOperation::kLock, EACCES},
  };
  for (const Case& c : cases) {
    int failures = 0;
    for (int n = 1; n < 100; ++n) {
      WriteBytes(up(), before);
      boxes.clear();
      plat::kernel::testing::fail_nth_file_operation(c.operation, n, c.error);
      const std::int16_t appended = AppendNewWrite(App.MainWindow, kNewWriteMode);
      const bool failed = plat::kernel::testing::file_failure_happened();
      plat::kernel::testing::fail_nth_file_operation(c.operation, 0, 0);
      if (!failed) {
        EXPECT_EQ(appended, 1);
        EXPECT_EQ(ReadBytes(up()), before + entry);
        break;
      }
      ++failures;
      const std::string what = "operation " + std::to_string(static_cast<int>(c.operation)) +
                               " failing at " + std::to_string(n);
      if (appended == 1) {
        EXPECT_EQ(ReadBytes(up()), before + entry) << what;
      } else {
        EXPECT_EQ(ReadBytes(up()), before) << what;
        EXPECT_EQ(boxes.size(), 1u) << what;
      }
      EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), text) << what;
    }
    EXPECT_GT(failures, 0) << static_cast<int>(c.operation);
  }
}

}  // namespace
}  // namespace velna
