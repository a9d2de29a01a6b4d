// The editor run in-process on the headless screen: the command line, the
// lock and the icon while a host editor runs, the order of unlock, restore
// and question, an editor that cannot start, and the window search.
#include "compose/editor_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "automation/automation.h"
#include "fixture.h"
#include "kernel/process.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {
namespace {

using test::ReadBytes;
using test::Sjis;
using test::WriteBytes;

class EditorRunTest : public test::WindowsTest {
 protected:
  void SetUp() override {
    test::WindowsTest::SetUp();
    // The editor: records its arguments, takes a while, appends a line.
    editor_ = dir() / "editor.sh";
    WriteBytes(editor_,
               "printf '%s\\n' \"$@\" > \"$0.args\"\nsleep 0.5\nprintf 'edited\\r\\n' >> \"$1\"\n");
    CopyText(App.EditorCommand, "sh " + editor_.string());
  }
  // Runs RunEditor from a script, so that the script's later commands run
  // inside the editor wait.
  std::int16_t Run(int show, const std::string& during_the_wait = "") {
    std::int16_t result = -1;
    const std::string error = plat::automation::run_script(
        "call run\n" + during_the_wait, {{"run", [&] { result = RunEditor(App.MainWindow, show); }},
                                         {"look", [&] {
                                            busy_seen = App.EditorBusy;
                                            iconic_seen = IsIconic(App.MainWindow) != FALSE;
                                            frame_seen = App.FrameIcon.value != 0;
                                          }}});
    EXPECT_EQ(error, "");
    return result;
  }
  std::filesystem::path editor_;
  int busy_seen = -1;
  bool iconic_seen = false;
  bool frame_seen = false;
};

TEST_F(EditorRunTest, TheEditorGetsTheQuotedPathAndTheWindowWaitsAsAnIcon) {
  const std::filesystem::path program = dir() / "翠灯 の 場所";
  MoveProgramTo(program);
  CopyText(App.TmpPath, Sjis((program / "tmp.txt").string(), false));
  WriteBytes(program / "tmp.txt", "quoted\r\n");
  bool busy_at_question = true;
  bool iconic_at_question = true;
  BOOL timer_left = TRUE;
  on_box = [&](const test::ShownBox&) {
    busy_at_question = App.EditorBusy != 0;
    iconic_at_question = IsIconic(App.MainWindow) != FALSE;
    timer_left = KillTimer(App.MainWindow, 1);
  };
  box_answer = IDYES;
  EXPECT_EQ(Run(SW_SHOW, "wait 250\ncall look\n"), 1);

  // One argument, the whole path with its blanks, in the host's encoding.
  EXPECT_EQ(ReadBytes(dir() / "editor.sh.args"), (program / "tmp.txt").string() + "\n");
  EXPECT_EQ(ReadBytes(program / "tmp.txt"), "quoted\r\nedited\r\n");
  EXPECT_EQ(busy_seen, 1);
  EXPECT_TRUE(iconic_seen);
  EXPECT_TRUE(frame_seen);  // the 150 ms timer ticked
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "これを書き込みますか？");
  EXPECT_EQ(boxes[0].caption, "アペンド");
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO));
  // Unlocked, timer stopped and restored before the question.
  EXPECT_FALSE(busy_at_question);
  EXPECT_FALSE(iconic_at_question);
  EXPECT_FALSE(timer_left);
}

// The answer decides; an editor that cannot be started is told with its
// command and reason, nothing is asked, and the window never turns into
// an icon.
TEST_F(EditorRunTest, TheAnswerDecidesAndAnEditorThatCannotStartIsTold) {
  CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
  WriteBytes(dir() / "not_executable", "#!/bin/sh\n");
  struct Case {
    std::string editor;
    int answer;
    std::int16_t result;
    const char* told;  // the reason in the box, or null for the question
  };
  const Case cases[] = {
      {"sh " + editor_.string(), IDYES, 1, nullptr},
      {"sh " + editor_.string(), IDNO, 0, nullptr},
      {"no-such-editor-anywhere --wait", IDYES, 0, "そのプログラムが見つかりません"},
      {(dir() / "not_executable").string(), IDYES, 0, "実行できません"},
  };
  for (const Case& c : cases) {
    CopyText(App.EditorCommand, c.editor);
    box_answer = c.answer;
    boxes.clear();
    bool iconic = false;
    on_box = [&](const test::ShownBox&) { iconic = IsIconic(App.MainWindow) != FALSE; };
    EXPECT_EQ(Run(SW_SHOWNORMAL), c.result) << c.editor;
    ASSERT_EQ(boxes.size(), 1u) << c.editor;
    if (c.told == nullptr) {
      EXPECT_EQ(boxes[0].text, "これを書き込みますか？");
    } else {
      EXPECT_EQ(boxes[0].caption, "エディター");
      EXPECT_NE(boxes[0].text.find(c.editor), std::string::npos) << boxes[0].text;
      EXPECT_NE(boxes[0].text.find(c.told), std::string::npos) << boxes[0].text;
      EXPECT_FALSE(iconic);
    }
    EXPECT_EQ(App.EditorBusy, 0);
    EXPECT_FALSE(IsIconic(App.MainWindow));
  }
}

// A command line cannot carry a double quote inside a quoted argument: with
// one in the composition file's path (the program's directory named so),
// the editor would open another file. No editor runs, and the box says why.
TEST_F(EditorRunTest, ACompositionPathWithADoubleQuoteRunsNoEditor) {
  std::filesystem::create_directory(dir() / "q\"x");
  CopyText(App.TmpPath, dir_sjis() + "q\"x/tmp.txt");
  WriteBytes(dir() / "q\"x" / "tmp.txt", "text\r\n");
  box_answer = IDYES;
  EXPECT_EQ(Run(SW_SHOWNORMAL), 0);
  EXPECT_FALSE(std::filesystem::exists(dir() / "editor.sh.args"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "エディター");
  EXPECT_NE(boxes[0].text.find(dir().string() + "/q\"x/tmp.txt"), std::string::npos)
      << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("「\"」"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(ReadBytes(dir() / "q\"x" / "tmp.txt"), "text\r\n");
  EXPECT_FALSE(IsIconic(App.MainWindow));
}

// An editor command that was too long for its field runs nothing: the box
// names the key, and nothing is appended.
TEST_F(EditorRunTest, AnEditorCommandTooLongRunsNothing) {
  CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
  App.EditorCommandTooLong = 1;
  box_answer = IDYES;
  EXPECT_EQ(Run(SW_SHOWNORMAL), 0);
  App.EditorCommandTooLong = 0;
  EXPECT_FALSE(std::filesystem::exists(dir() / "editor.sh.args"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("[EDITER]"), std::string::npos) << boxes[0].text;
  EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_OK));
  EXPECT_EQ(App.EditorBusy, 0);
  EXPECT_FALSE(IsIconic(App.MainWindow));
}

TEST_F(EditorRunTest, TheSearchTakesTheFirstWindowOfTheEditorsInstance) {
  const UINT instance = WinExec("sleep 2", SW_SHOW);
  ASSERT_GT(instance, 32u);
  const HINSTANCE editor(static_cast<WORD>(instance));
  // Two windows of that instance on the platform's desktop, as a program of
  // the platform's own has them.
  const HWND first = CreateWindow("ListClass", "one", WS_OVERLAPPED, 0, 0, 50, 50, nullptr, nullptr,
                                  editor, nullptr);
  const HWND second = CreateWindow("ListClass", "two", WS_OVERLAPPED, 0, 0, 50, 50, nullptr,
                                   nullptr, editor, nullptr);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  // The first of the two in the enumeration's order.
  struct Search {
    HWND first;
    HWND second;
    HWND found;
  } search{first, second, nullptr};
  EnumWindows(
      [](HWND window, LPARAM value) {
        auto* s = reinterpret_cast<Search*>(value);
        if (window != s->first && window != s->second) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  EXPECT_EQ(FindEditorTask(App.Instance, instance), GetInstanceTask(editor));
  EXPECT_TRUE(GetInstanceTask(editor));
  EXPECT_EQ(App.EditorWindow, search.found);

  // An error code or an instance without windows matches nothing.
  EXPECT_FALSE(FindEditorTask(App.Instance, 2));
  EXPECT_FALSE(App.EditorWindow);
  DestroyWindow(first);
  DestroyWindow(second);
  EXPECT_FALSE(FindEditorTask(App.Instance, instance));
}

}  // namespace
}  // namespace velna
