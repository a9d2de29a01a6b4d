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
#include "user/templates.h"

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

// The fields of a template: its edit fields, list boxes and the buttons
// that are not push buttons or group boxes.
std::vector<int> FieldsOf(const char* template_name) {
  const plat::user::DialogTemplate* t = plat::user::find_dialog_template(template_name);
  EXPECT_TRUE(t) << template_name;
  if (!t) return {};
  std::vector<int> fields;
  for (const plat::user::DialogItem& item : t->items) {
    const DWORD kind = item.style & 0x0F;
    const bool field_button = item.class_name == "BUTTON" && kind != BS_PUSHBUTTON &&
                              kind != BS_DEFPUSHBUTTON && kind != BS_GROUPBOX;
    if (item.class_name == "EDIT" || item.class_name == "LISTBOX" || field_button)
      fields.push_back(item.id);
  }
  EXPECT_FALSE(fields.empty()) << template_name;
  return fields;
}

TEST_F(DialogClicksTest, AClickIntoAFieldFocusesIt) {
  struct Dialog {
    WPARAM command;
    std::vector<int> fields;
    const char* close;  // the script line that closes it
  };
  const Dialog dialogs[] = {
      {IDM_PROFILE, FieldsOf("PROFILE"), "button 完了"},
      {IDM_EDITOR, FieldsOf("EDITER"), "button 取り消し"},
      {IDM_QUOTEHEADER, FieldsOf("INYO"), "button 取り消し"},
      {IDM_HANDLEHEADER, FieldsOf("HEADER"), "button 取り消し"},
      {IDM_NEWWRITE, FieldsOf("NEWWRITE"), "button 戻る"},
      {IDM_MOVERES, FieldsOf("MOVERES"), "button 戻る"},
      {IDM_SENDMAIL, FieldsOf("SENDMAIL"), "button 取り消し"},
      // The file dialog is the platform's own, built without a template.
      {IDM_OPENLOG, {1152, 1120, 1121, 1136}, "button キャンセル"},
      {IDM_FIND, FieldsOf("FIND"), "button キャンセル"},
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
