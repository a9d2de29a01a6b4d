// End to end: what a reader uses every day, driven as a person drives it:
// finding a text (forward, backward, case, Shift-JIS boundaries, no hit,
// from a raw view), copying what is shown and pasting it into the built-in
// editor, the reading keys, a log named on the command line, and the window
// places remembered from one run to the next.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_velna.h"

namespace velna::e2e {
namespace {

// Four messages: Ｒ (0x82 0x71) and ソ (0x83 0x5C) hide the bytes of "q"
// and a backslash in double-byte characters; the last message is long, with a hit
// far below its first page.
std::string FindLog() {
  std::string long_body;
  for (int i = 0; i < 80; ++i) long_body += "行 " + std::to_string(i) + "\n";
  return "top\n"
         "Message  #0001          From: 翠風 (AB00001)\n"
         "                        Board No12 雑談\n"
         "Title:最初の話題\n"
         "Ｒの話とソフトの話です。\n"
         "Hello World\n"
         "Message  #0002          From: 山田\n"
         "                        Board No3: 雑談\n"
         "Title:二番目の話題\n"
         "hello world again\n"
         "quiet C:\\tmp\n"
         "Message  #0003          From: 鈴木\n"
         "                        Board No3: 技術\n"
         "Title:長い話\n" +
         std::string(248, '.') + "ENDS256!...." + "PAST260!" + std::string(32, '.') + "\n" +
         long_body + "ここに針があります\n" + long_body +
         "Private Mail             QN00002  (1997/01/06 10:00) From 山田太郎\n"
         " \n"
         "件名: 最後のメール\n"
         "Hello world from mail\n"
         "MAIN \n";
}

class DailyUseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteSampleSetup();
    dir.WriteSjis("QN0102.LOG", FindLog());
  }
  // The list is moved aside; a click on the main window gives it the focus.
  ProgramDir::Result RunOk(const std::string& script) {
    const ProgramDir::Result result = dir.Run("move List 700 300\nclick 300 300\n" + script);
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    return result;
  }
  static std::string OpenLog(const std::string& name) {
    return "menu ログファイル/ログの選択\ntype " + name + "\nkey Enter\nclick 300 300\n";
  }
  ProgramDir dir;
};

const char kFindTitle[] = "翠灯 （QN0102.LOG： 翠風）";

TEST_F(DailyUseTest, FindsTextsOnCharacterBoundariesForwardAndBackward) {
  struct Case {
    const char* what;
    std::string before;  // commands after the log is opened
    std::string text;
    bool match_case;
    const char* button;
    int message;            // the message shown, -1 for the no-hit box
    std::string highlight;  // the first highlighted run
  };
  const Case cases[] = {
      {"from no message", "", "world", false, "次を検索", 0, "World"},
      {"case counts", "", "world", true, "次を検索", 1, "world"},
      {"trail byte of Ｒ is no q", "", "q", false, "次を検索", 1, "q"},
      {"trail byte of ソ is no backslash", "", "\\", false, "次を検索", 1, "\\"},
      {"double-byte text", "", "ソフト", false, "次を検索", 0, "ソフト"},
      {"from the shown message on", "select List 0\nclick 300 300\n", "world", false, "次を検索", 1,
       "world"},
      {"backward", "select List 3\nclick 300 300\n", "WORLD", false, "前を検索", 1, "world"},
      {"backward from no message", "", "hello", false, "前を検索", 3, "Hello"},
      {"a title line", "", "長い", false, "次を検索", 2, "長い"},
      {"a raw view searches from the first message",
       "select List 2\nclick 300 300\nmenu Others/通信状況を見る\n", "World", true, "次を検索", 0,
       "World"},
      {"no hit", "select List 0\nclick 300 300\n", "存在しない", false, "次を検索", -1, ""},
      {"no wrap", "select List 3\nclick 300 300\n", "長い", false, "次を検索", -1, ""},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path() / "window_places.ini");
    RunOk(OpenLog("QN0102.LOG") + c.before + "key Ctrl+F\ntype " + c.text + "\n" +
          (c.match_case ? "button 大文字と小文字を区別する\n" : "") + "button " + c.button +
          "\ndump DIR/found.json\n");
    const auto found = dir.Dump("found.json");
    const auto* box = FindWindow(found, "検索");
    if (c.message == -1) {
      ASSERT_NE(box, nullptr) << c.what;
      EXPECT_EQ((*box)["controls"][0]["text"], "「" + c.text + "」が見つかりません。") << c.what;
      continue;
    }
    ASSERT_EQ(box, nullptr) << c.what;
    EXPECT_EQ(WindowOf(found, "List")["controls"][0]["selected"], nlohmann::json({c.message}))
        << c.what;
    const auto runs = Highlighted(WindowOf(found, kFindTitle));
    ASSERT_FALSE(runs.empty()) << c.what;
    EXPECT_EQ(runs[0]["s"], c.highlight) << c.what;
    EXPECT_EQ(runs[0]["fg"], nlohmann::json({255, 255, 255})) << c.what;
  }
}

TEST_F(DailyUseTest, AHitFarDownIsScrolledIntoViewAndF3GoesOnWithoutWrapping) {
  RunOk(OpenLog("QN0102.LOG") +
        "key Ctrl+F\ntype 針\nkey Enter\n"
        "dump DIR/needle.json\n"
        "key Ctrl+F\n"
        "dump DIR/again.json\n"
        "key Escape\n"
        "key F3\n"
        "dump DIR/last.json\n"
        "button OK\n"
        "menu 次を見る\nmenu 前を見る\n"
        "dump DIR/moved.json\n"
        "key Shift+F3\n"
        "dump DIR/previous.json\n");
  const auto needle = dir.Dump("needle.json");
  const auto& main = WindowOf(needle, kFindTitle);
  const auto runs = Highlighted(main);
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["s"], "針");
  const int client_height = main["rect"][3].get<int>() - 60;  // less caption, menu and frame
  EXPECT_GT(main["vscroll"]["pos"].get<int>(), 0);
  EXPECT_GE(runs[0]["y"].get<int>(), 0);
  EXPECT_LT(runs[0]["y"].get<int>(), client_height);
  // The dialog opens again with the last text, selected.
  const auto again = dir.Dump("again.json");
  const auto& dialog = WindowOf(again, "検索");
  EXPECT_EQ(dialog["owner"], kFindTitle);
  EXPECT_EQ(dialog["controls"][1]["text"], "針");
  // Past the last hit, F3 says so and the message stays.
  const auto last = dir.Dump("last.json");
  ASSERT_NE(FindWindow(last, "検索"), nullptr);
  EXPECT_EQ(WindowOf(last, "List")["controls"][0]["selected"], nlohmann::json({2}));
  // Another message shown ends the highlight, also on coming back; Shift+F3
  // searches backward, where nothing holds 針.
  const auto moved = dir.Dump("moved.json");
  EXPECT_EQ(WindowOf(moved, "List")["controls"][0]["selected"], nlohmann::json({2}));
  EXPECT_TRUE(Highlighted(WindowOf(moved, kFindTitle)).empty());
  ASSERT_NE(FindWindow(dir.Dump("previous.json"), "検索"), nullptr);
}

// A line of 300 bytes: the view draws its first 256, the find searches all
// of them, as copy takes them.
TEST_F(DailyUseTest, FindSearchesEveryByteOfALongLine) {
  RunOk(OpenLog("QN0102.LOG") +
        "key Ctrl+F\ntype ENDS256!\nkey Enter\ndump DIR/ends.json\n"
        "menu 前を見る\nmenu 前を見る\n"
        "key Ctrl+F\ntype PAST260!\nkey Enter\ndump DIR/past.json\n");
  const auto ends = dir.Dump("ends.json");
  ASSERT_EQ(FindWindow(ends, "検索"), nullptr);
  EXPECT_EQ(WindowOf(ends, "List")["controls"][0]["selected"], nlohmann::json({2}));
  const auto runs = Highlighted(WindowOf(ends, kFindTitle));
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0]["s"], "ENDS256!");
  const auto past = dir.Dump("past.json");
  ASSERT_EQ(FindWindow(past, "検索"), nullptr);
  EXPECT_EQ(WindowOf(past, "List")["controls"][0]["selected"], nlohmann::json({2}));
  EXPECT_TRUE(Highlighted(WindowOf(past, kFindTitle)).empty());
}

TEST_F(DailyUseTest, TheFindDialogKeepsTheCheckBoxAndF3WithoutATextOpensIt) {
  RunOk(OpenLog("QN0102.LOG") +
        "key F3\n"
        "dump DIR/first.json\n"
        "button 大文字と小文字を区別する\n"
        "button キャンセル\n"
        "dump DIR/cancelled.json\n"
        "key Ctrl+F\n"
        "type world\n"
        "key Enter\n"
        "dump DIR/found.json\n");
  const auto first = dir.Dump("first.json");
  const auto& dialog = WindowOf(first, "検索");
  EXPECT_EQ(dialog["owner"], kFindTitle);
  ASSERT_EQ(dialog["controls"].size(), 6u);
  EXPECT_EQ(dialog["controls"][1]["class"], "EDIT");
  EXPECT_EQ(dialog["controls"][1]["text"], "");
  EXPECT_EQ(dialog["controls"][2]["text"], "大文字と小文字を区別する");
  EXPECT_EQ(dialog["controls"][3]["text"], "次を検索");
  EXPECT_EQ(dialog["controls"][4]["text"], "前を検索");
  EXPECT_EQ(dialog["controls"][5]["text"], "キャンセル");
  // Cancelled, nothing was searched: no message is shown.
  const auto cancelled = dir.Dump("cancelled.json");
  EXPECT_EQ(FindWindow(cancelled, "検索"), nullptr);
  EXPECT_TRUE(Texts(WindowOf(cancelled, kFindTitle)).empty());
  // The box ticked before the cancel is still ticked: "World" of message 0
  // is passed over.
  const auto found = dir.Dump("found.json");
  EXPECT_EQ(WindowOf(found, "List")["controls"][0]["selected"], nlohmann::json({1}));
}

// Copies the shown message or view, then pastes it over the reply in the
// built-in editor and sends it: the up file holds it byte for byte.
TEST_F(DailyUseTest, CopyPutsTheShownTextOnTheClipboardAsItStandsInTheLog) {
  struct Case {
    std::string show;
    std::string copied;
  };
  const Case cases[] = {
      {"select List 0\nclick 300 300\n",
       "Message  #0012          From: 翠風 (QN00001)\n"
       "                        Board No12 雑談 1997/01/05\n"
       "Title:今日の話題\n今日はいい天気でした。\n皆さんはいかがですか。\n"},
      {"select List 0\nclick 300 300\nmenu Others/通信状況を見る\n",
       "USERID: QN00001  Password:\nようこそ 翠灯ネットへ\n前回のログイン 1997/01/04"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove(dir.path() / "up.txt");
    std::filesystem::remove(dir.path() / "window_places.ini");
    RunOk(OpenLog("QN0101.LOG") + c.show +
          "key Ctrl+C\n"
          "select List 0\nclick 300 300\nmenu レスをつける\nwait 200\n"
          "menu 編集/すべて選択\nkey Shift+Insert\n"
          "menu ファイル/上書き保存\n"
          "sys \"notepad - tmp.txt\" close\nwait 200\n"
          "button はい\n");
    EXPECT_NE(ReadBytes(dir.path() / "up.txt").find(Sjis(c.copied)), std::string::npos) << c.show;
  }
  // With no message shown, the clipboard is left as it was: an empty paste.
  std::filesystem::remove(dir.path() / "up.txt");
  RunOk(OpenLog("QN0101.LOG") +
        "key Ctrl+Insert\nselect List 0\nclick 300 300\n"
        "menu レスをつける\nwait 200\nmenu 編集/すべて選択\nkey Shift+Insert\n"
        "menu ファイル/上書き保存\nsys \"notepad - tmp.txt\" close\nwait 200\nbutton はい\n");
  EXPECT_EQ(ReadBytes(dir.path() / "up.txt").find("Message"), std::string::npos);
}

TEST_F(DailyUseTest, ReadingKeysScrollAndSpaceGoesOnToTheNextMessage) {
  RunOk(OpenLog("QN0102.LOG") +
        "select List 2\nclick 300 300\n"
        "key End\n"
        "dump DIR/end.json\n"
        "key Shift+Space\n"
        "dump DIR/up.json\n"
        "key Space\n"
        "key Space\n"
        "dump DIR/next.json\n"
        "key Home\n"
        "menu Others/通信状況を見る\n"
        "key Space\n"
        "dump DIR/raw.json\n");
  const auto end = dir.Dump("end.json");
  const auto& scroll = WindowOf(end, kFindTitle)["vscroll"];
  const int last = scroll["max"];
  EXPECT_GT(last, 0);
  EXPECT_EQ(scroll["pos"], last);
  const int up = WindowOf(dir.Dump("up.json"), kFindTitle)["vscroll"]["pos"];
  EXPECT_LT(up, last);
  // Space pages down to the end, then shows the next message from its top.
  const auto next = dir.Dump("next.json");
  EXPECT_EQ(WindowOf(next, kFindTitle)["vscroll"]["pos"], 0);
  EXPECT_EQ(Texts(WindowOf(next, kFindTitle))[0], "Mail from QN00002");
  // In a raw view Space only scrolls: the status view stays.
  const auto raw = dir.Dump("raw.json");
  EXPECT_EQ(Texts(WindowOf(raw, kFindTitle)).empty(), true);  // this log has no status lines
  EXPECT_EQ(WindowOf(raw, "List")["controls"][0]["selected"], nlohmann::json({3}));
}

TEST_F(DailyUseTest, ALogNamedOnTheCommandLineOpensAtStartUp) {
  std::filesystem::create_directory(dir.path() / "sub");
  struct Case {
    std::vector<std::string> arguments;
    std::filesystem::path start;
    std::string title;
  };
  const Case cases[] = {
      {{(dir.path() / "QN0101.LOG").string()}, {}, "翠灯 （QN0101.LOG： 翠風）"},
      {{"QN0102.LOG"}, dir.path(), "翠灯 （QN0102.LOG： 翠風）"},
      {{"../QN0101.LOG"}, dir.path() / "sub", "翠灯 （QN0101.LOG： 翠風）"},
  };
  for (const Case& c : cases) {
    dir.SetCommandLine(c.arguments, c.start);
    const ProgramDir::Result result = dir.Run("dump DIR/start.json\n");
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    const auto start = dir.Dump("start.json");
    ASSERT_NE(FindWindow(start, c.title), nullptr) << c.arguments[0] << start.dump(1);
    EXPECT_EQ(WindowOf(start, "List")["controls"][0]["items"].size(),
              c.title.find("QN0101") != std::string::npos ? 3u : 4u);
  }
  // A file that cannot be opened is named; the program runs on without a log.
  dir.SetCommandLine({"nothere.log"}, dir.path());
  const ProgramDir::Result result = dir.Run(
      "dump DIR/missing.json\nbutton OK\nmenu ログファイル/ログの選択\ntype QN0101.LOG\n"
      "key Enter\ndump DIR/after.json\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  const auto missing = dir.Dump("missing.json");
  EXPECT_NE(BoxText(missing, "ログの選択").find("nothere.log"), std::string::npos);
  EXPECT_NE(FindWindow(missing, "翠灯"), nullptr);
  EXPECT_NE(FindWindow(dir.Dump("after.json"), "翠灯 （QN0101.LOG： 翠風）"), nullptr);
}

TEST_F(DailyUseTest, WindowPlacesAreRememberedWhereTheyCanBeReached) {
  dir.SetScreenSize("1024x768");
  const std::string velna_ini = ReadBytes(dir.path() / "velna.ini");
  ASSERT_EQ(dir.Run("move 翠灯 30 20\nsize 翠灯 600 400\nmove List 650 420\nsize List 200 250\n")
                .exit_code,
            0);
  EXPECT_EQ(ReadBytes(dir.path() / "window_places.ini"),
            "[Main]\r\nPlace=30,20,600,400\r\nMaximized=0\r\n[List]\r\nPlace=650,420,200,250\r\n");
  EXPECT_EQ(ReadBytes(dir.path() / "velna.ini"), velna_ini);
  // Places that did not change are not written again: the file stays the
  // same file.
  struct stat written {};
  ASSERT_EQ(stat((dir.path() / "window_places.ini").c_str(), &written), 0);
  ASSERT_EQ(dir.Run("click 300 300\n").exit_code, 0);
  struct stat kept {};
  ASSERT_EQ(stat((dir.path() / "window_places.ini").c_str(), &kept), 0);
  EXPECT_EQ(kept.st_ino, written.st_ino);
  // A places file that names the settings file, through a link either way,
  // is not written.
  std::filesystem::remove(dir.path() / "window_places.ini");
  std::filesystem::create_symlink("velna.ini", dir.path() / "window_places.ini");
  ASSERT_EQ(dir.Run("move 翠灯 30 20\n").exit_code, 0);
  EXPECT_EQ(ReadBytes(dir.path() / "velna.ini"), velna_ini);
  std::filesystem::rename(dir.path() / "velna.ini", dir.path() / "real.ini");
  std::filesystem::create_symlink("real.ini", dir.path() / "velna.ini");
  std::filesystem::remove(dir.path() / "window_places.ini");
  std::filesystem::create_symlink("real.ini", dir.path() / "window_places.ini");
  ASSERT_EQ(dir.Run("move 翠灯 30 20\n").exit_code, 0);
  EXPECT_EQ(ReadBytes(dir.path() / "real.ini"), velna_ini);
  std::filesystem::remove(dir.path() / "velna.ini");
  std::filesystem::rename(dir.path() / "real.ini", dir.path() / "velna.ini");
  std::filesystem::remove(dir.path() / "window_places.ini");
  ASSERT_EQ(dir.Run("move 翠灯 30 20\nsize 翠灯 600 400\nmove List 650 420\nsize List 200 250\n")
                .exit_code,
            0);
  ASSERT_EQ(dir.Run("dump DIR/stored.json\nsys 翠灯 maximize\n").exit_code, 0);
  const auto stored = dir.Dump("stored.json");
  EXPECT_EQ(WindowOf(stored, "翠灯")["rect"], nlohmann::json({30, 20, 600, 400}));
  EXPECT_EQ(WindowOf(stored, "List")["rect"], nlohmann::json({650, 420, 200, 250}));
  // A maximised main window starts maximised and keeps its normal place.
  ASSERT_EQ(
      dir.Run("dump DIR/maximized.json\nsys 翠灯 restore\ndump DIR/restored.json\n").exit_code, 0);
  EXPECT_EQ(WindowOf(dir.Dump("maximized.json"), "翠灯")["state"], "maximized");
  EXPECT_EQ(WindowOf(dir.Dump("restored.json"), "翠灯")["rect"],
            nlohmann::json({30, 20, 600, 400}));

  // Unreachable places and malformed files give the usual places.
  struct Case {
    const char* file;
    nlohmann::json main;
    nlohmann::json list;
  };
  const nlohmann::json usual_main = {102, 76, 816, 608};
  const nlohmann::json usual_list = {100, 100, 112, 200};
  const Case cases[] = {
      // caption off the left edge but for 30 pixels; caption below the screen
      {"[Main]\r\nPlace=-580,20,600,400\r\nMaximized=0\r\n[List]\r\nPlace=300,760,200,250\r\n",
       usual_main, usual_list},
      // caption top above the screen; the list is fine
      {"[Main]\r\nPlace=30,-10,600,400\r\nMaximized=0\r\n[List]\r\nPlace=650,420,200,250\r\n",
       usual_main,
       {650, 420, 200, 250}},
      {"[Main]\r\nPlace=30,20,600\r\nMaximized=0\r\n[List]\r\nPlace=650,420,200,250\r\n",
       usual_main, usual_list},
      {"[Main]\r\nPlace=30,20,600,400\r\nMaximized=2\r\n[List]\r\nPlace=650,420,200,250\r\n",
       usual_main, usual_list},
      {"[Main]\r\nPlace=30,20,0,400\r\nMaximized=0\r\n[List]\r\nPlace=650,420,200,250\r\n",
       usual_main, usual_list},
      {"\x82\xa0garbage", usual_main, usual_list},
  };
  for (const Case& c : cases) {
    std::ofstream(dir.path() / "window_places.ini", std::ios::binary) << c.file;
    ASSERT_EQ(dir.Run("dump DIR/places.json\n").exit_code, 0);
    const auto places = dir.Dump("places.json");
    EXPECT_EQ(WindowOf(places, "翠灯")["rect"], c.main) << c.file;
    EXPECT_EQ(WindowOf(places, "翠灯")["state"], "normal") << c.file;
    EXPECT_EQ(WindowOf(places, "List")["rect"], c.list) << c.file;
  }
}

}  // namespace
}  // namespace velna::e2e
