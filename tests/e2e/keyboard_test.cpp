// End to end: the program used with the keyboard alone. Alt+F6 goes
// between its own windows, Alt+Tab and Alt+Esc between the programs of the
// desktop, Alt then opens the main window's menus, and the main window's
// command keys work from the List too, which still refuses to close.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_velna.h"

namespace velna::e2e {
namespace {

class KeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.WriteSampleSetup(); }
  ProgramDir::Result RunOk(const std::string& script) {
    const ProgramDir::Result result = dir.Run(script);
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    return result;
  }
  std::string ActiveTitle(const std::string& dump) {
    const nlohmann::json shown = dir.Dump(dump);
    for (const auto& w : shown["windows"]) {
      if (w["active"].get<bool>()) return w["title"];
    }
    return "";
  }
  std::string UpFile() { return ReadBytes(dir.path() / "up.txt"); }
  ProgramDir dir;
};

const char kTitle[] = "翠灯 （QN0101.LOG： 翠風）";

// From the List, which has the focus at start-up, to the main window and
// back, then into the main window's menus: a log opened by keys alone.
TEST_F(KeyboardTest, AltF6GoesBetweenTheProgramsWindowsAndAltThenOpensTheMenus) {
  RunOk(
      "dump DIR/start.json\n"
      "key Alt+F6\ndump DIR/main.json\n"
      "key Alt+F6\ndump DIR/list.json\n"
      "key Alt+F4\ndump DIR/refused.json\n"
      "key Shift+Alt+F6\n"
      "key Alt\nkey Enter\nkey Enter\n"
      "type QN0101.LOG\nkey Enter\n"
      "dump DIR/opened.json\n");
  EXPECT_EQ(ActiveTitle("start.json"), "List");
  EXPECT_EQ(ActiveTitle("main.json"), "翠灯");
  EXPECT_EQ(ActiveTitle("list.json"), "List");
  // The List still refuses to close, by the keys too.
  EXPECT_NE(FindWindow(dir.Dump("refused.json"), "List"), nullptr);
  EXPECT_EQ(ActiveTitle("opened.json"), kTitle);
}

// The search of all logs, opened from the List by its key, is a modeless
// dialog among the program's windows: Alt+F6 goes round all three.
TEST_F(KeyboardTest, AltF6GoesRoundTheMainWindowTheListAndAModelessDialog) {
  RunOk(
      "key Ctrl+Shift+F\ndump DIR/opened.json\n"
      "key Alt+F6\ndump DIR/first.json\n"
      "key Alt+F6\ndump DIR/second.json\n"
      "key Alt+F6\ndump DIR/third.json\n"
      "key Shift+Alt+F6\ndump DIR/back.json\n");
  const std::string search = "すべてのログを検索";
  EXPECT_EQ(ActiveTitle("opened.json"), search);
  EXPECT_EQ(ActiveTitle("first.json"), "翠灯");
  EXPECT_EQ(ActiveTitle("second.json"), "List");
  EXPECT_EQ(ActiveTitle("third.json"), search);
  EXPECT_EQ(ActiveTitle("back.json"), "List");
}

// The command keys of the main window do the same from the List, where a
// click on a line leaves the focus: find, find next and previous, copy.
TEST_F(KeyboardTest, TheMainWindowsCommandKeysWorkFromTheList) {
  RunOk(
      "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\n"
      "select List 0\n"
      "key Ctrl+F\ndump DIR/find.json\n"
      "type 話題\nkey Enter\ndump DIR/found.json\n"
      "select List 0\nkey F3\ndump DIR/next.json\n"
      "key Shift+F3\ndump DIR/previous.json\n");
  EXPECT_NE(FindWindow(dir.Dump("find.json"), "検索"), nullptr);
  const auto selected = [&](const std::string& dump) {
    return WindowOf(dir.Dump(dump), "List")["controls"][0]["selected"];
  };
  const nlohmann::json found = selected("found.json");
  const nlohmann::json next = selected("next.json");
  EXPECT_NE(found, nlohmann::json({0})) << "the find went on from message 0";
  EXPECT_EQ(next, found) << "F3 from message 0 finds the same next hit";
  EXPECT_EQ(selected("previous.json"), nlohmann::json({0}));
  // Ctrl+C and Ctrl+Insert copy the shown message: pasted into a reply.
  for (const char* copy : {"Ctrl+C", "Ctrl+Insert"}) {
    std::filesystem::remove(dir.path() / "up.txt");
    RunOk(std::string("menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\n") +
          "select List 0\nkey " + copy + "\n" +
          "menu レスをつける\nwait 200\n"
          "menu 編集/すべて選択\nkey Shift+Insert\n"
          "menu ファイル/上書き保存\n"
          "sys \"notepad - tmp.txt\" close\nwait 200\n"
          "button はい\n");
    EXPECT_NE(UpFile().find(Sjis("Title:今日の話題\n今日はいい天気でした。\n")), std::string::npos)
        << copy;
  }
}

// With the editor open beside the program, Alt+Tab and Alt+Esc go from one
// program to the other; the locked main window stays an icon.
TEST_F(KeyboardTest, AltTabAndAltEscGoBetweenTheDesktopsPrograms) {
  RunOk(
      "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\n"
      "select List 0\nmenu レスをつける\nwait 200\n"
      "dump DIR/editor.json\n"
      "key Alt+Tab\ndump DIR/tab.json\n"
      "key Alt+Tab\ndump DIR/back.json\n"
      "key Alt+Esc\ndump DIR/esc.json\n"
      "key Alt+Esc\ndump DIR/esc_back.json\n"
      "menu ファイル/終了\nwait 200\nbutton いいえ\n");
  EXPECT_EQ(ActiveTitle("editor.json"), "notepad - tmp.txt");
  EXPECT_EQ(ActiveTitle("tab.json"), kTitle);
  EXPECT_EQ(WindowOf(dir.Dump("tab.json"), kTitle)["state"], "minimized");
  EXPECT_EQ(ActiveTitle("back.json"), "notepad - tmp.txt");
  EXPECT_EQ(ActiveTitle("esc.json"), kTitle);
  EXPECT_EQ(ActiveTitle("esc_back.json"), "notepad - tmp.txt");
}

}  // namespace
}  // namespace velna::e2e
