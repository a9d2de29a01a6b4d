// The sample program's window and dialog procedures.
#include "sample.h"

#include <cstdio>

#include "win.h"

namespace sample {

namespace {

// Runs a small program with a scrolling main window, an owned list window and a dialog, and writes
// down what happens so that tests can compare it. All procedures share one static state, which
// start() resets before it registers the classes and creates the windows. Menu commands go from
// the main procedure to a dispatcher that opens dialogs and boxes or starts the lock. A choice in
// the list window is stored in the shared record and makes the main window repaint. During the
// lock the main procedure answers little besides its timer.
constexpr COLORREF kDialogBlue = RGB(170, 170, 255);
constexpr UINT kLockTimer = 1;

// The record is what tests see; the instance and the brush serve the procedures only.
struct Sample {
  Record record;
  HINSTANCE instance;
  HBRUSH dialog_brush;
};

Sample& app() {
  static Sample sample;
  return sample;
}

void note(const std::string& event) { app().record.events.push_back(event); }

// The brush lives as long as the dialog: made at WM_INITDIALOG, lent out for each WM_CTLCOLOR, and
// deleted when OK or Cancel ends it.
BOOL all_kinds_proc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Record& r = app().record;
  switch (message) {
    case WM_INITDIALOG:
      app().dialog_brush = CreateSolidBrush(kDialogBlue);
      SendDlgItemMessage(dialog, kIdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
      SendDlgItemMessage(dialog, kIdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta"));
      SendDlgItemMessage(dialog, kIdList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("gamma"));
      SetScrollRange(GetDlgItem(dialog, kIdBar), SB_CTL, 0, 10, FALSE);
      SetScrollPos(GetDlgItem(dialog, kIdBar), SB_CTL, 3, FALSE);
      return TRUE;
    case WM_CTLCOLOR:
      // The high word tells what kind of control is asking, and wParam is its device context.
      // Returning a brush handle sets the background; FALSE leaves the system colours, as for the
      // edit.
      if (HIWORD(lParam) == CTLCOLOR_DLG) {
        ++r.ctlcolor_dlg;
        return static_cast<BOOL>(app().dialog_brush.value);
      }
      if (HIWORD(lParam) == CTLCOLOR_STATIC) {
        ++r.ctlcolor_static;
        const HDC dc(static_cast<WORD>(wParam));
        SetTextColor(dc, RGB(10, 10, 10));
        SetBkColor(dc, kDialogBlue);
        return static_cast<BOOL>(app().dialog_brush.value);
      }
      return FALSE;
    case WM_HSCROLL: {
      const HWND bar(HIWORD(lParam));
      note("bar " + std::to_string(wParam));
      // A scroll bar control only reports the click; its thumb stays put unless the program sets
      // the new position.
      if (wParam == SB_LINEDOWN) SetScrollPos(bar, SB_CTL, GetScrollPos(bar, SB_CTL) + 1, TRUE);
      if (wParam == SB_LINEUP) SetScrollPos(bar, SB_CTL, GetScrollPos(bar, SB_CTL) - 1, TRUE);
      return TRUE;
    }
    case WM_COMMAND:
      if (wParam == IDOK || wParam == IDCANCEL) {
        // Room for 15 characters and the terminator; a longer name is cut.
        char name[16];
        GetDlgItemText(dialog, kIdName, name, sizeof name);
        // Kept for OK only, so cancelling leaves the record's name alone.
        if (wParam == IDOK) r.dialog_name = name;
        DeleteObject(app().dialog_brush);
        app().dialog_brush = HBRUSH();
        EndDialog(dialog, static_cast<int>(wParam));
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

// Draws just the lines that fall within the client area. The scroll position is in pixels: at one
// line height the loop starts with i = 1 at y = 0.
void paint_main(HWND window) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  RECT client;
  GetClientRect(window, &client);
  const int top = GetScrollPos(window, SB_VERT);
  char line[64];
  for (int i = top / kLineHeight; i < kLines; ++i) {
    const int y = i * kLineHeight - top;
    if (y >= client.bottom) break;
    // The star marks the line whose number equals the index chosen in the list window.
    const int length = wsprintf(line, "Line %d%s", i, i == app().record.list_choice ? " *" : "");
    TextOut(dc, 4, y, line, length);
  }
  // Set at each paint because it depends on the client height; at the maximum the last line ends
  // at the bottom edge.
  SetScrollRange(window, SB_VERT, 0, kLines * kLineHeight - client.bottom, TRUE);
  EndPaint(window, &ps);
}

void scroll_main(HWND window, WPARAM code) {
  const int page = 10 * kLineHeight;
  // The new position is not limited here, so a line up from 0 gives a negative value; SetScrollPos
  // has to hold it to the range set by paint_main.
  int pos = GetScrollPos(window, SB_VERT);
  switch (code) {
    case SB_LINEUP:
      pos -= kLineHeight;
      break;
    case SB_LINEDOWN:
      pos += kLineHeight;
      break;
    case SB_PAGEUP:
      pos -= page;
      break;
    case SB_PAGEDOWN:
      pos += page;
      break;
    default:
      // Other codes, such as the end of a scroll, change nothing and cause no repaint.
      return;
  }
  SetScrollPos(window, SB_VERT, pos, TRUE);
  InvalidateRect(window, nullptr, TRUE);
}

void show_box(HWND window, LPCSTR text, UINT type) {
  Record& r = app().record;
  // MessageBox returns only once the box is closed, so the note follows everything that happened
  // while it was up.
  r.box_result = MessageBox(window, text, "Sample", type);
  note("box " + std::to_string(r.box_result));
}

void command(HWND window, WPARAM id) {
  Record& r = app().record;
  // Noted before the command runs, so it stands ahead of the events of any dialog or box it opens.
  note("WM_COMMAND " + std::to_string(id));
  switch (id) {
    case kCmdOpen: {
      // Must start as an empty string, since the file dialog takes the buffer's contents as the
      // name to begin with.
      char file[128] = "";
      OPENFILENAME ofn;
      ofn.hwndOwner = window;
      // Pairs of a label and a pattern, each ended by a zero. The literal's own terminator adds
      // the second zero that closes the list.
      ofn.lpstrFilter = "Logs (*.log)\0*.log\0All (*.*)\0*.*\0";
      ofn.nFilterIndex = 1;
      ofn.lpstrFile = file;
      ofn.nMaxFile = sizeof file;
      ofn.Flags = OFN_FILEMUSTEXIST | OFN_HIDEREADONLY;
      if (GetOpenFileName(&ofn)) r.opened_file = file;
      break;
    }
    case kCmdDialog:
      r.dialog_result = DialogBox(app().instance, "allkinds", window, all_kinds_proc);
      note("dialog " + std::to_string(r.dialog_result));
      break;
    case kCmdExit:
      DestroyWindow(window);
      break;
    case kCmdInfo:
      show_box(window, "First line\nSecond line", MB_OK);
      break;
    case kCmdQuestion:
      show_box(window, "Go on?", MB_YESNO);
      break;
    case kCmdConfirm:
      show_box(window, "Sure?", MB_OKCANCEL);
      break;
    case kCmdLock:
      // Set before the window is minimized, so that the messages this sends already meet the lock
      // in main_proc.
      r.locked = true;
      r.ticks = 0;
      ShowWindow(window, SW_MINIMIZE);
      SetTimer(window, kLockTimer, 150, nullptr);
      break;
    default:
      break;
  }
}

// Each tick shows the other frame as the class icon; after a few the lock
// ends and the window comes back without being activated.
void tick(HWND window) {
  Record& r = app().record;
  ++r.ticks;
  // Odd ticks show FRAME1 and even ones FRAME2, so the first tick shows FRAME1.
  const HICON frame = LoadIcon(app().instance, r.ticks % 2 ? "FRAME1" : "FRAME2");
  SetClassWord(window, GCW_HICON, frame.value);
  FlashWindow(window, FALSE);
  if (r.ticks >= kLockTicks) {
    KillTimer(window, kLockTimer);
    // Cleared before the window is shown, so that messages sent while it is restored take the
    // normal path again.
    r.locked = false;
    ShowWindow(window, SW_SHOWNOACTIVATE);
  }
}

// Works in three stages: menu messages are noted first, even during the lock; then the lock holds
// back everything but the timer; what is left goes to the handlers.
LRESULT main_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Record& r = app().record;
  if (message == WM_INITMENU) note("WM_INITMENU");
  if (message == WM_INITMENUPOPUP) {
    note("WM_INITMENUPOPUP " + std::to_string(LOWORD(lParam)));
    // This message comes before the popup is drawn, so items greyed here appear grey at once.
    for (UINT id : r.grey_on_popup) EnableMenuItem(HMENU(static_cast<WORD>(wParam)), id, MF_GRAYED);
  }
  if (message == WM_MENUSELECT) {
    const WORD flags = LOWORD(lParam);
    // 0xFFFF has all flag bits set, the popup and mouse bits included, so it must be tested first.
    const std::string what = flags == 0xFFFF    ? "closed"
                             : flags & MF_POPUP ? "popup"
                                                : std::to_string(wParam);
    note("WM_MENUSELECT " + what + (flags != 0xFFFF && (flags & MF_MOUSESELECT) ? " mouse" : ""));
  }
  if (r.locked && message != WM_TIMER) {
    // Returning 0 refuses to open the icon, and for WM_CLOSE it keeps the default handling from
    // destroying the window.
    if (message == WM_QUERYOPEN || message == WM_CLOSE) {
      note(message == WM_QUERYOPEN ? "refused open" : "refused close");
      return 0;
    }
    return DefWindowProc(window, message, wParam, lParam);
  }
  switch (message) {
    case WM_PAINT:
      paint_main(window);
      return 0;
    case WM_VSCROLL:
      note("vscroll " + std::to_string(wParam));
      scroll_main(window, wParam);
      return 0;
    case WM_COMMAND:
      command(window, wParam);
      return 0;
    case WM_TIMER:
      tick(window);
      return 0;
    case WM_DESTROY:
      note("WM_DESTROY main");
      PostQuitMessage(kExitCode);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

LRESULT list_proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Record& r = app().record;
  switch (message) {
    case WM_CREATE:
      // This runs inside the CreateWindow call in start(), so the list exists before the WM_SIZE
      // that fits it to the window. The size given here is only provisional.
      r.list =
          CreateWindow("LISTBOX", "", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_VSCROLL | LBS_NOTIFY,
                       0, 0, 100, 200, window, HMENU(1), app().instance, nullptr);
      for (int i = 0; i < 12; ++i) {
        char line[16];
        wsprintf(line, "Item %d", i);
        // The buffer is reused for the next item, which works because the list box keeps its own
        // copy of the string.
        SendMessage(r.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
      }
      return 0;
    case WM_SIZE: {
      RECT client;
      GetClientRect(window, &client);
      MoveWindow(r.list, 0, 0, client.right, client.bottom, TRUE);
      return 0;
    }
    case WM_SETFOCUS:
      // Passes the focus on, so that keys go to the list box and not to its frame.
      SetFocus(r.list);
      return 0;
    case WM_SYSCOMMAND:
      // The system uses the low four bits of wParam itself, so they are masked off before
      // comparing.
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        note("dropped close");
        return 0;
      }
      return DefWindowProc(window, message, wParam, lParam);
    case WM_COMMAND:
      // The id is in wParam and the notification in the high word of lParam; the list box sends it
      // because it has LBS_NOTIFY.
      if (wParam == 1 && HIWORD(lParam) == LBN_SELCHANGE) {
        r.list_choice = static_cast<int>(SendMessage(r.list, LB_GETCURSEL, 0, 0));
        note("chose " + std::to_string(r.list_choice));
        InvalidateRect(r.main, nullptr, TRUE);
      }
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

}  // namespace

// The reference stays valid over a new start(), which assigns to the same static object.
Record& record() { return app().record; }

// Returns false if a class or the main window cannot be made. Both windows are painted before it
// returns, and the list window, shown last, ends up active.
bool start(HINSTANCE instance, int show) {
  app() = Sample{};
  app().instance = instance;
  WNDCLASS wc;
  wc.lpfnWndProc = main_proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "Sample");
  wc.hCursor = LoadCursor(HINSTANCE(), IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wc.lpszMenuName = "SAMPLEMENU";
  wc.lpszClassName = "SampleMain";
  if (!RegisterClass(&wc)) return false;
  // The structure is reused: instance, cursor and white brush carry over to the second class,
  // while icon and menu are cleared.
  wc.lpfnWndProc = list_proc;
  wc.hIcon = HICON();
  wc.lpszMenuName = nullptr;
  wc.lpszClassName = "SampleList";
  if (!RegisterClass(&wc)) return false;

  Record& r = app().record;
  r.main = CreateWindow("SampleMain", "Sample", WS_OVERLAPPEDWINDOW | WS_VSCROLL, 40, 30, 400, 300,
                        HWND(), HMENU(), instance, nullptr);
  if (!r.main) return false;
  ShowWindow(r.main, show);
  UpdateWindow(r.main);
  // Without WS_CHILD the main window given here becomes the owner, so the list window is destroyed
  // along with it.
  r.list_window = CreateWindow("SampleList", "Items", WS_OVERLAPPEDWINDOW, 460, 40, 140, 220,
                               r.main, HMENU(), instance, nullptr);
  ShowWindow(r.list_window, SW_SHOWNORMAL);
  UpdateWindow(r.list_window);
  return true;
}

}  // namespace sample
