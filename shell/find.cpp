// Finding a text. The search goes forward from the message after the shown
// one (backward from the one before it), from the first (last) message when
// none is shown, also when a raw view is up; it never wraps. A hit shows its
// message as a choice in the list would, scrolled so that the first line
// with a hit is in view, its hits highlighted until another message or view
// is shown.
#include "shell/find.h"

#include <algorithm>

#include "log/log_checks.h"
#include "log/search.h"
#include "look/dialog_table.h"
#include "resources/control_ids.h"
#include "shell/list_window.h"
#include "shell/open_log.h"
#include "shell/shown_message.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

enum FindChoice : std::int16_t { kCancelled = 0, kForward = 1, kBackward = 2 };

// Scrolls so that line `line` (from 0, header lines included) of a message
// of `lines` lines is in view, keeping the position when it already is.
void ScrollLineIntoView(HWND window, std::int32_t line, std::int32_t lines) {
  const std::int64_t height = App.LineHeight;
  const std::int64_t view_height = (std::int64_t{lines} + 1) * height - App.ClientHeight;
  const std::int64_t last = std::max<std::int64_t>(view_height, 0);
  const std::int64_t top = line * height;
  std::int64_t pos = std::clamp<std::int64_t>(GetScrollPos(window, SB_VERT), 0, last);
  if (top < pos || top + height > pos + App.ClientHeight) pos = std::min(top, last);
  // The range the paint will set, so that the position is not held to the
  // range of the message shown before.
  SetScrollRange(window, SB_VERT, 0,
                 static_cast<int>(std::clamp<std::int64_t>(view_height, INT32_MIN, INT32_MAX)),
                 FALSE);
  SetScrollPos(window, SB_VERT, static_cast<int>(std::min<std::int64_t>(pos, INT32_MAX)), TRUE);
}

void ShowFound(HWND window, const FoundMessage& found) {
  ShowMessage(found.message);
  ShowView(kMessageView);
  App.FindHighlightMsg = found.message;
  HighlightShownMessage();
  ScrollLineIntoView(window, found.line, found.lines);
}

void Find(HWND window, bool forward) {
  if (!IndexedLogUnchanged(window, ReindexChangedLog)) return;
  const int shown = App.ViewMode == kMessageView ? App.CurMsg : -1;
  int first = forward ? shown + 1 : shown - 1;
  if (shown == -1 && !forward) first = App.MsgCount - 1;
  const FoundMessage found =
      FindMessage(window, TextOf(App.FindText), App.FindMatchCase != 0, forward, first);
  if (!found.log_opened) return;
  if (found.message == -1) {
    char text[sizeof App.FindText + 32];
    wsprintf(text, "「%s」が見つかりません。", App.FindText);
    MessageBox(window, text, "検索", MB_OK);
    return;
  }
  ShowFound(window, found);
}

bool CloseFindDialog(HWND dialog, FindChoice choice) {
  App.FindMatchCase = SendDlgItemMessage(dialog, IDC_FIND_MATCHCASE, BM_GETCHECK, 0, 0) ? 1 : 0;
  App.FindDialogChoice = kCancelled;
  if (choice != kCancelled) {
    char text[sizeof App.FindText];
    GetDlgItemText(dialog, IDC_FIND_TEXT, text, sizeof text);
    // An empty text searches nothing and is not kept.
    if (text[0] != '\0') {
      CopyText(App.FindText, TextOf(text));
      App.FindDialogChoice = choice;
    }
  }
  return true;
}

// The focus starts in the text field with the last text selected, so that
// typing replaces it.
BOOL InitFindDialog(HWND dialog) {
  SendDlgItemMessage(dialog, IDC_FIND_TEXT, EM_LIMITTEXT, sizeof App.FindText - 1, 0);
  SetDlgItemText(dialog, IDC_FIND_TEXT, App.FindText);
  SendDlgItemMessage(dialog, IDC_FIND_MATCHCASE, BM_SETCHECK, App.FindMatchCase ? 1 : 0, 0);
  SetFocus(GetDlgItem(dialog, IDC_FIND_TEXT));
  SendDlgItemMessage(dialog, IDC_FIND_TEXT, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
  return FALSE;
}

constexpr DialogCommand kFindCommands[] = {
    {IDOK, [](HWND dialog) { return CloseFindDialog(dialog, kForward); }},
    {IDC_FIND_PREVIOUS, [](HWND dialog) { return CloseFindDialog(dialog, kBackward); }},
    {IDCANCEL, [](HWND dialog) { return CloseFindDialog(dialog, kCancelled); }},
};
constexpr DialogTable kFindDialog{InitFindDialog, kFindCommands};

}  // namespace

void FindWithDialog(HWND window) {
  DialogBox(App.Instance, "FIND", window, FINDTEXT);
  if (App.FindDialogChoice != kCancelled) Find(window, App.FindDialogChoice == kForward);
}

FoundMessage ShowFindHit(HWND window, int message) {
  FoundMessage found =
      FindMessage(window, TextOf(App.FindText), App.FindMatchCase != 0, true, message);
  if (found.message == message) {
    ShowFound(window, found);
  } else {
    found.message = -1;
  }
  return found;
}

void FindNext(HWND window) {
  if (App.FindText[0] == '\0') {
    FindWithDialog(window);
  } else {
    Find(window, true);
  }
}

void FindPrevious(HWND window) {
  if (App.FindText[0] == '\0') {
    FindWithDialog(window);
  } else {
    Find(window, false);
  }
}

BOOL FINDTEXT(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kFindDialog, dialog, message, wParam, lParam);
}

}  // namespace velna
