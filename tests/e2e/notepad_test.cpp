// End to end: a reply written in the built-in editor that the default
// editor command starts, on a fresh program directory with no editor
// configured, driven as a person drives it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "run_velna.h"

namespace velna::e2e {
namespace {

void TypeReplyInTheBuiltInEditor(const std::string& editer) {
  ProgramDir dir;
  dir.WriteSampleSetup(editer);
  const ProgramDir::Result result = dir.Run(OpenLogStart("QN0101.LOG", true) +
                                            "select List 0\nmenu レスをつける\nwait 200\n"
                                            "type 了解です。\nkey Enter\n"
                                            "dump DIR/editing.json\n"
                                            "menu ファイル/上書き保存\n"
                                            "sys \"notepad - tmp.txt\" close\nwait 200\n"
                                            "dump DIR/asked.json\n"
                                            "button はい\n");
  ASSERT_EQ(result.exit_code, 0) << result.stderr_text;

  const auto editing = dir.Dump("editing.json");
  const nlohmann::json& editor = WindowOf(editing, "notepad - tmp.txt");
  EXPECT_EQ(editor["class"], "Notepad");
  EXPECT_EQ(editor["active"], true);
  EXPECT_GE(editor["rect"][2].get<int>(), 80 * 8);
  EXPECT_EQ(WindowOf(editing, "翠灯 （QN0101.LOG： 翠風）")["state"], "minimized");
  EXPECT_NE(editor["controls"][0].value("text", "").find("＞今日の話題"), std::string::npos)
      << editor.dump();
  // Closing the editor ends its task: the program asks at once.
  const auto asked = dir.Dump("asked.json");
  EXPECT_EQ(FindWindow(asked, "notepad - tmp.txt"), nullptr);
  EXPECT_NE(FindWindow(asked, "アペンド"), nullptr);

  const std::string up = ReadBytes(dir.path() / "up.txt");
  const std::string quoted =
      Sjis("＞今日の話題\n＞今日はいい天気でした。\n＞皆さんはいかがですか。\n");
  const std::string typed = Sjis("了解です。\n//\ns\n");
  EXPECT_NE(up.find(quoted), std::string::npos);
  ASSERT_GE(up.size(), typed.size());
  EXPECT_EQ(up.substr(up.size() - typed.size()), typed);
  EXPECT_LT(up.find(quoted), up.size() - typed.size());
}

// No PATH in [EDITER]: the editor command is "notepad.exe", which works in
// Shift-JIS whether or not ENCODING asks for UTF-8.
TEST(BuiltInEditorRun, AReplyTypedInTheBuiltInEditorReachesTheUpFile) {
  for (const std::string editer : {"", "[EDITER]\nENCODING=UTF-8\n"}) {
    SCOPED_TRACE(editer);
    TypeReplyInTheBuiltInEditor(editer);
  }
}

// Past a file size limit the editor's save fails as on a full disk: it is
// told, the window keeps the typed text (closing asks about the unsaved
// changes), the composition file stays as it was and the program goes on.
TEST(BuiltInEditorRun, ASaveBeyondTheFileSizeLimitKeepsTheTypedText) {
  ProgramDir dir;
  dir.WriteSampleSetup();
  constexpr long kLimit = 16 * 1024;
  // Each "button" answers a box that must be there, or the run stops.
  const ProgramDir::Result result =
      dir.Run(OpenLogStart("QN0101.LOG", true) +
                  "select List 0\nmenu レスをつける\nwait 200\n"
                  "type " +
                  std::string(kLimit + 1000, 'a') +
                  "\n"
                  "menu ファイル/上書き保存\nbutton OK\n"
                  "sys \"notepad - tmp.txt\" close\nbutton いいえ\nwait 200\n"
                  "button いいえ\n",
              kLimit);
  EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "up.txt"));
}

}  // namespace
}  // namespace velna::e2e
