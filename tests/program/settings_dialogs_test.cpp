// The settings dialogs in-process on the headless screen, opened by their
// menu commands and used through scripts: the net profile dialog's number,
// warning, confirmation and write; the editor, quote header and handle
// header dialogs; and what the next reads of the settings file find.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "automation/automation.h"
#include "fixture.h"
#include "gdi/gdi_internal.h"
#include "kernel/codepage.h"
#include "kernel/kernel_testing.h"
#include "kernel/process.h"
#include "platform/program.h"
#include "resources/command_ids.h"
#include "settings/settings_file.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/templates.h"
#include "user/testing.h"

namespace velna {
namespace {

using test::Sjis;

// Exercises the settings dialogs by script and then compares three things: the message boxes
// shown, the bytes of velna.ini and the fields of App. Run chooses the menu command from the hook
// "open" and plays the rest of the script against the dialog; further hooks let a test look at or
// change controls at an exact step. Boxes take their answers from a queue and get Yes once it is
// empty, so a test that sets no answers confirms everything. Settings are read back either as raw
// bytes or through the program's own readers, which shows what a later start or log opening would
// get.
constexpr int kNumberBar = 254;
constexpr int kNumberText = 255;

class SettingsDialogTest : public test::ShellTest {
 protected:
  void SetUp() override {
    test::ShellTest::SetUp();
    // Message boxes are answered in turn from `answers`, then with Yes.
    plat::user::set_message_box_hook(
        [this](HWND, const std::string& text, const std::string& caption, UINT type) {
          boxes.push_back({plat::kernel::cp932_to_utf8_lossy(text),
                           plat::kernel::cp932_to_utf8_lossy(caption), type});
          if (answers.empty()) return IDYES;
          const int answer = answers.front();
          answers.pop_front();
          return answer;
        });
  }
  void WriteIni(const std::string& utf8) { test::WriteBytes(dir() / "velna.ini", Sjis(utf8)); }
  std::string Ini() const { return test::ReadBytes(dir() / "velna.ini"); }

  // Runs `script` with "call open" choosing menu command `command`, "call
  // check" running `check` inside the open dialog, and further hooks.
  void Run(WPARAM command, const std::string& script,
           const std::function<void(HWND dialog)>& check = nullptr,
           std::map<std::string, std::function<void()>> hooks = {}) {
    // SendMessage returns after the command has been handled. "open" and "check" replace hooks of
    // the same name passed in by the caller.
    hooks["open"] = [command] { SendMessage(App.MainWindow, WM_COMMAND, command, 0); };
    // A script that says "call check" needs a `check`: calling an empty std::function throws.
    // Holding it by reference is enough, because the script ends before Run returns.
    hooks["check"] = [&check] { check(GetActiveWindow()); };
    EXPECT_EQ(plat::automation::run_script("call open\n" + script, hooks), "") << script;
  }

  static std::string Text(HWND dialog, int id) {
    char text[256];
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }

  // Used from the front. Answers left over from one run would be taken by the next, so a test that
  // loops assigns the queue anew.
  std::deque<int> answers;
};

// ---- Net profile dialog -----------------------------------------------------

// Types the four fields in tab order (INDEX, UpFilePath, HANDLE, LogDir as
// the template has them) and presses Enter for "完了".
std::string TypeProfile(const std::string& index, const std::string& up_file,
                        const std::string& handle, const std::string& log_dir) {
  // An empty field is tabbed over and stays blank as the dialog opened it. For ("QN", "", "",
  // "/logs") the script is: type QN, three Tabs, type /logs, Enter.
  std::string script;
  for (const std::string* field : {&index, &up_file, &handle, &log_dir}) {
    // Compares addresses, not texts, so a later field equal to the index still gets its Tab.
    if (field != &index) script += "key Tab\n";
    if (!field->empty()) script += "type " + *field + "\n";
  }
  return script + "key Enter\n";
}

// Moves the number from 1 to `number` as single steps to the right would.
std::string ChooseNumber(int number) {
  // Relies on the dialog opening at 1: number 3 takes two steps, number 1 none.
  std::string script;
  for (int n = 1; n < number; ++n) script += "call right\n";
  return script;
}

class ProfileDialogTest : public SettingsDialogTest {
 protected:
  // "call right" is one step to the right on the number's scroll bar.
  void RunProfile(const std::string& script, const std::function<void(HWND)>& check = nullptr,
                  std::map<std::string, std::function<void()>> hooks = {}) {
    hooks["right"] = [] { Scroll(GetActiveWindow(), SB_LINEDOWN); };
    Run(IDM_PROFILE, script, check, std::move(hooks));
  }
  // The message goes to the dialog, as a scroll bar control notifies its parent. The thumb
  // position is in the low word of lParam and the bar's handle in the high word, the 16-bit
  // Windows layout.
  static void Scroll(HWND dialog, WPARAM code, int thumb = 0) {
    const HWND bar = GetDlgItem(dialog, kNumberBar);
    SendMessage(dialog, WM_HSCROLL, code, MAKELPARAM(thumb, bar.value));
  }
};

TEST_F(ProfileDialogTest, OpensAtOneAndEveryScrollCodeStaysWithinOneToTwenty) {
  struct Case {
    int from;
    WPARAM code;
    int to;
  };
  // A line moves by 1 and a page by 10, held within 1 to 20: 15 + 10 = 25 becomes 20, 9 + 10 stays
  // 19, 12 - 10 gives 2. The thumb, top, bottom and end codes leave the number alone.
  const Case cases[] = {
      {1, SB_LINEUP, 1},     {1, SB_LINEDOWN, 2},   {20, SB_LINEDOWN, 20}, {19, SB_LINEDOWN, 20},
      {15, SB_PAGEDOWN, 20}, {10, SB_PAGEDOWN, 20}, {9, SB_PAGEDOWN, 19},  {5, SB_PAGEUP, 1},
      {11, SB_PAGEUP, 1},    {12, SB_PAGEUP, 2},    {7, SB_THUMBTRACK, 7}, {7, SB_THUMBPOSITION, 7},
      {7, SB_TOP, 7},        {7, SB_BOTTOM, 7},     {7, SB_ENDSCROLL, 7},
  };
  RunProfile("call check\nkey Escape\n", [&](HWND dialog) {
    const HWND bar = GetDlgItem(dialog, kNumberBar);
    int low = 0;
    int high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 20);
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 1);
    EXPECT_EQ(Text(dialog, kNumberText), "1");
    for (int field : {250, 251, 252, 253}) EXPECT_EQ(Text(dialog, field), "") << field;
    // TypeProfile depends on this: it types the first field without a Tab before it.
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 250));
    for (const Case& c : cases) {
      // Sets the starting position on the bar alone. The expected results hold only if the handler
      // works from the bar's position and not from a number of its own.
      SetScrollPos(bar, SB_CTL, c.from, TRUE);
      Scroll(dialog, c.code, 15);  // a thumb dragged to 15 springs back
      EXPECT_EQ(GetScrollPos(bar, SB_CTL), c.to) << c.from << " code " << c.code;
      EXPECT_EQ(Text(dialog, kNumberText), std::to_string(c.to)) << c.from << " code " << c.code;
    }
  });
  EXPECT_FALSE(std::filesystem::exists(dir() / "velna.ini"));
  EXPECT_TRUE(boxes.empty());
}

// Focus starts on the first field, so three Tabs reach the last field, the fourth one more stop,
// and the fifth the scroll bar.
TEST_F(ProfileDialogTest, TabReachesTheScrollBarLastAndItsKeysMoveTheNumber) {
  RunProfile(
      "key Tab\nkey Tab\nkey Tab\nkey Tab\nkey Tab\n"
      "key Right\nkey PageDown\nkey Left\nkey Home\ncall check\nkey Escape\n",
      [](HWND dialog) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kNumberBar));
        // Home sends SB_TOP, which the dialog ignores, so the 11 reached by Left stays.
        EXPECT_EQ(GetScrollPos(GetDlgItem(dialog, kNumberBar), SB_CTL), 11);  // 2, 12, 11, 11
        EXPECT_EQ(Text(dialog, kNumberText), "11");
      });
}

TEST_F(ProfileDialogTest, WritesTheTypedValuesInOrderAfterTheConfirmation) {
  RunProfile(ChooseNumber(2) + TypeProfile("qnヂ", "/up/qn.up", "翠風", "/logs/qn"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "Set");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO));
  // The number is padded to two places, as in the section name "Net- 2". Box and file both list
  // HANDLE before UpFilePath, unlike the tab order, so swapped fields would show up here.
  EXPECT_EQ(boxes[0].text,
            " 2番目に、\n"
            "　ネット識別文字　　　QNヂ\n"
            "　ハンドル　　　　　　翠風\n"
            "　アップファイルパス　/up/qn.up\n"
            "　ログディレクトリ　　/logs/qn/\n"
            "で、宜しいですか？");
  // "ヂ" keeps its trail byte 0x61, the value of a lower-case "a".
  EXPECT_EQ(Ini(), Sjis("[Net- 2]\nINDEX=QNヂ\nHANDLE=翠風\nUpFilePath=/up/qn.up\n"
                        "LogDir=/logs/qn/\n"));
}

// The fields scroll sideways, so a value as long as its field's limit is
// typed whole, however narrow the field: nothing is cut at its width.
TEST_F(ProfileDialogTest, ValuesUpToTheirLimitAreTypedWholeInNarrowFields) {
  const std::string up_file = "/home/member/communication/uploads/" + std::string(45, 'u');
  const std::string log_dir = "/home/member/communication/logs/" + std::string(47, 'd');
  const std::string handle = std::string(10, 'h') + "翠風翠風翠";
  ASSERT_EQ(up_file.size(), 80u);
  ASSERT_EQ(log_dir.size(), 79u);  // the separator makes 80
  RunProfile(TypeProfile("ABCDEFGH", up_file, handle, log_dir), [&](HWND) {});
  EXPECT_EQ(Ini(), Sjis("[Net- 1]\nINDEX=ABCDEFGH\nHANDLE=" + handle + "\nUpFilePath=" + up_file +
                        "\nLogDir=" + log_dir + "/\n"));
}

TEST_F(ProfileDialogTest, IndexIsUpperCasedAndLogDirEndsInOneSeparator) {
  struct Case {
    const char* index;
    const char* log_dir;
    const char* stored_index;
    const char* stored_log_dir;
  };
  // Upper-casing has to step over double-byte characters whole, or a trail byte with the value of
  // a small letter would turn one character into another. The full-width ｑ is double-byte too and
  // stays small.
  const Case cases[] = {
      {"qn", "/logs", "QN", "/logs/"},
      {"Ab1z", "/logs/", "AB1Z", "/logs/"},
      {"ヂqホｑ", "/", "ヂQホｑ", "/"},  // trail bytes 0x61 and 0x7A stay
      {"", "", "", "/"},
  };
  for (const Case& c : cases) {
    // All cases write profile 1. From the second on, the stored INDEX brings up the overwrite
    // warning, which the empty answer queue meets with Yes.
    RunProfile(TypeProfile(c.index, "", "", c.log_dir));
    // Sized for the longest value and its terminator: 8 + 1 here, 80 + 1 for the directory.
    char index[9];
    char log_dir[81];
    ReadSetting("Net- 1", "INDEX", index);
    ReadSetting("Net- 1", "LogDir", log_dir);
    EXPECT_EQ(TextOf(index), Sjis(c.stored_index, false)) << c.index;
    EXPECT_EQ(TextOf(log_dir), c.stored_log_dir) << c.log_dir;
  }
}

TEST_F(ProfileDialogTest, TheWarningComesOnlyForANumberWhoseIndexIsStored) {
  struct Case {
    const char* ini;
    bool warns;
  };
  // A non-empty INDEX alone decides; other stored keys do not count. "Net-3" without the blank is
  // a different section from "Net- 3", so the last case finds nothing stored for number 3.
  const Case cases[] = {
      {"[Net- 3]\nINDEX=QN\nHANDLE=old\n", true},
      {"[Net- 3]\nINDEX=\nHANDLE=old\nUpFilePath=/old.up\nLogDir=/old/\n", false},
      {"[Net- 3]\nHANDLE=old\n", false},
      {"[Net- 4]\nINDEX=QN\n[Net-3]\nINDEX=QN\n", false},
  };
  for (const Case& c : cases) {
    WriteIni(c.ini);
    boxes.clear();
    RunProfile(ChooseNumber(3) + TypeProfile("NEW", "", "", ""));
    ASSERT_EQ(boxes.size(), c.warns ? 2u : 1u) << c.ini;
    if (c.warns) {
      EXPECT_EQ(boxes[0].caption, "警告");
    }
    EXPECT_EQ(boxes.back().caption, "Set");
    char index[9];
    ReadSetting("Net- 3", "INDEX", index);
    EXPECT_EQ(TextOf(index), "NEW") << c.ini;
  }
}

TEST_F(ProfileDialogTest, TheWarningShowsTheStoredValuesWholeAndTheConfirmationTheTyped) {
  // Every stored value is at full length, 80 bytes for both paths (1 + 78 + 1 for the directory),
  // so a short buffer on the way to the box would cut one.
  const std::string up(80, 'u');
  const std::string log = "/" + std::string(78, 'l') + "/";
  WriteIni("[Net-20]\nINDEX=ABCDEFGH\nHANDLE=ハンドルハンドルハン\nUpFilePath=" + up +
           "\nLogDir=" + log + "\n");
  RunProfile(ChooseNumber(20) + TypeProfile("ab", "/u", "h", ""));
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].caption, "警告");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO));
  EXPECT_EQ(boxes[0].text,
            "その番号にはすでに、\n"
            "　ネット識別文字　　　ABCDEFGH\n"
            "　ハンドル　　　　　　ハンドルハンドルハン\n"
            "　アップファイルパス　" +
                up +
                "\n"
                "　ログディレクトリ　　" +
                log +
                "\n"
                "が、割り当てられていますが\n"
                "上書きして宜しいですか？");
  // The box shows the values as they will be stored, already upper-cased and with the separator,
  // not as they were typed.
  EXPECT_EQ(boxes[1].text,
            "20番目に、\n"
            "　ネット識別文字　　　AB\n"
            "　ハンドル　　　　　　h\n"
            "　アップファイルパス　/u\n"
            "　ログディレクトリ　　/\n"
            "で、宜しいですか？");
  // Shorter values replace the longer ones; an empty LogDir becomes "/".
  EXPECT_EQ(Ini(), Sjis("[Net-20]\nINDEX=AB\nHANDLE=h\nUpFilePath=/u\nLogDir=/\n"));
}

TEST_F(ProfileDialogTest, NoAtEitherQuestionAndCancelLeaveTheFileAsItWas) {
  // The comment line and the second section are there so that a rewrite of the file would be
  // noticed even if the profile's values came out the same.
  const std::string ini = "; mine\n[Net- 1]\nINDEX=QN\nHANDLE=old\n[EDITER]\nPATH=ed\n";
  struct Case {
    std::deque<int> answers;
    std::string finish;
    std::size_t boxes;
  };
  const Case cases[] = {
      {{IDNO}, "key Enter\n", 1},
      {{IDYES, IDNO}, "key Enter\n", 2},
      {{}, "key Escape\n", 0},
      {{}, "sys Profile close\n", 0},
  };
  for (const Case& c : cases) {
    WriteIni(ini);
    const std::string before = Ini();
    boxes.clear();
    // INDEX is stored, so the first answer goes to the warning and the second to the confirmation.
    // No to the warning means the confirmation is not asked: one box instead of two.
    answers = c.answers;
    RunProfile("type XX\n" + c.finish);
    EXPECT_EQ(boxes.size(), c.boxes) << c.finish;
    EXPECT_EQ(Ini(), before) << c.finish;
  }
}

TEST_F(ProfileDialogTest, ALogDirWithNoRoomForTheSeparatorIsRefusedAndCanBeMended) {
  // With the separator, 80 bytes would become 81, one more than a stored LogDir can have. 79 bytes
  // and the separator just fit.
  const std::string full(80, 'd');
  RunProfile(
      "type QN\ncall long\nkey Enter\ncall check\ncall shorter\nkey Enter\n",
      [&](HWND dialog) {
        // Refused before any question; the dialog is still open, its values kept.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].caption, "入力エラー");
        EXPECT_NE(boxes[0].text.find("長すぎます"), std::string::npos);
        EXPECT_EQ(Text(dialog, 250), "QN");
        EXPECT_FALSE(std::filesystem::exists(dir() / "velna.ini"));
      },
      {{"long", [&] { SetDlgItemText(GetActiveWindow(), 253, full.c_str()); }},
       {"shorter", [&] { SetDlgItemText(GetActiveWindow(), 253, full.substr(1).c_str()); }}});
  // The refusal and then the confirmation: the mended value goes through the same open dialog,
  // with the index typed earlier still in place.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].caption, "Set");
  char log_dir[81];
  ReadSetting("Net- 1", "LogDir", log_dir);
  EXPECT_EQ(TextOf(log_dir), full.substr(0, 79) + "/");
}

TEST_F(ProfileDialogTest, AWrittenProfileIsChosenAtTheNextOpeningNotAtOnce) {
  const NetProfile before = App.ActiveProfile;
  RunProfile(ChooseNumber(5) + TypeProfile("zz", "/up/zz.up", "me", "/logs/zz"));
  EXPECT_EQ(TextOf(App.ActiveProfile.HANDLE), TextOf(before.HANDLE));
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), TextOf(before.LogDir));

  // The profile is found by its INDEX matching the start of the log's title, so a ZZ title picks
  // the profile just written as number 5.
  CopyText(App.LogTitle, "ZZ0101.LOG");
  SelectNetProfile();
  EXPECT_EQ(TextOf(App.ActiveProfile.INDEX), "ZZ");
  EXPECT_EQ(TextOf(App.ActiveProfile.HANDLE), "me");
  EXPECT_EQ(TextOf(App.ActiveProfile.UpFilePath), "/up/zz.up");
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), "/logs/zz/");

  // Profile 1's LogDir is where the next start's log dialog opens.
  RunProfile(TypeProfile("QN", "", "", "/logs/qn"));
  LoadStartLogDir();
  // The file holds "/logs/qn/", but the start directory comes without the closing separator,
  // unlike the LogDir a log opening loads.
  EXPECT_EQ(TextOf(App.ActiveProfile.LogDir), "/logs/qn");
}

// The four keys go in one replacement of the settings file: when it
// cannot be made, none of them is written and the user is told.
TEST_F(ProfileDialogTest, TheFourKeysLandTogetherOrNotAtAll) {
  using plat::kernel::testing::FileOperation;
  const std::string ini = "[Net- 1]\nINDEX=OLD\nHANDLE=old\nUpFilePath=/old.up\nLogDir=/old/\n";
  // A failed write stops the new contents from being completed; a failed rename stops the finished
  // contents from taking the old file's place. The old file has to survive both.
  for (const FileOperation operation : {FileOperation::kWrite, FileOperation::kRename}) {
    WriteIni(ini);
    const std::string before = Ini();
    boxes.clear();
    // The failure is armed by a hook once the dialog is open, so file operations made while
    // opening it do not use up the count.
    RunProfile("call fail\n" + TypeProfile("NEW", "/new.up", "new", "/new"), nullptr,
               {{"fail", [operation] {
                   plat::kernel::testing::fail_nth_file_operation(operation, 1, ENOSPC);
                 }}});
    // Without this check, an unchanged file could also mean that nothing had been saved at all.
    EXPECT_TRUE(plat::kernel::testing::file_failure_happened());
    EXPECT_EQ(Ini(), before);
    ASSERT_FALSE(boxes.empty());
    EXPECT_NE(boxes.back().text.find("何も変えていません"), std::string::npos) << boxes.back().text;
  }
  // The write itself is one replacement: the file changes once.
  WriteIni(ini);
  // Arms the second rename. A save that renames once does not reach it, so it succeeds; a save key
  // by key would run into it.
  RunProfile("call fail\n" + TypeProfile("NEW", "/new.up", "new", "/new"), nullptr,
             {{"fail", [] {
                 plat::kernel::testing::fail_nth_file_operation(FileOperation::kRename, 2, EIO);
               }}});
  EXPECT_FALSE(plat::kernel::testing::file_failure_happened());
  EXPECT_EQ(Ini(), Sjis("[Net- 1]\nINDEX=NEW\nHANDLE=new\nUpFilePath=/new.up\nLogDir=/new/\n"));
}

// An up file that is another file of the program (the composition file,
// emptied by every composition; the open log; the settings or the window
// places, which every write replaces) would lose its entries or damage that
// file: the dialog refuses it as typed, by its path or a link, naming that
// file, before it asks whether to overwrite the number's stored values, and
// stays open with the typed path.
TEST_F(ProfileDialogTest, AnUpFilePathNamingAnotherFileOfTheProgramIsRefused) {
  const std::string d = dir().string();
  WriteIni("[Net- 1]\nINDEX=OLD\nHANDLE=old\nUpFilePath=/old.up\nLogDir=/old/\n");
  const std::string stored = Ini();
  test::WriteBytes(dir() / "QN0101.LOG", "log");
  CopyText(App.LogPath, d + "/QN0101.LOG");
  std::filesystem::create_symlink(dir() / "tmp.txt", dir() / "link.txt");
  std::filesystem::create_symlink("QN0101.LOG", dir() / "log-link.txt");
  const struct {
    std::string path;
    const char* named;  // in the box
  } cases[] = {
      {d + "/tmp.txt", "tmp.txt"},
      {d + "/./tmp.txt", "tmp.txt"},
      {d + "/link.txt", "tmp.txt"},
      {d + "/QN0101.LOG", "開いているログファイル"},
      {d + "/log-link.txt", "開いているログファイル"},
      {d + "/velna.ini", "velna.ini"},
      {d + "/window_places.ini", "window_places.ini"},
  };
  for (const auto& c : cases) {
    boxes.clear();
    RunProfile(TypeProfile("QN", c.path, "me", "/logs") + "call check\nkey Escape\n",
               [&](HWND dialog) {
                 ASSERT_EQ(boxes.size(), 1u) << c.path;
                 EXPECT_EQ(boxes[0].caption, "入力エラー");
                 EXPECT_NE(boxes[0].text.find(c.named), std::string::npos) << boxes[0].text;
                 EXPECT_NE(boxes[0].text.find("同じファイル"), std::string::npos) << boxes[0].text;
                 EXPECT_EQ(Text(dialog, 251), c.path);
               });
    EXPECT_EQ(Ini(), stored) << c.path;
  }
  // Another file of the directory is taken.
  RunProfile(TypeProfile("QN", d + "/up.txt", "me", "/logs"));
  char up[81];
  ReadSetting("Net- 1", "UpFilePath", up);
  EXPECT_EQ(TextOf(up), d + "/up.txt");
}

// A control byte pasted into a field of a settings dialog (a line break
// the settings file cannot hold, or any other that no name, path or header
// may carry) is refused as the dialog refuses other input: a box naming the
// field, the dialog still open with the text, the settings file unchanged.
TEST_F(SettingsDialogTest, AControlByteInAnyFieldIsRefusedNamingTheField) {
  WriteIni("[EDITER]\nPATH=vi\n[INYOHEADA]\nSTRING=>\n");
  const std::string before = Ini();
  const struct {
    WPARAM command;
    int field;
    const char* name;  // in the box
  } fields[] = {
      {IDM_PROFILE, 250, "ネットの識別文字列"}, {IDM_PROFILE, 251, "アップファイルパス"},
      {IDM_PROFILE, 252, "ハンドル名"},         {IDM_PROFILE, 253, "ログのディレクトリ"},
      {IDM_EDITOR, 400, "エディター"},          {IDM_QUOTEHEADER, 701, "引用ヘッダ"},
      {IDM_HANDLEHEADER, 600, "ハンドル"},      {IDM_HANDLEHEADER, 601, "呼び名"},
  };
  for (const auto& f : fields) {
    for (const std::string& bad : {std::string("a\r\nb"),
                                   std::string("a\x01"
                                               "b"),
                                   std::string("a\x7f"
                                               "b")}) {
      boxes.clear();
      const std::string pasted = "QN" + bad;
      Run(f.command, "call fill\nkey Enter\ncall check\nkey Escape\n",
          [&](HWND dialog) {
            ASSERT_EQ(boxes.size(), 1u) << f.name << " " << bad;
            EXPECT_EQ(boxes[0].caption, "入力エラー");
            EXPECT_NE(boxes[0].text.find(f.name), std::string::npos) << boxes[0].text;
            EXPECT_NE(boxes[0].text.find("制御文字"), std::string::npos) << boxes[0].text;
            EXPECT_EQ(Text(dialog, f.field), pasted) << f.name;
          },
          {{"fill", [&] {
              const HWND dialog = GetActiveWindow();
              // Every other field of the dialog holds something that can be stored.
              for (int other : {250, 601}) SetDlgItemText(dialog, other, "QN");
              SetDlgItemText(dialog, f.field, pasted.c_str());
            }}});
      EXPECT_EQ(Ini(), before) << f.name;
    }
  }
  // Nothing refused is in force either.
  for (const std::string_view setting : {TextOf(App.EditorCommand), TextOf(App.QuoteHeader)})
    EXPECT_EQ(setting.find_first_of("\r\x01\x7f"), std::string_view::npos) << setting;
}

// ---- Editor, quote header and handle header dialogs -------------------------

constexpr int kEditorField = 400;

TEST_F(SettingsDialogTest, TheEditorIsChosenInTheFileDialogAndRegistered) {
  const std::filesystem::path editor = dir() / "myedit";
  test::WriteBytes(editor, "#!/bin/sh\n");
  // Adds the execute bit, making the chosen file a runnable program as an editor would be.
  std::filesystem::permissions(editor, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  const std::string path = dir_sjis() + "myedit";

  // The first time, a cancelled file dialog leaves the field empty.
  Run(IDM_EDITOR, "button 参照\nkey Escape\ncall check\nbutton 取り消し\n",
      [&](HWND dialog) { EXPECT_EQ(Text(dialog, kEditorField), ""); });
  // The flag tells how the dialog was left: 0 after cancelling, 1 after registering.
  EXPECT_EQ(App.EditorDialogOk, 0);

  Run(IDM_EDITOR,
      "button 参照\ntype " + dir().string() + "/myedit\nkey Enter\ncall check\nbutton 登録\n",
      [&](HWND dialog) {
        EXPECT_EQ(Text(dialog, kEditorField), path);
        EXPECT_EQ(TextOf(App.EditorFileTitle), "myedit");
        // Choosing a file fills the field and the title; the command in use changes on
        // registering, so cancelling at this point would lose nothing.
        EXPECT_EQ(TextOf(App.EditorCommand), "notepad.exe");  // not yet
      });
  EXPECT_EQ(App.EditorDialogOk, 1);
  EXPECT_EQ(TextOf(App.EditorCommand), path);
  char stored[128];
  ReadSetting("EDITER", "PATH", stored);
  EXPECT_EQ(TextOf(stored), path);

  // The next opening shows nothing; a cancelled file dialog then shows the
  // path kept from before, and cancelling the dialog changes nothing.
  Run(IDM_EDITOR, "call check\nbutton 参照\nkey Escape\ncall kept\nbutton 取り消し\n",
      [&](HWND dialog) { EXPECT_EQ(Text(dialog, kEditorField), ""); },
      {{"kept", [&] { EXPECT_EQ(Text(GetActiveWindow(), kEditorField), path); }}});
  EXPECT_EQ(App.EditorDialogOk, 0);
  // The chosen path outlives the dialog separately from the field, which opens blank. That is how
  // a cancelled file dialog can bring it back.
  EXPECT_EQ(TextOf(App.EditorPathEntry), path);
}

TEST_F(SettingsDialogTest, AChosenPathWithABlankIsQuotedSoTheCommandNamesItWhole) {
  const std::filesystem::path editor = dir() / "my editor" / "ed";
  std::filesystem::create_directories(editor.parent_path());
  std::filesystem::copy_file("/bin/true", editor);  // needs nothing once started
  // The quotes are part of the value kept in the field, in App and in the settings file, not
  // something added when the editor is started.
  const std::string quoted = "\"" + dir_sjis() + "my editor/ed\"";
  // Choosing again must not hand the quoted text to the file dialog: its name field (1152) offers
  // just "ed". Escape there leaves the quoted path in the editor field, which the second check
  // confirms.
  Run(IDM_EDITOR,
      "button 参照\ntype " + editor.string() +
          "\nkey Enter\ncall check\nbutton 参照\ncall offered\nkey Escape\ncall check\n"
          "button 登録\n",
      [&](HWND dialog) { EXPECT_EQ(Text(dialog, kEditorField), quoted); },
      {{"offered", [] { EXPECT_EQ(Text(GetActiveWindow(), 1152), "ed"); }}});
  EXPECT_EQ(TextOf(App.EditorCommand), quoted);
  char stored[128];
  ReadSetting("EDITER", "PATH", stored);
  EXPECT_EQ(TextOf(stored), quoted);
  // WinExec takes a command line, so without quotes the program name would end at the blank after
  // "my". It reports failure by a value below 32.
  EXPECT_GT(WinExec(App.EditorCommand, SW_SHOWNORMAL), 32u);
}

TEST_F(SettingsDialogTest, ATypedEditorCommandIsTakenWholeAndAnEmptyOneKeepsTheOld) {
  // Typed text gets no quotes although it has blanks, because here they separate the program from
  // its arguments.
  Run(IDM_EDITOR, "type /usr/bin/ed -s --verbose\nbutton 登録\n");
  EXPECT_EQ(TextOf(App.EditorCommand), "/usr/bin/ed -s --verbose");
  Run(IDM_EDITOR, "button 登録\n");
  // Registering an empty field still counts as OK, but neither the command in use nor the stored
  // PATH is replaced by nothing.
  EXPECT_EQ(App.EditorDialogOk, 1);
  EXPECT_EQ(TextOf(App.EditorCommand), "/usr/bin/ed -s --verbose");
  EXPECT_EQ(Ini(), Sjis("[EDITER]\nPATH=/usr/bin/ed -s --verbose\n"));

  // Changed in memory only, so the old command coming back proves that SelectNetProfile read it
  // from the file. No profile is stored for QN, and the command is read all the same.
  CopyText(App.EditorCommand, "other");
  CopyText(App.LogTitle, "QN0101.LOG");
  SelectNetProfile();  // the next opening of a log reads it
  EXPECT_EQ(TextOf(App.EditorCommand), "/usr/bin/ed -s --verbose");
}

// The box shows ENCODING as the file holds it; on, it is stored as UTF-8,
// off, the key goes, and the file is as one written before the key was.
TEST_F(SettingsDialogTest, TheUtf8BoxShowsAndStoresTheEncoding) {
  constexpr int kUtf8Box = 402;
  WriteIni("[EDITER]\nPATH=ed\n");
  CopyText(App.EditorCommand, "ed");
  Run(IDM_EDITOR, "call check\nbutton UTF-8 で編集する\nbutton 登録\n",
      [&](HWND dialog) { EXPECT_EQ(IsDlgButtonChecked(dialog, kUtf8Box), 0u); });
  EXPECT_EQ(App.EditorUtf8, 1);
  EXPECT_EQ(Ini(), Sjis("[EDITER]\nPATH=ed\nENCODING=UTF-8\n"));
  Run(IDM_EDITOR, "call check\nbutton UTF-8 で編集する\nbutton 登録\n",
      [&](HWND dialog) { EXPECT_EQ(IsDlgButtonChecked(dialog, kUtf8Box), 1u); });
  EXPECT_EQ(App.EditorUtf8, 0);
  EXPECT_EQ(Ini(), Sjis("[EDITER]\nPATH=ed\n"));
  // Cancelling changes nothing.
  Run(IDM_EDITOR, "button UTF-8 で編集する\nbutton 取り消し\n");
  EXPECT_EQ(App.EditorUtf8, 0);
  EXPECT_EQ(Ini(), Sjis("[EDITER]\nPATH=ed\n"));

  CopyText(App.LogTitle, "QN0101.LOG");
  for (const char* value : {"UTF-8", "utf-8", "SJIS", ""}) {
    WriteIni(std::string("[EDITER]\nPATH=ed\nENCODING=") + value + "\n");
    SelectNetProfile();
    EXPECT_EQ(App.EditorUtf8, std::string(value) == "UTF-8" ? 1 : 0) << value;
  }
}

TEST_F(SettingsDialogTest, TheQuoteHeaderIsShownWrittenAtOnceAndReadAtTheNextStart) {
  struct Case {
    std::string typed;
    std::string header;  // in force at once
    std::string next;    // after the next start
  };
  // Five double-byte characters are ten bytes, and the cut at eight leaves four whole ones. An
  // empty header is used as it is until the next start, when the default "＞" takes over.
  const Case cases[] = {
      {"type 》\n", "》", "》"},
      {"type 引用引用引\n", "引用引用", "引用引用"},  // eight bytes at most
      {"call trailing_blank\n", "> ", "> "},
      {"", "", "＞"},
  };
  for (const Case& c : cases) {
    // Taken before the dialog opens, because the change button replaces QuoteHeader. After the
    // first round this is the value LoadQuoteHeader left.
    const std::string shown(TextOf(App.QuoteHeader));
    Run(IDM_QUOTEHEADER, "call check\n" + c.typed + "button 変更\n",
        [&](HWND dialog) {
          EXPECT_EQ(Text(dialog, 700), shown);
          EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 701));
        },
        {{"trailing_blank", [] { SetDlgItemText(GetActiveWindow(), 701, "> "); }}});
    EXPECT_EQ(TextOf(App.QuoteHeader), Sjis(c.header, false)) << c.typed;
    char stored[9];
    ReadSetting("INYOHEADA", "STRING", stored);
    EXPECT_EQ(TextOf(stored), Sjis(c.header, false)) << c.typed;
    LoadQuoteHeader();
    EXPECT_EQ(TextOf(App.QuoteHeader), Sjis(c.next, false)) << c.typed;
  }
  const std::string before = Ini();
  Run(IDM_QUOTEHEADER, "type x\nbutton 取り消し\n");
  EXPECT_EQ(Ini(), before);
  EXPECT_EQ(TextOf(App.QuoteHeader), "\x81\x84");
}

TEST_F(SettingsDialogTest, AHandleHeaderIsWrittenOnlyWithBothTexts) {
  struct Case {
    std::string script;
    std::int16_t ok;
    const char* ini;  // nullptr: no file
  };
  // The order matters: the first three cases expect no file, so they have to come before the first
  // one that writes. The last case replaces the value under the same key instead of adding a
  // second line.
  const Case cases[] = {
      {"type 翠風\nbutton 登録\n", 0, nullptr},
      {"key Tab\ntype 翠さん\nbutton 登録\n", 0, nullptr},
      {"type 翠風\nkey Tab\ntype 翠さん\nbutton 取り消し\n", 0, nullptr},
      {"type 翠風\nkey Tab\ntype 翠さん\nbutton 登録\n", 1, "[HANDLE]\n翠風=翠さん\n"},
      {"type 翠風\nkey Tab\ntype みどり\nkey Enter\n", 1, "[HANDLE]\n翠風=みどり\n"},
  };
  for (const Case& c : cases) {
    Run(IDM_HANDLEHEADER, c.script);
    EXPECT_EQ(App.HeaderDialogOk, c.ok) << c.script;
    if (c.ini) {
      EXPECT_EQ(Ini(), Sjis(c.ini)) << c.script;
    } else {
      EXPECT_FALSE(std::filesystem::exists(dir() / "velna.ini")) << c.script;
    }
  }
  // A missing text is turned down without a message; the flag left at 0 is the sign of it.
  EXPECT_TRUE(boxes.empty());
  // What the nickname lookup of a reply reads for that handle.
  char nickname[41];
  EXPECT_GT(ReadSetting("HANDLE", Sjis("翠風", false).c_str(), nickname), 0);
  EXPECT_EQ(TextOf(nickname), Sjis("みどり", false));
}

TEST_F(SettingsDialogTest, AHandleTheFileCannotKeepIsRefusedInTheOpenDialog) {
  // Each of these would be lost or misread as an INI key: "=" ends the key early, blanks at either
  // end are trimmed, "[" begins a section and ";" a comment.
  for (const char* handle : {"a=b", " lead", "trail ", "[x", ";x"}) {
    boxes.clear();
    Run(IDM_HANDLEHEADER,
        "call bad\nkey Tab\ntype name\nbutton 登録\ncall check\ncall good\nbutton 登録\n",
        [&](HWND dialog) {
          ASSERT_EQ(boxes.size(), 1u) << handle;
          EXPECT_NE(boxes[0].text.find("登録できません"), std::string::npos);
          // Focus returns to the handle, the field at fault, while the name already typed is kept.
          EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 600));
          EXPECT_EQ(Text(dialog, 601), "name");
          EXPECT_FALSE(std::filesystem::exists(dir() / "velna.ini"));
        },
        {{"bad", [&] { SetDlgItemText(GetActiveWindow(), 600, handle); }},
         {"good", [] { SetDlgItemText(GetActiveWindow(), 600, "fixed"); }}});
    EXPECT_EQ(App.HeaderDialogOk, 1);
    char nickname[41];
    // The return value is the length of the text read, 4 for "name", so the name typed before the
    // refusal was stored under the mended handle.
    EXPECT_EQ(ReadSetting("HANDLE", "fixed", nickname), 4) << handle;
    // The next round checks that a refused handle creates no file, so this round's file must go.
    std::filesystem::remove(dir() / "velna.ini");
  }
}

TEST_F(SettingsDialogTest, EveryDialogIsLightBlueAndLeavesNoBrushBehind) {
  // Counted before the first opening. With four dialogs opened five times each, one brush lost per
  // opening would end 20 objects higher.
  const int objects = plat::gdi::live_object_count();
  for (WPARAM command : {IDM_PROFILE, IDM_EDITOR, IDM_QUOTEHEADER, IDM_HANDLEHEADER}) {
    for (int i = 0; i < 5; ++i) {
      Run(command, "call check\nkey Escape\n", [](HWND dialog) {
        EXPECT_TRUE(App.DialogBrush);
        // WM_CTLCOLOR carries the kind of control in the high word of lParam and returns the brush
        // to paint with. The dialog's own surface gets DialogBrush, an edit field something else.
        EXPECT_EQ(SendMessage(dialog, WM_CTLCOLOR, 0, MAKELPARAM(0, CTLCOLOR_DLG)),
                  App.DialogBrush.value);
        EXPECT_NE(SendMessage(dialog, WM_CTLCOLOR, 0, MAKELPARAM(0, CTLCOLOR_EDIT)),
                  App.DialogBrush.value);
      });
    }
    // The brush lives as long as its dialog. The handle must be cleared too, or App would keep
    // naming a deleted object.
    EXPECT_FALSE(App.DialogBrush) << command;
  }
  EXPECT_EQ(plat::gdi::live_object_count(), objects);
}

}  // namespace
}  // namespace velna
