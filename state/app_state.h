// The program-wide record. There is one instance, App, for the whole run;
// every operation reads and writes it directly. Texts are zero-terminated
// Shift-JIS in fixed arrays whose size is the capacity plus the terminator;
// writers go through bounded_text.h.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna {

inline constexpr int kMaxMessages = 1000;
inline constexpr int kMaxBoards = 100;
inline constexpr int kMaxMarks = 5;
inline constexpr int kLineBufSize = 256;

inline constexpr int kHeadSize = 40;   // MsgHeads and MsgInfos entries
inline constexpr int kTitleSize = 64;  // MsgTitles entries
inline constexpr int kBoardNameSize = 45;

using HeadEntry = char[kHeadSize];
using TitleEntry = char[kTitleSize];

// One net profile, the keys of a "Net-%2d" section.
struct NetProfile {
  char INDEX[9] = "";
  char HANDLE[21] = "";
  char UpFilePath[81] = "";
  char LogDir[81] = "";
};

// The values of ViewMode: what the main window paints.
inline constexpr std::int16_t kMessageView = 0;
inline constexpr std::int16_t kStatusView = 1;
inline constexpr std::int16_t kBoardView = 2;

// Where the line loop of a raw view stood, learned by its last full paint
// (log/raw_view.cpp): one mark at the first piece that begins at or after
// each kRawViewMarkSpacing bytes of the log, with the number of lines shown
// before it. A later paint of the same, unchanged log starts from the last
// mark before its first visible line, so it reads at most about one
// spacing of log besides the lines in view, however long the log.
inline constexpr std::int32_t kRawViewMarkSpacing = 128 * 1024;
inline constexpr int kRawViewMarks = INT32_MAX / kRawViewMarkSpacing + 1;
struct RawViewMark {
  std::int64_t shown = 0;   // lines shown before it
  std::int32_t offset = 0;  // where the loop reads next
  bool showing = false;
  bool continued = false;  // that read begins inside a long line
};
struct RawViewPlaces {
  bool Valid = false;
  char LogPath[128] = "";
  BY_HANDLE_FILE_INFORMATION File;  // the log as the full paint opened it
  std::int64_t ShownLines = 0;
  std::int32_t MarkCount = 0;
  // kRawViewMarks of them, obtained at the view's first full paint and kept
  // to the end; null before (or when there was no memory: every paint then
  // reads the whole log).
  RawViewMark* Marks = nullptr;
};

// Beside each group: the room (or file) that writes its fields; other rooms
// only read them.
struct AppState {
  // Instance, windows and the look of the main window. Written by
  // shell/winmain.cpp, the heights by shell/main_window.cpp.
  HINSTANCE Instance;
  HWND MainWindow;
  COLORREF WindowColor = 0;
  COLORREF TextColor = 0;
  int LineHeight = 0;
  int ClientHeight = 0;

  // View state. Pixel and line quantities of a paint are 32-bit so that a
  // message or raw view of 100,000 lines scrolls correctly. ViewMode and
  // CurMsg are written only by shell/shown_message.cpp, MsgCount by
  // log/message_index.cpp, ViewHeight and BodyLines by log/message_view.cpp's
  // paint; shell/open_log.cpp sets those three back to 0 when the log closes.
  std::int16_t ViewMode = kMessageView;
  std::int16_t MsgCount = 0;
  std::int16_t CurMsg = -1;
  std::int32_t ViewHeight = 0;
  std::int32_t BodyLines = 0;

  // Find: the text last searched and whether case counts, kept for the
  // next find; the message whose hits the view highlights (-1: none), until
  // another message or view is shown; the find dialog's outcome. Written by
  // shell/find.cpp and shell/archive_dialog.cpp (the search of all logs);
  // the highlight is let go by shell/shown_message.cpp.
  char FindText[80] = "";
  std::int16_t FindMatchCase = 0;
  std::int16_t FindHighlightMsg = -1;
  std::int16_t FindDialogChoice = 0;  // 0 cancelled, 1 next, 2 previous

  // Marks: slots 0 .. MarkCount-1 hold distinct message indices, later
  // slots -1; MarkLines[i] belongs to Marks[i]. Written only by
  // state/marks.cpp.
  std::int16_t Marks[kMaxMarks] = {-1, -1, -1, -1, -1};
  std::int16_t MarkCount = 0;
  std::int32_t MarkLines[kMaxMarks] = {};

  // Editor lock, and the editor run's window search and animation timer.
  // Written by compose/editor_run.cpp.
  std::int16_t EditorBusy = 0;
  HWND EditorWindow;
  UINT EditorTimer = 0;

  // The main window's icon animation (shell/main_window.cpp) and the list
  // window (shell/list_window.cpp; its place shell/window_places.cpp).
  HICON FrameIcon;
  char FrameIconName[6] = "FIRE2";
  std::int16_t IconToggle = 1;
  HWND ListBox;
  std::int16_t ListFilled = 0;
  // The list window's normal place, kept when it is destroyed so that the
  // main window's destruction can store it.
  RECT ListPlace;
  std::int16_t ListPlaceKnown = 0;

  // The brush of the open modal dialog; modal dialogs are never nested.
  // Written by look/dialog_look.cpp.
  HBRUSH DialogBrush;

  // The search of all logs: its modeless dialog (null while closed) with a
  // brush of its own, and the search with its rows. Written by
  // shell/archive_dialog.cpp.
  HWND ArchiveDialog;
  HBRUSH ArchiveBrush;
  struct ArchiveRows* Archive = nullptr;

  // The message index: four tables of kMaxMessages entries obtained once at
  // start-up (AllocateIndexTables); null until then or when they could not
  // be obtained. The pointers are written by state/app_state.cpp, the
  // entries by log/message_index.cpp.
  HeadEntry* MsgHeads = nullptr;
  HeadEntry* MsgInfos = nullptr;
  TitleEntry* MsgTitles = nullptr;
  std::int32_t* MsgOffsets = nullptr;

  // The board list of the open log. Written by log/message_index.cpp;
  // shell/open_log.cpp empties it when the log closes.
  char BoardNames[kMaxBoards][kBoardNameSize] = {};
  std::int16_t BoardNumbers[kMaxBoards] = {};
  std::int16_t BoardCount = 0;
  std::int32_t BoardLineOffsets[kMaxBoards] = {};

  // Files, paths and buffers. ModuleDir and TmpPath are written by
  // settings/settings_file.cpp; LogPath and LogTitle by log/log_choice.cpp
  // (the log chosen) and shell/open_log.cpp (opened, reopened or closed);
  // the raw views' places by log/raw_view.cpp, IndexedLog by
  // log/log_checks.cpp, the delete choice by log/log_choice.cpp.
  char ModuleDir[81] = "";
  char LogPath[128] = "";
  char LogTitle[20] = "";
  char TmpPath[81] = "";
  // Nonzero once this copy of the program has written the composition file
  // (compose/composition_file.cpp): only then is it this copy's to delete
  // at exit, and never a text another copy kept there.
  std::int16_t CompositionWritten = 0;
  char EditorCommand[128] = "notepad.exe";
  char LineBuf[kLineBufSize] = {};
  RawViewPlaces RawViews[2];  // the status view's, the one-line board view's
  // The log as the index was built from it (log/log_checks.h).
  BY_HANDLE_FILE_INFORMATION IndexedLog;
  std::int16_t IndexedLogKnown = 0;
  char DeletePath[128] = "";
  char DeleteTitle[20] = "";

  // Settings in force. Written by settings/ (settings_file.cpp and the
  // settings dialogs); log/log_choice.cpp takes the trailing separator off
  // ActiveProfile.LogDir before it hands it to the file dialog.
  NetProfile ActiveProfile;
  char QuoteHeader[9] = "";
  // The number of the profile whose UpFilePath or LogDir was too long for
  // its field when it was put in force (the field is then empty), or 0. A
  // path is never used cut: the append and the log choice tell the user.
  std::int16_t UpFilePathTooLong = 0;
  std::int16_t LogDirTooLong = 0;
  // Nonzero when the editor command of the settings was too long for
  // EditorCommand: a cut command line would run something else, so the
  // editor run refuses it and says why.
  std::int16_t EditorCommandTooLong = 0;
  // Nonzero when the registered editor edits in UTF-8 (ENCODING=UTF-8 of
  // [EDITER]): the composition file is handed to it as UTF-8 and read back.
  std::int16_t EditorUtf8 = 0;

  // The settings dialogs' working data. Written by settings/.
  NetProfile EditedProfile;
  std::int16_t EditedProfileNumber = 0;  // the profile number less one, 0 .. 19
  char ConfirmText[512] = "";
  char EditorPathEntry[128] = "";
  char EditorFileTitle[20] = "";
  char NewQuoteHeader[9] = "";

  // Dialog results and composition parameters. Written by the dialogs that
  // give them: settings/settings_dialogs.cpp for the editor and the handle
  // header, compose/new_write.cpp and compose/mail_dialog.cpp for the
  // others (compose/up_file.cpp consumes the broadcast addressees).
  std::int16_t EditorDialogOk = 0;
  std::int16_t HeaderDialogOk = 0;
  char HeaderHandle[41] = "";
  char HeaderNickname[41] = "";
  std::int16_t NewWriteDialogOk = 0;
  std::int16_t NewWriteBoard = 0;
  char NewWriteSubject[61] = "";
  std::int16_t OneLineWrite = 0;
  std::int16_t MoveReplyDialogOk = 0;
  std::int16_t MoveReplyBoard = 0;
  std::int16_t MailDialogOk = 0;
  char MailId[23] = "";
  char MailBroadcastIds[256] = "";
  char MailSubject[61] = "";
};

extern AppState App;

// Obtains the four index tables, zero-filled, in the order MsgHeads,
// MsgInfos, MsgTitles, MsgOffsets. Returns false when one of them could not
// be obtained; the tables stay null then and no log can be indexed.
bool AllocateIndexTables();
bool IndexTablesReady();

}  // namespace velna
