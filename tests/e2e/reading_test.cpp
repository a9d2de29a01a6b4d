// End to end: the real binary on the headless screen, driven by scripts as
// a person would drive it: opening a log through the file dialog, stepping
// through messages, marking, scrolling, the raw views, the About box,
// deleting a file and the list window's refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "run_velna.h"

namespace velna::e2e {
namespace {

class ReadingTest : public ::testing::Test {
 protected:
  void SetUp() override { dir.WriteSampleSetup(); }
  // The list window is active after start-up and stands next to the main
  // window's menu: it is moved aside, and a click on the main window makes
  // its menu the one in use.
  ProgramDir::Result RunOk(const std::string& script) {
    const ProgramDir::Result result = dir.Run(MainWindowStart() + script);
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    return result;
  }
  static std::string OpenLog(const std::string& name) {
    return "menu ログファイル/ログの選択\ntype " + name + "\nkey Enter\nclick 500 400\n";
  }
  ProgramDir dir;
};

TEST_F(ReadingTest, OpensALogAndShowsItsMessages) {
  RunOk(OpenLog("QN0101.LOG") +
        "dump DIR/open.json\n"
        "select List 0\n"
        "dump DIR/first.json\n"
        "menu 次を見る\n"
        "dump DIR/second.json\n"
        "menu 次を見る\n"
        "menu 次を見る\n"
        "dump DIR/third.json\n");
  const auto open = dir.Dump("open.json");
  const auto* main = FindWindow(open, "翠灯 （QN0101.LOG： 翠風）");
  ASSERT_NE(main, nullptr) << open.dump(1);
  const auto* list = FindWindow(open, "List");
  ASSERT_NE(list, nullptr);
  const auto& box = (*list)["controls"][0];
  EXPECT_EQ(box["class"], "LISTBOX");
  EXPECT_EQ(box["items"],
            nlohmann::json({"12 今日の話題", "Mail from QN00002", "3 Re: 今日の話題"}));
  EXPECT_TRUE(Texts(*main).empty());  // no message chosen yet

  const auto first = dir.Dump("first.json");
  EXPECT_EQ(Texts(WindowOf(first, "翠灯 （QN0101.LOG： 翠風）")),
            (std::vector<std::string>{"#0012 From: 翠風 (QN00001)", "Board No12 雑談 1997/01/05",
                                      "今日の話題", "今日はいい天気でした。",
                                      "皆さんはいかがですか。", ""}));
  const auto second = dir.Dump("second.json");
  const auto* mail = FindWindow(second, "翠灯 （QN0101.LOG： 翠風）");
  const std::vector<std::string> texts = Texts(*mail);
  ASSERT_GE(texts.size(), 4u);
  EXPECT_EQ(texts[0], "Mail from QN00002");
  EXPECT_EQ(texts[1], "");
  EXPECT_EQ(texts[2], "件名: お知らせ");
  EXPECT_EQ(texts[3], "来週の集まりのお知らせです。");
  // The last message ends with the file; stepping on from it stays there.
  EXPECT_EQ(Texts(WindowOf(dir.Dump("third.json"), "翠灯 （QN0101.LOG： 翠風）")),
            (std::vector<std::string>{"# 987 From: 山田", "Board No3: 雑談", "Re: 今日の話題",
                                      "わたしも元気です。"}));
  // The list highlights the message that stepping showed.
  EXPECT_EQ(WindowOf(second, "List")["controls"][0]["selected"], nlohmann::json({1}));
}

TEST_F(ReadingTest, TheFirstMenuItemCanBeClickedBesideTheListOnTheDefaultDesktop) {
  // On the default 800 x 600 desktop the List stands below the menu bar's
  // middle; on a 1024 x 768 desktop it covers "ログファイル", and the click
  // that would open it lands on the List.
  struct Case {
    std::string size;
    int width;
    int exit_code;
  };
  for (const Case& c : {Case{"", 800, 0}, Case{"1024x768", 1024, 3}}) {
    dir.SetScreenSize(c.size);
    // Each run starts where a first start places the windows.
    std::filesystem::remove(dir.path() / "window_places.ini");
    const ProgramDir::Result result =
        dir.Run("dump DIR/start.json\nclick 400 300\nmenu ログファイル/ログの選択\nkey Escape\n");
    EXPECT_EQ(result.exit_code, c.exit_code) << c.size << result.stderr_text;
    const auto start = dir.Dump("start.json");
    EXPECT_EQ(start["screen"]["width"], c.width);
    EXPECT_EQ(start["screen"]["height"], c.width * 3 / 4);
  }
}

TEST_F(ReadingTest, MarksShowTheTagAndReopeningClearsThem) {
  dir.CopyFixture("sample.log.txt", "QN0102.LOG");
  RunOk(OpenLog("QN0101.LOG") +
        "select List 0\n"
        "menu Mark\n"
        "dump DIR/marked.json\n"
        "menu Others/通信状況を見る\n"
        "menu Mark\n"
        "menu 前を見る\n"
        "dump DIR/unmarked.json\n"
        "menu Mark\n"
        "menu ログファイル/ログの選択\n"
        "dump DIR/dialog.json\n"
        "type QN0102.LOG\n"
        "key Enter\n"
        "click 500 400\n"
        "select List 0\n"
        "dump DIR/reopened.json\n");
  const auto marked = dir.Dump("marked.json");
  const auto* main = FindWindow(marked, "翠灯 （QN0101.LOG： 翠風）");
  ASSERT_NE(main, nullptr);
  const auto& tag = (*main)["text"].back();
  EXPECT_EQ(tag["s"], "Mark");
  EXPECT_EQ(tag["fg"], nlohmann::json({255, 255, 255}));
  EXPECT_EQ(tag["bg"], nlohmann::json({255, 0, 0}));
  EXPECT_EQ(tag["y"], 0);
  const int width = (*main)["rect"][2];
  EXPECT_GT(tag["x"].get<int>(), width / 2);

  // Marked again from the status view: it applied to message 0, which is
  // shown again by the previous-message command without the tag.
  const std::vector<std::string> unmarked =
      Texts(WindowOf(dir.Dump("unmarked.json"), "翠灯 （QN0101.LOG： 翠風）"));
  EXPECT_EQ(unmarked.size(), 6u);  // three header texts and three body lines
  EXPECT_EQ(std::count(unmarked.begin(), unmarked.end(), "Mark"), 0);
  // While the dialog is up, the open log is still the one shown.
  const auto dialog = dir.Dump("dialog.json");
  EXPECT_NE(FindWindow(dialog, "ファイルの選択"), nullptr);
  EXPECT_EQ(FindWindow(dialog, "File Open6"), nullptr);
  const auto reopened = dir.Dump("reopened.json");
  const std::vector<std::string> other = Texts(WindowOf(reopened, "翠灯 （QN0102.LOG： 翠風）"));
  EXPECT_EQ(other.size(), 6u);
  EXPECT_EQ(std::count(other.begin(), other.end(), "Mark"), 0);
}

TEST_F(ReadingTest, RawViewsShowTheirStretches) {
  RunOk(OpenLog("QN0101.LOG") +
        "menu Others/通信状況を見る\n"
        "dump DIR/status.json\n"
        "snap DIR/status.png\n"
        "menu Others/一行ボードを見る\n"
        "dump DIR/boards.json\n"
        "snap DIR/boards.png\n");
  const auto status = dir.Dump("status.json");
  EXPECT_EQ(Texts(WindowOf(status, "翠灯 （QN0101.LOG： 翠風）")),
            (std::vector<std::string>{"USERID: QN00001  Password:", "ようこそ 翠灯ネットへ",
                                      "前回のログイン 1997/01/04"}));
  const auto boards = dir.Dump("boards.json");
  const std::vector<std::string> lines = Texts(WindowOf(boards, "翠灯 （QN0101.LOG： 翠風）"));
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0].substr(0, 7), "0001: #");
  const auto* main = FindWindow(boards, "翠灯 （QN0101.LOG： 翠風）");
  EXPECT_EQ((*main)["vscroll"]["max"], 16);
}

TEST_F(ReadingTest, ScrollsByLinesAndPages) {
  std::string body;
  for (int i = 0; i < 200; ++i) body += "body line " + std::to_string(i) + "\n";
  dir.WriteSjis("QN0103.LOG", "top\nMessage  #0001          From: a\n" + std::string(24, ' ') +
                                  "Board No1: x\nTitle:long\n" + body);
  RunOk(OpenLog("QN0103.LOG") +
        "select List 0\n"
        "scroll \"翠灯 （QN0103.LOG： 翠風）\" linedown\n"
        "dump DIR/line.json\n"
        "scroll \"翠灯 （QN0103.LOG： 翠風）\" pagedown\n"
        "dump DIR/page.json\n");
  const auto line = dir.Dump("line.json");
  const auto* main = FindWindow(line, "翠灯 （QN0103.LOG： 翠風）");
  ASSERT_NE(main, nullptr);
  EXPECT_EQ((*main)["vscroll"]["pos"], 16);
  const auto& first = (*main)["text"][0];
  EXPECT_EQ(first["y"], -16);
  const auto page = dir.Dump("page.json");
  const int pos = WindowOf(page, "翠灯 （QN0103.LOG： 翠風）")["vscroll"]["pos"];
  // One page less one line: the client height.
  EXPECT_GT(pos, 16 + 16 * 10);
}

TEST_F(ReadingTest, AboutBoxClosesEveryWay) {
  RunOk(
      "menu Others/About\n"
      "dump DIR/about.json\n"
      "button OK\n"
      "menu Others/About\n"
      "key Enter\n"
      "menu Others/About\n"
      "key Escape\n"
      "menu Others/About\n"
      "sys About close\n"
      "dump DIR/closed.json\n");
  const auto about = dir.Dump("about.json");
  const auto* box = FindWindow(about, "About");
  ASSERT_NE(box, nullptr) << about.dump(1);
  EXPECT_EQ((*box)["owner"], "翠灯");
  EXPECT_EQ(FindWindow(dir.Dump("closed.json"), "About"), nullptr);
}

TEST_F(ReadingTest, DeletesAChosenFileOnlyAfterYes) {
  dir.WriteSjis("old.up", "ew1;x;y;\n");
  RunOk(
      "menu ログファイル/アップログの削除\n"
      "type old.up\n"
      "key Enter\n"
      "dump DIR/question.json\n"
      "key Enter\n"
      "dump DIR/kept.json\n"
      "menu ログファイル/アップログの削除\n"
      "type old.up\n"
      "key Enter\n"
      "button はい\n"
      "dump DIR/deleted.json\n"
      "button OK\n");
  const auto question = dir.Dump("question.json");
  const auto* box = FindWindow(question, "Kill File");
  ASSERT_NE(box, nullptr) << question.dump(1);
  EXPECT_EQ((*box)["owner"], "翠灯");
  const std::string text = (*box)["controls"][0]["text"];
  EXPECT_NE(text.find("ファイル：old.up"), std::string::npos) << text;
  EXPECT_NE(text.find("場所　　：" + dir.path().string()), std::string::npos) << text;
  // Enter answers No: no notice follows.
  EXPECT_EQ(FindWindow(dir.Dump("kept.json"), "Kill File"), nullptr);

  EXPECT_FALSE(std::filesystem::exists(dir.path() / "old.up"));
  const auto deleted = dir.Dump("deleted.json");
  box = FindWindow(deleted, "Kill File");
  ASSERT_NE(box, nullptr) << deleted.dump(1);
  EXPECT_EQ((*box)["controls"][0]["text"],
            "Delete File\nファイルを削除しました。\n" + (dir.path() / "old.up").string());
}

// Deleting the open log closes it: the window is as at start-up, the list
// empty, nothing shown, the profile still in force; the next log opens.
TEST_F(ReadingTest, DeletingTheOpenLogClosesIt) {
  dir.CopyFixture("sample.log.txt", "QN0102.LOG");
  const auto result = RunOk(OpenLog("QN0101.LOG") +
                            "select List 0\n"
                            "menu Mark\n"
                            "menu ログファイル/アップログの削除\n"
                            "type QN0101.LOG\n"
                            "key Enter\n"
                            "button はい\n"
                            "button OK\n"
                            "click 500 400\n"
                            "dump DIR/closed.json\n"
                            "menu 次を見る\n"
                            "dump DIR/next.json\n" +
                            OpenLog("QN0102.LOG") +
                            "select List 0\n"
                            "dump DIR/reopened.json\n");
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "QN0101.LOG"));
  for (const char* name : {"closed.json", "next.json"}) {
    const auto dump = dir.Dump(name);
    const auto* main = FindWindow(dump, "翠灯");
    ASSERT_NE(main, nullptr) << name << dump.dump(1);
    EXPECT_TRUE(Texts(*main).empty()) << name;
    EXPECT_EQ(WindowOf(dump, "List")["controls"][0]["items"], nlohmann::json::array()) << name;
    EXPECT_EQ(FindWindow(dump, "File Open6"), nullptr) << name;
  }
  const auto reopened = dir.Dump("reopened.json");
  const auto& main = WindowOf(reopened, "翠灯 （QN0102.LOG： 翠風）");
  const std::vector<std::string> texts = Texts(main);
  ASSERT_FALSE(texts.empty());
  EXPECT_EQ(texts[0], "#0012 From: 翠風 (QN00001)");
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Mark"), 0);  // no mark from the deleted log
  EXPECT_EQ(WindowOf(reopened, "List")["controls"][0]["items"].size(), 3u);
  EXPECT_EQ(result.stderr_text, "");
}

TEST_F(ReadingTest, TheListWindowCanBeNeitherClosedNorMinimised) {
  RunOk(
      "sys List close\n"
      "sys List minimize\n"
      "size List 300 400\n"
      "dump DIR/list.json\n");
  const auto list = dir.Dump("list.json");
  const auto* window = FindWindow(list, "List");
  ASSERT_NE(window, nullptr);
  EXPECT_EQ((*window)["state"], "normal");
  EXPECT_EQ((*window)["owner"], "翠灯");
  const auto& box = (*window)["controls"][0];
  EXPECT_GT(box["rect"][2].get<int>(), 200);  // the list box fills the sized window
}

TEST_F(ReadingTest, ALongLogListsItsFirstMessagesBeforeTheRestIsRead) {
  // 600 messages of 10 KB each: a log of 6 MB, long enough for the List to
  // be painted with its first lines while the index is still being built.
  std::string log = "top\n";
  const std::string body_line(98, 'b');
  for (int m = 0; m < 600; ++m) {
    char head[64];
    std::snprintf(head, sizeof head, "Message  #%04d          From: 山田\n", m);
    log += head;
    log += "                        Board No3: 雑談\nTitle:題" + std::to_string(m) + "\n";
    for (int line = 0; line < 100; ++line) log += body_line + "\n";
  }
  dir.WriteSjis("QN0102.LOG", log);
  dir.SetCommandLine({(dir.path() / "QN0102.LOG").string()});
  dir.SetEnvironment("VELNA_TRACE", "user");
  const ProgramDir::Result result = dir.Run("dump DIR/open.json\n");
  ASSERT_EQ(result.exit_code, 0);
  // The list box's WM_PAINT between its LB_ADDSTRING messages (0x0401).
  const std::string list_box = "(LISTBOX) ";
  int added = 0;
  int added_before_paint = -1;
  std::size_t at = 0;
  while ((at = result.stderr_text.find(list_box, at)) != std::string::npos) {
    at += list_box.size();
    if (result.stderr_text.compare(at, 7, "0x0401 ") == 0) ++added;
    if (result.stderr_text.compare(at, 9, "WM_PAINT ") == 0 && added > 0 && added_before_paint < 0)
      added_before_paint = added;
  }
  EXPECT_EQ(added, 600);
  EXPECT_GT(added_before_paint, 0);
  EXPECT_LT(added_before_paint, 100);
  // The list holds every message once, in order.
  const auto open = dir.Dump("open.json");
  const auto& items = WindowOf(open, "List")["controls"][0]["items"];
  ASSERT_EQ(items.size(), 600u) << open.dump(1);
  for (int m : {0, 1, added_before_paint - 1, added_before_paint, 599})
    EXPECT_EQ(items[m], "3 題" + std::to_string(m)) << m;
}

TEST_F(ReadingTest, AnUnknownMenuItemStopsTheScript) {
  const ProgramDir::Result result = dir.Run("menu ログファイル/存在しない\n");
  EXPECT_EQ(result.exit_code, 3);
  EXPECT_NE(result.stderr_text.find("automation:"), std::string::npos);
}

}  // namespace
}  // namespace velna::e2e
