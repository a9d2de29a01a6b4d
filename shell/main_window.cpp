// The main window procedure: the dispatcher of every menu command, with the
// common ending, the message view's own commands (previous, next, raw
// views, Mark), painting by ViewMode, line and page scrolling by the scroll
// bar and the keyboard, the icon animation and the lock while the external
// editor runs.
#include "shell/main_window.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

#include "compose/composition_file.h"
#include "compose/mail_dialog.h"
#include "compose/new_write.h"
#include "compose/reply.h"
#include "compose/up_file.h"
#include "log/copy.h"
#include "log/log_checks.h"
#include "log/log_choice.h"
#include "log/message_view.h"
#include "log/raw_view.h"
#include "resources/command_ids.h"
#include "settings/profile_dialog.h"
#include "settings/settings_dialogs.h"
#include "settings/settings_file.h"
#include "shell/about.h"
#include "shell/archive_dialog.h"
#include "shell/find.h"
#include "shell/list_window.h"
#include "shell/message_table.h"
#include "shell/open_log.h"
#include "shell/shown_message.h"
#include "shell/window_places.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "state/wait_cursor.h"

namespace velna {

namespace {

void InvalidateAll(HWND window) { InvalidateRect(window, nullptr, TRUE); }

void ResetScroll(HWND window) { SetScrollPos(window, SB_VERT, 0, TRUE); }

// ---- Commands --------------------------------------------------------------

enum class Ending { Common, InvalidateOnly, CommonThenNoMessage };

// The dialog is modal: DialogBox returns once it is closed, and only then does OnCommand repaint.
void ShowAbout(HWND window) { DialogBox(App.Instance, "AboutBox", window, ABOUT); }

void ShowPrevious(HWND window) {
  ShowMessage(App.CurMsg > 0 ? static_cast<std::int16_t>(App.CurMsg - 1) : App.CurMsg);
  ResetScroll(window);
  HighlightShownMessage();
}

void ShowNext(HWND window) {
  ShowMessage(App.CurMsg + 1 < App.MsgCount ? static_cast<std::int16_t>(App.CurMsg + 1)
                                            : App.CurMsg);
  ResetScroll(window);
  HighlightShownMessage();
}

// Commands that read a message through the index check first that the log
// is still the one indexed.
bool LogAsIndexed(HWND window) { return IndexedLogUnchanged(window, ReindexChangedLog); }

void Reply(HWND window) {
  if (App.CurMsg != -1 && LogAsIndexed(window)) ComposeReply(window, kReplyMode);
}

void NewWrite(HWND window) {
  DialogBox(App.Instance, "NEWWRITE", window, NEWWRITE);
  if (App.NewWriteDialogOk) ComposeNewWrite(window, kNewWriteMode);
}

void SendMail(HWND window) {
  DialogBox(App.Instance, "SENDMAIL", window, SENDMAIL);
  if (App.MailDialogOk) ComposeNewWrite(window, kMailMode);
}

void MoveReply(HWND window) {
  if (App.CurMsg == -1 || !LogAsIndexed(window)) return;
  DialogBox(App.Instance, "MOVERES", window, MOVERES);
  if (App.MoveReplyBoard != -1 && App.MoveReplyDialogOk) ComposeReply(window, kMoveReplyMode);
}

void Copy(HWND window) {
  if (App.ViewMode == kMessageView && App.CurMsg != -1 && !LogAsIndexed(window)) return;
  CopyShownText(window);
}

void ChooseAndDeleteFile(HWND window) {
  if (ChooseFileToDelete(window)) DeleteChosenFile(window, CloseLog);
  ShowMessage(App.CurMsg);
}

void ShowStatusView(HWND window) {
  ResetScroll(window);
  ShowView(kStatusView);
}

void ShowBoardView(HWND window) {
  ResetScroll(window);
  ShowView(kBoardView);
}

void Mark(HWND) { ToggleMark(); }

void SetNetProfile(HWND window) { DialogBox(App.Instance, "PROFILE", window, SETPROFILE); }

void RegisterEditor(HWND window) {
  DialogBox(App.Instance, "EDITER", window, SETEDITER);
  if (App.EditorDialogOk == 1) WriteEditorPath();
}

void ChangeHandleHeader(HWND window) {
  DialogBox(App.Instance, "HEADER", window, HEADER);
  if (App.HeaderDialogOk) WriteHandleHeader();
}

void ChangeQuoteHeader(HWND window) { DialogBox(App.Instance, "INYO", window, INYO); }

// A row of the command table. After run, Common switches to the message view and repaints,
// InvalidateOnly repaints in whatever mode is set, and CommonThenNoMessage does as Common and then
// clears CurMsg.
struct Command {
  WPARAM id;
  void (*run)(HWND);
  Ending ending;
};

// id, operation, how the command ends
constexpr Command kCommands[] = {
    {IDM_ABOUT, ShowAbout, Ending::Common},
    {IDM_OPENLOG, OpenLog, Ending::Common},
    {IDM_PREVIOUS, ShowPrevious, Ending::Common},
    {IDM_NEXT, ShowNext, Ending::Common},
    {IDM_REPLY, Reply, Ending::Common},
    {IDM_DELETEFILE, ChooseAndDeleteFile, Ending::CommonThenNoMessage},
    {IDM_PROFILE, SetNetProfile, Ending::Common},
    {IDM_NEWWRITE, NewWrite, Ending::Common},
    {IDM_STATUSVIEW, ShowStatusView, Ending::InvalidateOnly},
    {IDM_BOARDVIEW, ShowBoardView, Ending::InvalidateOnly},
    {IDM_EDITOR, RegisterEditor, Ending::Common},
    {IDM_SENDMAIL, SendMail, Ending::Common},
    {IDM_HANDLEHEADER, ChangeHandleHeader, Ending::Common},
    {IDM_QUOTEHEADER, ChangeQuoteHeader, Ending::Common},
    {IDM_MOVERES, MoveReply, Ending::Common},
    {IDM_MARK, Mark, Ending::InvalidateOnly},
    {IDM_COPY, Copy, Ending::InvalidateOnly},
    {IDM_FIND, FindWithDialog, Ending::InvalidateOnly},
    {IDM_FINDNEXT, FindNext, Ending::InvalidateOnly},
    {IDM_FINDPREVIOUS, FindPrevious, Ending::InvalidateOnly},
    {IDM_SEARCHALL, ShowArchiveDialog, Ending::InvalidateOnly},
};

// The keys of commands, as the menu shows them after a tab; the Ctrl and
// Shift keys held must be exactly these.
struct CommandKey {
  WPARAM key;
  bool ctrl;
  bool shift;
  WPARAM command;
};

constexpr CommandKey kCommandKeys[] = {
    {'C', true, false, IDM_COPY},           {VK_INSERT, true, false, IDM_COPY},
    {'F', true, false, IDM_FIND},           {VK_F3, false, false, IDM_FINDNEXT},
    {VK_F3, false, true, IDM_FINDPREVIOUS}, {'F', true, true, IDM_SEARCHALL},
};

// "コピー" is grey while nothing is shown that it could copy: a raw view
// shows the open log's lines, and nothing before a log is open.
void UpdateMenuStates(HWND window) {
  const bool raw_view = App.ViewMode == kStatusView || App.ViewMode == kBoardView;
  const bool shown =
      (raw_view && App.LogPath[0] != '\0') || (App.ViewMode == kMessageView && App.CurMsg != -1);
  EnableMenuItem(GetMenu(window), IDM_COPY, shown ? MF_ENABLED : MF_GRAYED);
}

LRESULT OnInitMenu(HWND window, WPARAM, LPARAM) {
  UpdateMenuStates(window);
  return 0;
}

LRESULT OnCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  for (const Command& command : kCommands) {
    if (command.id != wParam) continue;
    if (command.id == IDM_MARK && App.CurMsg == -1) return 0;
    command.run(window);
    if (command.ending != Ending::InvalidateOnly) ShowView(kMessageView);
    InvalidateAll(window);
    if (command.ending == Ending::CommonThenNoMessage) ShowMessage(-1);
    return 0;
  }
  return DefWindowProc(window, WM_COMMAND, wParam, lParam);
}

// ---- Messages --------------------------------------------------------------

LRESULT OnCreate(HWND window, WPARAM, LPARAM) {
  LoadStartLogDir();
  LoadQuoteHeader();
  const HDC dc = GetDC(window);
  TEXTMETRIC metrics;
  GetTextMetrics(dc, &metrics);
  // The height of one text line in the window's default font, with the gap between lines.
  // ScrolledPosition uses it as the line step and as the overlap of pages.
  App.LineHeight = metrics.tmHeight + metrics.tmExternalLeading;
  ReleaseDC(window, dc);
  return 0;
}

LRESULT OnSize(HWND, WPARAM, LPARAM lParam) {
  // The high word of lParam is the new client height, the basis of the page step in
  // ScrolledPosition.
  App.ClientHeight = HIWORD(lParam);
  return 0;
}

// Each tick swaps the icon between "FIRE" and "FIRE2". MAINWNDPROC lets WM_TIMER through while the
// editor is busy, so the animation goes on when the other handlers are shut off.
LRESULT OnTimer(HWND window, WPARAM, LPARAM) {
  if (App.FrameIcon) DestroyIcon(App.FrameIcon);
  if (App.IconToggle) {
    App.IconToggle = 0;
    CopyText(App.FrameIconName, "FIRE");
  } else {
    App.IconToggle = 1;
    CopyText(App.FrameIconName, "FIRE2");
  }
  App.FrameIcon = LoadIcon(App.Instance, App.FrameIconName);
  // The icon belongs to the window class, not to the single window, so it is replaced there.
  SetClassWord(window, GCW_HICON, App.FrameIcon.value);
  FlashWindow(window, FALSE);
  return 0;
}

// A paint that brings the scroll position within the range it sets (a
// short message chosen from the List after the end of a long one) was drawn
// at the old position, and is drawn once more at the new one.
LRESULT OnPaint(HWND window, WPARAM, LPARAM) {
  const int painted_at = GetScrollPos(window, SB_VERT);
  PAINTSTRUCT paint;
  const HDC dc = BeginPaint(window, &paint);
  if (App.ViewMode == kMessageView) {
    if (App.CurMsg != -1) PaintMessage(window, dc);
    SetScrollRange(window, SB_VERT, 0, App.ViewHeight, TRUE);
  } else if (App.ViewMode == kStatusView || App.ViewMode == kBoardView) {
    const HCURSOR previous = BeginWait();
    PaintRawView(window, dc);
    EndWait(previous);
  }
  EndPaint(window, &paint);
  if (GetScrollPos(window, SB_VERT) != painted_at) InvalidateRect(window, nullptr, TRUE);
  UpdateMenuStates(window);
  return 0;
}

LRESULT OnVScroll(HWND window, WPARAM wParam, LPARAM) {
  const int position = GetScrollPos(window, SB_VERT);
  const auto next = ScrolledPosition(position, wParam);
  if (!next) return 0;
  // While the view fits the window its range runs from 0 down to a
  // negative end, which the bar would let the view follow; the view never
  // goes above its first line.
  SetScrollPos(window, SB_VERT, std::max(0, *next), TRUE);
  InvalidateAll(window);
  return 0;
}

bool ShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

// Space pages down and, from the last position of the message view, goes
// on to the next message from its top; at the end of the last message it
// does nothing.
void ReadOn(HWND window) {
  if (App.ViewMode == kMessageView && App.CurMsg != -1) {
    int minimum = 0;
    int maximum = 0;
    GetScrollRange(window, SB_VERT, &minimum, &maximum);
    // OnPaint sets the range to 0..ViewHeight, so with a ViewHeight of 300 Space goes on at 300
    // but still pages at 299.
    if (GetScrollPos(window, SB_VERT) >= maximum) {
      if (App.CurMsg + 1 < App.MsgCount) SendMessage(window, WM_COMMAND, IDM_NEXT, 0);
      return;
    }
  }
  SendMessage(window, WM_VSCROLL, SB_PAGEDOWN, 0);
}

// The arrow, page, Home, End and Space keys scroll as the scroll bar does;
// the editing keys run the commands of the "編集" menu.
LRESULT OnKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
  // key, scroll code
  constexpr std::pair<WPARAM, WPARAM> kScrollKeys[] = {
      {VK_UP, SB_LINEUP},     {VK_DOWN, SB_LINEDOWN}, {VK_PRIOR, SB_PAGEUP},
      {VK_NEXT, SB_PAGEDOWN}, {VK_HOME, SB_TOP},      {VK_END, SB_BOTTOM},
  };
  for (const auto& [key, code] : kScrollKeys) {
    if (wParam == key) {
      SendMessage(window, WM_VSCROLL, code, 0);
      return 0;
    }
  }
  if (wParam == VK_SPACE) {
    if (ShiftDown()) {
      SendMessage(window, WM_VSCROLL, SB_PAGEUP, 0);
    } else {
      ReadOn(window);
    }
    return 0;
  }
  if (RunCommandKey(wParam)) return 0;
  return DefWindowProc(window, WM_KEYDOWN, wParam, lParam);
}

LRESULT OnDestroy(HWND window, WPARAM, LPARAM) {
  // The place must be read while the window still exists; the list window's place was already kept
  // by its own WM_DESTROY.
  StoreWindowPlaces(window);
  DeleteCompositionFile();
  if (App.FrameIcon) {
    DestroyIcon(App.FrameIcon);
    App.FrameIcon = nullptr;
  }
  PostQuitMessage(0);
  return 0;
}

// message, handler
constexpr MessageHandler kHandlers[] = {
    {WM_CREATE, OnCreate},   {WM_SIZE, OnSize},       {WM_TIMER, OnTimer},
    {WM_COMMAND, OnCommand}, {WM_PAINT, OnPaint},     {WM_VSCROLL, OnVScroll},
    {WM_KEYDOWN, OnKeyDown}, {WM_DESTROY, OnDestroy}, {WM_INITMENU, OnInitMenu},
};

}  // namespace

bool HasCommand(WPARAM id) {
  for (const Command& command : kCommands) {
    if (command.id == id) return true;
  }
  return false;
}

WPARAM CommandOfKey(WPARAM key, bool ctrl, bool shift) {
  for (const CommandKey& k : kCommandKeys) {
    if (k.key == key && k.ctrl == ctrl && k.shift == shift) return k.command;
  }
  return 0;
}

bool RunCommandKey(WPARAM key) {
  const WPARAM command = CommandOfKey(key, GetKeyState(VK_CONTROL) < 0, ShiftDown());
  if (!command) return false;
  UpdateMenuStates(App.MainWindow);
  const UINT state =
      GetMenuState(GetMenu(App.MainWindow), static_cast<UINT>(command), MF_BYCOMMAND);
  const bool grey = state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED));
  if (!grey) SendMessage(App.MainWindow, WM_COMMAND, command, 0);
  return true;
}

std::optional<int> ScrolledPosition(int position, WPARAM code) {
  switch (code) {
    case SB_LINEUP:
      return position - App.LineHeight;
    case SB_LINEDOWN:
      return position + App.LineHeight;
    case SB_PAGEUP: {
      // A page step keeps one line of the old page in view unless it runs past the top. With lines
      // of 16 and a client height of 400, position 500 gives 100 and then 116; position 300 gives
      // -100, which the scroll bar turns into 0.
      const int q = position - App.ClientHeight;
      return q > 0 ? q + App.LineHeight : q;
    }
    case SB_PAGEDOWN: {
      // The same overlap downwards. With a ViewHeight of 1000, position 500 gives 900 and then
      // 884; position 700 gives 1100, which stays as it is and is held to the end of the range.
      const int q = position + App.ClientHeight;
      return q < App.ViewHeight ? q - App.LineHeight : q;
    }
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      // The scroll bar holds it to the end of its range.
      return std::numeric_limits<int>::max();
    default:
      return std::nullopt;
  }
}

LRESULT MAINWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  // While the external editor runs, only the timer reaches the handlers. Returning 0 to
  // WM_QUERYOPEN keeps an iconic window from being opened, and returning 0 to WM_CLOSE keeps the
  // window alive; menu commands and keys find no handler of ours.
  if (App.EditorBusy && message != WM_TIMER) {
    if (message == WM_QUERYOPEN || message == WM_CLOSE) return 0;
    return DefWindowProc(window, message, wParam, lParam);
  }
  return DispatchMessageTable(kHandlers, window, message, wParam, lParam);
}

}  // namespace velna
