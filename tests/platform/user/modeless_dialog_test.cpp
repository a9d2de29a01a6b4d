// Modeless dialogs: CreateDialog leaves the owner enabled and returns at
// once; IsDialogMessage, called by the program's own loop, carries out the
// dialog manager's keys and dispatches the dialog's other messages.
#include <vector>

#include "fixture.h"
#include "user/templates.h"

namespace {

constexpr const char* kModelessScript = R"(DIALOG Shown 0 0 160 40
  STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE
  CAPTION "Shown"
  CONTROL 10 "EDIT" "" 4 4 100 12 WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL
  CONTROL 11 "BUTTON" "&Check" 4 20 100 12 WS_TABSTOP | BS_AUTOCHECKBOX
  CONTROL 1 "BUTTON" "Go" 110 4 40 14 WS_TABSTOP | BS_DEFPUSHBUTTON
  CONTROL 2 "BUTTON" "Close" 110 20 40 14 WS_TABSTOP
END
DIALOG Hidden 0 0 160 40
  STYLE WS_POPUP | WS_CAPTION | WS_SYSMENU
  CAPTION "Hidden"
  CONTROL 10 "EDIT" "" 4 4 100 12 WS_BORDER | WS_TABSTOP
  CONTROL 1 "BUTTON" "Go" 110 4 40 14 WS_TABSTOP | BS_DEFPUSHBUTTON
END
)";

std::vector<WPARAM>& commands() {
  static std::vector<WPARAM> seen;
  return seen;
}

// The buttons' clicks; the edit's notifications are left out.
BOOL modeless_procedure(HWND, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) return TRUE;
  if (message != WM_COMMAND) return FALSE;
  if (HIWORD(lParam) == BN_CLICKED && wParam != 10) commands().push_back(wParam);
  return TRUE;
}

class ModelessDialogTest : public SampleTest {
 protected:
  void SetUp() override {
    SampleTest::SetUp();
    std::string error;
    ASSERT_TRUE(plat::user::load_resource_script(kModelessScript, &error)) << error;
    commands().clear();
  }
  // A message as the program's loop would get it from GetMessage.
  static MSG message_to(HWND window, UINT message, WPARAM wParam) {
    MSG m;
    m.hwnd = window;
    m.message = message;
    m.wParam = wParam;
    return m;
  }
};

TEST_F(ModelessDialogTest, CreateDialogShowsTheDialogBesideAnEnabledOwner) {
  const HWND dialog = CreateDialog(HINSTANCE(1), "Shown", rec().main, modeless_procedure);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(IsWindowVisible(dialog));
  EXPECT_TRUE(IsWindowEnabled(rec().main));
  EXPECT_EQ(GetParent(dialog), rec().main) << "owned by the main window";
  EXPECT_EQ(GetActiveWindow(), dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10)) << "the first tab stop";

  // The owner can be activated while the dialog stays; coming back to the
  // dialog gives the focus to the control that last had it.
  SetActiveWindow(rec().main);
  EXPECT_TRUE(IsWindowVisible(dialog));
  SetActiveWindow(dialog);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10));

  EXPECT_TRUE(DestroyWindow(dialog));
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_FALSE(CreateDialog(HINSTANCE(1), "Missing", rec().main, modeless_procedure));
}

TEST_F(ModelessDialogTest, ATemplateWithoutWsVisibleWaitsForShowWindow) {
  const HWND dialog = CreateDialog(HINSTANCE(1), "Hidden", rec().main, modeless_procedure);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(IsWindowVisible(dialog));
  ShowWindow(dialog, SW_SHOWNORMAL);
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 10));
  DestroyWindow(dialog);
}

TEST_F(ModelessDialogTest, IsDialogMessageDoesTheDialogManagersWork) {
  const HWND dialog = CreateDialog(HINSTANCE(1), "Shown", rec().main, modeless_procedure);
  ASSERT_TRUE(dialog);
  const HWND edit = GetDlgItem(dialog, 10);
  struct Row {
    HWND to;
    UINT message;
    WPARAM wParam;
    int focus_after;               // control id
    std::vector<WPARAM> commands;  // the procedure's WM_COMMANDs so far
  };
  const Row rows[] = {
      {edit, WM_CHAR, 'x', 10, {}},                 // dispatched: typed into the edit
      {edit, WM_KEYDOWN, VK_TAB, 11, {}},           // to the next tab stop
      {dialog, WM_KEYDOWN, VK_RETURN, 11, {IDOK}},  // the default push button
      {edit, WM_KEYDOWN, VK_ESCAPE, 11, {IDOK, IDCANCEL}},
      {dialog, WM_SYSCHAR, 'c', 11, {IDOK, IDCANCEL, 11}},  // a mnemonic
  };
  for (const Row& row : rows) {
    MSG m = message_to(row.to, row.message, row.wParam);
    EXPECT_TRUE(IsDialogMessage(dialog, &m)) << row.message << " " << row.wParam;
    EXPECT_EQ(GetFocus(), GetDlgItem(dialog, row.focus_after)) << row.wParam;
    EXPECT_EQ(commands(), row.commands) << row.wParam;
  }
  char text[8];
  GetDlgItemText(dialog, 10, text, sizeof text);
  EXPECT_STREQ(text, "x");

  // The messages of other windows are left to the loop.
  MSG for_owner = message_to(rec().main, WM_KEYDOWN, VK_TAB);
  EXPECT_FALSE(IsDialogMessage(dialog, &for_owner));
  DestroyWindow(dialog);
  MSG late = message_to(dialog, WM_KEYDOWN, VK_RETURN);
  EXPECT_FALSE(IsDialogMessage(dialog, &late)) << "a dialog that is gone";
}

}  // namespace
