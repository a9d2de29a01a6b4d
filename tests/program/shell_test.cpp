// The program's windows in-process on the headless screen: start-up, the
// message view's text runs, the editor lock and the icon animation, the log
// and deletion commands (the raw views: raw_view_test.cpp).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "compose/up_file.h"
#include "fixture.h"
#include "gdi/gdi_internal.h"
#include "kernel/codepage.h"
#include "kernel/kernel_testing.h"
#include "kernel/process.h"
#include "log/log_choice.h"
#include "log/message_index.h"
#include "log/raw_view.h"
#include "platform/program.h"
#include "resources/command_ids.h"
#include "shell/find.h"
#include "shell/list_window.h"
#include "shell/open_log.h"
#include "shell/startup.h"
#include "shell_fixture.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/clipboard.h"
#include "user/drive.h"
#include "user/templates.h"

namespace velna {
namespace {

using test::Sjis;

using test::ShellTest;
using test::TextRun;

// Two messages behind a first line that belongs to neither. The first body has an empty line and
// ends at a MAIN line; the second has a line that merely begins with those letters and ends at
// "0012:x".
const std::string kLog =
    "top\n"
    "Message  #0001          From: 翠風\n"
    "                        Board No12 雑談\n"
    "Title:最初\n"
    "一行目\n"
    "\n"
    "三行目\n"
    "MAIN メニュー\n"
    "Message  #0002          From: b\n"
    "                        Board No3: x\n"
    "Title:second\n"
    "MAINTENANCE is no stop line\n"
    "0012:x ends the body\n";

TEST_F(ShellTest, StartsWithTheWindowsPlacedFromTheScreenSize) {
  // The default desktop is 800 x 600: a tenth of it is 80 x 60.
  ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  ASSERT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
  RECT main;
  GetWindowRect(App.MainWindow, &main);
  // Position and size are tenths of the screen: 800 / 10 = 80 and 600 / 10 = 60 for the corner,
  // then eight tenths each way, 640 by 480.
  EXPECT_EQ(main.left, 80);
  EXPECT_EQ(main.top, 60);
  EXPECT_EQ(main.right - main.left, 640);
  EXPECT_EQ(main.bottom - main.top, 480);
  EXPECT_EQ(App.LineHeight, 16);
  EXPECT_TRUE(IndexTablesReady());
  EXPECT_EQ(TextOf(App.QuoteHeader), "\x81\x84");
  char title[64];
  GetWindowText(App.MainWindow, title, sizeof title);
  EXPECT_EQ(std::string(title), Sjis("翠灯", false));

  // The List stands at (100, 100), below the middle of the main window's
  // menu bar, where a click on the first menu item lands.
  RECT list;
  // App.ListBox is the control inside the List window, so the position is asked of its parent.
  GetWindowRect(GetParent(App.ListBox), &list);
  EXPECT_EQ(list.left, 100);
  EXPECT_EQ(list.top, 100);
  POINT client_origin{0, 0};
  ClientToScreen(App.MainWindow, &client_origin);
  // The client area begins just below the menu bar, so half a menu height above its top is the
  // middle of the bar.
  EXPECT_LT(client_origin.y - GetSystemMetrics(SM_CYMENU) / 2, list.top)
      << "the List covers the menu bar";
}

TEST_F(ShellTest, PaintsTheHeaderTextsAndTheBodyUpToTheStopLine) {
  Open("QN0101.LOG", kLog);
  Show(0);
  const std::vector<TextRun> runs = Runs();
  const std::vector<std::string> texts = {
      "#0001 From: 翠風", "Board No12 雑談", "最初", "一行目", "", "三行目"};
  // Three header texts and three body lines. The empty body line has a run of its own and takes up
  // a row.
  ASSERT_EQ(runs.size(), texts.size());
  for (std::size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].s, texts[i]);
    EXPECT_EQ(runs[i].x, 0);
    EXPECT_EQ(runs[i].y, static_cast<int>(16 * i));
    EXPECT_EQ(runs[i].fg, (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(runs[i].bg, (std::vector<int>{255, 255, 255}));
  }
  EXPECT_EQ(App.BodyLines, 3);
  // Seven rows are counted for six runs: three headers, three body lines and one spare. That is
  // 112 pixels less the client height, which is negative when the message fits with room to spare.
  EXPECT_EQ(App.ViewHeight, 7 * 16 - App.ClientHeight);

  // "MAINTENANCE" does not end a body; "0012:x" does.
  Show(1);
  // Counting one line proves both rules: the MAINTENANCE line was taken into the body, and the
  // line after it was not.
  EXPECT_EQ(App.BodyLines, 1);
  EXPECT_EQ(Runs().back().s, "MAINTENANCE is no stop line");
}

TEST_F(ShellTest, TheMarkTagStaysAtTheTopWhenScrolled) {
  Open("QN0101.LOG", kLog);
  App.MarkCount = 1;
  // Marks holds message indices, so 0 marks the first message.
  App.Marks[0] = 0;
  Show(0, 16);
  const std::vector<TextRun> runs = Runs();
  // Scrolled down by 16 pixels, one line height, the first header lies just above the client area,
  // while the tag below stays at 0.
  EXPECT_EQ(runs.front().y, -16);
  const TextRun& tag = runs.back();
  EXPECT_EQ(tag.s, "Mark");
  RECT client;
  GetClientRect(App.MainWindow, &client);
  // The division comes first and drops the remainder: a width of 630 gives 157 * 3 = 471, while
  // 630 * 3 / 4 would give 472.
  EXPECT_EQ(tag.x, (client.right / 4) * 3);
  EXPECT_EQ(tag.y, 0);
  EXPECT_EQ(tag.fg, (std::vector<int>{255, 255, 255}));
  EXPECT_EQ(tag.bg, (std::vector<int>{255, 0, 0}));
  // A mark beyond MarkCount does not count.
  App.MarkCount = 0;
  // Marks[0] still names this message; only the count has changed.
  Show(0);
  EXPECT_NE(Runs().back().s, "Mark");
}

TEST_F(ShellTest, ADeletedLogIsReportedOnceWithTheHeadersShown) {
  Open("QN0101.LOG", kLog);
  Show(0);
  const std::int32_t view_height = App.ViewHeight;
  std::filesystem::remove(dir() / "QN0101.LOG");
  Show(0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text.rfind("Not found file\n", 0), 0u) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find(dir_sjis() + "QN0101.LOG"), std::string::npos);
  EXPECT_EQ(boxes[0].caption, "File Open6");
  EXPECT_EQ(App.BodyLines, 0);
  EXPECT_EQ(App.ViewHeight, view_height);
  EXPECT_EQ(Runs().size(), 3u);
  // The failed paint is not asked for again.
  EXPECT_EQ(plat::automation::run_script("wait 100\n"), "");
  EXPECT_EQ(boxes.size(), 1u);
}

TEST_F(ShellTest, LongBodyLinesCountOnceAndNeverShowUnreadBytes) {
  const std::string long_line(300, 'L');
  Open("QN0101.LOG",
       "top\nMessage  #0001          From: a\ninfo\nTitle:t\n" + long_line + "\nafter\n");
  Show(0);
  EXPECT_EQ(App.BodyLines, 2);
  const std::vector<TextRun> runs = Runs();
  ASSERT_EQ(runs.size(), 5u);
  // Only the first 256 of the 300 bytes are drawn; the other 44 get neither a run nor a row, so
  // "after" stands on the fifth row.
  EXPECT_EQ(runs[3].s, std::string(256, 'L'));
  EXPECT_EQ(runs[4].s, "after");
  EXPECT_EQ(runs[4].y, 4 * 16);
}

// The find shows a hit's message with the bytes drawn from the hit's bytes
// in the log highlighted: never the blank that the head text puts between
// the number and the sender, and in a long line only what is drawn of it.
TEST_F(ShellTest, FindHighlightsOnlyDrawnBytesThatTheLogLineMatched) {
  std::string past(300, '.');
  past.replace(252, 8, "ACROSS!!");
  past.replace(280, 8, "PAST260!");
  Open("QN0101.LOG",
       "top\n"
       "Message  #0003          From: Fuji\n"
       "                        Board No12 x\n"
       "Title:3 Fuji\n"
       "page 3 Fuji\n" +
           past + "\n");
  const auto lit = [&] {
    std::vector<std::string> shown;
    for (const TextRun& run : Runs())
      if (run.bg == std::vector<int>{0, 0, 128}) shown.push_back(run.s);
    return shown;
  };
  CopyText(App.FindText, "3 f");
  FindNext(App.MainWindow);
  ASSERT_EQ(App.CurMsg, 0);
  Repaint();
  // "#0003 Fuji" is drawn, but its log line holds "3" and "F" far apart.
  EXPECT_EQ(lit(), (std::vector<std::string>{"3 F", "3 F"}));

  App.CurMsg = -1;
  CopyText(App.FindText, "PAST260!");
  FindNext(App.MainWindow);
  ASSERT_EQ(App.CurMsg, 0);
  Repaint();
  EXPECT_TRUE(lit().empty());

  // A hit across the 256th byte lights the part that is drawn.
  App.CurMsg = -1;
  CopyText(App.FindText, "ACROSS!!");
  FindNext(App.MainWindow);
  Repaint();
  EXPECT_EQ(lit(), (std::vector<std::string>{"ACRO"}));
  // The head text's own blank and "From:" come from the log line: a text
  // that stands there is lit in both.
  App.CurMsg = -1;
  CopyText(App.FindText, "From: F");
  FindNext(App.MainWindow);
  Repaint();
  EXPECT_EQ(lit(), (std::vector<std::string>{"From: F"}));

  // A hit shown for a message chosen elsewhere (the search of every log):
  // only a message that holds the text is shown.
  App.CurMsg = -1;
  CopyText(App.FindText, "absent");
  EXPECT_EQ(ShowFindHit(App.MainWindow, 0).message, -1);
  EXPECT_EQ(App.CurMsg, -1);
  CopyText(App.FindText, "page");
  EXPECT_EQ(ShowFindHit(App.MainWindow, 0).message, 0);
  EXPECT_EQ(App.CurMsg, 0);
  Repaint();
  EXPECT_EQ(lit(), (std::vector<std::string>{"page"}));
}

// The log changes on the disk after it was indexed: every paint shows only
// bytes the file holds now, whatever the index remembers.
TEST_F(ShellTest, ALogThatShrinksGrowsOrIsReplacedIsShownAsItNowIs) {
  const std::filesystem::path log = dir() / "QN0101.LOG";
  const std::string bytes = Sjis(kLog);
  const std::string other = Sjis("x\nMessage  #0009 From: z\nshort\n");
  struct Case {
    const char* what;
    std::string now;
    bool replace;  // a new file renamed over the old one
  };
  // The cut through the title leaves the index pointing at text that is only partly there; the cut
  // at 10 bytes and the empty file leave it pointing past the end.
  const Case cases[] = {
      {"cut inside the second message", bytes.substr(0, bytes.find("Title:second") + 3), false},
      {"cut inside the first header", bytes.substr(0, 10), false},
      {"emptied", "", false},
      {"grown", bytes + bytes, false},
      {"replaced by a shorter log", other, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the full log back and indexes it anew, so each change meets an index that remembers two
    // messages.
    Open("QN0101.LOG", kLog);
    ASSERT_EQ(App.MsgCount, 2);
    if (c.replace) {
      test::WriteBytes(dir() / "new.log", c.now);
      // The rename puts a different file under the same name, whereas writing through the name
      // changes the bytes in place.
      std::filesystem::rename(dir() / "new.log", log);
    } else {
      test::WriteBytes(log, c.now);
    }
    // Lossy, because a cut log may end in the middle of a two-byte character.
    const std::string now_utf8 = plat::kernel::cp932_to_utf8_lossy(c.now);
    for (std::int16_t k = 0; k < App.MsgCount; ++k) {
      Show(k);
      const std::vector<TextRun> runs = Runs();
      // The first three runs are headers remembered by the index and may no longer be in the file,
      // so the check starts with the body.
      for (std::size_t r = 3; r < runs.size(); ++r)
        EXPECT_NE(now_utf8.find(runs[r].s), std::string::npos) << runs[r].s;
    }
    for (const std::int16_t mode : {kStatusView, kBoardView}) {
      App.ViewMode = mode;
      Repaint();
      // The raw views draw no remembered headers, so every run has to be found in the present
      // bytes.
      for (const TextRun& run : Runs()) EXPECT_NE(now_utf8.find(run.s), std::string::npos) << run.s;
    }
  }
  EXPECT_TRUE(boxes.empty());

  // A FIFO in the log's place is refused at once, as a missing log is.
  Open("QN0101.LOG", kLog);
  std::filesystem::remove(log);
  // Opening a FIFO for reading normally waits for a writer. None ever comes here, so a plain open
  // would hang the paint.
  ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
  Show(0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File Open6");
}

TEST_F(ShellTest, AMessageOf100000LinesScrollsToItsEnd) {
  std::string log = "top\nMessage  #0001          From: a\ninfo\nTitle:t\n";
  for (int i = 0; i < 100'000; ++i) log += "line " + std::to_string(i) + "\n";
  Open("QN0101.LOG", log);
  Show(0);
  EXPECT_EQ(App.BodyLines, 100'000);
  EXPECT_EQ(App.ViewHeight, (100'000 + 4) * 16 - App.ClientHeight);
  EXPECT_EQ(ScrollMaximum(), App.ViewHeight);

  SetScrollPos(App.MainWindow, SB_VERT, App.ViewHeight, FALSE);
  Repaint();
  const std::vector<TextRun> runs = Runs();
  const TextRun& last = runs.back();
  EXPECT_EQ(last.s, "line 99999");
  // The last line stands one line above the bottom of the client area.
  EXPECT_EQ(last.y, App.ClientHeight - 2 * 16);
}

// A log replaced or changed after it was indexed is indexed anew before a
// reply, a copy or a find reads a message through the old index, and the
// user is told; the command itself does not run on the old index.
TEST_F(ShellTest, ALogChangedSinceItsIndexIsIndexedAnewBeforeACommandReadsIt) {
  const std::filesystem::path log = dir() / "QN0101.LOG";
  const std::string other = Sjis("x\nMessage  #0009          From: z\n\nTitle:other\nbody\n");
  const WPARAM commands[] = {IDM_REPLY, IDM_COPY, IDM_FINDNEXT};
  for (const WPARAM command : commands) {
    SCOPED_TRACE(command);
    Open("QN0101.LOG", kLog);
    Show(1);
    CopyText(App.FindText, "second");
    test::WriteBytes(dir() / "new.log", other);
    std::filesystem::rename(dir() / "new.log", log);
    boxes.clear();
    SendMessage(App.MainWindow, WM_COMMAND, command, 0);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "ログファイル");
    EXPECT_NE(boxes[0].text.find("索引を作り直しました"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(App.MsgCount, 1);
    EXPECT_EQ(App.CurMsg, -1);
    EXPECT_EQ(App.EditorBusy, 0);
    EXPECT_EQ(SendMessage(App.ListBox, LB_GETCOUNT, 0, 0), 1);
    // The same log, unchanged, lets the next command run.
    boxes.clear();
    App.CurMsg = 0;
    SendMessage(App.MainWindow, WM_COMMAND, IDM_COPY, 0);
    EXPECT_TRUE(boxes.empty());
  }
}

// The clipboard's text ends at a NUL: a message holding one is copied up to
// it, and the user is told where it was cut.
TEST_F(ShellTest, ACopyCutAtANulByteSaysSo) {
  std::string log = kLog;
  log.replace(log.find("三行目"), 0, std::string("cut\0", 4));
  Open("QN0101.LOG", log);
  Show(0);
  boxes.clear();
  SendMessage(App.MainWindow, WM_COMMAND, IDM_COPY, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "コピー");
  EXPECT_NE(boxes[0].text.find("NUL（0x00）"), std::string::npos) << boxes[0].text;
  const std::string copied = plat::user::clipboard_text();
  EXPECT_TRUE(copied.ends_with("\r\ncut")) << copied;
  EXPECT_NE(boxes[0].text.find(std::to_string(copied.size()) + " バイトだけ"), std::string::npos)
      << boxes[0].text;
}

// A copy of a raw view whose log has gone says so, as a message view does,
// instead of doing nothing.
TEST_F(ShellTest, ACopyOfARawViewWhoseLogHasGoneIsTold) {
  Open("QN0101.LOG", kLog);
  App.ViewMode = kStatusView;
  std::filesystem::remove(dir() / "QN0101.LOG");
  boxes.clear();
  SendMessage(App.MainWindow, WM_COMMAND, IDM_COPY, 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File Open6");
  EXPECT_EQ(boxes[0].text.rfind("Not found file\n", 0), 0u) << boxes[0].text;
}

// A NUL in a header line would cut the field the command copies (a reply
// to "#00" instead of "#00\042"): the reply is refused, nothing appended.
TEST_F(ShellTest, AReplyToAMessageWithANulInItsHeaderIsRefused) {
  std::string log = kLog;
  log.replace(log.find("#0002") + 3, 0, std::string("\0", 1));
  Open("QN0101.LOG", log);
  CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
  CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
  test::WriteBytes(dir() / "tmp.txt", "text\r\n");
  App.CurMsg = 1;
  boxes.clear();
  EXPECT_EQ(AppendReply(App.MainWindow, kReplyMode), 0);
  EXPECT_FALSE(std::filesystem::exists(dir() / "up.txt"));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("見出しの 1 行目"), std::string::npos) << boxes[0].text;
  EXPECT_NE(boxes[0].text.find("0x00"), std::string::npos);
  App.CurMsg = 0;
  EXPECT_EQ(AppendReply(App.MainWindow, kReplyMode), 1);
}

TEST_F(ShellTest, ArrowAndPageKeysScrollTheMainWindowAsItsScrollBarDoes) {
  std::string log = "top\nMessage  #0001          From: a\ninfo\nTitle:t\n";
  for (int i = 0; i < 200; ++i) log += "line " + std::to_string(i) + "\n";
  Open("QN0101.LOG", log);
  Show(0);
  // The script's keys go to the window with the focus.
  SetFocus(App.MainWindow);
  struct Step {
    const char* key;
    int position;
  };
  // A page keeps one line of the old page in view; End goes to the last
  // position, where Space, in the log's only message, stays.
  const int page = App.ClientHeight - 16;
  // Three headers, 200 body lines and the spare row make 204 rows.
  const int end = 204 * 16 - App.ClientHeight;
  // The positions are cumulative, each step starting where the last one ended. Left does not move
  // the view, and Up at the top stays at 0.
  const Step steps[] = {
      {"Down", 16},
      {"Down", 32},
      {"Up", 16},
      {"PageDown", 16 + page},
      {"PageDown", 16 + 2 * page},
      {"PageUp", 16 + page},
      {"Left", 16 + page},
      {"Home", 0},
      {"End", end},
      {"Space", end},
      {"Shift+Space", end - page},
      {"Space", end},
      {"Home", 0},
      {"Up", 0},
  };
  for (const Step& step : steps) {
    ASSERT_EQ(plat::automation::run_script(std::string("key ") + step.key + "\n"), "");
    EXPECT_EQ(GetScrollPos(App.MainWindow, SB_VERT), step.position) << step.key;
  }
  EXPECT_EQ(Runs().front().y, 0);

  // The raw views scroll the same way.
  SendMessage(App.MainWindow, WM_COMMAND, 109, 0);
  UpdateWindow(App.MainWindow);
  ASSERT_EQ(plat::automation::run_script("key Down\n"), "");
  // The log has no USERID line, so there is nothing to scroll and Down cannot leave 0.
  EXPECT_EQ(GetScrollPos(App.MainWindow, SB_VERT), 0);  // the status view is empty
}

TEST_F(ShellTest, ChoosingTheHighlightedMessageAgainLeavesTheStatusView) {
  Open("QN0101.LOG", kLog);
  ASSERT_EQ(plat::automation::run_script("select List 1\n"), "");
  EXPECT_EQ(App.CurMsg, 1);
  SendMessage(App.MainWindow, WM_COMMAND, 109, 0);
  EXPECT_EQ(App.ViewMode, 1);
  // Row 1 is already selected, so the selection does not change; the window has to answer the
  // choice itself, not a change of row.
  ASSERT_EQ(plat::automation::run_script("select List 1\n"), "");
  EXPECT_EQ(App.ViewMode, 0);
  EXPECT_EQ(App.CurMsg, 1);
}

TEST_F(ShellTest, PreviousAndNextHighlightTheShownMessageInTheList) {
  std::string log = "top\n";
  // Enough messages that the List has to scroll to keep the shown one in view.
  for (int i = 0; i < 40; ++i)
    log += "Message  #0001          From: a\n                        Board No1: x\nTitle:m" +
           std::to_string(i) + "\n";
  Open("QN0101.LOG", log);
  RECT client;
  GetClientRect(App.ListBox, &client);
  for (int step = 0; step < 40; ++step) {
    // Command 104 steps forward: 40 steps end at message 39, and 39 steps of command 103 lead back
    // to 0.
    SendMessage(App.MainWindow, WM_COMMAND, 104, 0);
    ASSERT_EQ(SendMessage(App.ListBox, LB_GETCURSEL, 0, 0), App.CurMsg);
    RECT row;
    SendMessage(App.ListBox, LB_GETITEMRECT, App.CurMsg, reinterpret_cast<LPARAM>(&row));
    // The whole row has to lie inside the List, not just a part of it.
    EXPECT_GE(row.top, client.top) << App.CurMsg;
    EXPECT_LE(row.bottom, client.bottom) << App.CurMsg;
  }
  EXPECT_EQ(App.CurMsg, 39);
  for (int step = 0; step < 39; ++step) SendMessage(App.MainWindow, WM_COMMAND, 103, 0);
  EXPECT_EQ(SendMessage(App.ListBox, LB_GETCURSEL, 0, 0), 0);
  // On the way back the List has to scroll up as well, until the first message is its top row.
  EXPECT_EQ(SendMessage(App.ListBox, LB_GETTOPINDEX, 0, 0), 0);
}

TEST_F(ShellTest, TheEditorLockRefusesCloseAndRestoreAndAnimatesTheIcon) {
  App.EditorBusy = 1;
  ShowWindow(App.MainWindow, SW_MINIMIZE);
  const int height_before = App.ClientHeight;
  SendMessage(App.MainWindow, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(IsWindow(App.MainWindow));
  // Answering WM_QUERYOPEN with 0 refuses to restore a minimised window.
  EXPECT_EQ(SendMessage(App.MainWindow, WM_QUERYOPEN, 0, 0), 0);
  // The About box is modal, so if the command ran, this call would wait for someone to close it.
  SendMessage(App.MainWindow, WM_COMMAND, 100, 0);  // no About box: no command runs
  EXPECT_EQ(App.ClientHeight, height_before);

  const int objects = plat::gdi::live_object_count();
  std::vector<std::string> frames;
  for (int tick = 0; tick < 4; ++tick) {
    // Each timer message moves to the other of two icons, and the class icon has to follow, since
    // that is the one an iconic window shows.
    SendMessage(App.MainWindow, WM_TIMER, 1, 0);
    frames.emplace_back(TextOf(App.FrameIconName));
    EXPECT_EQ(GetClassWord(App.MainWindow, GCW_HICON), App.FrameIcon.value);
  }
  EXPECT_EQ(frames, (std::vector<std::string>{"FIRE", "FIRE2", "FIRE", "FIRE2"}));
  // Four changes of icon must not leave any GDI object behind.
  EXPECT_EQ(plat::gdi::live_object_count(), objects);

  // With the lock off, the same window can be restored and closed again.
  App.EditorBusy = 0;
  ShowWindow(App.MainWindow, SW_SHOWNOACTIVATE);
  EXPECT_FALSE(IsIconic(App.MainWindow));
  SendMessage(App.MainWindow, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(App.MainWindow));
}

TEST_F(ShellTest, OpeningALogSetsTheTitleAndClearsMarks) {
  UseLog("ZZ0101.LOG", Sjis(kLog));
  App.MarkCount = 2;
  App.Marks[0] = 0;
  App.Marks[1] = 1;
  const std::string script = "type ZZ0101.LOG\nkey Enter\n";
  // OpenLog does not return until its dialog is closed, so the script starts it in a "call" step
  // and its next lines type into the dialog.
  EXPECT_EQ(plat::automation::run_script("call open\n" + script,
                                         {{"open", [] { OpenLog(App.MainWindow); }}}),
            "");
  char title[64];
  GetWindowText(App.MainWindow, title, sizeof title);
  // No profile matches, so the place of the handle after the log's name stays blank.
  EXPECT_EQ(std::string(title), Sjis("翠灯 （ZZ0101.LOG： ）", false));
  EXPECT_EQ(App.MarkCount, 0);
  // An unused mark is -1, because 0 is a valid message index.
  EXPECT_EQ(App.Marks[0], -1);
  EXPECT_EQ(App.CurMsg, -1);
  EXPECT_EQ(App.MsgCount, 2);
  EXPECT_EQ(SendMessage(App.ListBox, LB_GETCOUNT, 0, 0), 2);

  // Cancelling the dialog keeps the open log.
  EXPECT_EQ(plat::automation::run_script("call open\nkey Escape\n",
                                         {{"open", [] { OpenLog(App.MainWindow); }}}),
            "");
  EXPECT_EQ(TextOf(App.LogTitle), "ZZ0101.LOG");
}

TEST_F(ShellTest, ALogThatCannotBeOpenedKeepsTheOpenLog) {
  // Each log has its own profile, so the handle shows whether the refused log's profile was taken
  // over.
  test::WriteBytes(dir() / "velna.ini",
                   Sjis("[Net- 1]\nINDEX=ZZ\nHANDLE=zz\n[Net- 2]\nINDEX=QN\nHANDLE=qn\n"));
  UseLog("ZZ0101.LOG", Sjis(kLog));
  test::WriteBytes(dir() / "QN0101.LOG", Sjis("top\n"));
  const auto open = [] { OpenLog(App.MainWindow); };
  const auto choose = [&](const std::string& name) {
    return plat::automation::run_script(
        "call open\ntype " + (dir() / name).string() + "\nkey Enter\n", {{"open", open}});
  };
  ASSERT_EQ(choose("ZZ0101.LOG"), "");
  // Sets a mark, a current message and a selected row, none of which a refused log may disturb.
  App.MarkCount = 1;
  App.Marks[0] = 1;
  App.CurMsg = 1;
  SendMessage(App.ListBox, LB_SETCURSEL, 1, 0);
  char title_before[64];
  GetWindowText(App.MainWindow, title_before, sizeof title_before);

  // Set after the first log is open, so it strikes the first file open made while choosing the
  // second.
  plat::kernel::testing::fail_nth_file_operation(plat::kernel::testing::FileOperation::kOpen, 1,
                                                 EACCES);
  ASSERT_EQ(choose("QN0101.LOG"), "");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "File Open7");
  EXPECT_EQ(TextOf(App.LogTitle), "ZZ0101.LOG");
  EXPECT_EQ(TextOf(App.LogPath), dir_sjis() + "ZZ0101.LOG");
  char title[64];
  GetWindowText(App.MainWindow, title, sizeof title);
  EXPECT_STREQ(title, title_before);
  // The new log's title would select "qn", so the choice must not be left changed when the open
  // fails.
  EXPECT_EQ(TextOf(App.ActiveProfile.HANDLE), "zz");
  EXPECT_EQ(SendMessage(App.ListBox, LB_GETCOUNT, 0, 0), 2);
  EXPECT_EQ(SendMessage(App.ListBox, LB_GETCURSEL, 0, 0), 1);
  EXPECT_EQ(App.MarkCount, 1);
  EXPECT_EQ(App.Marks[0], 1);
  EXPECT_EQ(App.CurMsg, 1);
}

// Each round asks first, in a box of the main window whose default is No;
// the notice after it names the file deleted, or says that it could not be
// and why.
TEST_F(ShellTest, DeletionAsksFirstAndTellsWhatItDid) {
  test::WriteBytes(dir() / "kept.up", "x");
  std::filesystem::permissions(dir() / "kept.up", std::filesystem::perms::owner_read);
  struct Round {
    const char* name;
    int answer;
    bool exists_after;
    const char* notice;  // nullptr: no notice
    const char* reason;  // the line after the path
  };
  const Round rounds[] = {
      {"old.up", IDNO, true, nullptr, ""},
      {"old.up", IDYES, false, "Delete File\nファイルを削除しました。\n", ""},
      {"missing.up", IDYES, false, "Delete File\nファイルを削除できませんでした。\n",
       "\n理由：ファイルが見つかりません。"},
      {"kept.up", IDYES, true, "Delete File\nファイルを削除できませんでした。\n",
       "\n理由：アクセスが拒否されました（読み取り専用のファイルか、書き込みの権限がない場所か、デ"
       "ィレクトリです）。"},
  };
  test::WriteBytes(dir() / "old.up", "x");
  for (const Round& round : rounds) {
    boxes.clear();
    box_answer = round.answer;
    CopyText(App.DeletePath, dir_sjis() + round.name);
    EXPECT_EQ(DeleteChosenFile(App.MainWindow, CloseLog), round.answer == IDYES ? 1 : 0);
    ASSERT_EQ(boxes.size(), round.notice ? 2u : 1u) << round.name;
    EXPECT_EQ(boxes[0].owner, App.MainWindow);
    EXPECT_EQ(boxes[0].caption, "Kill File");
    EXPECT_EQ(boxes[0].type, MB_YESNO | MB_DEFBUTTON2);
    EXPECT_EQ(boxes[0].text, "このファイルを削除しますか？\n\nファイル：" +
                                 std::string(round.name) + "\n場所　　：" + dir().string());
    EXPECT_EQ(std::filesystem::exists(dir() / round.name), round.exists_after) << round.name;
    if (!round.notice) continue;
    EXPECT_EQ(boxes[1].owner, App.MainWindow);
    EXPECT_EQ(boxes[1].caption, "Kill File");
    EXPECT_EQ(boxes[1].type, MB_OK);
    EXPECT_EQ(boxes[1].text, round.notice + dir().string() + "/" + round.name + round.reason);
  }
}

// The log deleted through another path to it (a linked directory) is the
// open log: the
// window goes back to how it started, and the next log opens as usual.
// Another file's deletion, or that of a second link to the log, leaves the
// log open.
TEST_F(ShellTest, DeletingTheOpenLogClosesIt) {
  char start_title[64];
  GetWindowText(App.MainWindow, start_title, sizeof start_title);
  test::WriteBytes(dir() / "velna.ini", Sjis("[Net- 1]\nINDEX=ZZ\nHANDLE=zz\n"));
  UseLog("ZZ0101.LOG", Sjis(kLog));
  test::WriteBytes(dir() / "ZZ0102.LOG", Sjis(kLog));
  test::WriteBytes(dir() / "other.up", "x");
  std::filesystem::create_hard_link(dir() / "ZZ0101.LOG", dir() / "link.LOG");
  std::filesystem::create_directory_symlink(dir(), dir() / "alias");
  const auto open = [] { OpenLog(App.MainWindow); };
  const auto remove = [] { SendMessage(App.MainWindow, WM_COMMAND, IDM_DELETEFILE, 0); };
  const auto run = [&](const std::string& action, const std::filesystem::path& path) {
    return plat::automation::run_script(
        "call " + action + "\ntype " + path.string() + "\nkey Enter\n",
        {{"open", open}, {"remove", remove}});
  };
  const auto title = [] {
    char text[64];
    GetWindowText(App.MainWindow, text, sizeof text);
    return std::string(text);
  };
  box_answer = IDYES;
  ASSERT_EQ(run("open", dir() / "ZZ0101.LOG"), "");
  const std::string open_title = title();
  const auto show_second = [&] {
    SendMessage(App.MainWindow, WM_COMMAND, IDM_NEXT, 0);
    SendMessage(App.MainWindow, WM_COMMAND, IDM_NEXT, 0);
    if (App.MarkCount == 0) SendMessage(App.MainWindow, WM_COMMAND, IDM_MARK, 0);
    UpdateWindow(App.MainWindow);
    ASSERT_EQ(App.CurMsg, 1);
    ASSERT_EQ(App.MarkCount, 1);
  };

  for (const char* other : {"other.up", "link.LOG"}) {
    show_second();
    ASSERT_EQ(run("remove", dir() / other), "");
    EXPECT_FALSE(std::filesystem::exists(dir() / other));
    EXPECT_EQ(title(), open_title) << other;
    EXPECT_EQ(App.MsgCount, 2);
    EXPECT_EQ(App.MarkCount, 1);
    EXPECT_EQ(SendMessage(App.ListBox, LB_GETCOUNT, 0, 0), 2);
  }

  show_second();
  boxes.clear();
  ASSERT_EQ(run("remove", dir() / "alias" / "ZZ0101.LOG"), "");
  UpdateWindow(App.MainWindow);
  EXPECT_FALSE(std::filesystem::exists(dir() / "ZZ0101.LOG"));
  EXPECT_EQ(title(), start_title);
  EXPECT_EQ(SendMessage(App.ListBox, LB_GETCOUNT, 0, 0), 0);
  EXPECT_EQ(App.CurMsg, -1);
  EXPECT_EQ(App.MsgCount, 0);
  EXPECT_EQ(App.MarkCount, 0);
  EXPECT_EQ(App.Marks[0], -1);
  EXPECT_EQ(App.BoardNames[0][0], '\0');
  EXPECT_EQ(App.LogPath[0], '\0');
  EXPECT_EQ(TextOf(App.ActiveProfile.HANDLE), "zz");
  EXPECT_TRUE(Runs().empty());
  // The question and the notice; no message view tried the file.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[1].text,
            "Delete File\nファイルを削除しました。\n" + (dir() / "alias" / "ZZ0101.LOG").string());

  // Nothing to step to, nothing to paint; then the next log opens.
  SendMessage(App.MainWindow, WM_COMMAND, IDM_NEXT, 0);
  UpdateWindow(App.MainWindow);
  EXPECT_EQ(App.CurMsg, -1);
  EXPECT_EQ(boxes.size(), 2u);
  ASSERT_EQ(run("open", dir() / "ZZ0102.LOG"), "");
  EXPECT_EQ(title(), Sjis("翠灯 （ZZ0102.LOG： zz）", false));
  EXPECT_EQ(SendMessage(App.ListBox, LB_GETCOUNT, 0, 0), 2);
  SendMessage(App.MainWindow, WM_COMMAND, IDM_NEXT, 0);
  UpdateWindow(App.MainWindow);
  EXPECT_FALSE(Runs().empty());
  EXPECT_EQ(boxes.size(), 2u);
}

TEST_F(ShellTest, WithoutIndexTablesOpeningALogIsRefused) {
  // Takes one index table away, as if it had not been allocated.
  App.MsgOffsets = nullptr;
  // Called without a script: the refusal has to come before the dialog, which nobody would answer
  // here.
  OpenLog(App.MainWindow);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].text.find("ログを開けません"), std::string::npos);
}

TEST_F(ShellTest, TheAboutBoxIsLightBlueAndLeavesNoBrushBehind) {
  const auto about = [] { SendMessage(App.MainWindow, WM_COMMAND, 100, 0); };
  const int objects = plat::gdi::live_object_count();
  std::string script;
  // Opens the box forty times and closes it by its button and by Escape in turn, so a brush left
  // behind on either way would show in the count.
  for (int i = 0; i < 20; ++i) script += "call about\nbutton OK\ncall about\nkey Escape\n";
  EXPECT_EQ(plat::automation::run_script(script, {{"about", about}}), "");
  EXPECT_EQ(plat::gdi::live_object_count(), objects);
  EXPECT_FALSE(App.DialogBrush);

  // While it is open: the dialog's background is the light blue.
  plat::gfx::Pixel pixel = 0;
  EXPECT_EQ(plat::automation::run_script(
                "call about\ncall look\nkey Enter\n",
                {{"about", about},
                 {"look",
                  [&pixel] {
                    const auto dump = nlohmann::json::parse(plat::automation::dump_json());
                    for (const auto& window : dump["windows"]) {
                      // If no About window is found, pixel keeps its 0 and the comparison below
                      // fails.
                      if (window["title"] != "About") continue;
                      plat::user::present_desktop();
                      const int x = window["rect"][0].get<int>() + 20;
                      // A point near the lower left corner of the dialog, meant to show its
                      // background and not a control.
                      const int y =
                          window["rect"][1].get<int>() + window["rect"][3].get<int>() - 10;
                      pixel = plat::user::desktop_surface().at(x, y);
                    }
                  }}}),
            "");
  EXPECT_EQ(pixel, 0xAAAAFFu);
}

// Adds no start of its own: each test first sets up the obstacle and then calls StartProgram
// itself.
class StartupFailureTest : public test::ProgramTest {};

TEST_F(StartupFailureTest, ARegisteredClassEndsTheStart) {
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.hInstance = plat::kernel::kProgramInstance;
  // The name of the program's own main window class, so registering it again during the start
  // fails.
  wc.lpszClassName = "GenericWClass";
  ASSERT_NE(RegisterClass(&wc), 0);
  EXPECT_FALSE(StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].text, "App Error");
  EXPECT_EQ(boxes[0].caption, "ERROR");
}

TEST_F(StartupFailureTest, ATooLongProgramDirectoryEndsTheStart) {
  MoveProgramTo(dir() / std::string(80, 'd'));
  std::string error;
  ASSERT_TRUE(plat::user::load_cp932_resource_script(ProgramResourceScript(), &error)) << error;
  EXPECT_FALSE(StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL));
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].caption, "ERROR");
  EXPECT_FALSE(IsWindow(App.MainWindow));
}

}  // namespace
}  // namespace velna
