// The net profile dialog: the number scroll bar, the overwrite warning with
// the stored values, the confirmation with the typed ones, and the write of
// the four keys of one "Net-%2d" section.
#include "settings/profile_dialog.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "look/dialog_table.h"
#include "resources/control_ids.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr char kOverwriteWarning[] =
    "その番号にはすでに、\n"
    "　ネット識別文字　　　%s\n"
    "　ハンドル　　　　　　%s\n"
    "　アップファイルパス　%s\n"
    "　ログディレクトリ　　%s\n"
    "が、割り当てられていますが\n"
    "上書きして宜しいですか？";
constexpr char kConfirmation[] =
    "%2d番目に、\n"
    "　ネット識別文字　　　%s\n"
    "　ハンドル　　　　　　%s\n"
    "　アップファイルパス　%s\n"
    "　ログディレクトリ　　%s\n"
    "で、宜しいですか？";

// field id, the EditedProfile text it fills, its label; in the order they
// are taken
struct Field {
  int id;
  char* (*text)(NetProfile&);
  int size;
  const char* name;
};
constexpr Field kFields[] = {
    {IDC_PROFILE_INDEX, [](NetProfile& p) { return p.INDEX; }, sizeof NetProfile::INDEX,
     "ネットの識別文字列"},
    {IDC_PROFILE_HANDLE, [](NetProfile& p) { return p.HANDLE; }, sizeof NetProfile::HANDLE,
     "ハンドル名"},
    {IDC_PROFILE_UPFILE, [](NetProfile& p) { return p.UpFilePath; }, sizeof NetProfile::UpFilePath,
     "アップファイルパス"},
    {IDC_PROFILE_LOGDIR, [](NetProfile& p) { return p.LogDir; }, sizeof NetProfile::LogDir,
     "ログのディレクトリ"},
};

HWND NumberBar(HWND dialog) { return GetDlgItem(dialog, IDC_PROFILE_NUMBERBAR); }

void ShowNumber(HWND dialog, int number) {
  SetScrollPos(NumberBar(dialog), SB_CTL, number, TRUE);
  char digits[8];
  wsprintf(digits, "%d", number);
  SetDlgItemText(dialog, IDC_PROFILE_NUMBER, digits);
}

// Replaces whatever EditedProfile held, including the stored values that ConfirmProfileOverwrite
// read into it for the warning.
void TakeTypedProfile(HWND dialog) {
  for (const Field& field : kFields) {
    GetDlgItemText(dialog, field.id, field.text(App.EditedProfile), field.size);
  }
  // SelectNetProfile compares INDEX byte for byte with the start of the log title, so its case
  // decides whether a log matches.
  AnsiUpper(App.EditedProfile.INDEX);
}

// LogDir always ends in the separator; false when there is no room for it.
bool CompleteLogDir(char (&log_dir)[81]) {
  const std::string_view dir = TextOf(log_dir);
  // Looking at the last byte alone is enough: "/" (0x2F) cannot be the second byte of a Shift-JIS
  // character.
  if (!dir.empty() && dir.back() == kPathSeparator) return true;
  // The field holds 80 bytes and a terminator: a typed path of 79 bytes still takes the separator,
  // one of 80 without it is refused.
  return AppendText(log_dir, std::string_view(&kPathSeparator, 1)) == 1;
}

void ReportLogDirTooLong(HWND dialog) {
  MessageBox(dialog,
             "ログのディレクトリが長すぎます。\n"
             "最後に付ける「/」を含めて80バイトまでにしてください。",
             "入力エラー", MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, IDC_PROFILE_LOGDIR));
}

// An up file that is another file of the program would lose its entries
// or damage that file (the append refuses it too): refused as typed.
bool RefusedAsAnotherFile(HWND dialog, const char* up_file) {
  const char* other = OtherFileOfTheProgram(up_file, ProgramFile::kUpFile);
  if (other == nullptr) return false;
  char text[384];
  wsprintf(text, "アップファイルパスが%sと同じファイルです。\n別のファイルを指定してください。\n%s",
           other, up_file);
  MessageBox(dialog, text, "入力エラー", MB_OK | MB_ICONEXCLAMATION);
  SetFocus(GetDlgItem(dialog, IDC_PROFILE_UPFILE));
  return true;
}

BOOL InitDialog(HWND dialog) {
  SetScrollRange(NumberBar(dialog), SB_CTL, 1, kProfileCount, FALSE);
  ShowNumber(dialog, 1);
  for (const Field& field : kFields) {
    SendDlgItemMessage(dialog, field.id, EM_LIMITTEXT, field.size - 1, 0);
  }
  return TRUE;
}

BOOL OnScroll(HWND dialog, UINT message, WPARAM code, LPARAM) {
  if (message != WM_HSCROLL) return FALSE;
  ShowNumber(dialog, SteppedProfileNumber(GetScrollPos(NumberBar(dialog), SB_CTL), code));
  return TRUE;
}

// Typed values that cannot be stored or used are refused before anything
// is asked: a control byte, a LogDir with no room for its separator, an up
// file that is another file of the program.
bool RefusedTypedProfile(HWND dialog) {
  for (const Field& field : kFields) {
    if (RefusedForControlByte(dialog, field.id, field.name)) return true;
  }
  TakeTypedProfile(dialog);
  if (!CompleteLogDir(App.EditedProfile.LogDir)) {
    ReportLogDirTooLong(dialog);
    return true;
  }
  return RefusedAsAnotherFile(dialog, App.EditedProfile.UpFilePath);
}

// The dialog stays open while a typed value is refused.
bool OnFinish(HWND dialog) {
  if (RefusedTypedProfile(dialog)) return false;
  return !ConfirmProfileOverwrite(dialog) || ConfirmAndWriteProfile(dialog);
}

constexpr DialogCommand kProfileCommands[] = {{IDOK, OnFinish}, {IDCANCEL, EndsDialog}};
constexpr DialogTable kProfileDialog{InitDialog, kProfileCommands, OnScroll};

}  // namespace

// Steps stop at the ends instead of wrapping: a page down from 15 gives 20, a page up from 5 gives
// 1. Other codes, such as a thumb drag, leave the number as it is.
int SteppedProfileNumber(int number, WPARAM code) {
  switch (code) {
    case SB_LINEUP:
      return std::max(number - 1, 1);
    case SB_LINEDOWN:
      return std::min(number + 1, kProfileCount);
    case SB_PAGEUP:
      return std::max(number - 10, 1);
    case SB_PAGEDOWN:
      return std::min(number + 10, kProfileCount);
    default:
      return number;
  }
}

int ConfirmProfileOverwrite(HWND dialog) {
  NetProfile& stored = App.EditedProfile;
  ReadNetProfile(GetScrollPos(NumberBar(dialog), SB_CTL), stored);
  // An empty INDEX marks a free number, whatever the other three keys hold.
  if (stored.INDEX[0] == '\0') return 1;
  char warning[353];
  wsprintf(warning, kOverwriteWarning, stored.INDEX, stored.HANDLE, stored.UpFilePath,
           stored.LogDir);
  return MessageBox(dialog, warning, "警告", MB_YESNO) == IDYES ? 1 : 0;
}

bool ConfirmAndWriteProfile(HWND dialog) {
  App.EditedProfileNumber = static_cast<std::int16_t>(GetScrollPos(NumberBar(dialog), SB_CTL) - 1);
  TakeTypedProfile(dialog);
  NetProfile& typed = App.EditedProfile;
  // The finish refused a LogDir with no room (RefusedTypedProfile).
  if (!CompleteLogDir(typed.LogDir)) return false;
  wsprintf(App.ConfirmText, kConfirmation, App.EditedProfileNumber + 1, typed.INDEX, typed.HANDLE,
           typed.UpFilePath, typed.LogDir);
  if (MessageBox(dialog, App.ConfirmText, "Set", MB_YESNO) == IDYES) WriteNetProfile();
  return true;
}

bool WriteNetProfile() {
  char section[8];
  NetProfileSection(App.EditedProfileNumber + 1, section);
  // The keys below point straight into EditedProfile, so it must stay unchanged until
  // WriteSettings returns.
  const NetProfile& p = App.EditedProfile;
  // All four land or none does: a profile half old and half new would send
  // one net's writes to another net's up file.
  const ProfileKey keys[] = {
      {"INDEX", p.INDEX}, {"HANDLE", p.HANDLE}, {"UpFilePath", p.UpFilePath}, {"LogDir", p.LogDir}};
  return WriteSettings(section, keys, static_cast<int>(std::size(keys)));
}

BOOL SETPROFILE(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kProfileDialog, dialog, message, wParam, lParam);
}

}  // namespace velna
