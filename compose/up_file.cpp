// Formats the host command of a write from AppState and appends one up file
// entry. The append holds an exclusive lock on the up file, flushes what it
// wrote, and on any failure cuts the file back to its old length, so the
// communication program never plays half an entry.
#include "compose/up_file.h"

#include <string_view>

#include "state/app_state.h"
#include "state/bounded_text.h"

namespace velna {

namespace {

constexpr char kTerminator[] = "//\r\ns\r\n";
constexpr UINT kPieceSize = 256;
// The longest command: a text mail with a full ID, broadcast list and
// subject.
constexpr int kCommandSize = 512;

using Command = char[kCommandSize];

// Bytes [from, from + count) of a text, clipped to the text.
std::string_view Piece(std::string_view text, std::size_t from, std::size_t count) {
  if (from >= text.size()) return {};
  return text.substr(from, count);
}

template <std::size_t N>
void CopyPiece(char (&dest)[N], std::string_view text, std::size_t from, std::size_t count) {
  CopyText(dest, Piece(text, from, count));
}

bool ValidBoard(std::int16_t board) { return board >= 0 && board < kMaxBoards; }

bool ValidMessage(std::int16_t message) {
  return IndexTablesReady() && message >= 0 && message < App.MsgCount;
}

void FormatNewWrite(Command& command) {
  const int number = App.BoardNumbers[App.NewWriteBoard];
  if (App.OneLineWrite)
    wsprintf(command, "ew%d\r\n%s\r\ny\r\n", number, App.NewWriteSubject);
  else
    wsprintf(command, "ew%d;%s;y;\r\n", number, App.NewWriteSubject);
}

void FormatMail(Command& command) {
  wsprintf(command, "em\r\n%s%s0\r\n%s;y;\r\n", App.MailId, App.MailBroadcastIds, App.MailSubject);
}

bool IsMail(std::int16_t message) { return TextOf(App.MsgHeads[message]).starts_with("Mail"); }

void FormatMailReply(Command& command) {
  const std::string_view head = TextOf(App.MsgHeads[App.CurMsg]);
  std::string_view sender = Piece(head, 10, std::string_view::npos);
  sender = sender.substr(0, sender.find(' '));
  char sender_id[kHeadSize];
  char subject[kTitleSize];
  CopyText(sender_id, sender);
  CopyPiece(subject, TextOf(App.MsgTitles[App.CurMsg]), 6, std::string_view::npos);
  wsprintf(command, "em\r\n%s\r\n0\r\nRe)%s;y;\r\n", sender_id, subject);
}

void FormatReply(Command& command) {
  const std::string_view info = TextOf(App.MsgInfos[App.CurMsg]);
  const std::string_view head = TextOf(App.MsgHeads[App.CurMsg]);
  char board[3];
  CopyPiece(board, info, 8, Piece(info, 9, 1) == ":" ? 1 : 2);
  char number[5];
  if (Piece(head, 1, 1) == " ")
    CopyPiece(number, head, 2, 3);
  else
    CopyPiece(number, head, 1, 4);
  wsprintf(command, "er%s;%s;y;\r\n", board, number);
}

void FormatMoveReply(Command& command) {
  wsprintf(command, "ew%d;移動->%s;y;\r\n", App.BoardNumbers[App.MoveReplyBoard],
           App.MsgTitles[App.CurMsg]);
}

void ShowNotFound(HWND window, const char* caption) {
  MessageBox(window, "Not found file", caption, MB_OK);
}

// Why an append was given up after the up file was opened.
enum class Failure { InUse, Write, ReadText };

void ShowFailure(HWND window, Failure failure, bool cut_back, std::int32_t old_length) {
  const char* why = "";
  switch (failure) {
    case Failure::InUse:
      why = "アップファイルは他のプログラムが使用中です。";
      break;
    case Failure::Write:
      why =
          "アップファイルに書き込めませんでした（ディスクの空きがないか、読み書きのエラーです）。";
      break;
    case Failure::ReadText:
      why = "書いた文のファイルを読み出せませんでした。";
      break;
  }
  char text[768];
  if (cut_back) {
    wsprintf(text,
             "%s\nアップファイルには何も追加していません。\n%s\n\n"
             "書いた文は次のファイルに残っています（次の書き込みを始めるか、翠灯を終了すると消えま"
             "す）。\n%s",
             why, App.ActiveProfile.UpFilePath, App.TmpPath);
  } else {
    wsprintf(text,
             "%s\nアップファイルを元の長さ（%ld バイト）に戻せませんでした。"
             "最後に途中までの書き込みが残っています。送信する前に確かめてください。\n%s\n\n"
             "書いた文は次のファイルに残っています（次の書き込みを始めるか、翠灯を終了すると消えま"
             "す）。\n%s",
             why, static_cast<long>(old_length), App.ActiveProfile.UpFilePath, App.TmpPath);
  }
  MessageBox(window, text, "アペンド", MB_OK);
}

bool WriteAll(HFILE file, const char* bytes, UINT count) {
  return _lwrite(file, bytes, count) == count;
}

// Writes command, text and terminator at the end of the locked up file;
// the entry is on the disk when it returns true.
bool WriteEntry(HFILE up, HFILE text, const Command& command, bool with_text, char* buffer,
                Failure& failure) {
  failure = Failure::Write;
  if (!WriteAll(up, command, static_cast<UINT>(lstrlen(command)))) return false;
  if (with_text) {
    for (;;) {
      const UINT count = _lread(text, buffer, kPieceSize);
      if (count == LREAD_ERROR) {
        failure = Failure::ReadText;
        return false;
      }
      if (!WriteAll(up, buffer, count)) return false;
      if (count < kPieceSize) break;
    }
    if (!WriteAll(up, kTerminator, sizeof kTerminator - 1)) return false;
  }
  return _lflush(up) != FALSE;
}

// Opens the up file, creating it when it does not exist; HFILE_ERROR after
// the failure box. Creating empties a file, so only a file that is surely
// missing is created; one that merely could not be looked at is opened.
HFILE OpenUpFile(HWND window) {
  constexpr UINT kFileNotFound = 2;  // the DOS error in OFSTRUCT
  OFSTRUCT info;
  const char* path = App.ActiveProfile.UpFilePath;
  if (OpenFile(path, &info, OF_EXIST) == HFILE_ERROR && info.nErrCode == kFileNotFound) {
    const HFILE up = OpenFile(path, &info, OF_CREATE | OF_WRITE);
    if (up == HFILE_ERROR) ShowNotFound(window, "File Open2");
    return up;
  }
  const HFILE up = OpenFile(path, &info, OF_WRITE);
  if (up == HFILE_ERROR) ShowNotFound(window, "File Open3");
  return up;
}

std::int16_t AppendEntry(HWND window, const Command& command, bool with_text, char* buffer) {
  OFSTRUCT info;
  const HFILE text = OpenFile(App.TmpPath, &info, OF_READ);
  if (text == HFILE_ERROR) {
    ShowNotFound(window, "File Open1");
    return 0;
  }
  const HFILE up = OpenUpFile(window);
  if (up == HFILE_ERROR) {
    _lclose(text);
    return 0;
  }
  std::int16_t appended = 0;
  if (!_llock(up)) {
    ShowFailure(window, Failure::InUse, true, 0);
  } else {
    const LONG old_length = _llseek(up, 0, FILE_END);
    Failure failure = Failure::Write;
    if (old_length >= 0 && WriteEntry(up, text, command, with_text, buffer, failure)) {
      appended = 1;
    } else {
      // Nothing was written when even the end could not be found.
      const bool cut_back = old_length < 0 || (_ltruncate(up, old_length) && _lflush(up));
      ShowFailure(window, failure, cut_back, old_length);
    }
    _lunlock(up);
  }
  _lclose(up);
  _lclose(text);
  return appended;
}

}  // namespace

std::int16_t AppendNewWrite(HWND window, int mode) {
  Command command;
  if (mode == kMailMode) {
    FormatMail(command);
    App.MailBroadcastIds[0] = '\0';
  } else {
    if (!ValidBoard(App.NewWriteBoard)) return 0;
    FormatNewWrite(command);
  }
  const bool one_line = mode != kMailMode && App.OneLineWrite;
  return AppendEntry(window, command, !one_line, App.LineBuf);
}

std::int16_t AppendReply(HWND window, int mode) {
  if (!ValidMessage(App.CurMsg)) return 0;
  Command command;
  if (IsMail(App.CurMsg)) {
    FormatMailReply(command);
  } else if (mode == kReplyMode) {
    FormatReply(command);
  } else {
    if (!ValidBoard(App.MoveReplyBoard)) return 0;
    FormatMoveReply(command);
  }
  char buffer[kPieceSize];
  return AppendEntry(window, command, true, buffer);
}

}  // namespace velna
