// The new-write, moving-reply and text mail dialogs driven in-process as a
// person drives them, up to the up file; the address list reader; the
// composition file's removal when the program ends.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "compose/mail_dialog.h"
#include "fixture.h"
#include "log/message_index.h"
#include "resources/command_ids.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/clipboard.h"

namespace velna {
namespace {

using test::ReadBytes;
using test::Sjis;
using test::WriteBytes;

// Ends an entry that carries a text, right after the copied composition file. A one-line write has
// no text, so its entry goes without it.
const std::string kTerminator = "//\r\ns\r\n";

// Gives the tests an opened and indexed log, so that the dialogs have boards to list, and its own
// composition and up file paths. A test runs a menu command with a script, then compares the up
// file, the recorded boxes and the App fields that the dialog left behind.
class WriteDialogsTest : public test::WindowsTest {
 protected:
  void SetUp() override {
    test::WindowsTest::SetUp();
    UseLog("QN0101.LOG", test::DataFile("sample.log.txt"));
    ASSERT_EQ(BuildMessageIndex(App.MainWindow), 1);
    // The list positions in the scripts rest on this order: 0 is board 1, 1 is board 3 and 2 is
    // board 12. With a different log, "select ... 2" would pick some other board.
    ASSERT_EQ(App.BoardCount, 3);  // 1 (one-line), 3 and 12
    CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
    // The command "true" exits at once and touches nothing, so the composition file keeps the text
    // the program put there and no test waits for a person.
    CopyText(App.EditorCommand, "true");
    box_answer = IDYES;
  }
  // Runs a menu command from a script whose further lines drive its dialog.
  void Command(WPARAM id, const std::string& script) {
    // The dialog's own lines follow "call command" in the same script, because they have to run
    // while that dialog is up. A line that cannot be carried out comes back as the error text and
    // fails the test.
    const std::string error = plat::automation::run_script(
        "call command\n" + script,
        {{"command", [id] { SendMessage(App.MainWindow, WM_COMMAND, id, 0); }},
         {"look", [this] { dump = plat::automation::dump_json(); }}});
    EXPECT_EQ(error, "");
  }
  // The items of the first list box of the dialog whose title begins with
  // `title` in the dump taken by "call look".
  nlohmann::json Items(const std::string& title) {
    // Uses the last dump taken, so a test's script needs "call look" while the dialog is open. By
    // the time Command returns, the dialog is gone.
    const nlohmann::json screen = nlohmann::json::parse(dump);
    for (const auto& window : screen["windows"]) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      if (window["title"].get<std::string>().rfind(title, 0) != 0) continue;
      for (const auto& control : window["controls"]) {
        if (control["class"] == "LISTBOX") return control["items"];
      }
    }
    // The null value returned after this failure equals no expected list, and the test goes on to
    // its other checks.
    ADD_FAILURE() << "no list in " << title;
    return {};
  }
  std::string Up() { return ReadBytes(dir() / "up.txt"); }
  bool UpExists() { return std::filesystem::exists(dir() / "up.txt"); }
  std::string dump;
};

TEST_F(WriteDialogsTest, ANewWriteGoesToTheChosenBoardWithTheSignatureAsItsText) {
  Command(IDM_NEWWRITE,
          "call look\nselect 新規書き込み 2\nfocus 新規書き込み 301\ntype テスト\nbutton 登録\n");
  EXPECT_EQ(Items("新規書き込み"), nlohmann::json({"  1#ひとこと", "  3 雑談", " 12 技術"}));
  EXPECT_EQ(App.NewWriteBoard, 2);
  const std::string composition = ReadBytes(dir() / "tmp.txt");
  EXPECT_EQ(composition, "\r\n");  // the signature block of no handle and no signature file
  // With a composition of one empty line the entry is the command line, CR LF, then the
  // terminator. Sjis turns the "\n" of the command into CR LF.
  EXPECT_EQ(Up(), Sjis("ew12;テスト;y;\n") + composition + kTerminator);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "これを書き込みますか？");
}

TEST_F(WriteDialogsTest, AOneLineBoardTakesTheSubjectAtOnceWithoutTheEditor) {
  // The old content shows that the one-line path empties the composition file: it has to be gone
  // at the end although no text was edited.
  WriteBytes(dir() / "tmp.txt", "earlier");
  Command(IDM_NEWWRITE,
          "select 新規書き込み 0\nfocus 新規書き込み 301\ntype 一行の書き込み\nkey Enter\n");
  EXPECT_EQ(Up(), Sjis("ew1\n一行の書き込み\ny\n"));
  EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), "");
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WriteDialogsTest, WithoutABoardOrConfirmationNothingFollows) {
  const char* scripts[] = {
      "button 登録\n",                         // no board chosen
      "select 新規書き込み 1\nbutton 戻る\n",  // went back
      "select 新規書き込み 1\nkey Escape\n",   // Escape
      "select 新規書き込み 1\nsys 新規書き込み close\n",
  };
  for (const char* script : scripts) {
    Command(IDM_NEWWRITE, script);
    EXPECT_EQ(App.NewWriteDialogOk, 0) << script;
  }
  // Moving replies need a shown message and a confirmed board.
  Command(IDM_MOVERES, "");
  App.CurMsg = 0;
  Command(IDM_MOVERES, "button 移動\n");
  // -1 stands for no board chosen, which is what confirming without a selection must leave.
  EXPECT_EQ(App.MoveReplyBoard, -1);
  EXPECT_FALSE(UpExists());
  EXPECT_TRUE(boxes.empty());
}

TEST_F(WriteDialogsTest, AMovingReplyGoesToTheChosenBoardAndACancelAfterwardsDoesNothing) {
  App.CurMsg = 0;
  App.BodyLines = 1;
  Command(IDM_MOVERES, "call look\nselect 移動レス 1\nbutton 移動\n");
  EXPECT_EQ(Items("移動レス"), nlohmann::json({"  1#ひとこと", "  3 雑談", " 12 技術"}));
  const std::string entry = Up();
  // Only the start is compared, since the quoted message follows the command line. Position 1 is
  // board 3, hence "ew3", and the subject is the message's title behind "移動->".
  EXPECT_EQ(entry.rfind(Sjis("ew3;移動->今日の話題;y;\n"), 0), 0u) << entry;
  EXPECT_NE(entry.find(Sjis("＞今日はいい天気でした。")), std::string::npos);
  Command(IDM_MOVERES, "select 移動レス 2\nbutton 戻る\n");
  EXPECT_EQ(Up(), entry);
  // Position 2 was selected before going back, yet the board of the confirmed reply stays: a
  // selection counts only once it is confirmed.
  EXPECT_EQ(App.MoveReplyBoard, 1);
}

TEST_F(WriteDialogsTest, MailsGoToTypedAndListedAddressees) {
  // The comment line takes no place in the list, so position 0 is AB12345. The name after an ID is
  // shown in the list but left out of the mail command.
  WriteBytes(dir() / "id.lst", Sjis("# 友だち\nAB12345 山田\nCD67890\n"));
  struct Case {
    const char* what;
    std::string script;
    std::string command;  // UTF-8, "" when nothing is appended
  };
  // Selecting an entry toggles it. A typed ID stands before the listed ones, and a "0" line closes
  // the addressees.
  const Case cases[] = {
      {"both listed entries",
       "select メールを送る 0\nselect メールを送る 1\nfocus メールを送る 501\ntype お知らせ\n"
       "button 送る\n",
       "em\nAB12345\nCD67890\n0\nお知らせ;y;\n"},
      {"typed ID and one entry",
       "focus メールを送る 500\ntype XY99999\nselect メールを送る 1\nfocus メールを送る 501\n"
       "type 件名\nbutton 送る\n",
       "em\nXY99999\nCD67890\n0\n件名;y;\n"},
      {"an entry selected twice is not selected",
       "focus メールを送る 500\ntype XY99999\nselect メールを送る 0\nselect メールを送る 0\n"
       "focus メールを送る 501\ntype s\nbutton 送る\n",
       "em\nXY99999\n0\ns;y;\n"},
      {"no subject", "focus メールを送る 500\ntype XY99999\nbutton 送る\n", ""},
      {"no addressee", "focus メールを送る 501\ntype s\nbutton 送る\n", ""},
      {"cancelled",
       "focus メールを送る 500\ntype XY99999\nfocus メールを送る 501\ntype s\nbutton 取り消し\n",
       ""},
  };
  for (const Case& c : cases) {
    // Appends add to an existing up file, so an entry left from the case before would spoil both
    // the comparison and the check that no file exists.
    std::filesystem::remove(dir() / "up.txt");
    Command(IDM_SENDMAIL, "call look\n" + c.script);
    EXPECT_EQ(Items("メールを送る"), nlohmann::json({"AB12345 山田", "CD67890"})) << c.what;
    if (c.command.empty()) {
      EXPECT_FALSE(UpExists()) << c.what;
      EXPECT_EQ(App.MailDialogOk, 0) << c.what;
    } else {
      EXPECT_EQ(Up(), Sjis(c.command) + ReadBytes(dir() / "tmp.txt") + kTerminator) << c.what;
    }
    // Holds after sent and abandoned mails alike; IDs left here could reach the next mail.
    EXPECT_EQ(App.MailBroadcastIds[0], '\0') << c.what;
  }
}

// Line breaks pasted into the ID field, and an id.lst entry whose ID held a
// NUL, never reach the up file: the append is refused naming the field.
TEST_F(WriteDialogsTest, ControlBytesFromTheMailDialogAreRefusedNamingTheField) {
  WriteBytes(dir() / "id.lst", std::string("QN\0"
                                           "042\r\n",
                                           7));
  struct Case {
    const char* what;
    std::string script;
    const char* field;  // UTF-8, in the box
  };
  const Case cases[] = {
      {"pasted line breaks",
       "focus メールを送る 500\ncall paste\nfocus メールを送る 501\ntype s\nbutton 送る\n",
       "メールの宛先のID"},
      {"a NUL in id.lst", "select メールを送る 0\nfocus メールを送る 501\ntype s\nbutton 送る\n",
       "同報メール（id.lst）の 1 番目のID"},
  };
  for (const Case& c : cases) {
    boxes.clear();
    const std::string error = plat::automation::run_script(
        "call command\n" + c.script,
        {{"command", [] { SendMessage(App.MainWindow, WM_COMMAND, IDM_SENDMAIL, 0); }},
         {"paste", [] {
            plat::user::set_clipboard_text("QN1\r\n0\r\nx;y;\r\nem");
            SendMessage(GetFocus(), WM_PASTE, 0, 0);
          }}});
    EXPECT_EQ(error, "") << c.what;
    EXPECT_FALSE(UpExists()) << c.what;
    // The question whether to append, then the refusal.
    ASSERT_EQ(boxes.size(), 2u) << c.what;
    EXPECT_NE(boxes[1].text.find(c.field), std::string::npos) << boxes[1].text;
    EXPECT_NE(boxes[1].text.find("何も追加していません"), std::string::npos) << boxes[1].text;
  }
}

TEST_F(WriteDialogsTest, BroadcastIdsBeyondTheirRoomAreLeftOutAndNamed) {
  // 30 IDs of 7 bytes: 28 of them with their CR LF fill 252 of the 255 bytes.
  std::string list;
  std::string script;
  for (int i = 0; i < 30; ++i) {
    list += "ID" + std::to_string(10000 + i) + "\n";
    script += "select メールを送る " + std::to_string(i) + "\n";
  }
  WriteBytes(dir() / "id.lst", Sjis(list));
  // An append clears the broadcast IDs. Answering No to the question stops before it, so the
  // buffer can still be inspected.
  box_answer = IDNO;
  Command(IDM_SENDMAIL, script + "focus メールを送る 501\ntype s\nbutton 送る\n");
  std::string expected;
  for (int i = 0; i < 28; ++i) expected += "ID" + std::to_string(10000 + i) + "\r\n";
  // The notice about the left-out IDs comes first; the question whether to send may add a box
  // after it.
  ASSERT_GE(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "同報メール");
  // A 29th ID would need 261 bytes, so positions 28 and 29 are the ones named.
  EXPECT_NE(boxes[0].text.find("ID10028 ID10029"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(App.MailDialogOk, 1);
  // Answered No: the IDs that were taken are still there for the append.
  EXPECT_EQ(TextOf(App.MailBroadcastIds), expected);
}

TEST_F(WriteDialogsTest, ACompositionFileThatCannotBeCreatedIsToldAtOnce) {
  const std::string missing = dir().string() + "/absent/tmp.txt";
  struct Case {
    std::string tmp_path;  // UTF-8
    std::string told;
  };
  // A path in an absent directory is named in the box; an empty path brings the request to open a
  // log first.
  const Case cases[] = {{missing, missing}, {"", "先にログを開いてください"}};
  for (const Case& c : cases) {
    CopyText(App.TmpPath, Sjis(c.tmp_path, false));
    boxes.clear();
    Command(IDM_NEWWRITE, "select 新規書き込み 1\nbutton 登録\n");
    ASSERT_EQ(boxes.size(), 1u) << c.tmp_path;  // told, and no question follows
    EXPECT_EQ(boxes[0].caption, "File Open4");
    EXPECT_NE(boxes[0].text.find(c.told), std::string::npos) << boxes[0].text;
    EXPECT_FALSE(UpExists());
  }
}

TEST_F(WriteDialogsTest, TheCompositionFileGoesWithTheProgram) {
  WriteBytes(dir() / "tmp.txt", "text");
  App.CompositionWritten = 1;
  DestroyWindow(App.MainWindow);
  EXPECT_FALSE(std::filesystem::exists(dir() / "tmp.txt"));
  EXPECT_FALSE(std::filesystem::exists(dir() / "tmp.lck"));
}

// A composition file this copy never wrote holds a text another copy kept
// there: it stays.
TEST_F(WriteDialogsTest, ACompositionFileOfAnotherCopyStays) {
  WriteBytes(dir() / "tmp.txt", "theirs");
  DestroyWindow(App.MainWindow);
  EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), "theirs");
}

// While another copy of the program holds the composition's lock, no
// composition starts and the end of the program leaves the file alone.
TEST_F(WriteDialogsTest, AnotherCopysCompositionIsLeftAlone) {
  WriteBytes(dir() / "tmp.txt", "theirs");
  OFSTRUCT info;
  const HFILE theirs = OpenFile((dir_sjis() + "tmp.lck").c_str(), &info, OF_CREATE | OF_READWRITE);
  ASSERT_NE(theirs, HFILE_ERROR);
  ASSERT_TRUE(_llock(theirs));
  // The box comes as the command is chosen: its dialog never opens.
  Command(IDM_NEWWRITE, "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "書き込み中");
  EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), "theirs");
  EXPECT_FALSE(UpExists());
  DestroyWindow(App.MainWindow);
  EXPECT_EQ(ReadBytes(dir() / "tmp.txt"), "theirs");
  _lclose(theirs);
}

// Whatever stands in the lock file's place is never emptied, and a lock
// file without write permission locks all the same.
TEST_F(WriteDialogsTest, TheLockFileIsNeverWrittenThrough) {
  WriteBytes(dir() / "other.txt", "keep");
  std::filesystem::create_symlink(dir() / "other.txt", dir() / "tmp.lck");
  Command(IDM_NEWWRITE, "select 新規書き込み 1\nbutton 登録\n");
  EXPECT_EQ(ReadBytes(dir() / "other.txt"), "keep");
  EXPECT_TRUE(UpExists());
  std::filesystem::remove(dir() / "tmp.lck");

  WriteBytes(dir() / "tmp.lck", "");
  std::filesystem::permissions(dir() / "tmp.lck", std::filesystem::perms::owner_read);
  OFSTRUCT info;
  const HFILE theirs = OpenFile((dir_sjis() + "tmp.lck").c_str(), &info, OF_READ);
  ASSERT_TRUE(_llock(theirs));
  boxes.clear();
  Command(IDM_NEWWRITE, "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "書き込み中");
  _lclose(theirs);
}

TEST(AddressList, EntriesComeFromLinesThatAreNotEmptyOrComments) {
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> entries;
  };
  const std::string long_entry = std::string(254, 'L') + "\x82\xa0";  // 256 bytes
  const Case cases[] = {
      {"comment, name, ID alone",
       "# c\r\nAB12345 Yamada\r\nCD67890\r\n",
       {"AB12345 Yamada", "CD67890"}},
      {"empty lines between entries", "A1\r\n\r\n\r\nB2\r\n", {"A1", "B2"}},
      {"no final line end", "A1\r\nB2", {"A1", "B2"}},
      {"Ctrl-Z ends a line", "A1\x1a\r\nB2\x1a", {"A1", "B2"}},
      {"Ctrl-Z at a line's start ends the list", "A1\r\n\x1a\r\nB2\r\n", {"A1"}},
      {"LF-only lines", "A1\nB2\n", {"A1", "B2"}},
      {"a long line is cut on a character and its rest skipped",
       long_entry + "tail\r\nB2\r\n",
       {std::string(254, 'L'), "B2"}},
      {"a lone lead byte at a line's end is dropped", "A1\x83\r\nB2\x83", {"A1", "B2"}},
      {"a NUL byte stays, as DEL, so that no ID is cut short",
       std::string("A1\0x\r\n\0B\r\nC3\r\n", 14),
       {"A1\x7fx",
        "\x7f"
        "B",
        "C3"}},
      {"empty file", "", {}},
  };
  const test::ScratchDir scratch("velna-idlst");
  ASSERT_FALSE(scratch.path().empty());
  const std::filesystem::path file = scratch.path() / "id.lst";
  for (const Case& c : cases) {
    WriteBytes(file, c.bytes);
    OFSTRUCT info;
    const HFILE handle = OpenFile(file.c_str(), &info, OF_READ);
    ASSERT_NE(handle, HFILE_ERROR);
    std::vector<std::string> entries;
    std::int32_t position = 0;
    char entry[256];
    while (NextAddressEntry(handle, position, entry) && entries.size() < 10)
      entries.emplace_back(entry);
    _lclose(handle);
    EXPECT_EQ(entries, c.entries) << c.what;
  }
}

}  // namespace
}  // namespace velna
