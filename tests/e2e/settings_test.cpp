// End to end: the settings dialogs of the real binary used as a person would
// use them (menu, focus, typing, Tab, buttons, clicks on the number's scroll
// bar), the settings file they leave, and what the next log opening and the
// next start make of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "kernel/codepage.h"
#include "run_velna.h"
#include "support/ended_process.h"

namespace velna::e2e {
namespace {

std::string Utf8Ini(const std::filesystem::path& path) {
  return plat::kernel::cp932_to_utf8_lossy(ReadBytes(path));
}

class SettingsEndToEnd : public ::testing::Test {
 protected:
  // The list window starts over the main window's menu: it is moved aside
  // and the main window is made active.
  ProgramDir::Result RunOk(const std::string& script) {
    const ProgramDir::Result result = dir.Run(MainWindowStart() + script);
    EXPECT_EQ(result.exit_code, 0) << result.stderr_text;
    return result;
  }
  std::string Ini() const { return Utf8Ini(dir.path() / "velna.ini"); }
  ProgramDir dir;
};

// A point of a control of a dialog, in screen coordinates. The dialog's
// client area is the template's size in pixels, inside a frame of equal
// width on the left, the right and the bottom.
struct ClientOrigin {
  int x;
  int y;
};
ClientOrigin OriginOf(const nlohmann::json& dialog, int client_width, int client_height) {
  const auto& rect = dialog["rect"];
  const int border = (rect[2].get<int>() - client_width) / 2;
  return {rect[0].get<int>() + border,
          rect[1].get<int>() + rect[3].get<int>() - border - client_height};
}

TEST_F(SettingsEndToEnd, AProfileMadeInTheDialogIsChosenAtTheNextOpening) {
  RunOk("menu Others/デフォルトの設定\ndump DIR/opened.json\nkey Escape\n");
  const auto opened = dir.Dump("opened.json");
  const auto& dialog = WindowOf(opened, "Profile");
  EXPECT_EQ(dialog["owner"], "翠灯");
  const auto& bar = ControlOf(dialog, 254);
  EXPECT_EQ(bar["class"], "SCROLLBAR");
  EXPECT_EQ(bar["pos"], 1);
  EXPECT_EQ(bar["min"], 1);
  EXPECT_EQ(bar["max"], 20);
  EXPECT_EQ(ControlOf(dialog, 255)["text"], "1");
  EXPECT_EQ(ControlOf(dialog, 250)["focused"], true);
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "velna.ini"));

  // The scroll bar's arrows and its shaft on either side of the thumb.
  const ClientOrigin origin = OriginOf(dialog, 227 * 2, 134 * 2);
  const int x = origin.x + bar["rect"][0].get<int>();
  const int y = origin.y + bar["rect"][1].get<int>() + 5;
  const int width = bar["rect"][2].get<int>();
  const auto click = [&](int at) {
    return "click " + std::to_string(x + at) + " " + std::to_string(y) + "\n";
  };
  const std::string left_arrow = click(4);
  const std::string right_arrow = click(width - 4);
  const std::string left_shaft = click(20);
  const std::string right_shaft = click(width - 20);

  dir.WriteSjis("ZZ0101.LOG", "top\nMessage  #0001          From: a\n" + std::string(24, ' ') +
                                  "Board No1: x\nTitle:t\nbody\n");
  const std::string d = dir.path().string();
  RunOk("menu Others/デフォルトの設定\n" + right_arrow + right_arrow + left_arrow + right_arrow +
        right_shaft + "dump DIR/thirteen.json\n" + right_shaft + left_shaft + left_shaft +
        left_arrow + right_arrow +
        "dump DIR/two.json\n"
        "type zz\nkey Tab\ntype " +
        d + "/zz.up\nkey Tab\ntype 山田\nkey Tab\ntype " + d +
        "\n"
        "button 完了\n"
        "dump DIR/confirm.json\n"
        "button はい\n" +
        "menu ログファイル/ログの選択\ntype ZZ0101.LOG\nkey Enter\nclick 500 400\n"
        "dump DIR/opened_log.json\n");
  // 2, 3, 2, 3, then a page right.
  const auto thirteen = WindowOf(dir.Dump("thirteen.json"), "Profile");
  EXPECT_EQ(ControlOf(thirteen, 254)["pos"], 13);
  EXPECT_EQ(ControlOf(thirteen, 255)["text"], "13");
  const auto two = WindowOf(dir.Dump("two.json"), "Profile");
  EXPECT_EQ(ControlOf(two, 254)["pos"], 2);  // 20, 10, 1, 1, then one right
  EXPECT_EQ(ControlOf(two, 255)["text"], "2");

  const auto confirm = WindowOf(dir.Dump("confirm.json"), "Set");
  EXPECT_EQ(confirm["owner"], "Profile");
  EXPECT_EQ(confirm["controls"][0]["text"],
            " 2番目に、\n　ネット識別文字　　　ZZ\n　ハンドル　　　　　　山田\n"
            "　アップファイルパス　" +
                d + "/zz.up\n　ログディレクトリ　　" + d + "/\nで、宜しいですか？");
  EXPECT_EQ(Ini(), "[Net- 2]\r\nINDEX=ZZ\r\nHANDLE=山田\r\nUpFilePath=" + d +
                       "/zz.up\r\nLogDir=" + d + "/\r\n");
  EXPECT_NE(FindWindow(dir.Dump("opened_log.json"), "翠灯 （ZZ0101.LOG： 山田）"), nullptr);
}

TEST_F(SettingsEndToEnd, TheEditorIsChosenAmongTheProgramsOfADirectory) {
  const std::filesystem::path editor = dir.path() / "myedit";
  dir.WriteSjis("myedit", "#!/bin/sh\n");
  std::filesystem::permissions(editor, std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  dir.WriteSjis("notes.txt", "text\n");
  RunOk(
      "menu Others/エディターの登録\n"
      "dump DIR/editor.json\n"
      "button 参照\n"
      "type DIR/*.exe\nkey Enter\n"
      "dump DIR/files.json\n"
      "type myedit\nkey Enter\n"
      "dump DIR/chosen.json\n"
      "button 登録\n"
      "menu Others/エディターの登録\n"
      "dump DIR/again.json\n"
      "button 取り消し\n");
  const auto opened = WindowOf(dir.Dump("editor.json"), "Editerの登録");
  EXPECT_EQ(ControlOf(opened, 400)["text"], "");
  EXPECT_EQ(ControlOf(opened, 400)["focused"], true);
  const auto files = WindowOf(dir.Dump("files.json"), "エディターの選択");
  EXPECT_EQ(files["owner"], "Editerの登録");
  EXPECT_EQ(ControlOf(files, 1120)["items"], nlohmann::json({"myedit", "velna"}));
  const std::string path = dir.path().string() + "/myedit";
  EXPECT_EQ(ControlOf(WindowOf(dir.Dump("chosen.json"), "Editerの登録"), 400)["text"], path);
  EXPECT_EQ(Ini(), "[EDITER]\r\nPATH=" + path + "\r\n");
  // The field does not show the command in force.
  EXPECT_EQ(ControlOf(WindowOf(dir.Dump("again.json"), "Editerの登録"), 400)["text"], "");
}

TEST_F(SettingsEndToEnd, TheQuoteHeaderIsWrittenAndShownAtTheNextStart) {
  RunOk(
      "menu Others/引用ヘッダの変更\n"
      "dump DIR/first.json\n"
      "type 》\n"
      "button 変更\n");
  const auto first = WindowOf(dir.Dump("first.json"), "引用ヘッダの変更");
  EXPECT_EQ(ControlOf(first, 700)["text"], "＞");
  EXPECT_EQ(ControlOf(first, 701)["focused"], true);
  EXPECT_EQ(Ini(), "[INYOHEADA]\r\nSTRING=》\r\n");
  RunOk("menu Others/引用ヘッダの変更\ndump DIR/next.json\nkey Escape\n");
  EXPECT_EQ(ControlOf(WindowOf(dir.Dump("next.json"), "引用ヘッダの変更"), 700)["text"], "》");
  EXPECT_EQ(Ini(), "[INYOHEADA]\r\nSTRING=》\r\n");
}

TEST_F(SettingsEndToEnd, AHandleHeaderNeedsBothTextsAndAnAcceptableHandle) {
  RunOk(
      "menu Others/特定ハンドルヘッダの変更\n"
      "type 翠風\nbutton 登録\n"
      "menu Others/特定ハンドルヘッダの変更\n"
      "type a=b\nkey Tab\ntype みどり\nbutton 登録\n"
      "dump DIR/refused.json\n"
      "button OK\n"
      "focus ヘッダハンドルの変更 600\nkey End\nkey Backspace\nkey Backspace\n"
      "button 登録\n");
  const auto refused = dir.Dump("refused.json");
  EXPECT_EQ(WindowOf(refused, "入力エラー")["owner"], "ヘッダハンドルの変更");
  EXPECT_EQ(ControlOf(WindowOf(refused, "ヘッダハンドルの変更"), 601)["text"], "みどり");
  EXPECT_EQ(Ini(), "[HANDLE]\r\na=みどり\r\n");
}

TEST_F(SettingsEndToEnd, TheNextReplyUsesTheNewEditorQuoteHeaderAndHandleHeader) {
  dir.WriteSampleSetup();
  // The editor keeps a copy of what it was given to edit.
  std::ofstream(dir.path() / "myedit") << "#!/bin/sh\ncp \"$1\" \"$(dirname \"$0\")/seen.txt\"\n";
  std::filesystem::permissions(dir.path() / "myedit", std::filesystem::perms::owner_exec,
                               std::filesystem::perm_options::add);
  RunOk(
      "menu Others/エディターの登録\ntype DIR/myedit\nbutton 登録\n"
      "menu Others/引用ヘッダの変更\ntype 》\nbutton 変更\n"
      "menu Others/特定ハンドルヘッダの変更\ntype 翠風 (QN00001)\nkey Tab\ntype みどりさま\n"
      "button 登録\n"
      "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\nclick 500 400\n"
      "select List 0\n"
      "menu レスをつける\n"
      "waitexit myedit 5000\n"
      "button いいえ\n");
  const std::string seen = Utf8Ini(dir.path() / "seen.txt");
  const std::string greeting_and_quote =
      "\r\n        みどりさま\r\n\r\n》今日の話題\r\n》今日はいい天気でした。\r\n";
  EXPECT_EQ(seen.substr(0, greeting_and_quote.size()), greeting_and_quote) << seen;
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "up.txt"));
}

// "登録" with the field left empty keeps the command the settings file
// holds, even before the first log opening has read it, so that ticking
// "UTF-8 で編集する" alone changes nothing else; a command too long to be
// read whole stays as the file holds it. A command registered over a too
// long one is in force at once.
TEST_F(SettingsEndToEnd, AnEmptyFieldKeepsTheFilesEditorAndANewOneReplacesATooLongOne) {
  const std::string d = dir.path().string();
  const std::string profile =
      "[Net- 1]\nINDEX=QN\nHANDLE=翠風\nUpFilePath=" + d + "/up.txt\nLogDir=" + d + "/\n";
  dir.CopyFixture("sample.log.txt", "QN0101.LOG");
  std::ofstream(dir.path() / "editor.sh") << "printf 'edited\\r\\n' >> \"$1\"\n";
  const std::string editor = "sh " + d + "/editor.sh";
  dir.WriteSjis("velna.ini", profile + "[EDITER]\nPATH=" + editor + "\n");
  const std::string tick = "menu Others/エディターの登録\nbutton UTF-8 で編集する\nbutton 登録\n";
  const std::string reply =
      "menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\nclick 500 400\n"
      "select List 0\nmenu レスをつける\n";
  RunOk(tick + reply + "waitexit editor.sh 5000\nbutton はい\n");
  EXPECT_NE(Ini().find("PATH=" + editor + "\r\nENCODING=UTF-8\r\n"), std::string::npos) << Ini();
  EXPECT_NE(Utf8Ini(dir.path() / "up.txt").find("edited\r\n//\r\n"), std::string::npos);

  std::filesystem::remove(dir.path() / "up.txt");
  const std::string too_long = editor + " " + std::string(130, 'x');
  dir.WriteSjis("velna.ini", profile + "[EDITER]\nPATH=" + too_long + "\n");
  RunOk(reply + "dump DIR/refused.json\nbutton OK\n" + tick);
  EXPECT_NE(dir.Dump("refused.json").dump().find("PATH が長すぎます"), std::string::npos);
  EXPECT_NE(Ini().find("PATH=" + too_long + "\r\nENCODING=UTF-8\r\n"), std::string::npos) << Ini();
  RunOk(reply + "dump DIR/refused.json\nbutton OK\n" + "menu Others/エディターの登録\ntype " +
        editor + "\nbutton UTF-8 で編集する\nbutton 登録\n" +
        "menu レスをつける\nwaitexit editor.sh 5000\nbutton はい\n");
  EXPECT_NE(Ini().find("PATH=" + editor + "\r\n"), std::string::npos) << Ini();
  EXPECT_EQ(Ini().find("ENCODING"), std::string::npos) << Ini();
  EXPECT_NE(Utf8Ini(dir.path() / "up.txt").find("edited\r\n//\r\n"), std::string::npos);
}

// At start-up the temporary file of a settings write killed midway goes.
// A log directory too long for its field is named when the log dialog
// opens, and the dialog starts in the program's directory instead.
TEST_F(SettingsEndToEnd, AStartRemovesDeadWritesAndATooLongLogDirIsNamed) {
  const std::string too_long = "/" + std::string(90, 'd') + "/";
  dir.WriteSjis("velna.ini", "[Net- 1]\nINDEX=QN\nHANDLE=翠風\nLogDir=" + too_long + "\n");
  dir.CopyFixture("sample.log.txt", "QN0101.LOG");
  const pid_t dead = test::EndedProcessId();
  const std::filesystem::path temp =
      dir.path() / ("velna.ini.tmp-" + std::to_string(dead) + "-AbCdEf");
  std::ofstream(temp) << "half a settings file";
  RunOk(
      "menu ログファイル/ログの選択\ndump DIR/told.json\nbutton OK\n"
      "type QN0101.LOG\nkey Enter\ndump DIR/opened.json\n");
  EXPECT_FALSE(std::filesystem::exists(temp));
  const std::string told = dir.Dump("told.json").dump();
  EXPECT_NE(told.find("ネット 1（[Net- 1]）の LogDir が長すぎます"), std::string::npos) << told;
  EXPECT_NE(FindWindow(dir.Dump("opened.json"), "翠灯 （QN0101.LOG： 翠風）"), nullptr);
}

// The temporary files that writes killed midway left beside the program's
// other files go too: those of the composition file, the window places and
// the default up file at start-up, those of a profile's up file when a log
// of that profile is opened. A live writer's are kept.
TEST_F(SettingsEndToEnd, WritesKilledMidwayLeaveNoFilesBehind) {
  const std::string d = dir.path().string();
  std::filesystem::create_directory(dir.path() / "up");
  dir.WriteSjis("velna.ini", "[Net- 1]\nINDEX=QN\nHANDLE=翠風\nUpFilePath=" + d +
                                 "/up/qn.up\nLogDir=" + d + "/\n");
  dir.CopyFixture("sample.log.txt", "QN0101.LOG");
  const pid_t dead = test::EndedProcessId();
  const std::string dead_suffix = ".tmp-" + std::to_string(dead) + "-AbCdEf";
  const std::string live_suffix = ".tmp-" + std::to_string(getpid()) + "-AbCdEf";
  const std::vector<std::filesystem::path> files = {
      dir.path() / "tmp.txt", dir.path() / "window_places.ini", dir.path() / "up.txt",
      dir.path() / "up" / "qn.up"};
  for (const auto& file : files) {
    std::ofstream(file.string() + dead_suffix) << "half";
    std::ofstream(file.string() + live_suffix) << "being written";
  }
  RunOk("menu ログファイル/ログの選択\ntype QN0101.LOG\nkey Enter\n");
  for (const auto& file : files) {
    EXPECT_FALSE(std::filesystem::exists(file.string() + dead_suffix)) << file;
    EXPECT_TRUE(std::filesystem::exists(file.string() + live_suffix)) << file;
  }
}

}  // namespace
}  // namespace velna::e2e
