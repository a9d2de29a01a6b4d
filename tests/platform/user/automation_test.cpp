// Automation and the behaviours it exists to show: the locked window that
// stays an icon and animates, list selection, drags, child processes, the
// dump, script errors, and whole runs of the sample executable.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "fixture.h"
#include "support/host_file.h"

namespace {

TEST_F(SampleTest, ALockedIconRefusesToOpenAndToCloseAndAnimatesItsClassIcon) {
  const HICON frame1 = LoadIcon(HINSTANCE(1), "FRAME1");
  const HICON frame2 = LoadIcon(HINSTANCE(1), "FRAME2");
  // Each sample: the ticks so far and the class icon then.
  std::vector<std::pair<int, WORD>> icons;
  // The three sys commands run while the lock holds. The hook then samples twice, with a wait of
  // 160 ms between, so a timer that stood still would leave both tick counts equal and fail the
  // comparison below.
  run("menu Lock\nsys Sample restore\nsys Sample maximize\nsys Sample close\nwait 200\ncall icon\n"
      "wait 160\ncall icon",
      {{"icon", [&] { icons.emplace_back(rec().ticks, GetClassWord(rec().main, GCW_HICON)); }}});
  EXPECT_TRUE(saw("refused open"));
  EXPECT_TRUE(saw("refused close"));
  EXPECT_TRUE(IsWindow(rec().main));
  EXPECT_TRUE(IsIconic(rec().main))
      << "Maximize opens an icon only when it agrees, as Restore does";
  // An assertion, not an expectation: the next line reads icons[0] and icons[1], which must exist.
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_GT(icons[1].first, icons[0].first) << "the timer ticked while the window was locked";
  for (const auto& [ticks, icon] : icons) {
    if (ticks == 0) continue;  // the class icon before the first tick
    // An odd tick leaves FRAME1 in the class and an even one FRAME2, so 3 ticks give FRAME1 and 4
    // give FRAME2. The class word is compared with the raw value of the handle.
    EXPECT_EQ(icon, (ticks % 2 ? frame1 : frame2).value) << "each tick shows the other frame";
  }
  EXPECT_NE(dump().find("\"title\": \"Sample\", \"class\": \"SampleMain\", \"rect\""),
            std::string::npos);
  EXPECT_NE(dump().find("\"state\": \"minimized\""), std::string::npos);
  EXPECT_FALSE(IsWindowVisible(rec().list_window)) << "owned windows hide with their owner";

  wait_until_unlocked();
  EXPECT_FALSE(IsIconic(rec().main)) << "the lock ended and restored the window";
  EXPECT_TRUE(IsWindowVisible(rec().list_window));
  run("dblclick 100 10");  // the desktop: nothing there
  run("menu Lock");
  wait_until_unlocked();
  run("sys Sample minimize\nsys Sample restore");
  EXPECT_FALSE(IsIconic(rec().main)) << "a double click on the icon restores an unlocked window";
}

TEST_F(SampleTest, SelectClicksAListItemAndTheOwnerRepaints) {
  run("select Items 3\nselect Items 11");
  // Both choices are checked, each by its own trace: the record keeps just the last one, 11, so
  // the first is looked for in what was seen.
  EXPECT_TRUE(saw("chose 3"));
  EXPECT_EQ(rec().list_choice, 11);
  const std::string d = dump();
  EXPECT_NE(d.find("\"selected\": [11]"), std::string::npos);
  EXPECT_NE(d.find("\"s\": \"Line 11 *\""), std::string::npos);
  // These two go to run_script directly because it returns the error text. Items count from 0 and
  // 11 was accepted above, so 12 is the first index past the end.
  EXPECT_NE(plat::automation::run_script("select Items 12").find("no item 12"), std::string::npos);
  EXPECT_NE(plat::automation::run_script("select Sample 0").find("no list box"), std::string::npos);
}

TEST_F(SampleTest, MoveAndSizeDragTheFrame) {
  // The drag by the frame's edge has to leave the top left corner where the move put it, so the
  // window ends up spanning 300 to 500 across and 200 to 350 down.
  run("move Items 300 200\nsize Items 200 150");
  RECT r;
  GetWindowRect(rec().list_window, &r);
  EXPECT_EQ(r.left, 300);
  EXPECT_EQ(r.top, 200);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 150);
  RECT client;
  GetClientRect(rec().list_window, &client);
  RECT list;
  GetWindowRect(rec().list, &list);
  // A client rectangle starts at 0, so its right edge is its width. The list can match it only if
  // it was resized along with its parent.
  EXPECT_EQ(list.right - list.left, client.right) << "WM_SIZE reached the window procedure";
  EXPECT_NE(dump().find("\"rect\": [300, 200, 200, 150]"), std::string::npos);
}

TEST_F(SampleTest, FocusGivesAControlTheFocus) {
  // The number is the control's identifier, not its position; the list box has identifier 1.
  run("focus Items 1");
  EXPECT_EQ(GetFocus(), rec().list);
  EXPECT_NE(plat::automation::run_script("focus Items 99").find("no control 99"),
            std::string::npos);
}

TEST_F(SampleTest, WaitExitWaitsForAChildProcess) {
  // WinExec reports success with a value above 32. The child lives 0.2 s, well within the 5000 ms
  // limit; the next script turns this round, with a child of 2 s and a limit of 50 ms.
  run("call start\nwaitexit sleep 5000",
      {{"start", [] { EXPECT_GT(WinExec("sleep 0.2", 1), 32u); }}});
  EXPECT_NE(plat::automation::run_script("call start\nwaitexit sleep 50",
                                         {{"start", [] { WinExec("sleep 2", 1); }}})
                .find("still running"),
            std::string::npos);
  // A name that matches no child is an error of its own, not a wait that has already ended.
  EXPECT_NE(plat::automation::run_script("waitexit nothing 50").find("no process"),
            std::string::npos);
}

// A timer writes "ready" into the dialog's name field a little later.
void WriteReady(HWND dialog, UINT, UINT id, DWORD) {
  // A timer repeats until it is killed, so this makes it fire once.
  KillTimer(dialog, id);
  SetDlgItemText(dialog, sample::kIdName, "ready now");
}

TEST_F(SampleTest, WaitTextWaitsWithTimersRunningUntilAControlShowsTheText) {
  // The active window is looked up when the hook runs, after the menu command has opened the
  // dialog, so the timer belongs to the dialog and its callback receives that window.
  const auto arm = [] { SetTimer(GetActiveWindow(), 7, 150, WriteReady); };
  const auto started = std::chrono::steady_clock::now();
  // "y now" is only part of "ready now": waittext is content with a piece of a control's text.
  run("menu File/Dialog...\ncall arm\nwaittext \"All kinds\" \"y now\" 5000\ncall check\n"
      "key Escape",
      {{"arm", arm}, {"check", [&] {
                        char name[16];
                        GetDlgItemText(GetActiveWindow(), sample::kIdName, name, sizeof name);
                        EXPECT_STREQ(name, "ready now");
                        // The clock started before the timer was armed, so less than 150 ms here
                        // would mean that waittext returned before the text was written.
                        EXPECT_GE(std::chrono::steady_clock::now() - started,
                                  std::chrono::milliseconds(150));
                      }}});
  // The text of any control counts, the dialog's button here; a window not
  // there yet may come.
  run("call open_later\nwaittext \"All kinds\" Cancel 5000\nkey Escape",
      {{"open_later", [&] { PostMessage(rec().main, WM_COMMAND, sample::kCmdDialog, 0); }}});
  const std::string error =
      plat::automation::run_script("menu File/Dialog...\nwaittext \"All kinds\" never 100\n");
  // Searching backwards from position 0 can match only at the start, so this tests a prefix and
  // leaves the rest of the message free. The leading 2 is the script line that failed.
  EXPECT_EQ(error.rfind("2: no control of \"All kinds\" showed \"never\" within 100 ms", 0), 0u)
      << error;
  settle();
}

TEST_F(SampleTest, TheFileDialogOpensAFileOfTheCurrentDirectory) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / "velna_user_file_dialog";
  std::filesystem::create_directories(dir);
  for (const char* name : {"a.log", "B.LOG", "c.txt"}) std::ofstream(dir / name) << "x";
  // The current directory belongs to the whole process, so it is kept here and put back after the
  // run for the tests that follow.
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(dir);
  run("menu File/Open...\ncall look\ntype b.log\nkey Enter",
      {{"look", [&] {
          const std::string d = dump();
          // The list leaves out c.txt and sorts without regard to case: by byte values "B.LOG"
          // would come before "a.log".
          EXPECT_NE(d.find("\"items\": [\"a.log\", \"B.LOG\"]"), std::string::npos) << d;
          EXPECT_FALSE(IsWindowEnabled(rec().main));
        }}});
  std::filesystem::current_path(before);
  // The script typed "b.log"; the name that comes back is spelled as on the disk.
  EXPECT_EQ(std::filesystem::path(rec().opened_file).filename(), "B.LOG");
  EXPECT_TRUE(IsWindowEnabled(rec().main));
}

TEST_F(SampleTest, ScriptErrorsNameTheLineAndTheReason) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"# comment\nfly away", "2: unknown command \"fly\""},
      {"sys Nobody close", "1: no window titled \"Nobody\""},
      {"sys Items fly", "1: unknown system command"},
      {"button Nothing", "1: no button \"Nothing\""},
      {"key Hyper", "1: unknown key"},
      {"click 1", "1: y must be a number"},
      {"scroll Items lineup", "1: the window has no vertical scroll bar"},
      {"move \"Items 1 2", "1: a quoted title is not closed"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::automation::run_script(c.script).rfind(c.error, 0), 0u) << c.script;
  }
}

TEST_F(SampleTest, AnInProcessScriptThatLeavesADialogOpenEndsWithAnError) {
  EXPECT_EQ(plat::automation::run_script("menu File/Dialog..."),
            "1: the script ended with a dialog still open");
}

TEST_F(SampleTest, TheDumpDescribesEveryWindowTopmostFirst) {
  const std::string d = dump();
  EXPECT_EQ(d.rfind("{\"screen\": {\"width\": 800, \"height\": 600}, \"cursor\": \"arrow\"", 0),
            0u);
  const std::size_t items =
      d.find("{\"title\": \"Items\", \"class\": \"SampleList\", \"rect\": [460, 40, 140, 220]");
  const std::size_t main =
      d.find("{\"title\": \"Sample\", \"class\": \"SampleMain\", \"rect\": [40, 30, 400, 300]");
  // Without these assertions a missing main window would slip through: npos is the largest size,
  // so the order check below would still hold.
  ASSERT_NE(items, std::string::npos);
  ASSERT_NE(main, std::string::npos);
  // Items is owned by Sample, and an owned window stays above its owner, so it has to come first.
  EXPECT_LT(items, main);
  EXPECT_NE(
      d.find("\"state\": \"normal\", \"active\": true, \"enabled\": true, \"owner\": \"Sample\""),
      std::string::npos);
  EXPECT_NE(
      d.find("\"menu\": [{\"text\": \"File\", \"items\": [\"Open...\", \"Dialog...\", \"Exit\"]}, "
             "{\"text\": \"Box\", \"items\": [\"Info\", \"Question\", \"Confirm\"]}, {\"text\": "
             "\"Lock\"}]"),
      std::string::npos);
  EXPECT_NE(d.find("\"vscroll\": {\"pos\": 0, \"min\": 0, \"max\": "), std::string::npos);
  // A control's rectangle is relative to its parent: the list is at 0, 0 although its window is at
  // 460, 40.
  EXPECT_NE(d.find("{\"class\": \"LISTBOX\", \"id\": 1, \"rect\": [0, 0, 132, 192], \"text\": "
                   "\"\", \"items\": "
                   "[\"Item 0\""),
            std::string::npos);
  SetCursor(LoadCursor(HINSTANCE(), IDC_WAIT));
  EXPECT_NE(dump().find("\"cursor\": \"wait\""), std::string::npos);
}

// ---- Whole runs of the sample executable ----------------------------------

struct Outcome {
  // Stays -1 for a run that did not end by a normal exit.
  int status = -1;
  std::string errors;
};

// Each run has its own directory, as CTest runs the tests side by side.
std::filesystem::path run_dir(const std::string& name) {
  return std::filesystem::temp_directory_path() / ("velna_user_e2e_" + name);
}

Outcome run_sample(const std::string& name, const std::string& script) {
  const std::filesystem::path dir = run_dir(name);
  std::filesystem::create_directories(dir);
  const std::filesystem::path script_path = dir / "script.txt";
  // The temporary stream closes at the end of this statement, so the script is complete on the
  // disk before the sample starts to read it.
  std::ofstream(script_path) << script;
  // The sample runs inside its own directory, so a dump with a relative name lands where read_file
  // looks for it.
  const std::string command =
      "cd " + dir.string() +
      " && VELNA_SCREEN=headless VELNA_SCREEN_SIZE=800x600 VELNA_SCRIPT=" + script_path.string() +
      " " + VELNA_SAMPLE + " 2>" + (dir / "stderr.txt").string();
  const int raw = std::system(command.c_str());
  Outcome o;
  // std::system returns a wait status, not the exit code itself, so the code has to be extracted.
  o.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
  o.errors = velna::test::ReadBytes(dir / "stderr.txt");
  return o;
}

std::string read_file(const std::string& run, const std::string& name) {
  return velna::test::ReadBytes(run_dir(run) / name);
}

TEST(SampleRun, TheSessionEndsAfterTheLastCommandWithTheProgramsExitCode) {
  // The dump stands between the typing and Enter because the dialog and its text exist only until
  // Enter closes it.
  const Outcome o = run_sample(
      "end",
      "menu File/Dialog...\ntype Hi\ndump dialog.json\nkey Enter\nmenu Box/Info\nkey Enter\n");
  EXPECT_EQ(o.status, sample::kExitCode) << "WM_DESTROY of the main window ran: " << o.errors;
  EXPECT_EQ(o.errors, "");
  const std::string d = read_file("end", "dialog.json");
  EXPECT_NE(d.find("{\"title\": \"All kinds\", \"class\": \"#DIALOG\""), std::string::npos);
  EXPECT_NE(d.find("\"class\": \"EDIT\", \"id\": 101"), std::string::npos);
  EXPECT_NE(d.find("\"text\": \"Hi\""), std::string::npos);
}

TEST(SampleRun, ACommandThatCannotBeCarriedOutEndsTheRunWithStatusThree) {
  const Outcome o =
      run_sample("error", "menu Box/Info\nkey Enter\nbutton Missing\ndump never.json\n");
  EXPECT_EQ(o.status, 3);
  // The whole of stderr is compared, so nothing else may be printed. The 3 in the message is the
  // script line of the button command; the two lines before it were carried out.
  EXPECT_EQ(o.errors, "automation: 3: no button \"Missing\" in the active window\n");
}

}  // namespace
