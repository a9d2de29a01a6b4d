// Conformance of a multi-line edit in a dialog with the dialog manager, as
// Windows documents it: one row a key pressed in the edit (which has the
// focus), with the edit's answer to WM_GETDLGCODE for that key, what the
// dialog procedure heard, the edit's text and where the focus went.
#include <string>
#include <vector>

#include "fixture.h"
#include "user/templates.h"

namespace {

constexpr int kEdit = 7;
constexpr int kOther = 8;
constexpr int kEnded = -1;  // the dialog ended: no focus to ask after

struct DialogLog {
  std::vector<std::string> heard;
  std::string text;  // the edit's text when a button ended the dialog
};

DialogLog& dialog_log() {
  static DialogLog log;
  return log;
}

// Hears WM_CLOSE, DM_GETDEFID and the buttons' commands, and leaves their
// handling to the dialog manager, except that a button ends the dialog.
BOOL listening_dialog(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  DialogLog& log = dialog_log();
  switch (message) {
    case WM_INITDIALOG:
      return TRUE;
    case WM_CLOSE:
      log.heard.push_back("WM_CLOSE");
      return FALSE;
    case DM_GETDEFID:
      log.heard.push_back("DM_GETDEFID");
      return FALSE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      if (id != IDOK && id != IDCANCEL) return FALSE;
      log.heard.push_back("WM_COMMAND " + std::to_string(id));
      char text[64] = {};
      GetDlgItemText(dialog, kEdit, text, sizeof text);
      log.text = text;
      EndDialog(dialog, id);
      return TRUE;
    }
    default:
      return FALSE;
  }
}

TEST_F(SampleTest, AMultiLineEditInADialog) {
  struct Row {
    const char* keys;
    UINT key;  // the virtual key WM_GETDLGCODE is asked about
    DWORD style;
    std::vector<std::string> heard;  // until the keys were handled
    const char* text;
    int focus;
  };
  // Every key: DLGC_WANTALLKEYS | DLGC_WANTCHARS | DLGC_WANTARROWS |
  // DLGC_HASSETSEL; the edit itself gives Tab, Enter and Escape their
  // meaning in the dialog.
  constexpr LRESULT kAllKeys = 0x8D;
  const Row rows[] = {
      {"key Escape", VK_ESCAPE, 0, {"WM_CLOSE", "WM_COMMAND 2"}, "", kEnded},
      {"key Enter", VK_RETURN, 0, {"DM_GETDEFID", "WM_COMMAND 1"}, "", kEnded},
      {"key Enter", VK_RETURN, ES_WANTRETURN, {}, "\r\n", kEdit},
      {"key Ctrl+Enter", VK_RETURN, 0, {}, "\r\n", kEdit},
      {"key Tab", VK_TAB, 0, {}, "", kOther},
      {"key Shift+Tab", VK_TAB, 0, {}, "", IDCANCEL},
      {"key Ctrl+Tab", VK_TAB, 0, {}, "\t", kEdit},
      {"type x\nkey Left\nkey Delete", VK_LEFT, 0, {}, "", kEdit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.keys);
    plat::user::DialogTemplate t;
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME;
    t.x = CW_USEDEFAULT;
    t.width = 160;
    t.height = 80;
    t.caption = "Edit";
    t.items.push_back(
        {kEdit, "EDIT", "", WS_TABSTOP | WS_BORDER | ES_MULTILINE | row.style, 4, 4, 100, 40});
    t.items.push_back({kOther, "EDIT", "", WS_TABSTOP | WS_BORDER, 4, 50, 100, 12});
    t.items.push_back({IDOK, "BUTTON", "OK", WS_TABSTOP | BS_DEFPUSHBUTTON, 110, 4, 40, 14});
    t.items.push_back({IDCANCEL, "BUTTON", "Cancel", WS_TABSTOP, 110, 24, 40, 14});
    dialog_log() = DialogLog{};
    std::vector<std::string> heard;
    int focus = kEnded;
    LRESULT code = 0;
    const bool ends = row.focus == kEnded;
    run(std::string("call open\ncall ask\n") + row.keys + "\ncall look" +
            (ends ? "" : "\nbutton Cancel"),
        {{"open",
          [&] { plat::user::run_dialog(HINSTANCE(1), t, rec().main, listening_dialog, 0); }},
         {"ask",
          [&] {
            MSG key;
            key.hwnd = GetFocus();
            key.message = WM_KEYDOWN;
            key.wParam = row.key;
            code = SendMessage(GetFocus(), WM_GETDLGCODE, row.key, reinterpret_cast<LPARAM>(&key));
          }},
         {"look", [&] {
            heard = dialog_log().heard;
            if (!ends) focus = GetDlgCtrlID(GetFocus());
          }}});
    EXPECT_EQ(code, kAllKeys);
    EXPECT_EQ(heard, row.heard);
    EXPECT_EQ(dialog_log().text, row.text);
    EXPECT_EQ(focus, row.focus);
  }
}

}  // namespace
