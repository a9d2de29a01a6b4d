// The dialog of the search of all logs. The search itself runs on worker
// threads (log/archive_search); the dialog starts it, collects the logs it
// finished on a timer, keeps the rows (one per message, the same message
// of several logs merged into the row of the newest) and opens a row's log
// through the log choice's own steps.
#include "shell/archive_dialog.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "log/archive_search.h"
#include "look/dialog_table.h"
#include "resources/control_ids.h"
#include "settings/settings_file.h"
#include "shell/find.h"
#include "shell/open_log.h"
#include "shell/shown_message.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr UINT kCollectTimer = 1;
// Twenty times a second: the status line changes often and the end of a
// search shows soon.
constexpr UINT kCollectMilliseconds = 50;
constexpr DWORD kCollectBudget = 20;  // milliseconds of a tick
constexpr std::size_t kHitsBetweenClockLooks = 256;
constexpr std::size_t kMaxRows = 10000;
constexpr char kCaption[] = "すべてのログを検索";

}  // namespace

// The rows of the last search and the search that is still running.
struct ArchiveRows {
  struct Row {
    std::string path;  // of the newest log that holds the message
    std::string name;
    std::string list_text;
    std::int16_t message = 0;
    int logs = 1;
  };
  // A message found: its row (-1 when it came past the row limit) and the
  // last log it was counted in.
  struct Seen {
    int row = -1;
    int log = -1;
  };

  std::unique_ptr<ArchiveSearch> search;
  std::string text;  // what the rows were searched for
  bool match_case = false;
  std::string directory;
  std::vector<Row> rows;
  std::unordered_map<std::string, Seen> seen;  // by the three header lines
  int messages = 0;                            // found, rows past the limit included
  // Logs collected and not yet wholly taken over; the next hit of the first.
  std::deque<ArchiveLog> pending;
  std::size_t next_hit = 0;
  int logs_collected = 0;
  int unreadable = 0;
  ArchiveProgress progress;
  bool stopped = false;
};

namespace {

ArchiveRows& Rows() { return *App.Archive; }

std::string DialogText(HWND dialog, int id, std::size_t capacity) {
  std::string text(capacity, '\0');
  const int length = GetDlgItemText(dialog, id, text.data(), static_cast<int>(capacity));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

// The texts go to MessageBox as they stand, so that no compiler folds them
// into stores of their bytes.
void TellUser(HWND owner, const char* text) {
  MessageBox(owner, text, kCaption, MB_OK | MB_ICONEXCLAMATION);
}

void TellUser(HWND owner, const std::string& text) { TellUser(owner, text.c_str()); }

// ---- The directory ---------------------------------------------------------

std::string WithoutTrailingSeparator(std::string_view directory) {
  if (directory.size() > 1 && directory.back() == kPathSeparator) directory.remove_suffix(1);
  return std::string(directory);
}

// The log directory of the open log's profile; with no log open (or a
// profile without one), the first profile's that names one; else the
// program's directory.
std::string StartDirectory() {
  if (App.LogPath[0] != '\0' && App.ActiveProfile.LogDir[0] != '\0')
    return WithoutTrailingSeparator(TextOf(App.ActiveProfile.LogDir));
  char section[8];
  char directory[MAX_PATH];
  for (int n = 1; n <= kProfileCount; ++n) {
    NetProfileSection(n, section);
    if (ReadPathSetting(section, "LogDir", directory) && directory[0] != '\0')
      return WithoutTrailingSeparator(directory);
  }
  return WithoutTrailingSeparator(TextOf(App.ModuleDir));
}

BOOL StopAtFirst(const WIN32_FIND_DATA*, void*) { return FALSE; }

// ---- Rows and the status line ------------------------------------------------

std::string RowText(const ArchiveRows::Row& row) {
  std::string text = row.name + "  " + row.list_text;
  if (row.logs > 1) text += " (" + std::to_string(row.logs) + ")";
  return text;
}

std::string MoreText(int count) { return "ほか " + std::to_string(count) + " 件"; }

HWND ResultList(HWND dialog) { return GetDlgItem(dialog, IDC_SEARCHALL_RESULTS); }

void SetListItem(HWND list, int index, const std::string& text) {
  const LRESULT selected = SendMessage(list, LB_GETCURSEL, 0, 0);
  SendMessage(list, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  SendMessage(list, LB_INSERTSTRING, static_cast<WPARAM>(index),
              reinterpret_cast<LPARAM>(text.c_str()));
  if (selected == index) SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// One message with a hit, from log number `log` of the search. Logs come
// newest first, so the first log that holds a message gives its row.
void AddHit(HWND list, const ArchiveLog& from, int log, MessageHit& hit) {
  ArchiveRows& r = Rows();
  // A header line never holds a CR.
  auto [place, added] = r.seen.try_emplace(hit.header_lines[0] + '\r' + hit.header_lines[1] + '\r' +
                                           hit.header_lines[2]);
  ArchiveRows::Seen& seen = place->second;
  if (!added) {
    if (seen.log == log) return;  // twice in one log: one log holds it
    seen.log = log;
    if (seen.row >= 0) {
      ArchiveRows::Row& row = r.rows[static_cast<std::size_t>(seen.row)];
      ++row.logs;
      SetListItem(list, seen.row, RowText(row));
    }
    return;
  }
  seen.log = log;
  ++r.messages;
  if (r.rows.size() >= kMaxRows) {
    const int more = r.messages - static_cast<int>(kMaxRows);
    if (more == 1) {
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(MoreText(more).c_str()));
    } else {
      SetListItem(list, static_cast<int>(kMaxRows), MoreText(more));
    }
    return;
  }
  seen.row = static_cast<int>(r.rows.size());
  r.rows.push_back(ArchiveRows::Row{from.path, from.name, std::move(hit.list_text),
                                    static_cast<std::int16_t>(hit.message)});
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(RowText(r.rows.back()).c_str()));
  // The first row is chosen, so that "開く" opens it at once.
  if (r.rows.size() == 1) SendMessage(list, LB_SETCURSEL, 0, 0);
}

std::string StatusText() {
  const ArchiveRows& r = Rows();
  const ArchiveProgress& p = r.progress;
  const std::string hits = std::to_string(r.messages) + " 件";
  std::string text;
  if (r.search) {
    text = "検索中… " + std::to_string(p.searched) + " / " + std::to_string(p.logs) +
           " ファイル  " + hits;
  } else if (r.stopped) {
    text = "中止しました  " + hits + "（" + std::to_string(r.logs_collected) + " / " +
           std::to_string(p.logs) + " ファイル）";
  } else {
    const std::string files = "（" + std::to_string(p.logs) + " ファイル）";
    text = r.messages > 0 ? hits + files : "見つかりません" + files;
  }
  if (r.unreadable > 0) text += "  読めないファイル " + std::to_string(r.unreadable);
  return text;
}

void ShowStatus(HWND dialog) {
  const std::string text = StatusText();
  if (DialogText(dialog, IDC_SEARCHALL_STATUS, 128) != text)
    SetDlgItemText(dialog, IDC_SEARCHALL_STATUS, text.c_str());
}

// ---- The search --------------------------------------------------------------

void EndSearch(HWND dialog, bool stopped) {
  ArchiveRows& r = Rows();
  KillTimer(dialog, kCollectTimer);
  r.search.reset();
  r.pending.clear();
  r.next_hit = 0;
  r.stopped = stopped;
  SetDlgItemText(dialog, IDOK, "検索");
  ShowStatus(dialog);
}

// Takes over the logs the workers finished, in search order, for at most
// kCollectBudget of the window thread's time a tick: a flood of hits never
// keeps the windows from answering, and what is left waits for the next.
void CollectLogs(HWND dialog) {
  ArchiveRows& r = Rows();
  if (!r.search) return;
  std::vector<ArchiveLog> logs;
  r.progress = r.search->Collect(logs);
  for (ArchiveLog& log : logs) r.pending.push_back(std::move(log));
  const HWND list = ResultList(dialog);
  const DWORD start = GetTickCount();
  while (!r.pending.empty() && GetTickCount() - start < kCollectBudget) {
    ArchiveLog& log = r.pending.front();
    if (r.next_hit == 0) {
      ++r.logs_collected;
      if (!log.readable) ++r.unreadable;
    }
    const std::size_t end = std::min(log.hits.size(), r.next_hit + kHitsBetweenClockLooks);
    for (; r.next_hit < end; ++r.next_hit)
      AddHit(list, log, r.logs_collected - 1, log.hits[r.next_hit]);
    if (r.next_hit == log.hits.size()) {
      r.pending.pop_front();
      r.next_hit = 0;
    }
  }
  if (r.progress.listing_failed) {
    EndSearch(dialog, false);
    SetDlgItemText(dialog, IDC_SEARCHALL_STATUS, "");
    TellUser(dialog, "次のフォルダーを読み取れません。\n" + r.directory);
    return;
  }
  if (r.progress.finished && r.pending.empty()) {
    EndSearch(dialog, false);
  } else {
    ShowStatus(dialog);
  }
}

void StartSearch(HWND dialog) {
  ArchiveRows& r = Rows();
  const std::string text = DialogText(dialog, IDC_SEARCHALL_TEXT, sizeof App.FindText);
  const std::string directory = DialogText(dialog, IDC_SEARCHALL_FOLDER, MAX_PATH);
  const char* refusal = nullptr;
  int field = IDC_SEARCHALL_FOLDER;
  if (text.empty()) {
    refusal = "検索する文字列を入力してください。";
    field = IDC_SEARCHALL_TEXT;
  } else if (directory.empty()) {
    refusal = "検索するフォルダーを入力してください。";
  }
  if (refusal) {
    TellUser(dialog, refusal);
    SetFocus(GetDlgItem(dialog, field));
    return;
  }
  if (!ListDirectory(directory.c_str(), StopAtFirst, nullptr)) {
    TellUser(dialog, "次のフォルダーを読み取れません。\n" + directory +
                         "\nフォルダーがあるか、読み取れるかを確かめてください。");
    SetFocus(GetDlgItem(dialog, IDC_SEARCHALL_FOLDER));
    return;
  }
  // Both finds share the text and the setting.
  CopyText(App.FindText, text);
  App.FindMatchCase = IsDlgButtonChecked(dialog, IDC_SEARCHALL_MATCHCASE) ? 1 : 0;
  SendMessage(ResultList(dialog), LB_RESETCONTENT, 0, 0);
  r = ArchiveRows{};
  r.text = text;
  r.match_case = App.FindMatchCase != 0;
  r.directory = directory;
  r.search = std::make_unique<ArchiveSearch>(directory, text, r.match_case, ArchiveWorkers());
  SetDlgItemText(dialog, IDOK, "中止");
  SetTimer(dialog, kCollectTimer, kCollectMilliseconds, nullptr);
  ShowStatus(dialog);
}

// ---- Opening a row -----------------------------------------------------------

// Opens the row's log as the log dialog would, unless it is open, shows the
// message at its first hit as find shows a hit, and leaves the main window
// active, so that F3 and the reading keys go on from there.
void OpenRow(HWND dialog) {
  ArchiveRows& r = Rows();
  const LRESULT index = SendMessage(ResultList(dialog), LB_GETCURSEL, 0, 0);
  // A modal dialog of the main window (the log dialog, a setting) is up:
  // its command runs on the open log, which must not change under it.
  const bool main_busy = !IsWindowEnabled(App.MainWindow);
  if (main_busy || index < 0 || static_cast<std::size_t>(index) >= r.rows.size()) {
    MessageBeep(0);
    return;
  }
  const ArchiveRows::Row row = r.rows[static_cast<std::size_t>(index)];
  const HWND main = App.MainWindow;
  const bool open = App.LogPath[0] != '\0' && PathsNameSameFile(App.LogPath, row.path.c_str());
  const std::string text = r.text;
  const bool match_case = r.match_case;
  // The boxes of the opening let other messages through: the dialog may be
  // closed before they return.
  const bool opened = open || OpenLogAt(main, row.path);
  ShowView(kMessageView);
  InvalidateRect(main, nullptr, TRUE);
  if (!opened) return;
  CopyText(App.FindText, text);
  App.FindMatchCase = match_case ? 1 : 0;
  if (App.ArchiveDialog) CheckDlgButton(dialog, IDC_SEARCHALL_MATCHCASE, App.FindMatchCase);
  const FoundMessage found = ShowFindHit(main, row.message);
  if (found.log_opened && found.message == -1) {
    TellUser(main,
             "このメッセージは検索の後に変わりました。もう一度検索してください。\n" + row.path);
  }
  SetActiveWindow(main);
}

// ---- The dialog --------------------------------------------------------------

// The focus starts in the text field with the last text selected, so that
// typing replaces it.
BOOL Initialize(HWND dialog) {
  App.Archive = new ArchiveRows;
  SendDlgItemMessage(dialog, IDC_SEARCHALL_TEXT, EM_LIMITTEXT, sizeof App.FindText - 1, 0);
  SendDlgItemMessage(dialog, IDC_SEARCHALL_FOLDER, EM_LIMITTEXT, MAX_PATH - 1, 0);
  SetDlgItemText(dialog, IDC_SEARCHALL_TEXT, App.FindText);
  CheckDlgButton(dialog, IDC_SEARCHALL_MATCHCASE, App.FindMatchCase ? 1 : 0);
  SetDlgItemText(dialog, IDC_SEARCHALL_FOLDER, StartDirectory().c_str());
  SetFocus(GetDlgItem(dialog, IDC_SEARCHALL_TEXT));
  SendDlgItemMessage(dialog, IDC_SEARCHALL_TEXT, EM_SETSEL, 0, MAKELONG(0, 0xFFFF));
  return FALSE;
}

// "検索" starts a search and, reading "中止", stops it; Enter on the list
// opens its row.
bool SearchOrOpen(HWND dialog) {
  if (GetFocus() == ResultList(dialog)) {
    OpenRow(dialog);
  } else if (Rows().search) {
    Rows().search->Stop();
    EndSearch(dialog, true);
  } else {
    StartSearch(dialog);
  }
  return false;
}

bool OpenChosenRow(HWND dialog) {
  OpenRow(dialog);
  return false;
}

// The timer, a double click on a row, and the end: the workers stop at
// once, and nothing of the search outlives the dialog.
BOOL OnOther(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_TIMER:
      CollectLogs(dialog);
      return TRUE;
    case WM_COMMAND:
      if (wParam != IDC_SEARCHALL_RESULTS || HIWORD(lParam) != LBN_DBLCLK) return FALSE;
      OpenRow(dialog);
      return TRUE;
    case WM_DESTROY:
      KillTimer(dialog, kCollectTimer);
      delete App.Archive;
      App.Archive = nullptr;
      App.ArchiveDialog = nullptr;
      return TRUE;
    default:
      return FALSE;
  }
}

// control, function
constexpr DialogCommand kArchiveCommands[] = {
    {IDOK, SearchOrOpen},
    {IDC_SEARCHALL_OPEN, OpenChosenRow},
    {IDCANCEL, EndsDialog},
};
constexpr DialogTable kArchiveDialog{Initialize, kArchiveCommands, OnOther, &App.ArchiveBrush};

}  // namespace

void ShowArchiveDialog(HWND window) {
  if (App.ArchiveDialog) {
    SetActiveWindow(App.ArchiveDialog);
    return;
  }
  App.ArchiveDialog = CreateDialog(App.Instance, "SEARCHALL", window, SEARCHALL);
}

bool TakeArchiveDialogMessage(MSG* message) {
  return App.ArchiveDialog && IsDialogMessage(App.ArchiveDialog, message);
}

BOOL SEARCHALL(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  return RunDialogTable(kArchiveDialog, dialog, message, wParam, lParam);
}

}  // namespace velna
