// The modeless dialog of the search of all logs in-process: one dialog
// however often it is asked for, a brush of its own that the modal dialogs
// opened meanwhile leave alone, and nothing left once it is closed.
#include <gtest/gtest.h>

#include "automation/automation.h"
#include "fixture.h"
#include "gdi/gdi_internal.h"
#include "resources/command_ids.h"
#include "resources/control_ids.h"
#include "state/app_state.h"

namespace velna {
namespace {

class ArchiveDialogTest : public test::WindowsTest {};

TEST_F(ArchiveDialogTest, ModalDialogsLeaveItsBrushAndClosingLeavesNothing) {
  const int objects = plat::gdi::live_object_count();
  for (int round = 0; round < 3; ++round) {
    SendMessage(App.MainWindow, WM_COMMAND, IDM_SEARCHALL, 0);
    const HWND dialog = App.ArchiveDialog;
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_TRUE(IsWindowEnabled(App.MainWindow)) << "modeless";
    SetActiveWindow(App.MainWindow);
    SendMessage(App.MainWindow, WM_COMMAND, IDM_SEARCHALL, 0);
    EXPECT_EQ(App.ArchiveDialog, dialog) << "the open dialog, brought forward";
    EXPECT_EQ(GetActiveWindow(), dialog);

    // A modal dialog comes and goes with its own brush.
    const HBRUSH brush = App.ArchiveBrush;
    ASSERT_TRUE(brush);
    EXPECT_EQ(plat::automation::run_script(
                  "call about\nkey Enter\n",
                  {{"about", [] { SendMessage(App.MainWindow, WM_COMMAND, IDM_ABOUT, 0); }}}),
              "");
    EXPECT_FALSE(App.DialogBrush);
    EXPECT_EQ(App.ArchiveBrush, brush);
    const HDC dc = GetDC(dialog);
    EXPECT_EQ(SendMessage(dialog, WM_CTLCOLOR, dc.value, MAKELPARAM(dialog.value, CTLCOLOR_DLG)),
              static_cast<LRESULT>(brush.value));
    ReleaseDC(dialog, dc);

    SendMessage(dialog, WM_COMMAND, IDCANCEL, 0);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_FALSE(App.ArchiveDialog);
    EXPECT_FALSE(App.ArchiveBrush);
    EXPECT_EQ(App.Archive, nullptr);
  }
  EXPECT_EQ(plat::gdi::live_object_count(), objects);
}

// With no log open the folder is the first profile's LogDir that can be
// used whole: one longer than a path is passed over, never used cut.
TEST_F(ArchiveDialogTest, TheStartFolderPassesOverALogDirTooLongForAPath) {
  const std::string cut = dir_sjis() + std::string(300, 'x') + "/";
  const std::string whole = dir_sjis() + "pc";
  test::WriteBytes(dir() / "velna.ini",
                   "[Net- 1]\r\nLogDir=" + cut + "\r\n[Net- 2]\r\nLogDir=" + whole + "/\r\n");
  SendMessage(App.MainWindow, WM_COMMAND, IDM_SEARCHALL, 0);
  ASSERT_TRUE(IsWindow(App.ArchiveDialog));
  char folder[MAX_PATH] = {};
  GetDlgItemText(App.ArchiveDialog, IDC_SEARCHALL_FOLDER, folder, sizeof folder);
  EXPECT_EQ(std::string(folder), whole);
  SendMessage(App.ArchiveDialog, WM_COMMAND, IDCANCEL, 0);
}

}  // namespace
}  // namespace velna
