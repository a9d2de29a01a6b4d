// The up file: every command form byte for byte, the copy of the
// composition text, the open failures, and appends that land whole or not
// at all.
#include "compose/up_file.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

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
  // The settings and an open log, QN0101.LOG holding `log`, beside the program.
  void ProgramFilesBeside(std::string_view log) {
    plat::kernel::testing::set_module_path((dir() / "velna").string());
    WriteBytes(dir() / "velna.ini", "[EDITER]\r\nPATH=vi\r\n");
    WriteBytes(dir() / "QN0101.LOG", log);
    CopyText(App.LogPath, dir_sjis() + "QN0101.LOG");
  }
  static void Board(int index, int number, const char* name_utf8, bool one_line) {
    char name[kBoardNameSize];
    wsprintf(name, one_line ? "%3d#%s" : "%3d %s", number, Sjis(name_utf8, false).c_str());
    CopyText(App.BoardNames[index], name);
    App.BoardNumbers[index] = static_cast<std::int16_t>(number);
  }
  // A new write to board 3, 雑談, the first of the list.
  static void NewWriteToBoard3() {
    Board(0, 3, "雑談", false);
    App.NewWriteBoard = 0;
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

// A text is copied exactly; one whose last line has no line end gets CR LF
// so that the terminator stands on a line of its own.
TEST_F(UpFileTest, TextsAreCopiedExactlyAndTheirLastLineIsEnded) {
  NewWriteToBoard3();
  std::string expected;
  std::string bytes600;
  for (int i = 0; i < 600; ++i) bytes600 += static_cast<char>(i % 251 + 1);
  struct Case {
    std::string text;
    std::string added;  // before the terminator
  };
  const Case cases[] = {
      {std::string(254, 'a') + "\r\n", ""},
      {std::string(256, 'a'), "\r\n"},
      {bytes600, "\r\n"},
      {Sjis("最後の行に改行がない"), "\r\n"},
      {"ends in a lone CR\r", "\r\n"},
      {"ends in a lone LF\n", "\r\n"},
      {"", ""},
      {std::string(100'000, 'x') + "\r\n", ""},
  };
  for (const Case& c : cases) {
    Text(c.text);
    ASSERT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
    expected += "ew3;;y;\r\n" + c.text + c.added + kTerminator;
  }
  // Each entry follows the one before, from offset 0 of the new file on.
  EXPECT_EQ(ReadBytes(up()), expected);
  EXPECT_TRUE(boxes.empty());
}

// Each box keeps "Not found file" under its step's caption and adds what
// failed, the path, the system's reason and where the text is kept.
TEST_F(UpFileTest, FilesThatCannotBeOpenedAreToldAndNothingIsWritten) {
  NewWriteToBoard3();
  struct Case {
    const char* what;
    std::function<void()> arrange;
    const char* caption;
    const char* path;    // UTF-8, named in the box
    const char* reason;  // UTF-8, after 理由：
  };
  const std::string tmp = (dir() / "tmp.txt").string();
  const std::string absent = (dir() / "absent/up.txt").string();
  const std::string up_path = up().string();
  const Case cases[] = {
      {"no composition file", [&] { std::filesystem::remove(dir() / "tmp.txt"); }, "File Open1",
       tmp.c_str(), "ファイルが見つかりません。"},
      {"no up file directory",
       [&] { CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "absent/up.txt"); }, "File Open2",
       absent.c_str(), "パスが見つかりません"},
      {"empty up file path", [&] { App.ActiveProfile.UpFilePath[0] = '\0'; }, "File Open2", "",
       "ファイルが見つかりません。"},
      {"up file refuses writing",
       [&] {
         WriteBytes(up(), "old");
         // The third open: the composition file, the test, then the up file.
         plat::kernel::testing::fail_nth_file_operation(plat::kernel::testing::FileOperation::kOpen,
                                                        3, EACCES);
       },
       "File Open3", up_path.c_str(), "アクセスが拒否されました"},
      {"read-only up file",
       [&] {
         WriteBytes(up(), "old");
         chmod(up().c_str(), 0444);
       },
       "File Open3", up_path.c_str(), "アクセスが拒否されました（読み取り専用"},
      {"up file is a directory", [&] { std::filesystem::create_directory(up()); }, "File Open3",
       up_path.c_str(), "アクセスが拒否されました"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(up());
    Text("text");
    c.arrange();
    boxes.clear();
    EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0) << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    const std::string& text = boxes[0].text;
    EXPECT_TRUE(text.starts_with("Not found file\n")) << text;
    EXPECT_NE(text.find(c.path), std::string::npos) << c.what << ": " << text;
    EXPECT_NE(text.find(std::string("理由：") + c.reason), std::string::npos) << text;
    if (c.caption != std::string("File Open1")) {
      EXPECT_NE(text.find("何も追加していません"), std::string::npos) << text;
      EXPECT_NE(text.find("残っています（"), std::string::npos) << text;
      EXPECT_NE(text.find(tmp), std::string::npos) << text;
    }
    EXPECT_EQ(boxes[0].caption, c.caption) << c.what;
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(!std::filesystem::is_regular_file(up()) || ReadBytes(up()) == "old") << c.what;
    std::filesystem::remove(up());
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
  }
}

TEST_F(UpFileTest, AnUpFileInUseIsNotAppendedTo) {
  WriteBytes(up(), "old");
  NewWriteToBoard3();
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
  EXPECT_EQ(ReadBytes(up()), "oldew3;;y;\r\ntext\r\n" + kTerminator);
}

// Another copy of the program in the middle of its append: a child process
// that holds the up file's lock for 0.3 s, then does `then` and ends.
// Returns once the lock is held.
pid_t AnotherCopyHoldsTheLock(const std::filesystem::path& up,
                              const std::function<void()>& then = nullptr) {
  int ready[2];
  if (pipe(ready) != 0) return -1;
  const pid_t other = fork();
  if (other == 0) {
    const int fd = open(up.c_str(), O_RDONLY);
    flock(fd, LOCK_EX);
    (void)!write(ready[1], "r", 1);
    usleep(300'000);
    if (then) then();
    _exit(0);
  }
  char byte;
  const bool held = read(ready[0], &byte, 1) == 1;
  close(ready[0]);
  close(ready[1]);
  return held ? other : -1;
}

// The other copy holds the lock for milliseconds: the append waits for it
// and then lands after it.
TEST_F(UpFileTest, AnotherCopysAppendIsWaitedFor) {
  WriteBytes(up(), "old");
  NewWriteToBoard3();
  Text("text");
  const pid_t other = AnotherCopyHoldsTheLock(up());
  ASSERT_GT(other, 0);
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadBytes(up()), "oldew3;;y;\r\ntext\r\n" + kTerminator);
  waitpid(other, nullptr, 0);
}

// While the append waits for another copy's lock, the up file is swapped for
// a link to the settings: the append does not follow it there, and says so.
TEST_F(UpFileTest, AnUpFileSwappedForALinkDuringTheWaitIsRefused) {
  plat::kernel::testing::set_module_path((dir() / "velna").string());
  WriteBytes(dir() / "velna.ini", "[EDITER]\r\nPATH=vi\r\n");
  WriteBytes(up(), "old");
  NewWriteToBoard3();
  Text("text");
  const pid_t other = AnotherCopyHoldsTheLock(up(), [&] {
    std::filesystem::rename(up(), dir() / "up.old");
    std::filesystem::create_symlink("velna.ini", up());
  });
  ASSERT_GT(other, 0);
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0);
  waitpid(other, nullptr, 0);
  EXPECT_EQ(ReadBytes(dir() / "velna.ini"), "[EDITER]\r\nPATH=vi\r\n");
  EXPECT_EQ(ReadBytes(dir() / "up.old"), "old");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("設定ファイル"), std::string::npos) << boxes[0].text;
}

// Every open, read, write, flush and lock of an append fails in turn: the up
// file then holds exactly what it held before, or the whole new entry when
// the append got round the failure, and the user was told of every failure.
TEST_F(UpFileTest, AFailureAnywhereLeavesTheUpFileAsItWas) {
  using plat::kernel::testing::FileOperation;
  const std::string before = "ew3;;y;\r\nearlier\r\n" + kTerminator;
  std::string text;
  for (int i = 0; i < 700; ++i) text += static_cast<char>('a' + i % 26);
  const std::string entry = "ew3;;y;\r\n" + text + "\r\n" + kTerminator;
  NewWriteToBoard3();
  Text(text);
  struct Case {
    FileOperation operation;
    int error;
  };
  const Case cases[] = {
      {FileOperation::kOpen, EACCES}, {FileOperation::kRead, EIO},  {FileOperation::kWrite, ENOSPC},
      {FileOperation::kWrite, EIO},   {FileOperation::kFlush, EIO}, {FileOperation::kLock, EACCES},
      {FileOperation::kRename, EIO},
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

// A field that a command line copies never brings a control byte into it:
// nothing is appended and the box names the field and the byte.
TEST_F(UpFileTest, AControlByteInACopiedFieldAppendsNothing) {
  struct Case {
    const char* what;
    std::function<std::int16_t()> append;
    const char* field;  // UTF-8, in the box
    const char* byte;
  };
  const auto reply = [](const char* head, const char* info, const std::string& title, int mode) {
    CopyText(App.MsgHeads[0], head);
    CopyText(App.MsgInfos[0], info);
    CopyText(App.MsgTitles[0], title);
    Board(0, 7, "雑談", false);
    App.MoveReplyBoard = 0;
    return AppendReply(App.MainWindow, mode);
  };
  const auto mail = [](const char* id, const char* broadcast, const char* subject) {
    CopyText(App.MailId, id);
    CopyText(App.MailBroadcastIds, broadcast);
    CopyText(App.MailSubject, subject);
    return AppendNewWrite(App.MainWindow, kMailMode);
  };
  const Case cases[] = {
      {"message number", [&] { return reply("#12\n4 From: x", "Board No12", "t", kReplyMode); },
       "メッセージ番号", "0x0A"},
      {"board number", [&] { return reply("#1234 From: x", "Board No\t2", "t", kReplyMode); },
       "ボード番号", "0x09"},
      {"title of a moving reply",
       [&] {
         return reply("#1234 From: x", "Board No12", "abc\n//\ns\new1;injected;y;;y;",
                      kMoveReplyMode);
       },
       "題名", "0x0A"},
      {"sender of a mail",
       [&] {
         return reply(
             "Mail from AB\x7f"
             "12 x",
             "", "Title:ok", kReplyMode);
       },
       "差出人ID", "0x7F"},
      {"subject of a mail",
       [&] { return reply("Mail from AB12 x", "", "Title:a\rb", kMoveReplyMode); }, "件名", "0x0D"},
      {"a broadcast ID of id.lst",
       [&] {
         return mail("",
                     "AB1\r\nCD\x1b"
                     "2\r\n",
                     "s");
       },
       "同報メール（id.lst）の 2 番目のID", "0x1B"},
      {"the typed mail ID", [&] { return mail("A\x01\r\n", "", "s"); }, "メールの宛先のID", "0x01"},
      {"line breaks pasted into the mail ID",
       [&] { return mail("em\r\nQN1\r\n0\r\nx;y;\r\n", "", "s"); }, "メールの宛先のID", "0x0D"},
      {"the mail subject", [&] { return mail("AB1\r\n", "", "s\x1f"); }, "メール主題", "0x1F"},
      {"the subject of a new write",
       [&] {
         Board(1, 3, "雑談", false);
         App.NewWriteBoard = 1;
         CopyText(App.NewWriteSubject, "a\nb");
         return AppendNewWrite(App.MainWindow, kNewWriteMode);
       },
       "新規書き込みの主題", "0x0A"},
  };
  for (const Case& c : cases) {
    WriteBytes(up(), "old");
    Text("text\r\n");
    boxes.clear();
    EXPECT_EQ(c.append(), 0) << c.what;
    EXPECT_EQ(ReadBytes(up()), "old") << c.what;
    ASSERT_EQ(boxes.size(), 1u) << c.what;
    EXPECT_NE(boxes[0].text.find(c.field), std::string::npos) << c.what << ": " << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(c.byte), std::string::npos) << c.what << ": " << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("何も追加していません"), std::string::npos) << c.what;
  }
  // The message is named by its place in the list.
  App.MsgCount = 3;
  App.CurMsg = 2;
  CopyText(App.MsgHeads[2], "#12\n4 From: x");
  CopyText(App.MsgInfos[2], "Board No12");
  boxes.clear();
  EXPECT_EQ(AppendReply(App.MainWindow, kReplyMode), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("一覧の 3 番目のメッセージのメッセージ番号"), std::string::npos)
      << boxes[0].text;
  // Bytes of 0x80 and above, double-byte characters among them, are sent.
  App.CurMsg = 0;
  EXPECT_EQ(reply("#1234 From: x", "Board No12", Sjis("議題ｱ", false), kMoveReplyMode), 1);
}

// A line that is the terminator's "//" alone would end the text early at
// the host: the append is refused, naming the line, and the composition
// file stays as it is. Lines with more than the two slashes are sent.
TEST_F(UpFileTest, ATextWithATerminatorLineIsRefused) {
  NewWriteToBoard3();
  struct Case {
    std::string text;
    int line;  // 0: appended
  };
  const Case cases[] = {
      {"first\r\n//\r\ns\r\new1;x;y;\r\n", 2},
      {"//", 1},
      {"a\r\nb\r\n//", 3},
      {"a\n//\nb\n", 2},
      {"a\r//\rb", 2},
      {"a\r\n\r\n\r\n//\r\n", 4},
      {Sjis("＞\n//\n"), 2},
      {"///\r\n// \r\n //\r\na//\r\n/\r\n", 0},
  };
  for (const Case& c : cases) {
    WriteBytes(up(), "old");
    Text(c.text);
    boxes.clear();
    if (c.line == 0) {
      EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
      EXPECT_EQ(ReadBytes(up()), "oldew3;;y;\r\n" + c.text + kTerminator);
      continue;
    }
    EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0) << c.text;
    EXPECT_EQ(ReadBytes(up()), "old") << c.text;
    EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), c.text);
    ASSERT_EQ(boxes.size(), 1u) << c.text;
    EXPECT_NE(boxes[0].text.find(" " + std::to_string(c.line) + " 行目"), std::string::npos)
        << c.text << ": " << boxes[0].text;
  }
}

// An up file that is another file of the program (the composition file,
// the open log, the settings) would receive a copy of itself or damage it:
// by its path, a link or another name, it is refused, naming that file.
TEST_F(UpFileTest, AnUpFileThatIsAnotherFileOfTheProgramIsRefused) {
  NewWriteToBoard3();
  ProgramFilesBeside("log");
  struct Case {
    std::function<void()> place;
    const char* file;  // UTF-8, named in the box
    const char* name;
  };
  const Case cases[] = {
      {[&] { CopyText(App.ActiveProfile.UpFilePath, TextOf(App.TmpPath)); }, "tmp.txt", "書く文"},
      {[&] { std::filesystem::create_symlink(dir() / "tmp.txt", up()); }, "tmp.txt", "書く文"},
      {[&] { std::filesystem::create_hard_link(dir() / "tmp.txt", up()); }, "tmp.txt", "書く文"},
      {[&] { CopyText(App.ActiveProfile.UpFilePath, TextOf(App.LogPath)); }, "QN0101.LOG",
       "開いているログファイル"},
      {[&] { std::filesystem::create_symlink("QN0101.LOG", up()); }, "QN0101.LOG",
       "開いているログファイル"},
      {[&] { std::filesystem::create_symlink("velna.ini", up()); }, "velna.ini", "設定ファイル"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(up());
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
    Text("text\r\n");
    const std::string before = ReadBytes(dir() / c.file);
    c.place();
    boxes.clear();
    EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0) << c.name;
    EXPECT_EQ(ReadBytes(dir() / c.file), before) << c.name;
    ASSERT_EQ(boxes.size(), 1u) << c.name;
    EXPECT_NE(boxes[0].text.find(std::string(c.name)), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("同じファイル"), std::string::npos) << boxes[0].text;
  }
}

// A composition file swapped, while the editor ran, for a link to another
// file of the program (the settings, the open log) would post that file to
// the host: the append refuses it, naming the file.
TEST_F(UpFileTest, ACompositionFileThatIsAnotherFileOfTheProgramIsNotPosted) {
  NewWriteToBoard3();
  ProgramFilesBeside("log\r\n");
  for (const auto& [target, name] : {std::pair{"velna.ini", "設定ファイル"},
                                     std::pair{"QN0101.LOG", "開いているログファイル"}}) {
    std::filesystem::remove(dir() / "tmp.txt");
    std::filesystem::create_symlink(target, dir() / "tmp.txt");
    boxes.clear();
    EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0) << target;
    EXPECT_FALSE(std::filesystem::exists(up())) << target;
    ASSERT_EQ(boxes.size(), 1u) << target;
    EXPECT_NE(boxes[0].text.find(name), std::string::npos) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find("書く文のファイル"), std::string::npos) << boxes[0].text;
  }
}

// The new up file keeps the old one's permissions, and a symbolic link in
// the up file's place stays a link: the file it names gets the entry.
TEST_F(UpFileTest, TheUpFileKeepsItsModeAndALinkToItStays) {
  NewWriteToBoard3();
  Text("text\r\n");
  WriteBytes(dir() / "real.txt", "old");
  chmod((dir() / "real.txt").c_str(), 0604);
  std::filesystem::create_symlink("real.txt", up());
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
  EXPECT_TRUE(std::filesystem::is_symlink(up()));
  EXPECT_EQ(ReadBytes(dir() / "real.txt"), "oldew3;;y;\r\ntext\r\n" + kTerminator);
  struct stat st {};
  ASSERT_EQ(stat((dir() / "real.txt").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0604u);
  // Nothing else is left in the directory.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 3);  // tmp.txt, real.txt and the link up.txt
}

// A path that was too long for its field is never used cut.
TEST_F(UpFileTest, AnUpFilePathTooLongForItsFieldAppendsNothing) {
  NewWriteToBoard3();
  Text("text\r\n");
  App.UpFilePathTooLong = 7;
  App.ActiveProfile.UpFilePath[0] = '\0';
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("ネット 7（[Net- 7]）の UpFilePath が長すぎます"), std::string::npos)
      << boxes[0].text;
  // One that holds a control byte is told so.
  plat::kernel::testing::set_module_path((dir() / "velna").string());
  WriteBytes(dir() / "velna.ini", std::string("[Net- 7]\r\nUpFilePath=/tmp/up\0.txt\r\n", 35));
  boxes.clear();
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("ネット 7（[Net- 7]）の UpFilePath に制御文字（0x7F）"),
            std::string::npos)
      << boxes[0].text;
}

// A lock refused once, as when another instance has just put a new up file
// in place of the one opened, is tried again on the path's new file; one
// that stays refused is a file in use.
TEST_F(UpFileTest, ALockRefusedOnceIsTriedAgainOnTheNewFile) {
  using plat::kernel::testing::FileOperation;
  NewWriteToBoard3();
  WriteBytes(up(), "old");
  Text("text\r\n");
  plat::kernel::testing::fail_nth_file_operation(FileOperation::kLock, 1, EWOULDBLOCK);
  EXPECT_EQ(AppendNewWrite(App.MainWindow, kNewWriteMode), 1);
  EXPECT_TRUE(plat::kernel::testing::file_failure_happened());
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(ReadBytes(up()), "oldew3;;y;\r\ntext\r\n" + kTerminator);
}

}  // namespace
}  // namespace velna
