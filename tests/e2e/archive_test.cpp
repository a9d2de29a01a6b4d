// End to end: "すべてのログを検索", driven as a person drives it: the rows of
// an archive of logs (order, duplicates, what counts as a log, unreadable
// logs, the index's first 1000 messages, long lines, the row limit), the
// folder each opening starts in, a folder that cannot be read, stopping and
// closing a search, the main window answering while one runs, and opening a
// row with F3 going on.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "run_velna.h"

namespace velna::e2e {
namespace {

namespace fs = std::filesystem;

constexpr char kDialog[] = "すべてのログを検索";
constexpr int kStatusLine = 966;

// A message of board 3 whose List text is "3 TITLE".
std::string Message(int number, const std::string& title, const std::string& body) {
  char head[96];
  std::snprintf(head, sizeof head, "Message  #%04d          From: 山田 (QN%05d)\n", number, number);
  return head + std::string("                        Board No3: 雑談\nTitle:") + title + "\n" +
         body + "\n";
}

class ArchiveTest : public ::testing::Test {
 public:
  void SetUp() override {
    logs = dir.path() / "logs";
    fs::create_directory(logs);
    dir.WriteSjis("velna.ini", "[Net- 1]\nINDEX=QN\nHANDLE=翠風\nLogDir=" + logs.string() + "/\n");
  }
  // A log written `age` seconds ago, with a line of the host before its
  // messages, as a captured log has.
  void WriteLog(const std::string& name, const std::string& utf8, int age = 0) {
    std::ofstream(logs / name, std::ios::binary) << Sjis("接続しました\n" + utf8);
    SetAge(name, age);
  }
  void SetAge(const std::string& name, int age) {
    fs::last_write_time(logs / name, fs::file_time_type::clock::now() - std::chrono::seconds(age));
  }
  // Searches for `text` and dumps the screen when the search has ended.
  nlohmann::json Search(const std::string& text, const std::string& more = "") {
    const ProgramDir::Result result = dir.Run(Searching(text) + more + "dump DIR/end.json\n");
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    return dir.Dump("end.json");
  }
  static std::string Searching(const std::string& text) {
    return "menu 編集/すべてのログを検索...\ntype " + text + "\nkey Enter\n" +
           std::string("waittext ") + kDialog + " ファイル） 30000\n";
  }
  ProgramDir dir;
  fs::path logs;
};

std::vector<std::string> Rows(const nlohmann::json& dump) {
  for (const auto& control : WindowOf(dump, kDialog)["controls"]) {
    if (control["class"] == "LISTBOX") return control["items"].get<std::vector<std::string>>();
  }
  return {};
}

std::string ControlText(const nlohmann::json& window, int id) {
  return ControlOf(window, id).value("text", "");
}

std::string Status(const nlohmann::json& dump) {
  return ControlText(WindowOf(dump, kDialog), kStatusLine);
}

struct ArchiveCase {
  const char* name;
  const char* what;
  std::function<void(ArchiveTest&)> build;
  const char* text;
  std::vector<std::string> rows;
  std::string status;
};

void PrintTo(const ArchiveCase& c, std::ostream* out) { *out << c.name; }

class ArchiveCases : public ArchiveTest, public ::testing::WithParamInterface<ArchiveCase> {};

TEST_P(ArchiveCases, RowsAndStatus) {
  const ArchiveCase& c = GetParam();
  c.build(*this);
  const nlohmann::json dump = Search(c.text);
  EXPECT_EQ(Rows(dump), c.rows) << c.what;
  EXPECT_EQ(Status(dump), c.status) << c.what;
}

std::string LongLog() {
  std::string log;
  for (int k = 1; k <= 1100; ++k) {
    const bool hit = k == 999 || k == 1001 || k == 1050;
    log += Message(k, "話題" + std::to_string(k), hit ? "ここに針" : "なし");
  }
  return log;
}

const ArchiveCase kCases[] = {
    {"Order",
     "newest log first, ties by name, messages in log order",
     [](ArchiveTest& t) {
       t.WriteLog("A.LOG",
                  Message(1, "一", "針") + Message(2, "二", "なし") + Message(3, "三", "針"), 300);
       t.WriteLog("c.Log", Message(5, "五", "針"), 100);
       t.WriteLog("B.log", Message(4, "四", "針の山"), 100);
     },
     "針",
     {"B.log  3 四", "c.Log  3 五", "A.LOG  3 一", "A.LOG  3 三"},
     "4 件（3 ファイル）"},
    {"TiesByNameInAnyCase",
     "logs of one time in the order of their names, whatever their case, as the log dialog "
     "lists them",
     [](ArchiveTest& t) {
       t.WriteLog("c.Log", Message(3, "三", "針"));
       t.WriteLog("B.LOG", Message(2, "二", "針"));
       t.WriteLog("a.log", Message(1, "一", "針"));
       const fs::file_time_type written = fs::last_write_time(t.logs / "a.log");
       for (const char* name : {"c.Log", "B.LOG"}) fs::last_write_time(t.logs / name, written);
     },
     "針",
     {"a.log  3 一", "B.LOG  3 二", "c.Log  3 三"},
     "3 件（3 ファイル）"},
    {"Duplicates",
     "the same message in several logs is one row of the newest, twice in one log counted once",
     [](ArchiveTest& t) {
       const std::string shared = Message(7, "共通", "針");
       t.WriteLog("X1.LOG", Message(1, "独自", "針") + shared, 300);
       t.WriteLog("X2.LOG", shared + shared, 200);
       t.WriteLog("X3.LOG", shared, 100);
     },
     "針",
     {"X3.LOG  3 共通 (3)", "X1.LOG  3 独自"},
     "2 件（3 ファイル）"},
    {"WhatIsALog",
     "only regular files named *.log count, links to them too, and, as in the log dialog, no "
     "hidden file",
     [](ArchiveTest& t) {
       t.WriteLog("a.log", Message(1, "本物", "針"), 100);
       t.WriteLog("notes.txt", Message(2, "メモ", "針"), 50);
       t.WriteLog("a.log.bak", Message(3, "控え", "針"), 50);
       t.WriteLog(".hidden.log", Message(4, "隠し", "針"), 50);
       t.WriteLog(".log", Message(5, "名無し", "針"), 50);
       fs::create_directory(t.logs / "dir.log");
       ASSERT_EQ(::mkfifo((t.logs / "pipe.log").c_str(), 0600), 0);
       fs::create_symlink(t.logs / "a.log", t.logs / "link.log");
       fs::create_symlink(t.logs / "gone.log", t.logs / "dangling.log");
     },
     "針",
     {"a.log  3 本物 (2)"},
     "1 件（2 ファイル）"},
    {"Unreadable",
     "a log that cannot be read is counted",
     [](ArchiveTest& t) {
       t.WriteLog("good.log", Message(1, "読める", "針"), 100);
       // A regular file whose first read fails, for every user.
       fs::create_symlink("/proc/self/mem", t.logs / "bad.log");
     },
     "針",
     {"good.log  3 読める"},
     "1 件（2 ファイル）  読めないファイル 1"},
    {"JapaneseName",
     "a log named in Japanese is searched and shown by its name",
     [](ArchiveTest& t) { t.WriteLog("日記.LOG", Message(1, "一", "針")); },
     "針",
     {"日記.LOG  3 一"},
     "1 件（1 ファイル）"},
    {"NoHit",
     "no hit",
     [](ArchiveTest& t) {
       t.WriteLog("a.log", Message(1, "一", "なし"));
       t.WriteLog("b.log", Message(2, "二", "なし"));
     },
     "針",
     {},
     "見つかりません（2 ファイル）"},
    {"First1000Messages",
     "only the first 1000 messages, as opening the log gives them",
     [](ArchiveTest& t) { t.WriteLog("long.log", LongLog()); },
     "針",
     {"long.log  3 話題999"},
     "1 件（1 ファイル）"},
    {"PastByte256",
     "a hit past byte 256 of a line, in either case unless case counts",
     [](ArchiveTest& t) {
       t.WriteLog("wide.log", Message(1, "長い行", std::string(260, 'x') + "PAST260!") +
                                  Message(2, "小文字", "past260!"));
     },
     "past260!",
     {"wide.log  3 長い行", "wide.log  3 小文字"},
     "2 件（1 ファイル）"},
};

INSTANTIATE_TEST_SUITE_P(Archive, ArchiveCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArchiveTest, MoreThanTenThousandRowsAreCountedInALastRow) {
  for (int log = 0; log < 11; ++log) {
    std::string text;
    for (int k = 1; k <= 1000; ++k) text += Message(log * 1000 + k, "話題", "針");
    WriteLog("L" + std::to_string(10 + log) + ".LOG", text, 100 - log);
  }
  const nlohmann::json dump = Search("針");
  const std::vector<std::string> rows = Rows(dump);
  ASSERT_EQ(rows.size(), 10001u);
  EXPECT_EQ(rows.front(), "L20.LOG  3 話題") << "the newest log";
  EXPECT_EQ(rows.back(), "ほか 1000 件");
  EXPECT_EQ(Status(dump), "11000 件（11 ファイル）");
}

// The folder at each opening: the log directory of the open log's profile,
// with no log open (or a profile naming none) the first profile's that
// names one, else the program's.
TEST(ArchiveFolderTest, EachOpeningStartsInTheLogDirectoryOfTheOpenLogsProfile) {
  ProgramDir dir;
  const std::string d = dir.path().string();
  for (const char* folder : {"pc", "nf"}) fs::create_directory(dir.path() / folder);
  dir.WriteSjis("NF0101.LOG", Message(1, "一", "本文"));
  const std::string qn = "[Net- 1]\nINDEX=QN\nHANDLE=翠風\n";
  const std::string pc = "[Net- 2]\nINDEX=PC\nHANDLE=ぴー\nLogDir=" + d + "/pc/\n";
  const std::string nf = "[Net- 3]\nINDEX=NF\nHANDLE=えぬ\n";
  struct Case {
    std::string ini;
    std::string none_open;  // the folder with no log open
    std::string nf_open;    // and with NF0101.LOG open
  };
  const Case cases[] = {
      {qn + pc + nf + "LogDir=" + d + "/nf\n", d + "/pc", d + "/nf"},
      {qn + pc + nf, d + "/pc", d + "/pc"},
      {qn, d, d},
  };
  for (const Case& c : cases) {
    dir.WriteSjis("velna.ini", c.ini);
    const ProgramDir::Result result =
        dir.Run("menu 編集/すべてのログを検索...\ndump DIR/none.json\nkey Escape\n" +
                OpenLogStart(d + "/NF0101.LOG", true) + "key Ctrl+Shift+F\ndump DIR/open.json\n");
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    EXPECT_EQ(ControlText(WindowOf(dir.Dump("none.json"), kDialog), 962), c.none_open) << c.ini;
    EXPECT_EQ(ControlText(WindowOf(dir.Dump("open.json"), kDialog), 962), c.nf_open) << c.ini;
  }
}

TEST_F(ArchiveTest, AFolderThatCannotBeReadIsNamedAndNothingIsSearched) {
  WriteLog("a.log", Message(1, "一", "針"));
  // Tab twice reaches the folder field with its text selected.
  const ProgramDir::Result result = dir.Run(
      "menu 編集/すべてのログを検索...\ntype 針\nkey Tab\nkey Tab\ntype DIR/nowhere\n"
      "key Enter\ndump DIR/box.json\nbutton OK\ndump DIR/after.json\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  const nlohmann::json box = dir.Dump("box.json");
  const nlohmann::json& message = WindowOf(box, kDialog);
  EXPECT_EQ(message["owner"], kDialog) << "the box, over the dialog";
  EXPECT_NE(ControlText(message, -1).find(dir.path().string() + "/nowhere"), std::string::npos);
  const nlohmann::json after = dir.Dump("after.json");
  EXPECT_TRUE(Rows(after).empty());
  EXPECT_EQ(Status(after), "");
}

// Sparse logs of 2 GB each keep the workers busy for a while, on no disk.
void WriteSlowArchive(const fs::path& logs) {
  for (int i = 0; i < 8; ++i) {
    std::ofstream(logs / ("big" + std::to_string(i) + ".log"));
    fs::resize_file(logs / ("big" + std::to_string(i) + ".log"), 2'000'000'000);
  }
}

TEST_F(ArchiveTest, StoppingAndClosingASearch) {
  WriteSlowArchive(logs);
  const std::string start = "menu 編集/すべてのログを検索...\ntype 針\nkey Enter\n";
  // The button reads "中止" while the search runs, and stops it.
  const ProgramDir::Result stopped = dir.Run(start + "button 中止\ndump DIR/stopped.json\n");
  ASSERT_EQ(stopped.exit_code, 0) << stopped.stderr_text;
  const nlohmann::json dump = dir.Dump("stopped.json");
  EXPECT_EQ(Status(dump).rfind("中止しました  0 件（", 0), 0u) << Status(dump);
  EXPECT_EQ(ControlText(WindowOf(dump, kDialog), 1), "検索");

  // Closing the dialog (its button, Escape, the close box), or the
  // program, in the middle of a search ends it.
  for (const char* close : {"button 閉じる", "key Escape", "sys すべてのログを検索 close"}) {
    const ProgramDir::Result closed = dir.Run(start + close + "\ndump DIR/closed.json\n");
    ASSERT_EQ(closed.exit_code, 0) << close << ": " << closed.stderr_text;
    EXPECT_EQ(FindWindow(dir.Dump("closed.json"), kDialog), nullptr) << close;
  }
  const ProgramDir::Result ended = dir.Run(start);
  EXPECT_EQ(ended.exit_code, 0) << ended.stderr_text;
}

// A long first message, so that the main window has somewhere to scroll.
std::string ReadingLog() {
  std::string body;
  for (int i = 0; i < 60; ++i) body += "行 " + std::to_string(i) + "\n";
  return Message(1, "長い", body) + Message(2, "二", "針") + Message(3, "三", "なし");
}

// The dialog opens by its key from the List, which has the focus.
TEST_F(ArchiveTest, TheMainWindowAndTheListAnswerWhileASearchRuns) {
  WriteSlowArchive(logs);
  WriteLog("QN0101.LOG", ReadingLog());
  const ProgramDir::Result result = dir.Run(
      "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\nselect List 0\n"
      "key Ctrl+Shift+F\ntype 針\nkey Enter\n"
      "click 300 150\nkey PageDown\ndump DIR/scrolled.json\nselect List 2\ndump DIR/chosen.json\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  const char kMain[] = "翠灯 （QN0101.LOG： 翠風）";
  const nlohmann::json scrolled = dir.Dump("scrolled.json");
  EXPECT_EQ(Status(scrolled).rfind("検索中… ", 0), 0u) << Status(scrolled);
  EXPECT_TRUE(WindowOf(scrolled, kMain)["active"]);
  EXPECT_GT(WindowOf(scrolled, kMain)["vscroll"]["pos"], 0);
  const nlohmann::json chosen = dir.Dump("chosen.json");
  EXPECT_EQ(Status(chosen).rfind("検索中… ", 0), 0u) << Status(chosen);
  EXPECT_EQ(Texts(WindowOf(chosen, kMain)).at(2), "三");
}

// The texts of the runs a window's last paint drew highlighted.
std::vector<std::string> HighlightedTexts(const nlohmann::json& window) {
  std::vector<std::string> texts;
  for (const auto& run : Highlighted(window)) texts.push_back(run["s"]);
  return texts;
}

TEST_F(ArchiveTest, OpeningARowShowsItsHitAndF3AndShiftF3GoOnInThatLog) {
  WriteLog("QN0101.LOG",
           Message(1, "一", "前置き") + Message(2, "二", "ここに針") + Message(3, "三", "なし") +
               Message(4, "四", "また針です"),
           200);
  WriteLog("QN0102.LOG", Message(9, "九", "針"), 100);
  const ProgramDir::Result result =
      dir.Run(Searching("針") +
              "dump DIR/rows.json\nselect すべてのログを検索 1\nbutton 開く\n"
              "dump DIR/opened.json\nkey F3\ndump DIR/next.json\nkey Shift+F3\ndump DIR/back.json\n"
              "focus すべてのログを検索 963\nkey Up\nkey Enter\ndump DIR/enter.json\n"
              "key Ctrl+Shift+F\ndump DIR/again.json\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  EXPECT_EQ(Rows(dir.Dump("rows.json")),
            (std::vector<std::string>{"QN0102.LOG  3 九", "QN0101.LOG  3 二", "QN0101.LOG  3 四"}));
  const char kFirst[] = "翠灯 （QN0101.LOG： 翠風）";
  struct Step {
    const char* dump;
    const char* main;
    const char* title;  // the message shown
  };
  const Step steps[] = {
      {"opened.json", kFirst, "二"},
      {"next.json", kFirst, "四"},
      {"back.json", kFirst, "二"},
      {"enter.json", "翠灯 （QN0102.LOG： 翠風）", "九"},
  };
  for (const Step& step : steps) {
    const nlohmann::json dump = dir.Dump(step.dump);
    const nlohmann::json& main = WindowOf(dump, step.main);
    EXPECT_TRUE(main["active"]) << step.dump << ": the keys go to the main window";
    EXPECT_EQ(Texts(main).at(2), step.title) << step.dump;
    EXPECT_EQ(HighlightedTexts(main), std::vector<std::string>{"針"}) << step.dump;
    EXPECT_NE(FindWindow(dump, kDialog), nullptr) << step.dump << ": the dialog stays";
  }
  // The command again (its key on the main window) brings the open dialog
  // forward, rows and all.
  const nlohmann::json again = dir.Dump("again.json");
  int dialogs = 0;
  for (const auto& window : again["windows"]) dialogs += window["title"] == kDialog;
  EXPECT_EQ(dialogs, 1);
  EXPECT_TRUE(WindowOf(again, kDialog)["active"]);
  EXPECT_EQ(Rows(again).size(), 3u);
}

TEST_F(ArchiveTest, ADoubleClickOnARowOpensIt) {
  WriteLog("QN0101.LOG", Message(1, "一", "針"));
  ASSERT_EQ(dir.Run(Searching("針") + "dump DIR/rows.json\n").exit_code, 0);
  const nlohmann::json rows = dir.Dump("rows.json");
  nlohmann::json list;
  for (const auto& control : WindowOf(rows, kDialog)["controls"]) {
    if (control["class"] == "LISTBOX") list = control;
  }
  const nlohmann::json& dialog_rect = WindowOf(rows, kDialog)["rect"];
  ASSERT_TRUE(list.is_object());
  // The first row's middle. The dialog's client area is 600 x 360 pixels,
  // inside a border of the same width all round and the caption.
  const int border = (dialog_rect[2].get<int>() - 600) / 2;
  const int client_x = dialog_rect[0].get<int>() + border;
  const int client_y = dialog_rect[1].get<int>() + dialog_rect[3].get<int>() - 360 - border;
  const int x = client_x + list["rect"][0].get<int>() + 40;
  const int y = client_y + list["rect"][1].get<int>() + 9;
  const ProgramDir::Result result = dir.Run(Searching("針") + "dblclick " + std::to_string(x) +
                                            " " + std::to_string(y) + "\ndump DIR/opened.json\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  const nlohmann::json opened = dir.Dump("opened.json");
  const nlohmann::json& main = WindowOf(opened, "翠灯 （QN0101.LOG： 翠風）");
  EXPECT_EQ(HighlightedTexts(main), std::vector<std::string>{"針"});
}

}  // namespace
}  // namespace velna::e2e
