// The settings file beside the program: the program directory, the choice
// of the net profile for an opened log, the start-up loads and the writes.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "fixture.h"
#include "kernel/kernel_testing.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "support/ended_process.h"

namespace velna {
namespace {

using test::Sjis;

// Each test writes a velna.ini into its own program directory, runs the settings code and checks
// what reaches the global App state. The choice of a profile goes through Open, which sets the log
// title before SelectNetProfile reads it; the start-up loaders are called directly. For writes the
// direction turns: values are put into App, a writer runs, and the file's bytes and the recorded
// message boxes are checked. App keeps its values between calls, so several tests load twice to
// show that nothing lingers from the earlier load.
class SettingsTest : public test::ProgramTest {
 protected:
  // Takes UTF-8 text with bare LF line ends; Sjis makes it Shift_JIS with CRLF, which is why Ini()
  // is compared with CRLF text further down.
  void WriteIni(const std::string& utf8) { test::WriteBytes(dir() / "velna.ini", Sjis(utf8)); }
  std::string Ini() const { return test::ReadBytes(dir() / "velna.ini"); }
  // Only the title matters to the choice of a profile, so no log file of that name has to exist.
  void Open(const std::string& title) {
    CopyText(App.LogTitle, Sjis(title, false));
    SelectNetProfile();
  }
  std::string Handle() const { return std::string(TextOf(App.ActiveProfile.HANDLE)); }
};

// The other tests append file names straight to dir_sjis(), so it has to carry the separator as
// App.ModuleDir does.
TEST_F(SettingsTest, ModuleDirIsTheProgramDirectoryWithItsSeparator) {
  ASSERT_NE(LoadModuleDir(), nullptr);
  EXPECT_EQ(TextOf(App.ModuleDir), dir_sjis());
}

// The title AB0101.LOG begins with both A and AB. Profile 3 wins because it comes first, although
// the INDEX of profile 7 is the longer match.
TEST_F(SettingsTest, TheFirstMatchingProfileWins) {
  WriteIni(
      "[Net- 3]\nINDEX=A\nHANDLE=three\nUpFilePath=/up/three.up\nLogDir=/logs/three/\n"
      "[Net- 7]\nINDEX=AB\nHANDLE=seven\n");
  Open("AB0101.LOG");
  EXPECT_EQ(Handle(), "three");
  EXPECT_EQ(TextOf(App.ActiveProfile.INDEX), "A");
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), "/up/three.up");
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), "/logs/three/");
  EXPECT_EQ(TextOf(App.TmpPath), dir_sjis() + "tmp.txt");
}

// INDEX is compared with the start of the title, case included. The section number fills two
// columns, padded with a blank: "Net- 5" and "Net-20" are found, "Net-7" and "Net-07" are not.
TEST_F(SettingsTest, ProfileChoiceRules) {
  struct Case {
    const char* ini;
    const char* title;
    const char* handle;  // "" when no profile is chosen
  };
  const Case cases[] = {
      {"[Net- 1]\nINDEX=\nHANDLE=empty index\n[Net- 2]\nHANDLE=no index\n", "QN0101.LOG", ""},
      {"[Net- 1]\nINDEX=ABCDEFG\nHANDLE=too long\n", "ABC", ""},
      {"[Net- 1]\nINDEX=QN\nHANDLE=upper\n", "QN0101.LOG", "upper"},
      {"[Net- 1]\nINDEX=QN\nHANDLE=upper\n", "qn0101.log", ""},
      {"[Net-7]\nINDEX=QN\nHANDLE=bad name\n[Net-07]\nINDEX=QN\nHANDLE=bad name\n", "QN0101.LOG",
       ""},
      {"[Net-20]\nINDEX=翠\nHANDLE=翠灯\n", "翠灯.LOG", "翠灯"},
      {"[Net- 5]\nINDEX=QN0101.LOG\nHANDLE=whole title\n", "QN0101.LOG", "whole title"},
  };
  for (const Case& c : cases) {
    WriteIni(c.ini);
    // The rounds share one App, so a round that expects "" after one that chose "upper" also shows
    // that the earlier handle is cleared.
    Open(c.title);
    EXPECT_EQ(Handle(), Sjis(c.handle, false)) << c.ini << " / " << c.title;
  }
}

// A value that begins with a NUL byte reads as empty, and an empty INDEX
// would match every log.
TEST_F(SettingsTest, AnIndexBeginningWithNulIsNeverChosen) {
  // The length is given because the literal holds a NUL, where a string built from the bare
  // pointer would end. It must be counted again whenever the text changes.
  test::WriteBytes(dir() / "velna.ini",
                   std::string("[Net- 1]\r\nINDEX=\0QN\r\nHANDLE=nul\r\n[Net- 2]\r\nINDEX=\"\"\r\n"
                               "HANDLE=quoted\r\n[Net- 3]\r\nINDEX=QN\r\nHANDLE=three\r\n",
                               102));
  Open("QN0101.LOG");
  EXPECT_EQ(Handle(), "three");
  // No INDEX here begins XY, so a handle of "nul" or "quoted" would mean that an empty INDEX had
  // matched.
  Open("XY0101.LOG");
  EXPECT_EQ(Handle(), "");
}

// A NUL in a path of the profile (which the settings file gives back as
// DEL) never makes the program use the path cut short there: the up file
// path is not used, as one too long for its field.
TEST_F(SettingsTest, AnUpFilePathHoldingANulIsNotUsed) {
  test::WriteBytes(dir() / "velna.ini",
                   std::string("[Net- 1]\r\nINDEX=QN\r\nUpFilePath=/tmp/up\0.txt\r\n", 45));
  Open("QN0101.LOG");
  EXPECT_EQ(App.UpFilePathTooLong, 1);
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), "");
}

TEST_F(SettingsTest, WithoutAMatchingProfileTheFallbacksApply) {
  WriteIni("[Net- 1]\nINDEX=ZZ\nHANDLE=other\nLogDir=/logs/\n");
  // Plants a leftover character, so that the empty LogDir expected below has to come from the load
  // clearing it.
  App.ActiveProfile.LogDir[0] = 'x';
  Open("QN0101.LOG");
  EXPECT_EQ(Handle(), "");
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), dir_sjis() + "up.txt");
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), "");
  EXPECT_EQ(TextOf(App.EditorCommand), "notepad.exe");
}

// The up.txt fallback belongs to the case without a profile. Once a profile is chosen, its empty
// value stands.
TEST_F(SettingsTest, AChosenProfileKeepsAnEmptyUpFilePath) {
  WriteIni("[Net- 2]\nINDEX=QN\nHANDLE=me\nUpFilePath=\n");
  Open("QN0101.LOG");
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), "");
}

TEST_F(SettingsTest, EditorCommandComesFromTheSettingsOrTheDefault) {
  WriteIni("[EDITER]\nPATH=/usr/bin/mousepad --new-window\n");
  Open("X.LOG");
  EXPECT_EQ(TextOf(App.EditorCommand), "/usr/bin/mousepad --new-window");
  // An empty PATH counts as a missing one and brings the default back over the command loaded just
  // before.
  WriteIni("[EDITER]\nPATH=\n");
  Open("X.LOG");
  EXPECT_EQ(TextOf(App.EditorCommand), "notepad.exe");
}

// The character is dropped whatever it is: "/home/me/log/" loses its separator, but "/home/me/log"
// becomes "/home/me/lo". Only profile 1 is read, and the program directory that replaces a missing
// value keeps its separator.
TEST_F(SettingsTest, StartLogDirDropsTheLastCharacter) {
  struct Case {
    const char* ini;
    std::string log_dir;
  };
  const Case cases[] = {
      {"[Net- 1]\nLogDir=/home/me/log/\n", "/home/me/log"},
      {"[Net- 1]\nLogDir=/home/me/log\n", "/home/me/lo"},
      {"[Net- 1]\nLogDir=/home/ログ\n", Sjis("/home/ロ", false)},  // never half a character
      {"[Net- 2]\nLogDir=/other/\n", dir_sjis()},
  };
  for (const Case& c : cases) {
    WriteIni(c.ini);
    LoadStartLogDir();
    EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), c.log_dir) << c.ini;
  }
}

TEST_F(SettingsTest, QuoteHeaderDefaultsToTheFullWidthSign) {
  // No settings file has been written yet, so this covers a missing file; the next load covers an
  // empty value.
  LoadQuoteHeader();
  EXPECT_EQ(TextOf(App.QuoteHeader), "\x81\x84");
  WriteIni("[INYOHEADA]\nSTRING=\n");
  LoadQuoteHeader();
  EXPECT_EQ(TextOf(App.QuoteHeader), "\x81\x84");
  // The blank at the end of an unquoted value is lost in reading, so three bytes come back as two.
  WriteIni("[INYOHEADA]\nSTRING=>> \n");
  LoadQuoteHeader();
  EXPECT_EQ(TextOf(App.QuoteHeader), ">>");
  // Six characters of two bytes make 12 bytes; the first 8 bytes are exactly four characters.
  WriteIni("[INYOHEADA]\nSTRING=引用引用引用\n");  // cut to 8 bytes
  LoadQuoteHeader();
  EXPECT_EQ(TextOf(App.QuoteHeader), Sjis("引用引用", false));
}

TEST_F(SettingsTest, WritesReadBackUnchanged) {
  WriteIni("; kept comment\n[Net- 1]\nINDEX=QN\n");
  CopyText(App.EditorCommand, "/opt/editor \"two words\"");
  WriteEditorPath();
  CopyText(App.HeaderHandle, Sjis("ソフト表示", false));  // trail bytes 0x5C and 0x5B-like values
  // Trailing blanks of a plain value are lost in reading, as with the quote header, so these two
  // show that the writer protects them.
  CopyText(App.HeaderNickname, Sjis("ソフトさん  ", false));
  WriteHandleHeader();
  EXPECT_TRUE(boxes.empty());
  EXPECT_EQ(Ini().substr(0, 16), "; kept comment\r\n");

  char value[128];
  EXPECT_GT(ReadSetting("EDITER", "PATH", value), 0);
  EXPECT_EQ(TextOf(value), "/opt/editor \"two words\"");
  char nickname[41];
  // The handle is the key inside [HANDLE] and the nickname its value, so awkward bytes have to
  // survive on both sides of the equals sign.
  EXPECT_GT(ReadSetting("HANDLE", App.HeaderHandle, nickname), 0);
  EXPECT_EQ(TextOf(nickname), Sjis("ソフトさん  ", false));
  Open("QN0101.LOG");
  EXPECT_EQ(TextOf(App.EditorCommand), "/opt/editor \"two words\"");
}

TEST_F(SettingsTest, AHandleThatCannotBeStoredIsReported) {
  WriteIni("[HANDLE]\nold=name\n");
  const std::string before = Ini();
  // As a key, "a=b" would read back as key "a" with the value "b=name", so the write has to be
  // refused and the file left byte for byte as it was.
  CopyText(App.HeaderHandle, "a=b");
  CopyText(App.HeaderNickname, "name");
  WriteHandleHeader();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("HANDLE"), std::string::npos);
  EXPECT_EQ(Ini(), before);
}

// Every failure of the disk during a settings write, at every turn: the file
// is the old one and the user was told, or it is the new one and nothing
// was said.
TEST_F(SettingsTest, EveryFailedWriteLeavesTheOldFileAndIsTold) {
  using plat::kernel::testing::FileOperation;
  WriteIni("[EDITER]\nPATH=notepad.exe\n[Net- 1]\nINDEX=QN\n");
  const std::string before = Ini();
  CopyText(App.EditorCommand, "vi");
  for (const FileOperation kind :
       {FileOperation::kOpen, FileOperation::kRead, FileOperation::kWrite, FileOperation::kFlush,
        FileOperation::kRename}) {
    for (int n = 1;; ++n) {
      test::WriteBytes(dir() / "velna.ini", before);
      boxes.clear();
      plat::kernel::testing::fail_nth_file_operation(kind, n, n % 2 ? ENOSPC : EIO);
      WriteEditorPath();
      const bool failed = plat::kernel::testing::file_failure_happened();
      plat::kernel::testing::fail_nth_file_operation(kind, 0, 0);
      SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(kind) << ", n " << n);
      if (boxes.empty()) {
        EXPECT_EQ(Ini(), Sjis("[EDITER]\nPATH=vi\n[Net- 1]\nINDEX=QN\n"));
      } else {
        EXPECT_EQ(Ini(), before);
        EXPECT_NE(boxes[0].text.find("[EDITER]"), std::string::npos) << boxes[0].text;
        const char* reason = n % 2 ? "理由：ディスクの空きが足りません。"
                                   : "理由：ディスクの読み書きでエラーが起きました。";
        EXPECT_NE(boxes[0].text.find(reason), std::string::npos) << boxes[0].text;
      }
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir()),
                              std::filesystem::directory_iterator()),
                1)
          << "no temporary file is left";
      if (!failed) break;
      ASSERT_LT(n, 10);
    }
  }
}

// A settings file the user made read-only is not replaced, whatever the
// process's privileges: the write is refused with the system's reason.
TEST_F(SettingsTest, AReadOnlySettingsFileIsRefusedWithItsReason) {
  WriteIni("[EDITER]\nPATH=notepad.exe\n");
  const std::string before = Ini();
  std::filesystem::permissions(dir() / "velna.ini", std::filesystem::perms::owner_read |
                                                        std::filesystem::perms::group_read |
                                                        std::filesystem::perms::others_read);
  CopyText(App.EditorCommand, "vi");
  WriteEditorPath();
  EXPECT_EQ(Ini(), before);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find((dir() / "velna.ini").string()), std::string::npos);
  EXPECT_NE(boxes[0].text.find("理由：アクセスが拒否されました（読み取り専用"), std::string::npos)
      << boxes[0].text;
  struct stat st {};
  ASSERT_EQ(stat((dir() / "velna.ini").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0444u);
}

// A settings file that is, through a link, another file of the program is
// not written: the up file's entries and the log stay as they are.
TEST_F(SettingsTest, ASettingsFileThatIsAnotherFileOfTheProgramIsNotWritten) {
  test::WriteBytes(dir() / "up.txt", "ew3;;y;\r\nentry\r\n//\r\ns\r\n");
  test::WriteBytes(dir() / "QN0101.LOG", "log");
  CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
  CopyText(App.LogPath, dir_sjis() + "QN0101.LOG");
  CopyText(App.EditorCommand, "vi");
  for (const char* target : {"up.txt", "QN0101.LOG"}) {
    const std::string before = test::ReadBytes(dir() / target);
    std::filesystem::remove(dir() / "velna.ini");
    std::filesystem::create_symlink(target, dir() / "velna.ini");
    boxes.clear();
    WriteEditorPath();
    EXPECT_EQ(test::ReadBytes(dir() / target), before) << target;
    ASSERT_EQ(boxes.size(), 1u) << target;
    EXPECT_NE(boxes[0].text.find("同じファイルなので、書き込みませんでした"), std::string::npos)
        << boxes[0].text;
  }
}

TEST_F(SettingsTest, ATooLongProgramDirectoryIsNeverUsed) {
  // The path comes to exactly kMaxModuleDirLength bytes. Were the limit 60 and dir() 20 bytes
  // long, the name would have 39 letters: 20 + 1 + 39 = 60, and the separator makes 61.
  const std::filesystem::path deep =
      dir() / std::string(kMaxModuleDirLength - dir().string().size() - 1, 'd');
  MoveProgramTo(deep);
  EXPECT_EQ(LoadModuleDir(), nullptr);  // one byte too long with its separator
  EXPECT_EQ(TextOf(App.ModuleDir), "");

  // With no program directory these calls must neither read nor write elsewhere. A bare
  // "velna.ini" would land in the current directory, which is checked below as well.
  WriteEditorPath();
  LoadQuoteHeader();
  Open("QN0101.LOG");
  EXPECT_EQ(TextOf(App.TmpPath), "");
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), "");
  EXPECT_FALSE(std::filesystem::exists(deep / "velna.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "velna.ini"));
  EXPECT_FALSE(std::filesystem::exists("velna.ini"));

  ReportUnusableModuleDir();
  // A single box also shows that the write and the loads above stayed silent.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_NE(boxes[0].text.find("長すぎます"), std::string::npos);

  // One byte shorter fits, with room for every file name beside it.
  MoveProgramTo(dir() / std::string(kMaxModuleDirLength - dir().string().size() - 2, 'd'));
  ASSERT_NE(LoadModuleDir(), nullptr);
  EXPECT_EQ(TextOf(App.ModuleDir).size(), kMaxModuleDirLength);
  // Room for 80 bytes and the NUL; the 12-byte name has to fit behind the longest directory
  // allowed.
  char path[81];
  EXPECT_TRUE(ModuleFilePath("__signat.ure", path));
}

TEST_F(SettingsTest, AProgramDirectoryWithoutAShiftJisNameIsNeverUsed) {
  // The letter u with diaeresis has no Shift_JIS code, so the directory's name cannot be held in
  // App.ModuleDir.
  MoveProgramTo(dir() / "\u00fc");
  EXPECT_EQ(LoadModuleDir(), nullptr);
  EXPECT_EQ(TextOf(App.ModuleDir), "");
  ReportUnusableModuleDir();
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_NE(boxes[0].text.find("使えない文字"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].text.find("長すぎ"), std::string::npos);
}

// A path one byte over its 80-byte field is never used cut: the profile's
// up file is then empty and its log directory the program's, and the
// profile is named for the append and the log dialog. Other values are cut.
TEST_F(SettingsTest, APathTooLongForItsFieldIsNeverUsedCut) {
  // With the slash, fits is 80 bytes and over is 81, one on each side of the limit.
  const std::string fits = "/" + std::string(79, 'u');
  const std::string over = "/" + std::string(80, 'u');
  WriteIni("[Net- 4]\nINDEX=QN\nHANDLE=" + std::string(30, 'h') + "\nUpFilePath=" + over +
           "\nLogDir=" + over + "/\n");
  Open("QN0101.LOG");
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), "");
  // The mark holds the number of the profile whose path was refused; 0 means that there is none.
  EXPECT_EQ(App.UpFilePathTooLong, 4);
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), dir_sjis());
  EXPECT_EQ(App.LogDirTooLong, 4);
  EXPECT_EQ(Handle(), std::string(20, 'h'));
  // At start-up, profile 1's directory.
  WriteIni("[Net- 1]\nLogDir=" + over + "\n");
  // Dropping the last character would bring these 81 bytes down to 80, yet the value is refused:
  // its length is judged as read.
  LoadStartLogDir();
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), dir_sjis());
  EXPECT_EQ(App.LogDirTooLong, 1);
  // Values that fit are used, and the marks go.
  WriteIni("[Net- 4]\nINDEX=QN\nUpFilePath=" + fits + "\nLogDir=" + fits.substr(1) + "/\n");
  Open("QN0101.LOG");
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), fits);
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), fits.substr(1) + "/");
  EXPECT_EQ(App.UpFilePathTooLong, 0);
  EXPECT_EQ(App.LogDirTooLong, 0);
}

// The editor command is a path too: one over its 127 bytes is never run cut.
TEST_F(SettingsTest, AnEditorCommandTooLongForItsFieldIsNeverUsedCut) {
  struct Case {
    std::size_t length;
    std::int16_t too_long;
    std::string command;
  };
  const std::string fits = "/" + std::string(126, 'e');
  // 127 is the longest command that fits and 128 the first that does not; 600 is far past the
  // field. A refused command is left empty and is not replaced by the default editor.
  const Case cases[] = {{127, 0, fits}, {128, 1, ""}, {600, 1, ""}};
  for (const Case& c : cases) {
    WriteIni("[EDITER]\nPATH=/" + std::string(c.length - 1, 'e') + "\n");
    Open("QN0101.LOG");
    EXPECT_EQ(App.EditorCommandTooLong, c.too_long) << c.length;
    EXPECT_EQ(TextOf(App.EditorCommand), c.command) << c.length;
  }
  WriteIni("[EDITER]\nPATH=\n");
  Open("QN0101.LOG");
  EXPECT_EQ(App.EditorCommandTooLong, 0);
  EXPECT_EQ(TextOf(App.EditorCommand), "notepad.exe");
}

// The temporary file of a settings write whose writer died is removed when
// the program starts; one of a living writer stays.
TEST_F(SettingsTest, DeadWritersTemporariesAreRemovedAtStartUp) {
  WriteIni("[Net- 1]\nINDEX=QN\n");
  const pid_t dead = test::EndedProcessId();
  const auto temp = [&](pid_t pid) {
    return dir() / ("velna.ini.tmp-" + std::to_string(pid) + "-AbCdEf");
  };
  test::WriteBytes(temp(dead), "half a settings file");
  test::WriteBytes(temp(1), "a living writer's");
  RemoveDeadWrites();
  EXPECT_FALSE(std::filesystem::exists(temp(dead)));
  EXPECT_TRUE(std::filesystem::exists(temp(1)));
  EXPECT_EQ(Ini(), Sjis("[Net- 1]\nINDEX=QN\n"));
}

}  // namespace
}  // namespace velna
