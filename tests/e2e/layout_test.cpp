// End to end: what the program shows keeps to the screen and to its text:
// a message box with a long text fits on the desktop, and no scroll of a
// short message goes above its first line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "run_velna.h"

namespace velna::e2e {
namespace {

class LayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An editor that adds a line "//", which the append refuses at length.
    std::ofstream(dir.path() / "editor.sh") << "printf 'first\\r\\n//\\r\\n' >> \"$1\"\n";
    dir.WriteSampleSetup("[EDITER]\nPATH=sh " + dir.path().string() + "/editor.sh\n");
  }
  ProgramDir dir;
};

const std::string kOpenLog =
    "move List 650 100\nclick 300 300\n"
    "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\n";
const char kTitle[] = "翠灯 （QN0101.LOG： 翠風）";

TEST_F(LayoutTest, ARefusalWithALongTextFitsOnTheDesktop) {
  for (const char* size : {"800x600", "640x480"}) {
    dir.SetScreenSize(size);
    const ProgramDir::Result result =
        dir.Run(kOpenLog +
                "select List 0\nmenu レスをつける\nwaitexit editor.sh 5000\n"
                "button はい\ndump DIR/refused.json\nbutton いいえ\n");
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    const nlohmann::json dump = dir.Dump("refused.json");
    const int screen_width = dump["screen"]["width"];
    const nlohmann::json& box = WindowOf(dump, "アペンド");
    ASSERT_TRUE(box.contains("rect")) << size;
    const int left = box["rect"][0];
    const int width = box["rect"][2];
    EXPECT_GE(left, 0) << size;
    EXPECT_LE(left + width, screen_width) << size;
    // The text, whole, in a static that lies inside the box.
    const nlohmann::json& text = box["controls"][0];
    EXPECT_NE(text["text"].get<std::string>().find("もう一度エディターで直しますか"),
              std::string::npos);
    EXPECT_LE(text["rect"][0].get<int>() + text["rect"][2].get<int>(), left + width) << size;
  }
}

// A message shorter than the window: every way up leaves it where it is,
// its first line at the top.
TEST_F(LayoutTest, NoScrollGoesAboveTheFirstLineOfAShortMessage) {
  const std::string scroll = std::string("scroll \"") + kTitle + "\" ";
  const std::string ups[] = {"key Up", "key PageUp", "key Shift+Space", scroll + "lineup",
                             scroll + "pageup"};
  for (const std::string& up : ups) {
    const ProgramDir::Result result =
        dir.Run(kOpenLog + "select List 0\nclick 300 300\n" + up + "\ndump DIR/up.json\n");
    ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
    const nlohmann::json dump = dir.Dump("up.json");
    const nlohmann::json& main = WindowOf(dump, kTitle);
    EXPECT_EQ(main["vscroll"]["pos"], 0) << up;
    ASSERT_FALSE(main["text"].empty()) << up;
    EXPECT_EQ(main["text"][0]["y"], 0) << up;
  }
}

// Chosen from the List after the end of a long message, a short message is
// shown from its first line, not painted where the long one was scrolled to.
TEST_F(LayoutTest, AShortMessageChosenAfterTheEndOfALongOneShowsItsFirstLine) {
  std::string log =
      "MAIN \nMessage  #0012          From: 翠風 (QN00001)\n"
      "                        Board No12 雑談 1997/01/05\nTitle:長い話\n";
  for (int i = 0; i < 60; ++i) log += "本文の " + std::to_string(i) + " 行目\n";
  log +=
      "\nMessage  # 987          From: 山田\n                        Board No3: 雑談\n"
      "Title:Re: 短い\nわたしも元気です。\nMAIN \n";
  dir.WriteSjis("QN0101.LOG", log);
  const ProgramDir::Result result =
      dir.Run(kOpenLog +
              "select List 0\nclick 300 300\nkey End\n"
              "dump DIR/end.json\nselect List 1\ndump DIR/short.json\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;
  EXPECT_GT(WindowOf(dir.Dump("end.json"), kTitle)["vscroll"]["pos"].get<int>(), 0);
  const nlohmann::json dump = dir.Dump("short.json");
  const nlohmann::json& main = WindowOf(dump, kTitle);
  EXPECT_EQ(main["vscroll"]["pos"], 0);
  ASSERT_FALSE(main["text"].empty());
  EXPECT_EQ(main["text"][0]["y"], 0);
  EXPECT_EQ(main["text"][0]["s"].get<std::string>().substr(0, 5), "# 987");
}

}  // namespace
}  // namespace velna::e2e
