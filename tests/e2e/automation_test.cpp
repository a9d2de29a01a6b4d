// End to end: the automation against the real binary: a `waitexit` that
// returns only once the program has seen its editor end, blanks typed by
// `type` and by the space bar, and a window sized far past the screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_velna.h"

namespace velna::e2e {
namespace {

class AutomationEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string d = dir.path().string();
    // An editor that ends while the program sleeps in its wait, at any
    // moment of the platform's looks at its children.
    std::ofstream(dir.path() / "ed.sh") << "sleep 0.2\nprintf 'typed\\r\\n' >> \"$1\"\n";
    dir.WriteSampleSetup("[EDITER]\nPATH=sh " + d + "/ed.sh\n");
  }
  std::string Up() const { return ReadBytes(dir.path() / "up.txt"); }

  ProgramDir dir;
};

TEST_F(AutomationEndToEnd, WaitExitReturnsOnceTheProgramHasSeenItsEditorEnd) {
  // The question after the editor is answered by the very next command, in
  // every run.
  int failed = 0;
  std::string first_error;
  for (int run = 0; run < 20; ++run) {
    std::filesystem::remove(dir.path() / "up.txt");
    const ProgramDir::Result result =
        dir.Run(OpenLogStart() +
                "select List 0\n"
                "menu レスをつける\nwaitexit ed.sh 10000\nbutton はい\n");
    if (result.exit_code != 0 || Up().find("er12;0012;y;") != 0) {
      ++failed;
      if (first_error.empty()) first_error = result.stderr_text;
    }
  }
  EXPECT_EQ(failed, 0) << first_error;
}

TEST_F(AutomationEndToEnd, TypedBlanksAndTheSpaceBarReachTheSubject) {
  const ProgramDir::Result result =
      dir.Run(OpenLogStart() +
              "menu Others/新規書き込み\nselect 新規書き込み 0\nfocus 新規書き込み 301\n"
              "type  a b  \nkey Space\ntype c\nbutton 登録\n");
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  EXPECT_EQ(Up(), Sjis("ew1\n a b   c\ny\n"));
}

TEST_F(AutomationEndToEnd, AWindowSizedFarPastTheScreenStopsAtTheScreenWithItsBorder) {
  const ProgramDir::Result result =
      dir.Run("size 翠灯 100000 100000\ndump DIR/sized.json\nsnap DIR/sized.png\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  const auto dump = dir.Dump("sized.json");
  const int screen_width = dump["screen"]["width"];
  const int screen_height = dump["screen"]["height"];
  const auto& rect = WindowOf(dump, "翠灯")["rect"];
  const int border = (rect[2].get<int>() - screen_width) / 2;
  EXPECT_GT(border, 0);
  EXPECT_LE(border, 8);
  EXPECT_EQ(rect[3].get<int>(), screen_height + 2 * border);
}

}  // namespace
}  // namespace velna::e2e

namespace velna::e2e {
namespace {

// "コピー" is grey while nothing is shown: `menu` refuses it as a click on
// it would do nothing, and the dump says so; once a message is shown it is
// chosen, and the dump shows it enabled.
TEST_F(AutomationEndToEnd, AGreyMenuItemIsRefusedAndTheDumpShowsItsState) {
  const ProgramDir::Result refused = dir.Run("dump DIR/start.json\nmenu 編集/コピー\n");
  EXPECT_EQ(refused.exit_code, 3);
  EXPECT_NE(refused.stderr_text.find("automation: 2: menu item \"コピー\" is greyed"),
            std::string::npos)
      << refused.stderr_text;
  const auto edit_menu = [](const nlohmann::json& dump) {
    for (const auto& item : WindowOf(dump, "翠灯")["menu"]) {
      if (item["text"] == "編集") return item;
    }
    return nlohmann::json();
  };
  const nlohmann::json start = edit_menu(dir.Dump("start.json"));
  EXPECT_EQ(start["items"][0], "コピー  Ctrl+C");
  EXPECT_EQ(start["grayed"], nlohmann::json({0}));

  const ProgramDir::Result chosen = dir.Run(
      "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\nselect List 0\n"
      "menu 編集/コピー\ndump DIR/shown.json\n");
  EXPECT_EQ(chosen.exit_code, 0) << chosen.stderr_text;
  bool found = false;
  const nlohmann::json shown = dir.Dump("shown.json");
  for (const auto& item : WindowOf(shown, "翠灯 （QN0101.LOG： 翠風）")["menu"]) {
    if (item["text"] != "編集") continue;
    found = true;
    EXPECT_FALSE(item.contains("grayed"));
  }
  EXPECT_TRUE(found);
}

// "コピー" is grey exactly while there is nothing it could copy: at start,
// in a raw view before any log is open, and with a log open but no message
// chosen; a raw view of an open log and a shown message enable it.
TEST_F(AutomationEndToEnd, TheGreyCopyFollowsWhatIsShown) {
  const ProgramDir::Result run = dir.Run(
      "dump DIR/start.json\n"
      "menu Others/通信状況を見る\ndump DIR/raw_without_log.json\n"
      "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\ndump DIR/opened.json\n"
      "menu Others/通信状況を見る\ndump DIR/status.json\n"
      "menu Others/一行ボードを見る\ndump DIR/board.json\n"
      "select List 0\ndump DIR/message.json\n");
  ASSERT_EQ(run.exit_code, 0) << run.stderr_text;
  const std::pair<const char*, bool> rows[] = {
      {"start.json", true},   {"raw_without_log.json", true}, {"opened.json", true},
      {"status.json", false}, {"board.json", false},          {"message.json", false},
  };
  for (const auto& [dump, grey] : rows) {
    bool found = false;
    const nlohmann::json shown = dir.Dump(dump);
    for (const auto& window : shown["windows"]) {
      if (window["class"] != "GenericWClass") continue;
      for (const auto& item : window["menu"]) {
        if (item["text"] != "編集") continue;
        found = true;
        EXPECT_EQ(item.contains("grayed"), grey) << dump;
      }
    }
    EXPECT_TRUE(found) << dump;
  }
}

}  // namespace
}  // namespace velna::e2e
