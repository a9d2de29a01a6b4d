// SENDMAIL fills its broadcast list from "id.lst" and leaves the addressees
// and the subject in AppState. Lines end at CR LF, a lone CR or LF, or a
// Ctrl-Z after the line's first byte; a longer line is listed as far as it
// fits and its rest is stepped over.
#include "compose/mail_dialog.h"

#include <string_view>

#include "compose/composition_file.h"
#include "look/dialog_table.h"
#include "resources/control_ids.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr UINT kEntryRead = 255;
constexpr char kCtrlZ = '\x1a';
constexpr char kNulStandIn = 0x7F;

bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The bytes that end a line at `at` of `buffer`: CR LF, or one CR, LF or
// Ctrl-Z.
std::int32_t EndLength(const char* buffer, UINT count, UINT at) {
  return buffer[at] == '\r' && at + 1 < count && buffer[at + 1] == '\n' ? 2 : 1;
}

// The position after the line end of a line whose first 255 bytes held
// none, reading on from `from`; the end of the file when there is none.
std::int32_t SkipRestOfLine(HFILE file, std::int32_t from) {
  char buffer[kEntryRead];
  for (;;) {
    if (_llseek(file, from, FILE_BEGIN) != from) return from;
    const UINT count = _lread(file, buffer, kEntryRead);
    if (count == 0 || count == LREAD_ERROR) return from;
    for (UINT i = 0; i < count; ++i) {
      if (IsLineEnd(buffer[i]) || buffer[i] == kCtrlZ)
        return from + static_cast<std::int32_t>(i) + EndLength(buffer, count, i);
    }
    from += static_cast<std::int32_t>(count);
  }
}

void FillBroadcastList(HWND dialog) {
  char path[81];
  if (!ModuleFilePath("id.lst", path)) return;
  OFSTRUCT info;
  const HFILE file = OpenFile(path, &info, OF_READ);
  if (file == HFILE_ERROR) return;
  std::int32_t position = 0;
  char entry[256];
  while (NextAddressEntry(file, position, entry)) {
    SendDlgItemMessage(dialog, IDC_SENDMAIL_BROADCAST, LB_ADDSTRING, 0,
                       reinterpret_cast<LPARAM>(entry));
  }
  _lclose(file);
}

// The ID of a list entry: its text up to the first blank after its first
// byte.
std::string_view EntryId(const char* entry) {
  const std::string_view text(entry);
  const std::size_t blank = text.find(' ', 1);
  return blank == std::string_view::npos ? text : text.substr(0, blank);
}

// Takes the selected broadcast entries into MailBroadcastIds as far as
// they fit, tells the user which did not, and returns how many were taken.
int TakeBroadcastIds(HWND dialog) {
  App.MailBroadcastIds[0] = '\0';
  char left_out[256] = "";
  int taken = 0;
  const LRESULT count = SendDlgItemMessage(dialog, IDC_SENDMAIL_BROADCAST, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendDlgItemMessage(dialog, IDC_SENDMAIL_BROADCAST, LB_GETSEL, static_cast<WPARAM>(i), 0) <=
        0)
      continue;
    char entry[256] = "";
    SendDlgItemMessage(dialog, IDC_SENDMAIL_BROADCAST, LB_GETTEXT, static_cast<WPARAM>(i),
                       reinterpret_cast<LPARAM>(entry));
    const std::string_view id = EntryId(entry);
    const std::size_t used = TextOf(App.MailBroadcastIds).size();
    if (used + id.size() + 2 <= sizeof App.MailBroadcastIds - 1) {
      AppendText(App.MailBroadcastIds, id);
      AppendText(App.MailBroadcastIds, "\r\n");
      ++taken;
    } else {
      AppendText(left_out, id);
      AppendText(left_out, " ");
    }
  }
  if (left_out[0] != '\0') {
    char text[512];
    wsprintf(text, "同報メールの宛先が多すぎるため、次の ID は宛先に加えていません。\n%s",
             left_out);
    MessageBox(dialog, text, "同報メール", MB_OK);
  }
  return taken;
}

bool TakeMail(HWND dialog) {
  const int broadcast = TakeBroadcastIds(dialog);
  char id[21];
  GetDlgItemText(dialog, IDC_SENDMAIL_ID, id, sizeof id);
  CopyText(App.MailId, TextOf(id));
  if (App.MailId[0] != '\0') AppendText(App.MailId, "\r\n");
  GetDlgItemText(dialog, IDC_SENDMAIL_SUBJECT, App.MailSubject, sizeof App.MailSubject);
  App.MailDialogOk = 1;
  if (broadcast == 0 && App.MailId[0] == '\0') App.MailDialogOk = 0;
  if (App.MailSubject[0] == '\0') App.MailDialogOk = 0;
  return true;
}

BOOL InitMailDialog(HWND dialog) {
  if (EndDialogWhileComposingElsewhere(dialog, App.MailDialogOk)) return TRUE;
  SendDlgItemMessage(dialog, IDC_SENDMAIL_ID, EM_LIMITTEXT, 20, 0);
  SendDlgItemMessage(dialog, IDC_SENDMAIL_SUBJECT, EM_LIMITTEXT, sizeof App.MailSubject - 1, 0);
  FillBroadcastList(dialog);
  return TRUE;
}

constexpr DialogCommand kMailCommands[] = {{IDOK, TakeMail},
                                           {IDCANCEL, EndsUnconfirmed<&AppState::MailDialogOk>}};
constexpr DialogTable kMailDialog{InitMailDialog, kMailCommands};

}  // namespace

bool NextAddressEntry(HFILE file, std::int32_t& position, char (&entry)[256]) {
  char buffer[kEntryRead];
  for (;;) {
    if (_llseek(file, position, FILE_BEGIN) != position) return false;
    const UINT count = _lread(file, buffer, kEntryRead);
    if (count == 0 || count == LREAD_ERROR || buffer[0] == kCtrlZ) return false;
    UINT end = 0;
    while (end < count && !IsLineEnd(buffer[end]) && !(end > 0 && buffer[end] == kCtrlZ)) ++end;
    std::string_view line(buffer, end);
    if (end < count) {
      position += static_cast<std::int32_t>(end) + EndLength(buffer, count, end);
    } else if (count == kEntryRead) {
      position = SkipRestOfLine(file, position + static_cast<std::int32_t>(count));
    } else {
      position += static_cast<std::int32_t>(count);
    }
    line = line.substr(0, CompleteLength(line));
    if (line.empty() || line[0] == '#') continue;
    CopyText(entry, line);
    // The entry is a C string: a NUL would cut its ID short and address the
    // mail to another member. It stays a control byte (DEL, shown as a box),
    // which the append refuses, naming the entry.
    for (std::size_t i = 0; i < line.size(); ++i) {
      if (entry[i] == '\0') entry[i] = kNulStandIn;
    }
    return true;
  }
}

BOOL SENDMAIL(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kMailDialog, dialog, message, wParam, lParam);
}

}  // namespace velna
