// The list window procedure and the filling of its list box.
#include "shell/list_window.h"

#include <algorithm>
#include <string_view>

#include "log/message_index.h"
#include "shell/main_window.h"
#include "shell/message_table.h"
#include "shell/shown_message.h"
#include "shell/window_places.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr int kListBoxId = 1;

LRESULT OnCreate(HWND window, WPARAM, LPARAM) {
  // The size given here is provisional: OnSize stretches the list box over the whole client area.
  // Without LBS_NOTIFY the box would not send the LBN_SELCHANGE that OnCommand waits for.
  App.ListBox =
      CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY, 0, 0,
                   100, 200, window, HMENU(kListBoxId), App.Instance, nullptr);
  return 0;
}

LRESULT OnSize(HWND window, WPARAM, LPARAM) {
  RECT client;
  GetClientRect(window, &client);
  MoveWindow(App.ListBox, 0, 0, client.right - client.left, client.bottom - client.top, TRUE);
  return 0;
}

LRESULT OnSetFocus(HWND, WPARAM, LPARAM) {
  SetFocus(App.ListBox);
  return 0;
}

// The list can be neither closed nor minimised.
LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM lParam) {
  // The system uses the low four bits of wParam itself, so they are masked off before comparing:
  // 0xF063 must still match SC_CLOSE, 0xF060.
  const WPARAM command = wParam & 0xFFF0;
  if (command == SC_CLOSE || command == SC_MINIMIZE) return 0;
  return DefWindowProc(window, WM_SYSCOMMAND, wParam, lParam);
}

LRESULT OnCommand(HWND, WPARAM wParam, LPARAM lParam) {
  if (wParam == kListBoxId && HIWORD(lParam) == LBN_SELCHANGE) {
    // The row number serves as the message number, which holds because lines are appended in
    // message order and the box has no LBS_SORT. LB_ERR, -1, passes through as "no message".
    ShowMessage(static_cast<std::int16_t>(SendMessage(App.ListBox, LB_GETCURSEL, 0, 0)));
    ShowView(kMessageView);
    InvalidateRect(App.MainWindow, nullptr, TRUE);
  }
  return 0;
}

// The list goes before its owner, which stores both places.
LRESULT OnDestroy(HWND window, WPARAM wParam, LPARAM lParam) {
  RememberListPlace(window);
  return DefWindowProc(window, WM_DESTROY, wParam, lParam);
}

// message, handler
constexpr MessageHandler kHandlers[] = {
    {WM_CREATE, OnCreate},         {WM_SIZE, OnSize},       {WM_SETFOCUS, OnSetFocus},
    {WM_SYSCOMMAND, OnSysCommand}, {WM_COMMAND, OnCommand}, {WM_DESTROY, OnDestroy},
};

}  // namespace

LRESULT SUBWNDPROC(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DispatchMessageTable(kHandlers, window, message, wParam, lParam);
}

std::string MessageListLine(int k) {
  return MessageListText(TextOf(App.MsgHeads[k]), TextOf(App.MsgInfos[k]),
                         TextOf(App.MsgTitles[k]));
}

namespace {

// Appends messages first to end - 1; when first is not below end, nothing is added.
void AddListLines(int first, int end) {
  for (int k = first; k < end; ++k) {
    SendMessage(App.ListBox, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(MessageListLine(k).c_str()));
  }
}

// The lines already in the list box; none after a failed count.
int ListedLines() {
  return std::max(0, static_cast<int>(SendMessage(App.ListBox, LB_GETCOUNT, 0, 0)));
}

}  // namespace

// Continues after the rows already present: with 20 listed and 300 messages it adds 20 to 299.
// Rows are only counted, not compared, so those of another log have to be cleared beforehand.
int FillMessageList() {
  AddListLines(ListedLines(), App.MsgCount);
  ShowMessage(-1);
  App.ListFilled = 1;
  return 1;
}

void ShowFirstListLines(int count) {
  if (!App.ListBox) return;
  AddListLines(ListedLines(), count);
  UpdateWindow(App.ListBox);
}

int ListLinesInView() {
  RECT client{};
  GetClientRect(App.ListBox, &client);
  const auto item = static_cast<int>(SendMessage(App.ListBox, LB_GETITEMHEIGHT, 0, 0));
  // Covers a failed query as well as a zero height, which would divide by zero below.
  if (item <= 0) return 1;
  // Rounds up so that a partly visible row counts: a height of 200 with rows of 16 gives 215 / 16
  // = 13.
  return std::max(1, (client.bottom - client.top + item - 1) / item);
}

int ResetMessageList() {
  if (App.ListFilled) SendMessage(App.ListBox, LB_RESETCONTENT, 0, 0);
  return 1;
}

bool TranslateListKey(const MSG& message) {
  if (message.message != WM_KEYDOWN || !App.ListBox) return false;
  if (message.hwnd != App.ListBox && message.hwnd != GetParent(App.ListBox)) return false;
  // A greyed command's key also returns true: it is consumed without running anything.
  return RunCommandKey(message.wParam);
}

void HighlightShownMessage() {
  // With no message shown, the row selected earlier stays selected; sending -1 would clear it.
  if (App.CurMsg != -1) SendMessage(App.ListBox, LB_SETCURSEL, App.CurMsg, 0);
}

}  // namespace velna
