// End to end: the writing road of the real binary, driven as a person
// drives it, with a small host script as the editor that appends a line to
// the file it is given. Each run checks the exact bytes of the up file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_velna.h"

namespace velna::e2e {
namespace {

const std::string kTerminator = "//\r\ns\r\n";
const std::string kMain = "翠灯 （QN0101.LOG： 翠風）";

class WritingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string d = dir.path().string();
    // The editor takes a while, as a person does, then appends a line.
    std::ofstream(dir.path() / "editor.sh") << "sleep 0.5\nprintf 'typed line\\r\\n' >> \"$1\"\n";
    Settings("sh " + d + "/editor.sh");
    dir.CopyFixture("sample.log.txt", "QN0101.LOG");
  }
  void Settings(const std::string& editor) {
    dir.WriteSampleSettings("[EDITER]\nPATH=" + editor + "\n");
  }
  void RunOk(const std::string& script) {
    const ProgramDir::Result result = dir.Run(OpenLogStart("QN0101.LOG", true) + script);
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    // The composition file goes with the program.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "tmp.txt"));
  }
  // The editor runs until its process ends; then the question is asked.
  static std::string Edit(const std::string& answer = "はい") {
    return "waitexit editor.sh 5000\nbutton " + answer + "\n";
  }
  std::string Up() const { return ReadBytes(dir.path() / "up.txt"); }
  bool UpExists() const { return std::filesystem::exists(dir.path() / "up.txt"); }

  ProgramDir dir;
};

// The signature block of the handle 翠風 with no signature file, then the
// line the editor typed.
const std::string kSignedAndTyped = "\r\n" + std::string(66, ' ') + Sjis("翠風\n\ntyped line\n");
const std::string kGreeting0 = "\r\n" + std::string(8, ' ') + Sjis("翠風 (QN00001)さん\n\n");
const std::string kQuote0 =
    Sjis("＞今日の話題\n＞今日はいい天気でした。\n＞皆さんはいかがですか。\n");

TEST_F(WritingTest, AReplyWhileTheMainWindowWaitsAsAnIcon) {
  RunOk("select List 0\nmenu レスをつける\nwait 250\ndump DIR/during.json\n" + Edit() +
        "dump DIR/after.json\n");
  EXPECT_EQ(Up(), "er12;0012;y;\r\n" + kGreeting0 + kQuote0 + kSignedAndTyped + kTerminator);
  const auto during = dir.Dump("during.json");
  EXPECT_EQ(WindowOf(during, kMain)["state"], "minimized");
  EXPECT_EQ(WindowOf(during, "List")["state"], "hidden");
  const auto after = dir.Dump("after.json");
  EXPECT_EQ(WindowOf(after, kMain)["state"], "normal");
}

TEST_F(WritingTest, AReplyQuotesThreeMarkedMessagesAndNamesTheShownOne) {
  RunOk(
      "select List 0\nmenu Mark\nmenu 次を見る\nmenu Mark\nmenu 次を見る\nmenu Mark\n"
      "menu レスをつける\n" +
      Edit() + "dump DIR/after.json\n");
  const std::string up = Up();
  ASSERT_EQ(up.rfind("er3;987;y;\r\n", 0), 0u) << up;
  const std::size_t first = up.find(Sjis("＞今日の話題"));
  const std::size_t mail = up.find(Sjis("＞件名: お知らせ"));
  const std::size_t third = up.find(Sjis("＞Re: 今日の話題"));
  EXPECT_LT(first, mail);
  EXPECT_LT(mail, third);
  EXPECT_NE(third, std::string::npos);
  // The marks are used up.
  for (const auto& text : Texts(WindowOf(dir.Dump("after.json"), kMain))) EXPECT_NE(text, "Mark");
}

TEST_F(WritingTest, AMovingReplyGoesToTheChosenBoard) {
  RunOk("select List 0\nmenu Others/移動レス\nselect 移動レス 1\nbutton 移動\n" + Edit());
  EXPECT_EQ(Up(), Sjis("ew3;移動->今日の話題;y;\n") + kGreeting0 + kQuote0 + kSignedAndTyped +
                      kTerminator);
}

TEST_F(WritingTest, ANewWriteAndAOneLineWrite) {
  RunOk(
      "menu Others/新規書き込み\nselect 新規書き込み 2\nfocus 新規書き込み 301\ntype テスト\n"
      "button 登録\n" +
      Edit() +
      "menu Others/新規書き込み\nselect 新規書き込み 0\nfocus 新規書き込み 301\ntype 一言\n"
      "button 登録\n");
  EXPECT_EQ(Up(),
            Sjis("ew12;テスト;y;\n") + kSignedAndTyped + kTerminator + Sjis("ew1\n一言\ny\n"));
}

TEST_F(WritingTest, ATextMailToTheAddressList) {
  dir.WriteSjis("id.lst", "# 友だち\nAB12345 山田\nCD67890\n");
  RunOk(
      "menu Others/テキストメールを送る\nselect メールを送る 0\nselect メールを送る 1\n"
      "focus メールを送る 501\ntype お知らせ\nbutton 送る\n" +
      Edit());
  EXPECT_EQ(Up(), Sjis("em\nAB12345\nCD67890\n0\nお知らせ;y;\n") + kSignedAndTyped + kTerminator);
}

TEST_F(WritingTest, AnsweringNoAppendsNothing) {
  RunOk("select List 0\nmenu レスをつける\n" + Edit("いいえ"));
  EXPECT_FALSE(UpExists());
}

// Under a file size limit a write fails as on a full disk, and is told:
// the up file and the settings file stay as they were, with no temporary
// file left, and the program goes on to its normal end.
TEST_F(WritingTest, UnderAFileSizeLimitWritesFailAndAreTold) {
  Settings("true");
  constexpr long kLimit = 64 * 1024;
  const std::string up = std::string(kLimit - 100, 'x') + "\r\n";
  std::ofstream(dir.path() / "up.txt", std::ios::binary) << up;
  const std::string settings = ReadBytes(dir.path() / "velna.ini");
  const std::string ini =
      settings + "; " + std::string(kLimit - 10 - settings.size(), 'p') + "\r\n";
  std::ofstream(dir.path() / "velna.ini", std::ios::binary) << ini;
  // Each "button OK" answers the failure's box: without one the run stops.
  const ProgramDir::Result result =
      dir.Run(OpenLogStart("QN0101.LOG", true) +
                  "select List 0\nmenu レスをつける\nwaitexit true 5000\nbutton はい\nbutton OK\n"
                  "menu Others/引用ヘッダの変更\ntype 》\nbutton 変更\nbutton OK\n",
              kLimit);
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  EXPECT_EQ(Up(), up);
  EXPECT_EQ(ReadBytes(dir.path() / "velna.ini"), ini);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
}

}  // namespace
}  // namespace velna::e2e
