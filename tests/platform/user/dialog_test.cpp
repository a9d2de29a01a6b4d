// Dialogs and message boxes: building from templates, the owner disabled
// while the dialog runs, the dialog manager's keys, bounded item texts,
// message box buttons and answers, and no GDI object left behind.
#include "fixture.h"
#include "gdi/gdi_internal.h"
#include "kernel/codepage.h"
#include "user/templates.h"
#include "user/testing.h"

namespace {

// Inside a hook this is the dialog or box the script has just opened, since that window is active
// while its modal loop runs.
HWND active() { return GetActiveWindow(); }

TEST_F(SampleTest, DialogRunsModallyOverADisabledOwnerAndReturnsTheEndDialogResult) {
  // The menu command does not return until the dialog ends, so the script goes on inside the modal
  // loop: the hook sees the open dialog, and the button line then closes it.
  run("menu File/Dialog...\ncall check\nbutton OK",
      {{"check", [&] {
          EXPECT_FALSE(IsWindowEnabled(rec().main));
          const HWND dialog = active();
          char caption[32];
          GetWindowText(dialog, caption, sizeof caption);
          EXPECT_STREQ(caption, "All kinds");
          EXPECT_EQ(GetParent(dialog), rec().main);
          // Template (20, 10) in dialog units from the owner's client area.
          RECT r;
          GetWindowRect(dialog, &r);
          POINT origin{0, 0};
          ClientToScreen(rec().main, &origin);
          // A dialog unit is a quarter of the base width across and an eighth of the base height
          // down. With a base of 8 by 16 pixels, 20 units give 20 * 8 / 4 = 40 and 10 units give
          // 10 * 16 / 8 = 20.
          EXPECT_EQ(r.left, origin.x + 40);
          EXPECT_EQ(r.top, origin.y + 20);
          RECT client;
          // The template position places the outer frame, but the template size is that of the
          // client area; caption and border are added around it.
          GetClientRect(dialog, &client);
          EXPECT_EQ(client.right, 320);
          EXPECT_EQ(client.bottom, 240);
          EXPECT_EQ(GetFocus(), GetDlgItem(dialog, sample::kIdName)) << "the first tab stop";
        }}});
  EXPECT_EQ(rec().dialog_result, IDOK);
  EXPECT_TRUE(IsWindowEnabled(rec().main));
  EXPECT_EQ(active(), rec().main);
}

TEST_F(SampleTest, DialogManagerKeys) {
  struct Case {
    const char* keys;
    int result;
  };
  // The last row walks from the edit to the list, back to the edit, and then backwards past the
  // first tab stop, which wraps round to Cancel.
  const Case cases[] = {
      {"key Enter", IDOK},
      {"key Escape", IDCANCEL},
      {"sys \"All kinds\" close", IDCANCEL},
      {"key Alt+Space\nkey C", IDCANCEL},                  // the system menu by keyboard
      {"key Tab\nkey Tab\nkey Tab\nkey Enter", IDCANCEL},  // edit, list, OK, Cancel
      {"key Tab\nkey Shift+Tab\nkey Shift+Tab\nkey Enter", IDCANCEL}};
  for (const Case& c : cases) {
    // No button answers with 0, so a dialog that fails to store its result cannot pass on the
    // value left by the row before.
    rec().dialog_result = 0;
    run(std::string("menu File/Dialog...\n") + c.keys);
    EXPECT_EQ(rec().dialog_result, c.result) << c.keys;
  }
}

// Which push button shows the thick border, as the buttons answer.
bool thick(int id) {
  // A push button reports in its dialog code whether it is the default one now, so this reads the
  // state of the button itself and not what the dialog remembers.
  return (SendDlgItemMessage(active(), id, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) != 0;
}

TEST_F(SampleTest, TheDefaultBorderFollowsTheFocusedPushButtonAndTheDefaultIdentifier) {
  // Three Tabs lead from the edit over the list and OK to Cancel, and the fourth wraps round to
  // the edit, where no push button has the focus.
  run("menu File/Dialog...\nkey Tab\nkey Tab\nkey Tab\ncall on_cancel\nkey Tab\ncall on_edit\n"
      "call set_cancel\nkey Enter",
      {{"on_cancel",
        [&] {
          EXPECT_TRUE(thick(IDCANCEL));
          EXPECT_FALSE(thick(IDOK));
          // The border has moved to Cancel, but the dialog's default identifier has not: it still
          // names OK. The low word is the identifier and the high word the flag that there is one.
          EXPECT_EQ(SendMessage(active(), DM_GETDEFID, 0, 0), MAKELONG(IDOK, DC_HASDEFID));
        }},
       {"on_edit",
        [&] {
          EXPECT_EQ(GetFocus(), GetDlgItem(active(), sample::kIdName));
          // Once the focus leaves the push buttons, the border returns to the button named by the
          // default identifier.
          EXPECT_TRUE(thick(IDOK));
          EXPECT_FALSE(thick(IDCANCEL));
        }},
       {"set_cancel", [&] {
          // The focus is in the edit, so changing the identifier moves the border at once, and the
          // Enter that follows ends the dialog with Cancel.
          SendMessage(active(), DM_SETDEFID, IDCANCEL, 0);
          EXPECT_EQ(SendMessage(active(), DM_GETDEFID, 0, 0), MAKELONG(IDCANCEL, DC_HASDEFID));
          EXPECT_TRUE(thick(IDCANCEL));
          EXPECT_FALSE(thick(IDOK));
        }}});
  EXPECT_EQ(rec().dialog_result, IDCANCEL) << "Enter in the edit presses the new default";
}

// A control of a class the dialog manager has never heard of, which wants
// Tab and Enter as a multi-line editor does, and records what reaches it.
std::vector<std::string>& sink_seen() {
  // The control's window procedure and the dialog procedure both write here, so one list shows the
  // order across the two. It outlives a test, so clear it before use.
  static std::vector<std::string> seen;
  return seen;
}

LRESULT key_sink(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GETDLGCODE: {
      // The dialog manager passes the key message it is asking about in lParam. The pointer is
      // null for a general question, so it is tested before use.
      const MSG* m = reinterpret_cast<const MSG*>(lParam);
      const bool enter = m && m->message == WM_KEYDOWN && m->wParam == VK_RETURN;
      // All keys are claimed for Enter alone. Claiming them always would also swallow Escape, and
      // the dialog could no longer be cancelled from this control.
      return DLGC_WANTTAB | DLGC_WANTCHARS | (enter ? DLGC_WANTALLKEYS : 0);
    }
    case WM_KEYDOWN:
      sink_seen().push_back("key " + std::to_string(wParam));
      return 0;
    case WM_CHAR:
      sink_seen().push_back("char " + std::to_string(wParam));
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

// Ends the dialog with the identifier of whichever command comes first. Answering TRUE to
// WM_INITDIALOG lets the dialog manager set the focus, here on the sink as the first tab stop.
BOOL ending_on_command(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message != WM_COMMAND) return message == WM_INITDIALOG ? TRUE : FALSE;
  sink_seen().push_back("command " + std::to_string(LOWORD(wParam)));
  EndDialog(dialog, LOWORD(wParam));
  return TRUE;
}

TEST_F(SampleTest, AControlAsksForTabAndEnterThroughItsDialogCode) {
  WNDCLASS wc;
  wc.lpfnWndProc = key_sink;
  wc.lpszClassName = "KEYSINK";
  ASSERT_TRUE(RegisterClass(&wc));
  plat::user::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  t.x = CW_USEDEFAULT;
  t.width = 100;
  t.height = 60;
  t.caption = "Sink";
  t.items.push_back({7, "KEYSINK", "", WS_TABSTOP, 4, 4, 60, 30});
  // With a default button present, an Enter that the sink did not get would show up as command 1
  // in the record.
  t.items.push_back({IDOK, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 40, 30, 14});
  sink_seen().clear();
  int result = 0;
  // run_dialog blocks until the dialog ends, so it is started from a hook and the remaining script
  // lines are played inside it.
  run("call open\nkey Tab\nkey Enter\ntype a\nkey Escape",
      {{"open", [&] {
          result = plat::user::run_dialog(HINSTANCE(1), t, rec().main, ending_on_command, 0);
        }}});
  // Tab and Enter reach the control as a key and then as a character, 9 and 13. Typing a letter
  // sends only the character, 97. Escape is not claimed, so it becomes command 2, which is
  // IDCANCEL.
  EXPECT_EQ(sink_seen(), (std::vector<std::string>{"key 9", "char 9", "key 13", "char 13",
                                                   "char 97", "command 2"}));
  EXPECT_EQ(result, IDCANCEL);
}

TEST_F(SampleTest, TabOrderFollowsTheTabStopsAndALabelMnemonicFocusesTheNextControl) {
  // Tab moves the focus to the list first, so that Alt+N has something to change: the label cannot
  // take the focus and passes it to the edit after it.
  run("menu File/Dialog...\nkey Tab\ncall list\nkey Alt+N\ncall edit\nkey Escape",
      {{"list", [&] { EXPECT_EQ(GetFocus(), GetDlgItem(active(), sample::kIdList)); }},
       {"edit", [&] { EXPECT_EQ(GetFocus(), GetDlgItem(active(), sample::kIdName)); }}});
  EXPECT_EQ(rec().dialog_result, IDCANCEL);
}

// A find dialog: an edit, an automatic check box and two push buttons. The
// procedure records each BN_CLICKED of the box with the state it reads then.
constexpr int kIdCase = 11;
// The order of the CONTROL lines is the tab order: edit 10, box 11, OK 1, Cancel 2. The label has
// no WS_TABSTOP, so Tab passes over it, and its mnemonic Alt+T leads to the edit.
constexpr const char* kFindScript = R"(DIALOG Find 0 0 160 40
  STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
  CAPTION "Find"
  CONTROL -1 "STATIC" "&Text" 0 0 4 4 SS_LEFT
  CONTROL 10 "EDIT" "" 4 4 100 12 WS_BORDER | WS_TABSTOP
  CONTROL 11 "BUTTON" "&Match case" 4 20 100 12 WS_TABSTOP | BS_AUTOCHECKBOX
  CONTROL 1 "BUTTON" "OK" 110 4 40 14 WS_TABSTOP | BS_DEFPUSHBUTTON
  CONTROL 2 "BUTTON" "Cancel" 110 20 40 14 WS_TABSTOP
END
)";

struct FindRecord {
  // One entry per click, holding the state read at that moment: checking and then unchecking the
  // box gives 1, 0.
  std::vector<UINT> clicked_checks;
  UINT check_at_end = 0;
};
// The dialog procedure is a plain function without captures, so it reports to the test through
// this static record. Each row has to reset it.
FindRecord& find_record() {
  static FindRecord r;
  return r;
}

BOOL find_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  if (LOWORD(wParam) == kIdCase) {
    // An automatic check box changes its state before it notifies the dialog, so the first click
    // already reads 1.
    find_record().clicked_checks.push_back(IsDlgButtonChecked(dialog, kIdCase));
  } else if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) {
    // Read before EndDialog, while the control is certain to exist.
    find_record().check_at_end = IsDlgButtonChecked(dialog, kIdCase);
    EndDialog(dialog, LOWORD(wParam));
  }
  return TRUE;
}

TEST_F(SampleTest, ACheckBoxInADialogTogglesByClickSpaceAndMnemonic) {
  std::string error;
  // Loading registers the template under its name, which is how DialogBox finds it later.
  ASSERT_TRUE(plat::user::load_resource_script(kFindScript, &error)) << error;
  const plat::user::DialogTemplate* t = plat::user::find_dialog_template("Find");
  ASSERT_TRUE(t);
  // Equality shows that the loader keeps exactly the styles written in the script and adds none of
  // its own to the template.
  EXPECT_EQ(t->items[2].style, WS_TABSTOP | BS_AUTOCHECKBOX);
  struct Row {
    const char* keys;
    std::vector<UINT> clicked_checks;
    UINT check_at_end;
    int result;
  };
  // In the last row Tab reaches the box, two Spaces set and clear it, and Shift+Tab returns to the
  // edit, where Enter presses the default button OK.
  const Row rows[] = {
      {"key Tab\nkey Space\nkey Enter", {1}, 1, IDOK},  // Enter on the box presses OK
      {"key Alt+M\nkey Enter", {1}, 1, IDOK},
      {"key Alt+M\nkey Alt+M\nkey Escape", {1, 0}, 0, IDCANCEL},
      {"key Tab\nkey M\nkey Enter", {1}, 1, IDOK},  // a plain letter away from the edit
      {"key M\nkey Enter", {}, 0, IDOK},            // typed into the edit
      {"button Match case\nkey Enter", {1}, 1, IDOK},
      {"key Tab\nkey Space\nkey Space\nkey Shift+Tab\nkey Enter", {1, 0}, 0, IDOK},
  };
  for (const Row& row : rows) {
    find_record() = FindRecord{};
    int result = 0;
    run(std::string("call open\n") + row.keys,
        {{"open", [&] { result = DialogBox(HINSTANCE(1), "Find", rec().main, find_procedure); }}});
    EXPECT_EQ(find_record().clicked_checks, row.clicked_checks) << row.keys;
    EXPECT_EQ(find_record().check_at_end, row.check_at_end) << row.keys;
    EXPECT_EQ(result, row.result) << row.keys;
  }
}

// An options dialog with a group of three automatic radio buttons in a
// group box. The procedure checks the middle one first and records each
// BN_CLICKED of the group; at the end, which of them are checked.
constexpr int kIdSmall = 21;
constexpr int kIdLarge = 23;
constexpr const char* kOptionsScript = R"(DIALOG Options 0 0 160 64
  STYLE WS_POPUP | WS_CAPTION | DS_MODALFRAME
  CAPTION "Options"
  CONTROL 20 "EDIT" "" 4 4 40 12 WS_BORDER | WS_TABSTOP
  CONTROL -1 "BUTTON" "&Size" 4 18 100 44 BS_GROUPBOX
  CONTROL 21 "BUTTON" "S&mall" 8 28 80 10 WS_GROUP | WS_TABSTOP | BS_AUTORADIOBUTTON
  CONTROL 22 "BUTTON" "M&edium" 8 38 80 10 BS_AUTORADIOBUTTON
  CONTROL 23 "BUTTON" "&Large" 8 48 80 10 BS_AUTORADIOBUTTON
  CONTROL 1 "BUTTON" "OK" 110 4 40 14 WS_GROUP | WS_TABSTOP | BS_DEFPUSHBUTTON
  CONTROL 2 "BUTTON" "Cancel" 110 20 40 14 WS_TABSTOP
END
)";

struct OptionsRecord {
  std::vector<int> clicked;
  std::vector<int> checked_at_end;
};
OptionsRecord& options_record() {
  static OptionsRecord r;
  return r;
}

BOOL options_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    CheckRadioButton(dialog, kIdSmall, kIdLarge, kIdSmall + 1);
    return TRUE;
  }
  if (message != WM_COMMAND) return FALSE;
  const int id = LOWORD(wParam);
  if (id >= kIdSmall && id <= kIdLarge) options_record().clicked.push_back(id);
  if (id == IDOK || id == IDCANCEL) {
    for (int radio = kIdSmall; radio <= kIdLarge; ++radio) {
      if (IsDlgButtonChecked(dialog, radio)) options_record().checked_at_end.push_back(radio);
    }
    EndDialog(dialog, id);
  }
  return TRUE;
}

// The focus reaching a radio button without a press (Tab, the arrow keys
// of its group, the group box's mnemonic) clicks it, as Windows 3.1 does;
// an automatic one then clears the others of its group.
TEST_F(SampleTest, ARadioGroupChoosesOneByClickArrowsAndMnemonics) {
  std::string error;
  ASSERT_TRUE(plat::user::load_resource_script(kOptionsScript, &error)) << error;
  struct Row {
    const char* keys;
    std::vector<int> clicked;
    std::vector<int> checked_at_end;
    int result;
  };
  const Row rows[] = {
      {"key Enter", {}, {22}, IDOK},
      {"key Tab\nkey Enter", {21}, {21}, IDOK},
      {"key Tab\nkey Down\nkey Down\nkey Enter", {21, 22, 23}, {23}, IDOK},
      {"key Tab\nkey Up\nkey Enter", {21, 23}, {23}, IDOK},  // round from the group's start
      {"key Tab\nkey Down\nkey Tab\nkey Enter", {21, 22}, {22}, IDOK},  // out to OK
      {"key Alt+L\nkey Escape", {23}, {23}, IDCANCEL},
      {"key Alt+S\nkey Enter", {21}, {21}, IDOK},  // the group box's label
      {"button Large\nbutton Small\nkey Enter", {23, 21}, {21}, IDOK},
      {"key Tab\nkey Right\nkey Left\nkey Space\nkey Enter", {21, 22, 21, 21}, {21}, IDOK},
  };
  for (const Row& row : rows) {
    options_record() = OptionsRecord{};
    int result = 0;
    run(std::string("call open\n") + row.keys,
        {{"open",
          [&] { result = DialogBox(HINSTANCE(1), "Options", rec().main, options_procedure); }}});
    EXPECT_EQ(options_record().clicked, row.clicked) << row.keys;
    EXPECT_EQ(options_record().checked_at_end, row.checked_at_end) << row.keys;
    EXPECT_EQ(result, row.result) << row.keys;
  }
}

// GetNextDlgGroupItem: round within the group, over disabled and hidden
// controls; the control itself when no other can take its place.
TEST_F(SampleTest, NextGroupItemGoesRoundTheGroupOverDisabledControls) {
  std::string error;
  ASSERT_TRUE(plat::user::load_resource_script(kOptionsScript, &error)) << error;
  run("call open\ncall check\nkey Escape",
      {{"open", [&] { DialogBox(HINSTANCE(1), "Options", rec().main, options_procedure); }},
       {"check", [&] {
          const HWND dialog = active();
          const auto item = [&](int id) { return GetDlgItem(dialog, id); };
          EXPECT_EQ(GetNextDlgGroupItem(dialog, item(21), FALSE), item(22));
          EXPECT_EQ(GetNextDlgGroupItem(dialog, item(23), FALSE), item(21));
          EXPECT_EQ(GetNextDlgGroupItem(dialog, item(21), TRUE), item(23));
          EnableWindow(item(22), FALSE);
          ShowWindow(item(23), SW_HIDE);
          EXPECT_EQ(GetNextDlgGroupItem(dialog, item(21), FALSE), item(21));
          EXPECT_EQ(GetNextDlgGroupItem(dialog, item(IDOK), FALSE), item(IDCANCEL));
          EXPECT_EQ(GetNextDlgGroupItem(dialog, HWND(), FALSE), HWND());
          // A click still clears the hidden and disabled ones of its group.
          SendMessage(item(21), WM_LBUTTONDOWN, 1, 0);
          SendMessage(item(21), WM_LBUTTONUP, 0, 0);
          EXPECT_EQ(IsDlgButtonChecked(dialog, 22), 0u);
          EXPECT_EQ(IsDlgButtonChecked(dialog, 21), 1u);
        }}});
}

// The dialog manager, step by step in the find dialog: where the focus is,
// what of the edit's text is selected, and which push button is the default
// one as its style (GWL_STYLE) says.
TEST_F(SampleTest, TheDialogManagerMovesAndRestoresTheFocusAndTheDefaultStyle) {
  std::string error;
  ASSERT_TRUE(plat::user::load_resource_script(kFindScript, &error)) << error;
  HWND dialog;
  const auto type_of = [&](int id) {
    return GetWindowLong(GetDlgItem(dialog, id), GWL_STYLE) & 0x0F;
  };
  struct Row {
    const char* keys;
    int focus;        // control id; 0 for the dialog itself
    DWORD selection;  // of the edit, MAKELONG(start, end)
    LONG ok, cancel;  // button types
  };
  const LONG def = BS_DEFPUSHBUTTON;
  const LONG push = BS_PUSHBUTTON;
  const Row rows[] = {
      {"", 10, MAKELONG(0, 0), def, push},
      {"type Hello", 10, MAKELONG(5, 5), def, push},
      {"key Tab", kIdCase, MAKELONG(5, 5), def, push},
      {"key Shift+Tab", 10, MAKELONG(0, 5), def, push},  // Tab selects the whole text
      {"key End", 10, MAKELONG(5, 5), def, push},
      // The focus given to the dialog: the edit that had it, its text selected.
      {"call focus_dialog\nkey End", 10, MAKELONG(5, 5), def, push},
      {"call focus_dialog", 10, MAKELONG(0, 5), def, push},
      {"key End", 10, MAKELONG(5, 5), def, push},
      {"key Tab\nkey Alt+T", 10, MAKELONG(0, 5), def, push},  // so does a label's mnemonic
      {"key End\ncall box\nkey Enter", 10, MAKELONG(0, 5), def, push},  // and reactivation
      {"key Tab\nkey Tab", IDOK, MAKELONG(0, 5), def, push},
      {"key Tab", IDCANCEL, MAKELONG(0, 5), push, def},            // the focused push button
      {"call focus_dialog", IDCANCEL, MAKELONG(0, 5), push, def},  // back to the last
      {"key Shift+Tab\nkey Shift+Tab", kIdCase, MAKELONG(0, 5), def, push},
      {"call default_cancel", kIdCase, MAKELONG(0, 5), push, def},
  };
  const std::map<std::string, std::function<void()>> hooks = {
      {"open", [&] { DialogBox(HINSTANCE(1), "Find", rec().main, find_procedure); }},
      {"box", [&] { MessageBox(dialog, "Box", "Find", MB_OK); }},
      {"focus_dialog", [&] { SetFocus(dialog); }},
      {"default_cancel", [&] { SendMessage(dialog, DM_SETDEFID, IDCANCEL, 0); }},
  };
  std::string script = "call open\n";
  std::map<std::string, std::function<void()>> all = hooks;
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    const Row& row = rows[i];
    const std::string name = "row" + std::to_string(i);
    script += std::string(row.keys) + "\ncall " + name + "\n";
    all[name] = [&, i] {
      const Row& r = rows[i];
      dialog = active();
      const HWND expected = r.focus ? GetDlgItem(dialog, r.focus) : dialog;
      EXPECT_EQ(GetFocus(), expected) << r.keys;
      EXPECT_EQ(SendDlgItemMessage(dialog, 10, EM_GETSEL, 0, 0), static_cast<LRESULT>(r.selection))
          << r.keys;
      EXPECT_EQ(type_of(IDOK), r.ok) << r.keys;
      EXPECT_EQ(type_of(IDCANCEL), r.cancel) << r.keys;
    };
  }
  run(script + "key Escape", all);
}

// What the procedure answers WM_INITDIALOG with decides whether the dialog
// manager puts the focus on the first tab stop.
int g_init_focus = 0;  // the control the procedure focuses itself; 0: none
BOOL choosing_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) {
    if (g_init_focus) SetFocus(GetDlgItem(dialog, g_init_focus));
    // FALSE tells the dialog manager to leave the focus alone, whether or not the procedure has
    // set one.
    return FALSE;
  }
  if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL))
    EndDialog(dialog, LOWORD(wParam));
  return message == WM_COMMAND;
}

// After FALSE from WM_INITDIALOG with no focus set, Windows 3.1 leaves no
// window with the focus; the focus given to the dialog (SetFocus, whose
// WM_SETFOCUS the dialog manager answers) goes to the control that last
// had it, else to the first tab stop.
TEST_F(SampleTest, InitDialogReturningFalseLeavesTheFocusToTheProcedure) {
  std::string error;
  ASSERT_TRUE(plat::user::load_resource_script(kFindScript, &error)) << error;
  constexpr int kNone = -1;
  struct Row {
    int set_by_procedure;
    int focus;  // kNone: no window has the focus
    const char* then;
    int after;
  };
  const Row rows[] = {
      {0, kNone, "key Tab", 10},
      {0, kNone, "call focus_dialog", 10},
      {IDCANCEL, IDCANCEL, "key Tab", 10},
      {kIdCase, kIdCase, "key Tab", IDOK},
      {kIdCase, kIdCase, "call focus_dialog", kIdCase},
  };
  for (const Row& row : rows) {
    g_init_focus = row.set_by_procedure;
    const auto focus_is = [&](int id) {
      return [&, id] {
        const HWND dialog = active();
        EXPECT_EQ(GetFocus(), id == kNone ? HWND() : GetDlgItem(dialog, id))
            << row.set_by_procedure << " " << row.then;
      };
    };
    run(std::string("call open\ncall before\n") + row.then + "\ncall after\nkey Escape",
        {{"open", [&] { DialogBox(HINSTANCE(1), "Find", rec().main, choosing_procedure); }},
         {"before", focus_is(row.focus)},
         {"focus_dialog", [&] { SetFocus(active()); }},
         {"after", focus_is(row.after)}});
  }
}

TEST_F(SampleTest, NextTabItemFromNoControlOrTheDialogStartsAtAnEnd) {
  std::string error;
  ASSERT_TRUE(plat::user::load_resource_script(kFindScript, &error)) << error;
  run("call open\ncall check\nkey Escape",
      {{"open", [&] { DialogBox(HINSTANCE(1), "Find", rec().main, find_procedure); }},
       {"check", [&] {
          const HWND dialog = active();
          // The label is no tab stop, yet it can serve as a starting point: the search goes on
          // from its place in the order and finds the edit.
          const HWND label = GetDlgItem(dialog, -1);
          struct Row {
            const char* what;
            HWND from;
            BOOL previous;
            int expected;
          };
          // No control and the dialog itself count as standing outside the order, so forward gives
          // the first tab stop and backward the last.
          const Row rows[] = {
              {"none, forward", HWND(), FALSE, 10},
              {"none, backward", HWND(), TRUE, IDCANCEL},
              {"the dialog, forward", dialog, FALSE, 10},
              {"the dialog, backward", dialog, TRUE, IDCANCEL},
              {"the first, backward", GetDlgItem(dialog, 10), TRUE, IDCANCEL},
              {"the last, forward", GetDlgItem(dialog, IDCANCEL), FALSE, 10},
              {"a label", label, FALSE, 10},
          };
          for (const Row& row : rows) {
            EXPECT_EQ(GetNextDlgTabItem(dialog, row.from, row.previous),
                      GetDlgItem(dialog, row.expected))
                << row.what;
          }
          // The only control that can take the focus: it comes back itself.
          for (int id : {kIdCase, IDOK, IDCANCEL}) EnableWindow(GetDlgItem(dialog, id), FALSE);
          // Disabled controls are skipped, so the search goes all the way round and arrives at its
          // starting point in both directions.
          EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 10), FALSE),
                    GetDlgItem(dialog, 10));
          EXPECT_EQ(GetNextDlgTabItem(dialog, GetDlgItem(dialog, 10), TRUE),
                    GetDlgItem(dialog, 10));
          EnableWindow(GetDlgItem(dialog, 10), FALSE);
          EXPECT_EQ(GetNextDlgTabItem(dialog, HWND(), FALSE), HWND()) << "nothing to go to";
          // The controls are enabled again because the script still has to close this dialog with
          // Escape.
          for (int id : {10, kIdCase, IDOK, IDCANCEL}) EnableWindow(GetDlgItem(dialog, id), TRUE);
        }}});
}

TEST_F(SampleTest, GetDlgItemTextStopsBeforeACutDoubleByteCharacter) {
  // Nine double-byte characters in a 16-byte buffer: seven fit.
  run("menu File/Dialog...\ntype あいうえおかきくけ\nkey Enter");
  std::string expected;
  // Window texts are in code page 932, while the script is UTF-8. The 16 bytes include the
  // terminating zero, so 15 are left: seven characters take 14, and the last byte could hold only
  // half of the eighth.
  ASSERT_TRUE(plat::kernel::utf8_to_cp932("あいうえおかき", expected));
  EXPECT_EQ(rec().dialog_name, expected);
}

TEST_F(SampleTest, MissingTemplateGivesMinusOne) {
  EXPECT_EQ(DialogBox(HINSTANCE(1), "NoSuchDialog", rec().main, nullptr), -1);
  EXPECT_EQ(DialogBox(HINSTANCE(1), nullptr, rec().main, nullptr), -1);
  // A dialog that could not be created must not leave its owner disabled, or the main window would
  // accept no more input.
  EXPECT_TRUE(IsWindowEnabled(rec().main));
}

// Ends the dialog while it is still being set up and returns the init parameter as the result, so
// run_dialog comes back without any script.
BOOL ending_at_init(HWND dialog, UINT message, WPARAM, LPARAM param) {
  if (message == WM_INITDIALOG) {
    EndDialog(dialog, static_cast<int>(param));
    return TRUE;
  }
  return FALSE;
}

TEST_F(SampleTest, InMemoryTemplatesAreCentredOverTheOwnerAndGetTheInitParameter) {
  plat::user::DialogTemplate t;
  t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
  // The default position asks for centring over the owner in place of coordinates from the
  // template.
  t.x = CW_USEDEFAULT;
  t.width = 50;
  t.height = 20;
  t.caption = "Centred";
  EXPECT_EQ(plat::user::run_dialog(HINSTANCE(1), t, rec().main, ending_at_init, 42), 42);
  t.items.push_back(plat::user::DialogItem{5, "NOCLASS", "", 0, 0, 0, 10, 10});
  // One item of an unregistered class makes the whole dialog fail: the result is -1, not the 42
  // the procedure would have returned.
  EXPECT_EQ(plat::user::run_dialog(HINSTANCE(1), t, rec().main, ending_at_init, 42), -1);
}

TEST_F(SampleTest, MessageBoxButtonsAndAnswers) {
  struct Case {
    const char* menu;
    const char* answer;
    int result;
  };
  // The script names a button without its mnemonic: はい stands for the button labelled はい(&Y).
  // Escape on the box with OK alone answers OK.
  const Case cases[] = {
      {"Box/Info", "button OK", IDOK},
      {"Box/Info", "key Escape", IDOK},
      {"Box/Question", "button はい", IDYES},
      {"Box/Question", "button いいえ", IDNO},
      {"Box/Question", "key Alt+N", IDNO},
      {"Box/Question", "key Enter", IDYES},
      {"Box/Question", "key N", IDNO},                 // a plain letter on a button is its mnemonic
      {"Box/Question", "key Right\nkey Enter", IDNO},  // arrows move among the buttons
      {"Box/Confirm", "key Left\nkey Enter", IDCANCEL},
      {"Box/Confirm", "key Escape", IDCANCEL},
      {"Box/Confirm", "button キャンセル", IDCANCEL}};
  for (const Case& c : cases) {
    // Cleared so that a box which stored no answer cannot pass with the previous one.
    rec().box_result = 0;
    run(std::string("menu ") + c.menu + "\n" + c.answer);
    EXPECT_EQ(rec().box_result, c.result) << c.menu << " " << c.answer;
  }
}

// The default button named by the type has the focus and the thick border:
// Enter answers with it. A default the box does not have is its first button.
TEST_F(SampleTest, MessageBoxDefaultButton) {
  struct Case {
    UINT type;
    const char* keys;
    int result;
    int default_button;  // focused and with the thick border when the box opens
  };
  // In the second row the box opens on No, and Left moves the focus to Yes before Enter, so the
  // result differs from the default button.
  const Case cases[] = {{MB_YESNO | MB_DEFBUTTON2, "key Enter", IDNO, IDNO},
                        {MB_YESNO | MB_DEFBUTTON2, "key Left\nkey Enter", IDYES, IDNO},
                        {MB_YESNO | MB_DEFBUTTON1, "key Enter", IDYES, IDYES},
                        {MB_YESNOCANCEL | MB_DEFBUTTON3, "key Enter", IDCANCEL, IDCANCEL},
                        {MB_YESNO | MB_DEFBUTTON3, "key Enter", IDYES, IDYES},
                        {MB_OK | MB_DEFBUTTON2, "key Enter", IDOK, IDOK}};
  for (const Case& c : cases) {
    int result = 0;
    // The look hook comes before the keys, so the default button is checked before they can move
    // the focus.
    run(std::string("call box\ncall look\n") + c.keys,
        {{"box", [&] { result = MessageBox(rec().main, "Delete?", "Sample", c.type); }},
         {"look", [&] {
            // The focus is on one of the box's buttons, so its parent is the box.
            const HWND box = GetParent(GetFocus());
            EXPECT_EQ(GetFocus(), GetDlgItem(box, c.default_button)) << c.type;
            EXPECT_TRUE(SendDlgItemMessage(box, c.default_button, WM_GETDLGCODE, 0, 0) &
                        DLGC_DEFPUSHBUTTON)
                << c.type;
          }}});
    EXPECT_EQ(result, c.result) << c.type << " " << c.keys;
  }
}

// Every type's buttons in order, what Enter, Escape, Tab and the mnemonics
// answer with. A box without a Cancel button (other than OK alone) keeps
// Escape from answering.
TEST_F(SampleTest, MessageBoxTypesAnswerByKeyAndButton) {
  struct Case {
    UINT type;
    const char* keys;
    int result;
  };
  // Where Escape has no answer, the row goes on with a button: had Escape closed the box, the
  // result would not be IDIGNORE. Shift+Tab from the first button wraps to the last, and Space
  // presses the focused one.
  const Case cases[] = {
      {MB_ABORTRETRYIGNORE, "key Enter", IDABORT},
      {MB_ABORTRETRYIGNORE, "key R", IDRETRY},
      {MB_ABORTRETRYIGNORE, "key Alt+I", IDIGNORE},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, "key Enter", IDIGNORE},
      {MB_ABORTRETRYIGNORE, "key Escape\nbutton 無視", IDIGNORE},
      {MB_RETRYCANCEL, "key Enter", IDRETRY},
      {MB_RETRYCANCEL, "key Escape", IDCANCEL},
      {MB_RETRYCANCEL | MB_DEFBUTTON2, "key Enter", IDCANCEL},
      {MB_RETRYCANCEL, "button 再試行", IDRETRY},
      {MB_OKCANCEL, "key Tab\nkey Enter", IDCANCEL},
      {MB_OKCANCEL, "key Right\nkey Space", IDCANCEL},
      {MB_YESNOCANCEL, "key Escape", IDCANCEL},
      {MB_YESNOCANCEL, "key Shift+Tab\nkey Enter", IDCANCEL},
      {MB_OK, "key Space", IDOK},
  };
  for (const Case& c : cases) {
    int result = 0;
    run(std::string("call box\n") + c.keys,
        {{"box", [&] { result = MessageBox(rec().main, "Go on?", "Sample", c.type); }}});
    EXPECT_EQ(result, c.result) << c.type << " " << c.keys;
  }
}

TEST_F(SampleTest, EscapeDoesNotAnswerAYesNoBoxAndTheDumpShowsTextThenButtons) {
  run("menu Box/Question\nkey Escape\ncall look\nbutton いいえ",
      {{"look", [&] {
          const std::string d = dump();
          const std::size_t text = d.find("{\"class\": \"STATIC\", \"id\": -1, \"rect\"");
          const std::size_t yes = d.find("\"text\": \"はい(&Y)\"");
          const std::size_t no = d.find("\"text\": \"いいえ(&N)\"");
          // A failed ASSERT leaves only this hook. The script still goes on to press the button,
          // so the box is closed either way.
          ASSERT_NE(text, std::string::npos);
          EXPECT_NE(d.find("\"text\": \"Go on?\""), std::string::npos);
          EXPECT_LT(text, yes);
          EXPECT_LT(yes, no);
          EXPECT_NE(d.find("\"title\": \"Sample\", \"class\": \"#DIALOG\""), std::string::npos);
        }}});
  // IDNO comes from the button pressed last, which proves that the box was still open after
  // Escape.
  EXPECT_EQ(rec().box_result, IDNO);
}

TEST_F(SampleTest, MultiLineMessageBoxTextIsOneStaticJoinedByNewlines) {
  run("menu Box/Info\ncall look\nkey Enter",
      {{"look", [&] {
          // The dump escapes a newline as a backslash and an n, hence the doubled backslash in
          // this literal.
          EXPECT_NE(dump().find("\"text\": \"First line\\nSecond line\""), std::string::npos);
        }}});
}

// A text of more lines than the desktop has room for keeps its first and
// last lines with "…" between, and the whole box stays on the desktop.
TEST_F(SampleTest, AMessageBoxTooLongForTheDesktopShowsItsEndsAndFits) {
  std::string text;
  for (int i = 1; i <= 200; ++i) text += "line " + std::to_string(i) + "\n";
  text += "the reason";
  for (const int lines : {5, 200}) {
    const std::string shown_text =
        lines == 5 ? "line 1\nline 2\nline 3\nline 4\nline 5\nthe reason" : text;
    run("call box\ncall look\nkey Enter",
        {{"box", [&] { MessageBox(rec().main, shown_text.c_str(), "Long", MB_OK); }},
         {"look", [&] {
            const HWND box = GetParent(GetFocus());
            RECT r;
            GetWindowRect(box, &r);
            EXPECT_GE(r.top, 0) << lines;
            EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN)) << lines;
            const HWND label = GetDlgItem(box, -1);
            char got[8192];
            GetWindowText(label, got, sizeof got);
            const std::string shown = got;
            if (lines == 5) {
              EXPECT_EQ(shown, shown_text);
              return;
            }
            EXPECT_EQ(shown.rfind("line 1\nline 2\n", 0), 0u) << shown;
            EXPECT_NE(shown.find("\n\x81\x63\n"), std::string::npos) << shown;
            EXPECT_NE(shown.find("line 200\nthe reason"), std::string::npos) << shown;
            EXPECT_EQ(shown.find("line 100\n"), std::string::npos) << shown;
            // The static shows every line it holds.
            RECT label_rect;
            GetWindowRect(label, &label_rect);
            EXPECT_LE(label_rect.bottom, r.bottom);
          }}});
  }
}

TEST_F(SampleTest, TheHookAnswersInsteadOfABox) {
  std::string seen_text;
  // With a hook set, MessageBox returns what the hook returns and opens no window, so the script
  // needs no line to answer the box.
  plat::user::set_message_box_hook(
      [&](HWND owner, const std::string& text, const std::string& caption, UINT type) {
        EXPECT_EQ(owner, rec().main);
        EXPECT_EQ(caption, "Sample");
        EXPECT_EQ(type, MB_YESNO);
        seen_text = text;
        return IDNO;
      });
  run("menu Box/Question");
  EXPECT_EQ(seen_text, "Go on?");
  EXPECT_EQ(rec().box_result, IDNO);
}

TEST_F(SampleTest, ManyDialogsAndBoxesLeaveNoGdiObjectBehind) {
  // One dialog and one box are run before counting, so that objects created once on first use are
  // already in the number and do not look like a leak.
  run("menu File/Dialog...\nkey Escape\nmenu Box/Info\nkey Enter");
  const int before = plat::gdi::live_object_count();
  std::string script;
  // Repeating fifteen times makes a leak add up: one object lost per dialog would leave the count
  // 15 higher.
  for (int i = 0; i < 15; ++i)
    script += "menu File/Dialog...\nkey Enter\nmenu Box/Question\nbutton はい\n";
  run(script);
  EXPECT_EQ(plat::gdi::live_object_count(), before);
}

}  // namespace
