// End to end: the command line as a shell hands it over: --help and
// --version answered before any window exists, options and extra arguments
// refused, and every log name opened as given or refused with a box that
// shows it whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "run_velna.h"

namespace velna::e2e {
namespace {

// The names in the program directory, apart from the runs' own files.
std::set<std::string> FilesOf(const std::filesystem::path& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name != "script.txt" && name != "stdout.txt" && name != "stderr.txt") names.insert(name);
  }
  return names;
}

TEST(CommandLineTest, HelpVersionAndRefusalsAnswerWithoutAWindow) {
  ProgramDir dir;
  const std::set<std::string> before = FilesOf(dir.path());
  struct Case {
    std::vector<std::string> arguments;
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    int exit_code;
    std::string out;  // the start of standard output
    std::string err;  // the start of standard error
  };
  const std::string english = "Usage: velna [--] [LOG]\n";
  const std::string japanese = "使い方: velna [--] [ログ]\n";
  const std::string version = std::string("velna (翠灯) ") + VELNA_VERSION + "\n";
  const Case cases[] = {
      {{"--help"}, nullptr, nullptr, "C.UTF-8", 0, english, ""},
      {{"-h"}, nullptr, nullptr, "ja_JP.UTF-8", 0, japanese, ""},
      {{"--help"}, "C", "ja_JP.UTF-8", "ja_JP.UTF-8", 0, english, ""},
      {{"--help"}, "", "ja_JP.UTF-8", "C", 0, japanese, ""},
      // In the codeset the locale names: "使い方" in EUC-JP.
      {{"--help"}, "", "", "ja_JP.eucJP", 0, "\xBB\xC8\xA4\xA4\xCA\xFD: velna [--] [", ""},
      {{"--help"}, "ja_JP.UTF-8", "C", "C", 0, japanese, ""},
      {{"QN0101.LOG", "--help"}, nullptr, nullptr, nullptr, 0, english, ""},
      {{"--version"}, nullptr, nullptr, "ja_JP.UTF-8", 0, version, ""},
      {{"--version", "-x"}, nullptr, nullptr, nullptr, 0, version, ""},
      {{"-x"}, nullptr, nullptr, nullptr, 2, "", "velna: unknown option: -x\n" + english},
      {{"--helpme"}, nullptr, nullptr, nullptr, 2, "", "velna: unknown option: --helpme\n"},
      {{"-"}, nullptr, nullptr, nullptr, 2, "", "velna: unknown option: -\n"},
      {{"-odd.LOG", "--"}, nullptr, nullptr, nullptr, 2, "", "velna: unknown option: -odd.LOG\n"},
      {{"-x"},
       nullptr,
       nullptr,
       "ja_JP.UTF-8",
       2,
       "",
       "velna: 不明なオプションです: -x\n" + japanese},
      {{"a.LOG", "b.LOG"}, nullptr, nullptr, nullptr, 2, "", "velna: too many arguments: b.LOG\n"},
      {{"--", "a.LOG", "--help"},
       nullptr,
       nullptr,
       nullptr,
       2,
       "",
       "velna: too many arguments: --help\n" + english},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments);
    dir.SetCommandLine(c.arguments, dir.path());
    dir.SetEnvironment("LC_ALL", c.lc_all);
    dir.SetEnvironment("LC_MESSAGES", c.lc_messages);
    dir.SetEnvironment("LANG", c.lang);
    dir.SetEnvironment("LC_CTYPE", nullptr);
    const ProgramDir::Result result = dir.Run("dump DIR/start.json\n");
    EXPECT_EQ(result.exit_code, c.exit_code) << shown << result.stderr_text;
    EXPECT_EQ(result.stdout_text.substr(0, c.out.size()), c.out) << shown;
    EXPECT_EQ(result.stdout_text.empty(), c.out.empty()) << shown;
    EXPECT_EQ(result.stderr_text.substr(0, c.err.size()), c.err) << shown;
    EXPECT_EQ(result.stderr_text.empty(), c.err.empty()) << shown << result.stderr_text;
    // No window ran the script, and no file was made or left behind.
    EXPECT_EQ(FilesOf(dir.path()), before) << shown;
  }
  // The help names every file beside the program and every variable of
  // the automation's environment, in both languages.
  for (const char* lang : {"C", "ja_JP.UTF-8"}) {
    dir.SetCommandLine({"--help"});
    dir.SetEnvironment("LANG", lang);
    const std::string help = dir.Run("").stdout_text;
    for (const char* word : {"velna.ini", "window_places.ini", "tmp.txt", "tmp.lck", "__signat.ure",
                             "id.lst", "up.txt", "VELNA_SCREEN ", "VELNA_SCREEN_SIZE",
                             "VELNA_SCRIPT", "VELNA_TRACE", "--version", "-h, --help", "--  "}) {
      EXPECT_NE(help.find(word), std::string::npos) << lang << ": " << word;
    }
  }
}

class CommandLineNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir.WriteSampleSettings();
    std::filesystem::create_directory(dir.path() / "q x");
    // The decoys: the files that a name cut at a quote or a blank names.
    for (const char* decoy : {"QN0302.LOG", "q x/a", "two", "x"}) dir.WriteSjis(decoy, kOneMessage);
    for (const char* name : {"\"QN0302.LOG", "q x/a\"b.LOG", "-odd.LOG", "two  blanks.LOG",
                             "x\"\"y.LOG", "ソ\".LOG", "QN\t.LOG", "\"\"", "a\\\"b.LOG"}) {
      dir.CopyFixture("sample.log.txt", name);
    }
  }
  static constexpr char kOneMessage[] =
      "Message  #0001          From: 山田\n                        Board No3: 雑談\n"
      "Title:おとり\nこれは別のファイルです。\nMAIN \n";
  ProgramDir dir;
};

TEST_F(CommandLineNamesTest, TheNameGivenIsTheNameOpenedOrShownWhole) {
  const std::string absolute = (dir.path() / "q x/a\"b.LOG").string();
  const std::string long_name = std::string(200, 'n') + ".LOG";
  struct Case {
    std::vector<std::string> arguments;
    std::string title;  // the log's title in the main window's, or empty
    std::string box;    // the caption of the refusal, or empty
    std::string shown;  // what the refusal shows of the name
  };
  const Case cases[] = {
      {{"\"QN0302.LOG"}, "\"QN0302.LOG", "", ""},
      {{absolute}, "a\"b.LOG", "", ""},
      {{"q x/a\"b.LOG"}, "a\"b.LOG", "", ""},
      {{"--", "-odd.LOG"}, "-odd.LOG", "", ""},
      {{"two  blanks.LOG"}, "two  blanks.LOG", "", ""},
      {{"x\"\"y.LOG"}, "x\"\"y.LOG", "", ""},
      {{"ソ\".LOG"}, "ソ\".LOG", "", ""},
      {{"QN\t.LOG"}, "QN\t.LOG", "", ""},
      {{"\"\""}, "\"\"", "", ""},
      {{"a\\\"b.LOG"}, "a\\\"b.LOG", "", ""},
      {{"\"QN9999.LOG"}, "", "ログの選択", "\n\"QN9999.LOG\n理由：ファイルが見つかりません。"},
      {{"--", "-gone .LOG"}, "", "ログの選択", "\n-gone .LOG\n理由：ファイルが見つかりません。"},
      {{"q x"}, "", "ログの選択", "\nq x\n理由："},
      {{long_name}, "", "ログの選択", "\n" + long_name + "\n"},
      {{"\xFF\xFE.LOG"}, "", "ERROR", "\n\\xFF\\xFE.LOG"},
      {{"😀 \xE3\x81.LOG"}, "", "ERROR", "\nU+1F600 \\xE3\\x81.LOG"},
  };
  for (const Case& c : cases) {
    const std::string shown = testing::PrintToString(c.arguments);
    dir.SetCommandLine(c.arguments, dir.path());
    const bool refused = c.title.empty();
    const ProgramDir::Result result =
        dir.Run(refused ? "dump DIR/start.json\nbutton OK\ndump DIR/after.json\n"
                        : "dump DIR/start.json\n");
    ASSERT_EQ(result.exit_code, 0) << shown << result.stderr_text;
    const auto start = dir.Dump("start.json");
    if (!refused) {
      const auto& list = WindowOf(start, "List");
      EXPECT_EQ(list["controls"][0]["items"].size(), 3u) << shown;
      EXPECT_EQ(list["owner"].get<std::string>().rfind("翠灯 （" + c.title + "：", 0), 0u)
          << shown << " " << list["owner"];
      continue;
    }
    const std::string text = BoxText(start, c.box);
    EXPECT_NE(text.find(c.shown), std::string::npos) << shown << "\n" << text;
    // The program runs on without a log.
    EXPECT_NE(FindWindow(dir.Dump("after.json"), "翠灯"), nullptr) << shown;
  }
}

}  // namespace
}  // namespace velna::e2e
