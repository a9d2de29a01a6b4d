// The raw views (the status lines and the one-line boards) painted by the
// main window: only near the window, their range, long lines, and a paint
// from a remembered mark that equals a whole read whatever became of the log.
#include "log/raw_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "fixture.h"
#include "shell_fixture.h"
#include "state/app_state.h"

namespace velna {
namespace {

using test::Sjis;
using test::TextRun;
using test::WriteBytes;

class RawViewTest : public test::ShellTest {};

TEST_F(RawViewTest, RawViewsDrawOnlyNearTheWindowAndSetTheirRange) {
  std::string log = "USERID first\n";
  for (int i = 0; i < 100'000; ++i) log += "status " + std::to_string(i) + "\n";
  log += "MAIN end\nnot shown\n0001: #one-line\nshown\n0002:  other\nhidden\n";
  Open("QN0101.LOG", log);
  App.ViewMode = 1;
  SetScrollPos(App.MainWindow, SB_VERT, 0, FALSE);
  Repaint();
  EXPECT_EQ(ScrollMaximum(), 100'001 * 16);
  std::vector<TextRun> runs = Runs();
  EXPECT_EQ(runs.front().s, "USERID first");
  EXPECT_LE(runs.size(), static_cast<std::size_t>(App.ClientHeight / 16 + 2));

  SetScrollPos(App.MainWindow, SB_VERT, 50'000 * 16 + 8, FALSE);
  Repaint();
  runs = Runs();
  EXPECT_EQ(runs.front().y, -8);
  EXPECT_EQ(runs.front().s, "status 49999");

  App.ViewMode = 2;
  SetScrollPos(App.MainWindow, SB_VERT, 0, FALSE);
  Repaint();
  runs = Runs();
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].s, "0001: #one-line");
  EXPECT_EQ(runs[1].s, "shown");
}

TEST_F(RawViewTest, RawViewsTestOnlyTheFirstPieceOfALongLine) {
  struct Case {
    std::int16_t view;
    std::string log;
    std::vector<std::string> shown;
  };
  const std::string z(256, 'z');
  const std::string x(256, 'x');
  const std::string y255(255, 'y');
  const std::string w(511, 'w');
  const Case cases[] = {
      // Pieces after a line's first are never taken for line starts.
      {1, "first\n" + z + "USERID fake\nnot a status line\nMAIN\n", {}},
      {1,
       "USERID: a\n" + x + "MAIN tail\nafter long\nMAIN\n",
       {"USERID: a", x, "MAIN tail", "after long"}},
      {2,
       "0001: #b\n" + x + "0002:  other\nstill\nMAIN\n",
       {"0001: #b", x, "0002:  other", "still"}},
      // A line of 255 bytes (or 511) ends with its CR in the buffer: it is
      // shown without the CR and counted once.
      {1, "USERID a\n" + y255 + "\nnext\nMAIN\n", {"USERID a", y255, "next"}},
      {1,
       "USERID a\n" + w + "\nnext\nMAIN\n",
       {"USERID a", w.substr(0, 256), w.substr(256), "next"}},
      // The last line without a line end, here a bare CR.
      {1, "USERID a\nlast\r", {"USERID a", "last"}},
  };
  for (const Case& c : cases) {
    Open("QN0101.LOG", c.log);
    App.ViewMode = c.view;
    SetScrollPos(App.MainWindow, SB_VERT, 0, FALSE);
    Repaint();
    std::vector<std::string> shown;
    for (const TextRun& run : Runs()) shown.push_back(run.s);
    EXPECT_EQ(shown, c.shown) << c.log.substr(0, 12);
    EXPECT_EQ(ScrollMaximum(), static_cast<int>(c.shown.size()) * 16) << c.log.substr(0, 12);
  }
}

// After a paint that read the whole log, a paint of the same, unchanged
// file reads only near the lines in view; a log cut short, lengthened or
// replaced by another file of the same size is read whole again. Whatever
// became of the log, every paint draws and scrolls as a whole read does.
TEST_F(RawViewTest, RawViewsPaintAsAWholeReadWhateverBecameOfTheLog) {
  const auto session_log = [](int sessions, int variant = 0) {
    std::string log = "top\n";
    for (int s = 0; s < sessions; ++s) {
      const std::string n = std::to_string(s * 7 + variant);
      log += "USERID " + n + "\n";
      for (int l = 0; l < 3 + (s + variant) % 9; ++l)
        log += "status " + n + " " + std::to_string(l) + "\n";
      log += "0001: #one " + n + "\nwritten " + n + "\n0002:  other " + n + "\n";
      log += "MAIN\n" + std::string(s % 5 == 0 ? 20000 : 2000, 'h') + "\n";
    }
    return Sjis(log);
  };
  const std::string original = session_log(400, 0);
  // The same size, other stretches: every third stretch start and end, and
  // every fifth board line, lose their form.
  std::string replacement = original;
  for (const char* form : {"USERID", "MAIN", "0001:"}) {
    int seen = 0;
    for (std::size_t at = replacement.find(form); at != std::string::npos;
         at = replacement.find(form, at + 1)) {
      if (++seen % 3 == 0) replacement[at] = 'x';
    }
  }
  const auto path = dir() / "QN0101.LOG";
  // A paint from the given scroll range and position: the host reads it
  // made, then the range it set and the runs it drew.
  struct Paint {
    std::uint64_t reads = 0;
    std::vector<std::string> shown;
  };
  const auto paint = [&](int maximum, int position) {
    SetScrollRange(App.MainWindow, SB_VERT, 0, maximum, FALSE);
    SetScrollPos(App.MainWindow, SB_VERT, position, FALSE);
    const std::uint64_t before = plat::kernel::testing::host_read_count();
    Repaint();
    Paint result;
    result.reads = plat::kernel::testing::host_read_count() - before;
    result.shown.push_back("range " + std::to_string(ScrollMaximum()));
    for (const TextRun& run : Runs()) result.shown.push_back(std::to_string(run.y) + " " + run.s);
    return result;
  };

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"none", [] {}},
      {"cut short", [&] { test::WriteBytes(path, original.substr(0, original.size() / 3 + 5)); }},
      {"lengthened", [&] { test::WriteBytes(path, original + session_log(30, 3)); }},
      {"replaced, same size",
       [&] {
         test::WriteBytes(dir() / "new.log", replacement);
         std::filesystem::rename(dir() / "new.log", path);
       }},
  };
  for (const std::int16_t view : {kStatusView, kBoardView}) {
    for (const Change& change : changes) {
      for (const int place : {0, 1, 2}) {  // top, middle, end
        SCOPED_TRACE(std::string(change.what) + ", view " + std::to_string(view) + ", place " +
                     std::to_string(place));
        Open("QN0101.LOG", "");
        test::WriteBytes(path, original);
        App.ViewMode = view;
        paint(0, 0);
        const int maximum = ScrollMaximum();
        const int position = place * maximum / 2;
        change.apply();
        const Paint after = paint(maximum, position);
        ForgetRawViewPlaces();
        const Paint whole = paint(maximum, position);
        EXPECT_EQ(after.shown, whole.shown);
        if (change.what == std::string("none")) {
          EXPECT_LT(after.reads * 8, whole.reads) << after.reads << " of " << whole.reads;
        } else {
          EXPECT_EQ(after.reads, whole.reads);
        }
      }
    }
  }
}

// Marks stand every 128 KiB of log, inside stretches and between them and
// inside long lines: a paint from any scroll position draws what a whole
// read draws, wherever the pieces and the marks fall.
TEST_F(RawViewTest, RawViewsPaintFromAnyMarkAsAWholeRead) {
  std::string log;
  for (int s = 0; log.size() < 3 * 1024 * 1024; ++s) {
    const std::string n = std::to_string(s);
    log += "USERID " + n + "\n";
    for (int l = 0; l < 40 + s % 50; ++l) {
      // Lines of 1 to 700 bytes, some with CR at a piece's end.
      log += "status " + n + " " +
             std::string(static_cast<std::size_t>((s * 37 + l * 101) % 700), 'a' + l % 26);
      log += "\n";
    }
    log += "0001: #one " + n + "\n" + std::string(300 + s % 400, 'b') + "\n0002:  other\n";
    log += "MAIN\n" + std::string(static_cast<std::size_t>(1000 + (s * 7919) % 60000), 'h') + "\n";
  }
  Open("QN0101.LOG", log);
  for (const std::int16_t view : {kStatusView, kBoardView}) {
    App.ViewMode = view;
    SetScrollPos(App.MainWindow, SB_VERT, 0, FALSE);
    Repaint();
    const int maximum = ScrollMaximum();
    ASSERT_GT(maximum, 100 * 16);
    for (int k = 0; k <= 40; ++k) {
      const int position = static_cast<int>(std::int64_t{maximum} * k / 40) + k % 16;
      SCOPED_TRACE("view " + std::to_string(view) + ", position " + std::to_string(position));
      SetScrollPos(App.MainWindow, SB_VERT, position, FALSE);
      Repaint();
      const std::vector<TextRun> from_mark = Runs();
      ForgetRawViewPlaces();
      Repaint();
      const std::vector<TextRun> whole = Runs();
      ASSERT_EQ(from_mark.size(), whole.size());
      for (std::size_t i = 0; i < whole.size(); ++i) {
        EXPECT_EQ(from_mark[i].y, whole[i].y);
        EXPECT_EQ(from_mark[i].s, whole[i].s);
      }
    }
  }
}

}  // namespace
}  // namespace velna
