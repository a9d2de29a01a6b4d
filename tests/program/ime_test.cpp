// Japanese input through a real input method's event sequences, replayed as
// SDL delivers them into the program's own dialogs: the composition drawn
// whole and no more (shrinking, clauses, clipped and scrolled to the field),
// committed into the field that had it when the focus moves, and characters
// without a CP932 form dropped with a visible notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "../platform/ime_replay.h"
#include "automation/automation.h"
#include "fixture.h"
#include "kernel/codepage.h"
#include "kernel/process.h"
#include "log/message_index.h"
#include "platform/program.h"
#include "resources/command_ids.h"
#include "shell/startup.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/templates.h"

namespace velna {
namespace {

using namespace ime_replay;
using test::Sjis;

constexpr int kHandle = 252;   // profile dialog: ハンドル名
constexpr int kLogDir = 253;   // profile dialog: ログのディレクトリ
constexpr int kBoards = 300;   // new write: the board list
constexpr int kSubject = 301;  // new write: 主題

constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kNote = RGB(255, 255, 192);

class ImeTest : public test::ProgramTest {
 protected:
  void SetUp() override {
    test::ProgramTest::SetUp();
    screen = attach_replay_screen();
    std::string error;
    ASSERT_TRUE(plat::user::load_cp932_resource_script(ProgramResourceScript(), &error)) << error;
    ASSERT_TRUE(StartProgram(plat::kernel::kProgramInstance, nullptr, SW_SHOWNORMAL));
    UseLog("QN0101.LOG", test::DataFile("sample.log.txt"));
    ASSERT_EQ(BuildMessageIndex(App.MainWindow), 1);
    CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
    CopyText(App.EditorCommand, "true");
    box_answer = IDNO;
  }
  void TearDown() override {
    if (IsWindow(App.MainWindow)) DestroyWindow(App.MainWindow);
    test::ProgramTest::TearDown();
  }

  using Checks = std::map<std::string, std::function<void(HWND dialog)>>;

  // Runs `script` after "call open" chose menu command `command`; "call
  // NAME" replays the session NAME of `sessions` or runs the check NAME of
  // `checks` on the active dialog, and "call click-ID" clicks the middle of
  // control ID of the active dialog.
  void Run(WPARAM command, const std::string& script,
           const std::map<std::string, Session>& sessions, const Checks& checks = {}) {
    std::map<std::string, std::function<void()>> hooks;
    hooks["open"] = [command] { SendMessage(App.MainWindow, WM_COMMAND, command, 0); };
    for (const auto& [name, check] : checks) {
      hooks[name] = [&check] { check(GetActiveWindow()); };
    }
    // A session's events arrive one at a time, each once the platform has
    // shown the one before, as an input method's events come.
    std::string expanded;
    std::size_t from = 0;
    while (from < script.size()) {
      const std::size_t end = std::min(script.find('\n', from), script.size());
      const std::string line = script.substr(from, end - from);
      from = end + 1;
      const auto session =
          line.rfind("call ", 0) == 0 ? sessions.find(line.substr(5)) : sessions.end();
      if (session == sessions.end()) {
        expanded += line + "\n";
        continue;
      }
      for (std::size_t i = 0; i < session->second.size(); ++i) {
        const std::string step = session->first + "/" + std::to_string(i);
        hooks[step] = [this, event = session->second[i]] { screen->replay({event}); };
        expanded += "call " + step + "\n";
      }
    }
    for (int id : {kHandle, kLogDir, kBoards, kSubject}) {
      hooks["click-" + std::to_string(id)] = [id] {
        RECT r;
        GetWindowRect(GetDlgItem(GetActiveWindow(), id), &r);
        plat::automation::click_next(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      };
    }
    EXPECT_EQ(plat::automation::run_script("call open\n" + expanded, hooks), "") << expanded;
  }

  static std::string Text(HWND dialog, int id) {
    char text[256];
    GetDlgItemText(dialog, id, text, sizeof text);
    return plat::kernel::cp932_to_utf8_lossy(text);
  }

  // The pixels of one row of the screen, from x to x + width.
  static std::vector<COLORREF> Row(int x, int y, int width) {
    std::vector<COLORREF> row;
    for (int i = 0; i < width; ++i) row.push_back(screen_pixel(x + i, y));
    return row;
  }
  static int Count(const std::vector<COLORREF>& row, COLORREF color) {
    int n = 0;
    for (COLORREF c : row) n += c == color ? 1 : 0;
    return n;
  }
  static RECT ScreenRect(HWND dialog, int id) {
    RECT r;
    GetWindowRect(GetDlgItem(dialog, id), &r);
    return r;
  }
  static RECT ClientOnScreen(HWND dialog, int id) {
    const HWND control = GetDlgItem(dialog, id);
    RECT r;
    GetClientRect(control, &r);
    POINT o{0, 0};
    ClientToScreen(control, &o);
    return RECT{o.x, o.y, o.x + r.right, o.y + r.bottom};
  }

  // Where the caret of an empty single-line field stands: at its text's
  // left margin, the line centred in the field.
  static RECT EmptyFieldCaret(HWND dialog, int id) {
    const RECT client = ClientOnScreen(dialog, id);
    const int top = client.top + (client.bottom - client.top - 16) / 2;
    return RECT{client.left + 2, top, client.left + 3, top + 16};
  }

  // The first column of the client area whose 16 pixels from `top` are all
  // black: the composition's cursor (-1: none).
  static int CursorColumn(const RECT& client, int top) {
    for (int x = client.left; x < client.right; ++x) {
      int dark = 0;
      for (int y = top; y < top + 16; ++y) dark += screen_pixel(x, y) == RGB(0, 0, 0) ? 1 : 0;
      if (dark == 16) return x;
    }
    return -1;
  }

  ReplayScreen* screen = nullptr;
};

// ハンドル名 in the profile dialog: two Tabs from the first field.
const std::string kToHandle = "key Tab\nkey Tab\n";
// ログのディレクトリ: one more.
const std::string kToLogDir = kToHandle + "key Tab\n";

TEST_F(ImeTest, AShrinkingCompositionLeavesNothingOfItsOldEndAndShowsTheCursor) {
  RECT caret{};
  std::vector<COLORREF> before;
  Run(IDM_PROFILE, kToHandle + "call before\ncall kanji\ncall look\nkey Escape\n",
      {{"kanji", kKanjiBackTwice}},
      {{"before",
        [&](HWND dialog) {
          caret = EmptyFieldCaret(dialog, kHandle);
          before = Row(caret.left, caret.top + 8, 64);
        }},
       {"look", [&](HWND) {
          // "か" remains: the cells where "んじ" stood show the field as it was.
          const std::vector<COLORREF> now = Row(caret.left + 17, caret.top + 8, 40);
          EXPECT_EQ(now, std::vector<COLORREF>(before.begin() + 17, before.begin() + 57));
          EXPECT_EQ(screen_pixel(caret.left + 16, caret.top + 2), RGB(0, 0, 0))
              << "the caret after か";
          EXPECT_EQ(screen_pixel(caret.left + 3, caret.top + 15), RGB(0, 0, 0)) << "underlined";
        }}});
}

// A composition open when the focus moves by mouse lands at once in the
// field where it was typed, whole; the input method's own late commit of it
// lands nowhere.
TEST_F(ImeTest, ACompositionOpenWhenTheFocusMovesIsCommittedWhereItWasTyped) {
  struct Case {
    WPARAM dialog;
    std::string script;  // "call open" first
    int typed_in;
    std::string typed;
    int other;
    std::string other_text;
  };
  const Case cases[] = {
      {IDM_PROFILE, kToHandle + "call kaze\ncall click-253\ncall late-kaze\n", kHandle, "かぜ",
       kLogDir, ""},
      // Tab back into the subject selects it whole: the late commit would
      // replace it.
      {IDM_NEWWRITE,
       "call click-301\ntype 日本語\ncall sakura\ncall click-300\nkey Tab\ncall late-sakura\n",
       kSubject, "日本語さくら", kBoards, ""},
  };
  for (const Case& c : cases) {
    Run(c.dialog, c.script + "call look\nkey Escape\n",
        {{"kaze", kKaze},
         {"late-kaze", kKazeLate},
         {"sakura", kSakura},
         {"late-sakura", kSakuraLate}},
        {{"look", [&](HWND dialog) {
            EXPECT_EQ(Text(dialog, c.typed_in), c.typed);
            EXPECT_EQ(Text(dialog, c.other), c.other_text);
          }}});
  }
}

// The clause being converted is drawn in the highlight colours, the rest
// underlined on the field's own colours, as SDL marks them.
TEST_F(ImeTest, TheClauseBeingConvertedIsHighlightedAndTheRestUnderlined) {
  struct Case {
    const char* session;
    int clause_from;  // pixels from the caret
    int clause_to;
  };
  const Case cases[] = {{"convert", 0, 32}, {"shorter", 0, 16}, {"next", 16, 32}};
  RECT caret{};
  std::string script = "call click-301\ncall caret\n";
  std::map<std::string, std::function<void(HWND)>> checks = {
      {"caret", [&](HWND dialog) { caret = EmptyFieldCaret(dialog, kSubject); }}};
  for (const Case& c : cases) {
    const std::string look = std::string("look-") + c.session;
    script += std::string("call ") + c.session + "\ncall " + look + "\n";
    checks[look] = [&caret, c](HWND) {
      // Five characters of 16 pixels: 私は日本語.
      for (int cell = 0; cell < 5; ++cell) {
        const int x = caret.left + cell * 16;
        const bool in_clause = cell * 16 >= c.clause_from && cell * 16 < c.clause_to;
        const std::vector<COLORREF> middle = Row(x, caret.top + 8, 16);
        EXPECT_EQ(Count(middle, kHighlight) > 8, in_clause) << c.session << " cell " << cell;
        const std::vector<COLORREF> bottom = Row(x, caret.top + 15, 16);
        EXPECT_EQ(Count(bottom, RGB(0, 0, 0)) == 16, !in_clause) << c.session << " cell " << cell;
      }
    };
  }
  Run(IDM_NEWWRITE, script + "key Escape\n",
      {{"convert", kConvert}, {"shorter", kShorterClause}, {"next", kNextClause}}, checks);
}

// A composition longer than its field stays inside the field's client area
// and scrolls to keep the input method's cursor in view.
TEST_F(ImeTest, ALongCompositionStaysInItsFieldAroundTheCursor) {
  // Twenty characters: 320 pixels in a field of 200.
  const char* long_text = "あいうえおかきくけこさしすせそたちつてと";
  const Session at_end = {editing(long_text, 20)};
  const Session at_start = {editing(long_text, 0)};
  RECT client{};
  RECT caret{};
  std::vector<COLORREF> right_before;
  Run(IDM_PROFILE,
      kToHandle +
          "call before\ncall end\ncall look-end\ncall start\ncall look-start\n"
          "key Escape\n",
      {{"end", at_end}, {"start", at_start}},
      {{"before",
        [&](HWND dialog) {
          client = ClientOnScreen(dialog, kHandle);
          caret = EmptyFieldCaret(dialog, kHandle);
          right_before = Row(client.right, caret.top + 8, 200);
        }},
       {"look-end",
        [&](HWND) {
          EXPECT_EQ(Row(client.right, caret.top + 8, 200), right_before)
              << "nothing past the field";
          const int cursor = CursorColumn(client, caret.top);
          EXPECT_GT(cursor, client.left + 100) << "the cursor at the end, in view";
          EXPECT_LT(cursor, client.right);
          EXPECT_EQ(screen->candidates.left, cursor) << "the candidates follow the cursor";
          EXPECT_EQ(Count(Row(cursor + 1, caret.top + 15, client.right - cursor - 1), RGB(0, 0, 0)),
                    0)
              << "nothing of the composition after its end";
        }},
       {"look-start", [&](HWND) {
          EXPECT_EQ(Row(client.right, caret.top + 8, 200), right_before);
          EXPECT_EQ(CursorColumn(client, caret.top), caret.left)
              << "scrolled back: the cursor at the first character";
          EXPECT_EQ(screen->candidates.left, caret.left);
        }}});
}

// In a field that scrolls its text (ES_AUTOHSCROLL), a composition at the
// end scrolls the field's own text, so that what was typed before it moves
// aside instead of being covered, and the commit lands where it was shown.
TEST_F(ImeTest, AFieldThatScrollsItsTextScrollsItWithTheComposition) {
  RECT client{};
  RECT caret{};
  std::vector<COLORREF> first_cell;
  auto cell = [&] {
    std::vector<COLORREF> pixels;
    for (int y = caret.top; y < caret.top + 16; ++y) {
      const std::vector<COLORREF> row = Row(caret.left, y, 8);
      pixels.insert(pixels.end(), row.begin(), row.end());
    }
    return pixels;
  };
  Run(IDM_PROFILE,
      kToLogDir +
          "call where\ntype ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqr\ncall typed\ncall "
          "kana\ncall look\n"
          "call commit\ncall committed\nkey Escape\n",
      {{"kana", {editing("かなかな", 4)}}, {"commit", {input("かなかな")}}},
      {{"where",
        [&](HWND dialog) {
          client = ClientOnScreen(dialog, kLogDir);
          caret = EmptyFieldCaret(dialog, kLogDir);
        }},
       {"typed", [&](HWND) { first_cell = cell(); }},
       {"look",
        [&](HWND) {
          EXPECT_NE(cell(), first_cell) << "the text scrolled: A is out of view";
          const int cursor = CursorColumn(client, caret.top);
          EXPECT_GT(cursor, client.left);
          EXPECT_LT(cursor, client.right);
        }},
       {"committed", [&](HWND dialog) {
          EXPECT_EQ(Text(dialog, kLogDir), "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrかなかな");
        }}});
}

// A character with no CP932 form is left out of the text, and the user is
// told at once: the field's frame flashes and a note stands below it for two
// seconds, without taking the focus or ending the composition. The code
// page's own extensions arrive as they are, without a word.
TEST_F(ImeTest, CharactersWithoutACp932FormAreDroppedVisibly) {
  RECT frame{};
  RECT caret{};
  auto note_shown = [&] { return screen_pixel(frame.left + 2, frame.bottom + 4) == kNote; };
  Run(IDM_NEWWRITE,
      "call click-301\ncall frame\ncall extensions\ncall quiet\ncall sushi\ncall told\n"
      "call yoshi\ncall composing\nwait 2100\ncall gone\nkey Escape\n",
      {{"extensions", {input("①⑳㈱纊")}},
       {"sushi", {input("🍣食べたい")}},
       {"yoshi", {editing("𠮷野家", 3)}}},
      {{"frame",
        [&](HWND dialog) {
          frame = ScreenRect(dialog, kSubject);
          caret = EmptyFieldCaret(dialog, kSubject);
        }},
       {"quiet",
        [&](HWND dialog) {
          char text[64];
          GetDlgItemText(dialog, kSubject, text, sizeof text);
          EXPECT_EQ(std::string(text).substr(0, 6), "\x87\x40\x87\x53\x87\x8a");
          EXPECT_EQ(Text(dialog, kSubject), "①⑳㈱纊");
          EXPECT_FALSE(note_shown());
          EXPECT_EQ(screen->beeps, 0);
          SetDlgItemText(dialog, kSubject, "");
        }},
       {"told",
        [&](HWND dialog) {
          EXPECT_EQ(Text(dialog, kSubject), "食べたい");
          EXPECT_TRUE(note_shown());
          EXPECT_EQ(screen_pixel(frame.left, frame.top), kHighlight) << "the frame flashes";
          EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kSubject));
        }},
       {"composing",
        [&](HWND dialog) {
          SetDlgItemText(dialog, kSubject, "");
          EXPECT_EQ(screen_pixel(caret.left + 3, caret.top + 15), RGB(0, 0, 0))
              << "the composition stays, underlined";
          EXPECT_TRUE(note_shown());
        }},
       {"gone", [&](HWND) { EXPECT_FALSE(note_shown()); }}});
}

}  // namespace
}  // namespace velna
