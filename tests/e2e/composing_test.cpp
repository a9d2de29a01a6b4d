// End to end: the composition's road around the editor in the real binary:
// two copies of the program in one directory, a refused text edited again,
// an editor that cannot be started, and editors that edit in UTF-8.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "run_velna.h"

namespace velna::e2e {
namespace {

const std::string kTerminator = "//\r\ns\r\n";
const std::string kOpenLog = OpenLogStart("QN0101.LOG", true);
// The reply to the first message of the sample log, as composed.
const std::string kReplyHead = "er12;0012;y;\r\n";
const std::string kQuoteOfFirst = "\r\n" + std::string(8, ' ') +
                                  Sjis(
                                      "翠風 (QN00001)さん\n\n＞今日の話題\n"
                                      "＞今日はいい天気でした。\n＞皆さんはいかがですか。\n");
const std::string kSignature = "\r\n" + std::string(66, ' ') + Sjis("翠風\n\n");

bool WaitForFile(const std::filesystem::path& path) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!std::filesystem::exists(path)) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class ComposingTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.CopyFixture("sample.log.txt", "QN0101.LOG"); }
  void Settings(const std::string& editor) {
    dir.WriteSampleSettings("[EDITER]\nPATH=" + editor + "\n");
  }
  // An editor script: `body` is sh with $1 the composition file.
  void Editor(const std::string& body) {
    std::ofstream(dir.path() / "editor.sh") << body;
    Settings("sh " + dir.path().string() + "/editor.sh");
  }
  std::filesystem::path At(const std::string& name) const { return dir.path() / name; }

  ProgramDir dir;
};

// Copy A's editor types AAA, saves and stays open; meanwhile copy B, from
// the same directory, reads and tries to reply, to write, to mail and to
// move a reply. B is told and composes nothing, and its end leaves A's
// composition file alone; A then posts its own text.
TEST_F(ComposingTest, TwoCopiesNeverPostEachOthersText) {
  Editor(
      "printf 'AAA\\r\\n' >> \"$1\"\n: > \"$(dirname \"$0\")/a_editing\"\n"
      "i=0\nwhile [ ! -f \"$(dirname \"$0\")/b_done\" ] && [ $i -lt 400 ]; do\n"
      "  sleep 0.05; i=$((i+1))\ndone\n");
  const auto a = dir.Start(kOpenLog +
                               "select List 0\nmenu レスをつける\n"
                               "waitexit editor.sh 30000\nbutton はい\n",
                           "a");
  ASSERT_TRUE(WaitForFile(At("a_editing")));
  // B's dialogs that lead to a composition tell so before anything can be
  // typed in them, instead of taking a subject or addressees to lose.
  const char* const dialogs[][2] = {{"新規書き込み", "新規書き込み"},
                                    {"テキストメールを送る", "メールを送る"},
                                    {"移動レス", "移動レス"}};
  std::string b_script = kOpenLog +
                         "select List 2\nmenu レスをつける\ndump DIR/b_told.json\n"
                         "button OK\nmenu 前を見る\ndump DIR/b_reads.json\n";
  for (const auto& [item, title] : dialogs)
    b_script += std::string("menu Others/") + item + "\ndump DIR/b_" + title + ".json\nbutton OK\n";
  const ProgramDir::Result b = dir.Run(b_script);
  EXPECT_EQ(b.exit_code, 0) << b.stderr_text;
  const std::string a_text = ReadBytes(At("tmp.txt"));
  std::ofstream(At("b_done")) << "";
  const ProgramDir::Result a_end = dir.Wait(a);
  EXPECT_EQ(a_end.exit_code, 0) << a_end.stderr_text;

  const std::string told = BoxText(dir.Dump("b_told.json"), "書き込み中");
  EXPECT_NE(told.find("別の翠灯が書き込みの途中です"), std::string::npos) << told;
  // Reading goes on in B: the message before the one it tried to answer.
  bool shown = false;
  for (const std::string& text :
       Texts(WindowOf(dir.Dump("b_reads.json"), "翠灯 （QN0101.LOG： 翠風）")))
    shown = shown || text.find("件名: お知らせ") != std::string::npos;
  EXPECT_TRUE(shown);
  for (const auto& [item, title] : dialogs) {
    const nlohmann::json b_told = dir.Dump(std::string("b_") + title + ".json");
    EXPECT_NE(BoxText(b_told, "書き込み中").find("別の翠灯が書き込みの途中です"), std::string::npos)
        << item;
    // The dialog is not shown (it ends once the box is answered).
    const nlohmann::json* dialog = FindWindow(b_told, title);
    EXPECT_TRUE(dialog == nullptr || (*dialog)["state"] == "hidden") << item;
  }
  // B's end left A's composition as A's editor saved it.
  EXPECT_EQ(a_text, kQuoteOfFirst + kSignature + "AAA\r\n");
  EXPECT_EQ(ReadBytes(At("up.txt")), kReplyHead + a_text + kTerminator);
  EXPECT_FALSE(std::filesystem::exists(At("tmp.txt")));
  EXPECT_FALSE(std::filesystem::exists(At("tmp.lck")));
}

// The host drops a killed copy's lock: the next copy composes at once.
TEST_F(ComposingTest, AKilledCopyBlocksNoComposition) {
  Editor(
      ": > \"$(dirname \"$0\")/a_editing\"\n"
      "i=0\nwhile [ ! -f \"$(dirname \"$0\")/b_done\" ] && [ $i -lt 400 ]; do\n"
      "  sleep 0.05; i=$((i+1))\ndone\n");
  const auto a = dir.Start(kOpenLog + "select List 0\nmenu レスをつける\nwait 30000\n", "a");
  ASSERT_TRUE(WaitForFile(At("a_editing")));
  ::kill(a.pid, SIGKILL);
  dir.Wait(a);
  std::ofstream(At("b_done")) << "";
  const ProgramDir::Result b = dir.Run(kOpenLog +
                                       "select List 0\nmenu レスをつける\n"
                                       "waitexit editor.sh 5000\nbutton はい\n");
  EXPECT_EQ(b.exit_code, 0) << b.stderr_text;
  EXPECT_EQ(ReadBytes(At("up.txt")), kReplyHead + kQuoteOfFirst + kSignature + kTerminator);
}

// Copy A's append is refused (its up file's directory is missing), so its
// text stays in the composition file for its next write; copy B, which only
// reads, ends meanwhile and leaves that text alone.
TEST_F(ComposingTest, AnotherCopysEndKeepsATextThatARefusalKept) {
  Editor("printf 'AAA\\r\\n' >> \"$1\"\n");
  const std::string d = dir.path().string();
  dir.WriteSjis("velna.ini", "[Net- 1]\nINDEX=QN\nHANDLE=翠風\nUpFilePath=" + d +
                                 "/missing/up.txt\nLogDir=" + d + "/\n[EDITER]\nPATH=sh " + d +
                                 "/editor.sh\n");
  const auto a = dir.Start(kOpenLog +
                               "select List 0\nmenu レスをつける\n"
                               "waitexit editor.sh 30000\nbutton はい\ndump DIR/a_refused.json\n"
                               "button OK\nwait 20000\n",
                           "a");
  ASSERT_TRUE(WaitForFile(At("a_refused.json")));
  const std::string kept = ReadBytes(At("tmp.txt"));
  ASSERT_NE(kept.find("AAA"), std::string::npos);
  const ProgramDir::Result b = dir.Run(kOpenLog + "select List 1\n");
  EXPECT_EQ(b.exit_code, 0) << b.stderr_text;
  EXPECT_EQ(ReadBytes(At("tmp.txt")), kept);
  ::kill(a.pid, SIGTERM);
  dir.Wait(a);
}

// The editor's first save holds a line "//"; the refusal offers to edit
// again, the second run mends it, and the question is asked again.
TEST_F(ComposingTest, ARefusedTextIsEditedAgainUntilItCanGo) {
  Editor(
      "n=$(cat \"$0.count\" 2>/dev/null || echo 0)\nn=$((n+1))\necho $n > \"$0.count\"\n"
      "if [ $n -eq 1 ]; then printf 'first\\r\\n//\\r\\nmore\\r\\n' >> \"$1\"\n"
      "else sed -i '/^\\/\\/\\r$/d' \"$1\"; fi\n");
  const ProgramDir::Result result = dir.Run(kOpenLog +
                                            "select List 0\nmenu レスをつける\n"
                                            "waitexit editor.sh 5000\nbutton はい\n"
                                            "dump DIR/refused.json\nbutton はい\n"
                                            "waitexit editor.sh 5000\nbutton はい\n");
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  const std::string refused = BoxText(dir.Dump("refused.json"), "アペンド");
  EXPECT_NE(refused.find("「//」だけの行"), std::string::npos) << refused;
  EXPECT_NE(refused.find("もう一度エディターで直しますか"), std::string::npos) << refused;
  EXPECT_EQ(ReadBytes(At("editor.sh.count")), "2\n");
  EXPECT_EQ(ReadBytes(At("up.txt")),
            kReplyHead + kQuoteOfFirst + kSignature + "first\r\nmore\r\n" + kTerminator);
}

// A registered editor that is not there: the box names the command and the
// reason, nothing is asked and nothing appended.
TEST_F(ComposingTest, AnEditorThatCannotStartIsToldAndNothingIsAsked) {
  Settings("nosuch-editor --wait");
  const ProgramDir::Result result =
      dir.Run(kOpenLog + "select List 0\nmenu レスをつける\ndump DIR/told.json\nbutton OK\n");
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  const nlohmann::json told = dir.Dump("told.json");
  const std::string text = BoxText(told, "エディター");
  EXPECT_NE(text.find("nosuch-editor --wait"), std::string::npos) << text;
  EXPECT_NE(text.find("そのプログラムが見つかりません"), std::string::npos) << text;
  EXPECT_NE(text.find(dir.path().string() + "/tmp.txt"), std::string::npos) << text;
  EXPECT_EQ(FindWindow(told, "アペンド"), nullptr);
  EXPECT_FALSE(std::filesystem::exists(At("up.txt")));
}

// Registers editor.sh in the dialog with "UTF-8 で編集する" on.
const std::string kRegisterUtf8Editor =
    "menu Others/エディターの登録\ntype sh DIR/editor.sh\nbutton UTF-8 で編集する\n"
    "button 登録\n";

// The editor gets the text as UTF-8 with LF line ends and edits it in
// UTF-8; the up file gets Shift-JIS with CR LF.
TEST_F(ComposingTest, AnEditorInUtf8EditsUtf8AndTheHostGetsShiftJis) {
  Editor(
      "cp \"$1\" \"$1.seen\"\nsed -i 's/今日は/明日も/' \"$1\"\nprintf '書き足した行\\n' >> "
      "\"$1\"\n");
  const ProgramDir::Result result =
      dir.Run(kRegisterUtf8Editor + kOpenLog +
              "select List 0\nmenu レスをつける\nwaitexit editor.sh 5000\nbutton はい\n");
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  std::string lf_quote = "\n" + std::string(8, ' ') +
                         "翠風 (QN00001)さん\n\n＞今日の話題\n＞今日はいい天気でした。\n"
                         "＞皆さんはいかがですか。\n\n" +
                         std::string(66, ' ') + "翠風\n\n";
  EXPECT_EQ(ReadBytes(At("tmp.txt.seen")), lf_quote);
  std::string edited = kQuoteOfFirst + kSignature + Sjis("書き足した行\n");
  const std::string today = Sjis("＞今日は");
  edited.replace(edited.find(today), today.size(), Sjis("＞明日も"));
  EXPECT_EQ(ReadBytes(At("up.txt")), kReplyHead + edited + kTerminator);
  EXPECT_NE(ReadBytes(At("velna.ini")).find("ENCODING=UTF-8\r\n"), std::string::npos);
}

// An editor that saves with a byte-order mark and CR LF, putting a new
// file in the old one's place: the three marked messages come back byte
// for byte, the same up file as an editor in Shift-JIS that changes
// nothing gives.
TEST_F(ComposingTest, ABomAndCrLfFromAUtf8EditorComeBackAsTheShiftJisText) {
  const std::string marks =
      "select List 0\nmenu Mark\nmenu 次を見る\nmenu Mark\nmenu 次を見る\nmenu Mark\n"
      "menu レスをつける\nwaitexit editor.sh 5000\nbutton はい\n";
  Editor(
      "printf '\\357\\273\\277' > \"$1.new\"\nsed 's/$/\\r/' \"$1\" >> \"$1.new\"\n"
      "mv \"$1.new\" \"$1\"\n");
  const ProgramDir::Result utf8 = dir.Run(kRegisterUtf8Editor + kOpenLog + marks);
  EXPECT_EQ(utf8.exit_code, 0) << utf8.stderr_text;
  const std::string through_utf8 = ReadBytes(At("up.txt"));
  std::filesystem::remove(At("up.txt"));
  Editor("true");
  const ProgramDir::Result sjis = dir.Run(kOpenLog + marks);
  EXPECT_EQ(sjis.exit_code, 0) << sjis.stderr_text;
  EXPECT_EQ(through_utf8, ReadBytes(At("up.txt")));
  EXPECT_NE(through_utf8.find(Sjis("＞件名: お知らせ\n")), std::string::npos) << through_utf8;
}

// A character that Shift-JIS cannot hold is refused with its line, column
// and code point before anything is appended; edited again, the text goes.
TEST_F(ComposingTest, ACharacterShiftJisCannotHoldIsRefusedAndEditedAgain) {
  Editor(
      "n=$(cat \"$0.count\" 2>/dev/null || echo 0)\nn=$((n+1))\necho $n > \"$0.count\"\n"
      "if [ $n -eq 1 ]; then printf 'ok 😀\\n' >> \"$1\"\n"
      "else sed -i 's/ 😀//' \"$1\"; fi\n");
  const ProgramDir::Result result =
      dir.Run(kRegisterUtf8Editor + kOpenLog +
              "select List 0\nmenu レスをつける\nwaitexit editor.sh 5000\n"
              "dump DIR/refused.json\nbutton はい\nwaitexit editor.sh 5000\nbutton はい\n");
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  const std::string refused = BoxText(dir.Dump("refused.json"), "UTF-8");
  EXPECT_NE(refused.find("10 行目、4 文字目の文字（U+1F600）"), std::string::npos) << refused;
  // As every refusal says, the text kept goes with the next write or the end.
  EXPECT_NE(refused.find("次の書き込みを始めるか、翠灯を終了すると消えます"), std::string::npos)
      << refused;
  EXPECT_EQ(ReadBytes(At("up.txt")),
            kReplyHead + kQuoteOfFirst + kSignature + "ok\r\n" + kTerminator);
}

// A composition file that cannot be made (a directory of that name stands
// there, which is left alone), and one that an editor in UTF-8 removed: the
// box names the file and the system's reason, and nothing goes.
TEST_F(ComposingTest, ACompositionFileThatCannotBeUsedIsNamedWithTheReason) {
  struct Case {
    const char* what;
    std::string register_editor;
    std::string after_reply;
    const char* caption;
    std::string told;
  };
  const std::string path = dir.path().string() + "/tmp.txt\n";
  const Case cases[] = {
      {"a directory in its place", "", "", "File Open4",
       "Not found file\n書く文のファイルを作れませんでした。\n" + path + "理由："},
      {"removed by a UTF-8 editor", kRegisterUtf8Editor, "waitexit editor.sh 5000\n", "UTF-8",
       path + "理由：ファイルが見つかりません。"},
  };
  Editor("rm \"$1\"\n");
  std::filesystem::create_directories(At("tmp.txt") / "kept");
  for (const Case& c : cases) {
    const ProgramDir::Result result =
        dir.Run(c.register_editor + kOpenLog + "select List 0\nmenu レスをつける\n" +
                c.after_reply + "dump DIR/told.json\nbutton OK\n");
    EXPECT_EQ(result.exit_code, 0) << c.what << result.stderr_text;
    const std::string told = BoxText(dir.Dump("told.json"), c.caption);
    EXPECT_NE(told.find(c.told), std::string::npos) << c.what << "\n" << told;
    EXPECT_FALSE(std::filesystem::exists(At("up.txt"))) << c.what;
    if (c.register_editor.empty()) {
      EXPECT_TRUE(std::filesystem::is_directory(At("tmp.txt/kept")));
    }
    std::filesystem::remove_all(At("tmp.txt"));
  }
}

}  // namespace
}  // namespace velna::e2e
