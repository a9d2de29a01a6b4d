// A click into each field of every dialog of the program gives that field
// the focus, whatever statics and frames the template lays over it.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "fixture.h"
#include "log/message_index.h"
#include "resources/command_ids.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {
namespace {

class DialogClicksTest : public test::WindowsTest {
 protected:
  void SetUp() override {
    test::WindowsTest::SetUp();
    UseLog("QN0101.LOG", test::DataFile("sample.log.txt"));
    ASSERT_EQ(BuildMessageIndex(App.MainWindow), 1);
    App.CurMsg = 0;  // a shown message, for the moving reply
    App.BodyLines = 1;
    CopyText(App.TmpPath, dir_sjis() + "tmp.txt");
    CopyText(App.ActiveProfile.UpFilePath, dir_sjis() + "up.txt");
    test::WriteBytes(dir() / "id.lst", test::Sjis("AB12345\n"));
  }
};

TEST_F(DialogClicksTest, AClickIntoAFieldFocusesIt) {
  struct Dialog {
    WPARAM command;
    std::vector<int> fields;  // edit fields, list boxes and check boxes
    const char* close;        // the script line that closes it
  };
  const Dialog dialogs[] = {
      {IDM_PROFILE, {250, 251, 252, 253}, "button 完了"},
      {IDM_EDITOR, {400}, "button 取り消し"},
      {IDM_QUOTEHEADER, {701}, "button 取り消し"},
      {IDM_HANDLEHEADER, {600, 601}, "button 取り消し"},
      {IDM_NEWWRITE, {300, 301}, "button 戻る"},
      {IDM_MOVERES, {800}, "button 戻る"},
      {IDM_SENDMAIL, {500, 501, 502}, "button 取り消し"},
      {IDM_OPENLOG, {1152, 1120, 1121, 1136}, "button キャンセル"},
      {IDM_FIND, {900, 901}, "button キャンセル"},
  };
  for (const Dialog& d : dialogs) {
    std::map<std::string, std::function<void()>> hooks;
    hooks["open"] = [&d] { SendMessage(App.MainWindow, WM_COMMAND, d.command, 0); };
    std::string script = "call open\n";
    std::vector<int> missed;
    for (int id : d.fields) {
      const std::string name = std::to_string(id);
      // The focus starts on another control; the click is at the middle of
      // the field.
      hooks["click " + name] = [id] {
        const HWND dialog = GetActiveWindow();
        const HWND field = GetDlgItem(dialog, id);
        ASSERT_TRUE(field) << id;
        SetFocus(GetNextDlgTabItem(dialog, field, FALSE));
        RECT r;
        GetWindowRect(field, &r);
        plat::automation::click_next(POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
      };
      hooks["check " + name] = [id, &missed] {
        if (GetFocus() != GetDlgItem(GetActiveWindow(), id)) missed.push_back(id);
      };
      script += "call click " + name + "\ncall check " + name + "\n";
    }
    EXPECT_EQ(plat::automation::run_script(script + d.close + "\n", hooks), "") << d.command;
    EXPECT_EQ(missed, std::vector<int>{}) << "dialog of command " << d.command;
  }
}

}  // namespace
}  // namespace velna
