// Formats the host command of a write from AppState and appends one up file
// entry. Under an exclusive lock on the up file, the old content and the
// new entry go into a new file beside it, which is flushed and renamed over
// it: the communication program never plays half an entry, whenever the
// program dies. Command lines never carry control bytes, and a text never
// holds a line that the host would take for its end.
#include "compose/up_file.h"

#include <initializer_list>
#include <string_view>
#include <utility>

#include "log/log_checks.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "state/error_reason.h"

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

// Every refusal says why, that nothing was appended, and where the text
// still is.
void ShowRefusalBox(HWND window, const char* caption, const char* why) {
  char text[1024];
  wsprintf(text,
           "%s\nアップファイルには何も追加していません。\n%s\n\n"
           "書いた文は次のファイルに残っています（次の書き込みを始めるか、翠灯を終了すると消えま"
           "す）。\n%s",
           why, App.ActiveProfile.UpFilePath, App.TmpPath);
  MessageBox(window, text, caption, MB_OK);
}

void ShowRefusal(HWND window, const char* why) { ShowRefusalBox(window, "アペンド", why); }

// "Not found file" under the caption of the step that failed, with what
// could not be done and the system's reason.
void ShowNotFound(HWND window, const char* caption, const char* what) {
  char reason[192];
  LastErrorReason(reason);
  char why[384];
  wsprintf(why, "Not found file\n%s\n%s", what, reason);
  ShowRefusalBox(window, caption, why);
}

// ---- Command lines ----------------------------------------------------------

// Tells the user and returns false when a piece that a command line copies
// holds a control byte, which would end the line early or make the host act.
bool CheckPiece(HWND window, std::string_view piece, const char* field) {
  const int byte = ControlByteIn(piece);
  if (byte < 0) return true;
  char why[384];
  wsprintf(why, "%sに、ホストへ送れない制御文字（0x%02X）があります。", field,
           static_cast<unsigned>(byte));
  ShowRefusal(window, why);
  return false;
}

// The field name of message CurMsg for the boxes of CheckPiece.
template <std::size_t N>
void MessageField(char (&field)[N], const char* name) {
  wsprintf(field, "一覧の %d 番目のメッセージの%s", App.CurMsg + 1, name);
}

// Each ID of a list of IDs, each followed by CR LF.
bool CheckIdList(HWND window, std::string_view ids, const char* list_name) {
  int number = 1;
  for (std::size_t at = 0; at < ids.size(); ++number) {
    std::size_t end = ids.find("\r\n", at);
    if (end == std::string_view::npos) end = ids.size();
    char field[128];
    wsprintf(field, "%s %d 番目のID", list_name, number);
    if (!CheckPiece(window, ids.substr(at, end - at), field)) return false;
    at = end + 2;
  }
  return true;
}

bool CheckNewWrite(HWND window) {
  return CheckPiece(window, TextOf(App.NewWriteSubject), "新規書き込みの主題");
}

// MailId is the dialog's one ID followed by the CR LF that the command
// puts after it: any other line break is the user's and refused.
bool CheckMail(HWND window) {
  std::string_view id = TextOf(App.MailId);
  if (id.ends_with("\r\n")) id.remove_suffix(2);
  return CheckPiece(window, id, "メールの宛先のID") &&
         CheckIdList(window, TextOf(App.MailBroadcastIds), "同報メール（id.lst）の") &&
         CheckPiece(window, TextOf(App.MailSubject), "メール主題");
}

bool CheckReplyPieces(HWND window,
                      std::initializer_list<std::pair<std::string_view, const char*>> pieces) {
  for (const auto& [piece, name] : pieces) {
    char field[128];
    MessageField(field, name);
    if (!CheckPiece(window, piece, field)) return false;
  }
  return true;
}

// The index's texts of the header lines stop at a NUL byte: a field cut
// there would name another board, message or addressee.
bool HeaderHoldsNul(HWND window) {
  const int line = HeaderLineWithNul(App.CurMsg);
  if (line <= 0) return false;
  char why[384];
  wsprintf(why,
           "一覧の %d 番目のメッセージの見出しの %d 行目に、ホストへ送れない制御文字（0x00）が"
           "あります。",
           App.CurMsg + 1, line);
  ShowRefusal(window, why);
  return true;
}

// The formatters of the replies copy fields of the log: each first checks
// that they can be sent, and formats nothing when they cannot.
bool FormatMailReply(HWND window, Command& command) {
  const std::string_view head = TextOf(App.MsgHeads[App.CurMsg]);
  std::string_view sender = Piece(head, 10, std::string_view::npos);
  sender = sender.substr(0, sender.find(' '));
  const std::string_view subject =
      Piece(TextOf(App.MsgTitles[App.CurMsg]), 6, std::string_view::npos);
  if (!CheckReplyPieces(window, {{sender, "差出人ID"}, {subject, "件名"}})) return false;
  char sender_id[kHeadSize];
  char subject_text[kTitleSize];
  CopyText(sender_id, sender);
  CopyText(subject_text, subject);
  wsprintf(command, "em\r\n%s\r\n0\r\nRe)%s;y;\r\n", sender_id, subject_text);
  return true;
}

bool FormatReply(HWND window, Command& command) {
  const std::string_view info = TextOf(App.MsgInfos[App.CurMsg]);
  const std::string_view head = TextOf(App.MsgHeads[App.CurMsg]);
  const std::string_view board = Piece(info, 8, Piece(info, 9, 1) == ":" ? 1 : 2);
  const std::string_view number = Piece(head, 1, 1) == " " ? Piece(head, 2, 3) : Piece(head, 1, 4);
  if (!CheckReplyPieces(window, {{board, "ボード番号"}, {number, "メッセージ番号"}})) return false;
  char board_text[3];
  char number_text[5];
  CopyText(board_text, board);
  CopyText(number_text, number);
  wsprintf(command, "er%s;%s;y;\r\n", board_text, number_text);
  return true;
}

bool FormatMoveReply(HWND window, Command& command) {
  if (!CheckReplyPieces(window, {{TextOf(App.MsgTitles[App.CurMsg]), "題名"}})) return false;
  wsprintf(command, "ew%d;移動->%s;y;\r\n", App.BoardNumbers[App.MoveReplyBoard],
           App.MsgTitles[App.CurMsg]);
  return true;
}

// ---- The entry ----------------------------------------------------------------

// Why an append was given up after the up file was opened.
enum class Failure { InUse, Write, ReadUp, ReadText };

void ShowFailure(HWND window, Failure failure) {
  char reason[192];
  LastErrorReason(reason);
  char why[384];
  switch (failure) {
    case Failure::InUse:
      return ShowRefusal(window,
                         "アップファイルは他のプログラムが使用中です。しばらくしてから書き込んで"
                         "ください。");
    case Failure::Write:
      wsprintf(why, "アップファイルに書き込めませんでした。\n%s", reason);
      return ShowRefusal(window, why);
    case Failure::ReadUp:
      wsprintf(why, "アップファイルを読み出せませんでした。\n%s", reason);
      return ShowRefusal(window, why);
    case Failure::ReadText:
      wsprintf(why, "書いた文のファイルを読み出せませんでした。\n%s", reason);
      return ShowRefusal(window, why);
  }
}

// Finds a line of the text that is the terminator's first line alone: the
// host would end the text there and take the lines after it as commands.
// Lines end at CR LF, a lone CR or a lone LF, as any of them may end a line
// for the host.
class TerminatorLineScan {
 public:
  void Feed(std::string_view bytes) {
    for (const char c : bytes) Feed(c);
  }
  // Ends the last line; the number of the first terminator line, or 0.
  int Finish() {
    if (length_ > 0) EndLine();
    return found_;
  }

 private:
  void Feed(char c) {
    const bool second_half_of_crlf = c == '\n' && after_cr_;
    after_cr_ = c == '\r';
    if (second_half_of_crlf) return;
    if (c == '\r' || c == '\n') return EndLine();
    ++length_;
    only_slashes_ = only_slashes_ && c == '/';
  }
  void EndLine() {
    if (found_ == 0 && length_ == 2 && only_slashes_) found_ = line_;
    ++line_;
    length_ = 0;
    only_slashes_ = true;
  }
  int line_ = 1;
  int length_ = 0;
  bool only_slashes_ = true;
  bool after_cr_ = false;
  int found_ = 0;
};

// A refusal for what the text holds, which editing can mend: the box asks
// whether to edit the text again. True for Yes.
bool AskToEditRefusedText(HWND window, const char* why) {
  char text[768];
  wsprintf(text,
           "%s\nアップファイルには何も追加していません。\n\n"
           "もう一度エディターで直しますか？\n"
           "（いいえ: 書いた文は次のファイルに残ります。次の書き込みを始めるか、翠灯を終了すると"
           "消えます）\n%s",
           why, App.TmpPath);
  return MessageBox(window, text, "アペンド", MB_YESNO | MB_ICONEXCLAMATION) == IDYES;
}

bool AskToEditTerminatorLine(HWND window, int line) {
  char why[384];
  wsprintf(why,
           "書いた文の %d 行目が「//」だけの行です。ホストはそこで文の終わりとみなし、後の行を"
           "コマンドとして実行してしまいます。",
           line);
  return AskToEditRefusedText(window, why);
}

bool WriteAll(HFILE file, const char* bytes, UINT count) {
  return _lwrite(file, bytes, count) == count;
}

// Copies the up file's content from its start into the new file.
bool CopyOldContent(HFILE up, HFILE out, char* buffer, Failure& failure) {
  if (_llseek(up, 0, FILE_BEGIN) != 0) {
    failure = Failure::ReadUp;
    return false;
  }
  for (;;) {
    const UINT count = _lread(up, buffer, kPieceSize);
    if (count == LREAD_ERROR) {
      failure = Failure::ReadUp;
      return false;
    }
    if (!WriteAll(out, buffer, count)) {
      failure = Failure::Write;
      return false;
    }
    if (count < kPieceSize) return true;
  }
}

// Writes the command, the text (ended by CR LF when it is not empty and
// lacks one) and the terminator. `terminator_line` is set when the text
// holds a line the host would take for the terminator.
bool WriteNewEntry(HFILE out, HFILE text, const Command& command, bool with_text, char* buffer,
                   Failure& failure, int& terminator_line) {
  failure = Failure::Write;
  if (!WriteAll(out, command, static_cast<UINT>(lstrlen(command)))) return false;
  if (!with_text) return true;
  TerminatorLineScan scan;
  char last[2] = {};
  std::size_t total = 0;
  for (;;) {
    const UINT count = _lread(text, buffer, kPieceSize);
    if (count == LREAD_ERROR) {
      failure = Failure::ReadText;
      return false;
    }
    const std::string_view piece(buffer, count);
    scan.Feed(piece);
    for (const char c : piece) {
      last[0] = last[1];
      last[1] = c;
    }
    total += count;
    if (!WriteAll(out, buffer, count)) return false;
    if (count < kPieceSize) break;
  }
  terminator_line = scan.Finish();
  if (terminator_line != 0) return false;
  const bool ends_with_crlf = last[0] == '\r' && last[1] == '\n';
  if (total > 0 && !ends_with_crlf && !WriteAll(out, "\r\n", 2)) return false;
  return WriteAll(out, kTerminator, sizeof kTerminator - 1);
}

// The profile's UpFilePath was not taken: too long for its field, or
// holding a control byte (a NUL in the settings file, say).
void ShowTooLongUpFilePath(HWND window) {
  char section[8];
  NetProfileSection(App.UpFilePathTooLong, section);
  char path[512];
  ReadSetting(section, "UpFilePath", path);
  const int byte = ControlByteIn(TextOf(path));
  char why[256];
  if (byte >= 0)
    wsprintf(why, "ネット %d（[Net-%2d]）の UpFilePath に制御文字（0x%02X）があります。",
             App.UpFilePathTooLong, App.UpFilePathTooLong, static_cast<unsigned>(byte));
  else
    wsprintf(why, "ネット %d（[Net-%2d]）の UpFilePath が長すぎます（80 バイトまでです）。",
             App.UpFilePathTooLong, App.UpFilePathTooLong);
  ShowRefusal(window, why);
}

// Refuses, with `why` naming the other file in its one %s, when `path` (the
// program's file `own`) is another file of the program.
bool RefusedAsAnotherFileOfTheProgram(HWND window, const char* path, ProgramFile own,
                                      const char* why) {
  const char* other = OtherFileOfTheProgram(path, own);
  if (other == nullptr) return false;
  char text[384];
  wsprintf(text, why, other);
  ShowRefusal(window, text);
  return true;
}

// The up file must not be another file of the program: an entry appended
// there would be lost or would damage it.
bool NamesAnotherFileOfTheProgram(HWND window) {
  return RefusedAsAnotherFileOfTheProgram(
      window, App.ActiveProfile.UpFilePath, ProgramFile::kUpFile,
      "アップファイルが%sと同じファイルです。ネットの設定でアップファイルのパスを確かめて"
      "ください。");
}

// The composition file swapped for a link to another file of the program
// while the editor ran would post that file to the host.
bool CompositionIsAnotherFileOfTheProgram(HWND window) {
  return RefusedAsAnotherFileOfTheProgram(
      window, App.TmpPath, ProgramFile::kComposition,
      "書く文のファイルが%sと同じファイルになっています（リンクに置き換えられています）。");
}

// The longest wait for another copy of the program to end its append.
constexpr DWORD kLockWait = 2000;

// How one attempt at the append ended: kAgain when the up file changed
// state under it (created or removed by another writer meanwhile).
// kEditAgain: refused for the text's content, and the user edits it again.
enum class Attempt { kAppended, kRefused, kEditAgain, kAgain };

// Writes the entry into `out` and puts it in place; failures are told.
Attempt WriteAndCommit(HWND window, HFILE up, HFILE out, HFILE text, const Command& command,
                       bool with_text, char* buffer) {
  Failure failure = Failure::Write;
  int terminator_line = 0;
  const bool written =
      (up == HFILE_ERROR || CopyOldContent(up, out, buffer, failure)) &&
      WriteNewEntry(out, text, command, with_text, buffer, failure, terminator_line);
  if (!written) {
    _lclose(out);  // discards the new file
    if (terminator_line != 0) {
      return AskToEditTerminatorLine(window, terminator_line) ? Attempt::kEditAgain
                                                              : Attempt::kRefused;
    }
    ShowFailure(window, failure);
    return Attempt::kRefused;
  }
  if (CommitReplacement(out)) return Attempt::kAppended;
  // A missing up file that another writer created meanwhile is kept whole.
  if (up == HFILE_ERROR && GetLastError() == ERROR_FILE_EXISTS) return Attempt::kAgain;
  ShowFailure(window, Failure::Write);
  return Attempt::kRefused;
}

// A missing up file: a new file that holds the entry alone is put in its
// place only if the up file is still missing then.
Attempt AppendToMissingUpFile(HWND window, HFILE text, const Command& command, bool with_text,
                              char* buffer) {
  OFSTRUCT info;
  const HFILE out = OpenReplacementEx(App.ActiveProfile.UpFilePath, REPLACE_NEW_FILE, &info);
  if (out == HFILE_ERROR) {
    if (GetLastError() == ERROR_FILE_EXISTS) return Attempt::kAgain;
    ShowNotFound(window, "File Open2", "アップファイルを作れませんでした。");
    return Attempt::kRefused;
  }
  return WriteAndCommit(window, HFILE_ERROR, out, text, command, with_text, buffer);
}

// An up file that exists: under its lock, a new file with the old content
// and the entry is put in its place.
Attempt AppendToUpFile(HWND window, HFILE text, const Command& command, bool with_text,
                       char* buffer, DWORD wait) {
  OFSTRUCT info;
  const char* path = App.ActiveProfile.UpFilePath;
  const HFILE up = OpenFile(path, &info, OF_READWRITE);
  if (up == HFILE_ERROR) {
    if (info.nErrCode == ERROR_FILE_NOT_FOUND) return Attempt::kAgain;
    ShowNotFound(window, "File Open3", "アップファイルを書き込み用に開けませんでした。");
    return Attempt::kRefused;
  }
  if (!_llockwait(up, wait)) {
    const bool in_use = GetLastError() == ERROR_SHARING_VIOLATION;
    _lclose(up);
    if (!in_use) return Attempt::kAgain;
    ShowFailure(window, Failure::InUse);
    return Attempt::kRefused;
  }
  // Checked again under the lock: while the append waited for it, the up
  // file may have been swapped for a link to another file of the program.
  Attempt attempt = Attempt::kRefused;
  if (!NamesAnotherFileOfTheProgram(window)) {
    if (const HFILE out = OpenReplacement(path, &info); out == HFILE_ERROR) {
      ShowNotFound(window, "File Open3", "アップファイルを書き込み用に開けませんでした。");
    } else {
      attempt = WriteAndCommit(window, up, out, text, command, with_text, buffer);
    }
  }
  _lunlock(up);
  _lclose(up);
  return attempt;
}

// The entry goes into a new file that is put in place of the up file in
// one step: whoever reads the up file, whenever the program dies, sees the
// old content or all of the new entry, never a part of it; two copies of
// the program appending at once each land their entry, one after the other.
std::int16_t AppendEntry(HWND window, const Command& command, bool with_text, char* buffer) {
  if (App.UpFilePathTooLong != 0) {
    ShowTooLongUpFilePath(window);
    return 0;
  }
  OFSTRUCT info;
  const HFILE text = OpenFile(App.TmpPath, &info, OF_READ);
  if (text == HFILE_ERROR) {
    char reason[192];
    LastErrorReason(reason);
    char why[384];
    wsprintf(why, "Not found file\n書いた文のファイルを開けませんでした。\n%s\n%s", App.TmpPath,
             reason);
    MessageBox(window, why, "File Open1", MB_OK);
    return 0;
  }
  if (NamesAnotherFileOfTheProgram(window) || CompositionIsAnotherFileOfTheProgram(window)) {
    _lclose(text);
    return 0;
  }
  const DWORD start = GetTickCount();
  Attempt attempt = Attempt::kAgain;
  while (attempt == Attempt::kAgain) {
    const DWORD waited = GetTickCount() - start;
    if (waited >= kLockWait) {
      ShowFailure(window, Failure::InUse);
      break;
    }
    _llseek(text, 0, FILE_BEGIN);
    attempt = OpenFile(App.ActiveProfile.UpFilePath, &info, OF_EXIST) == HFILE_ERROR &&
                      info.nErrCode == ERROR_FILE_NOT_FOUND
                  ? AppendToMissingUpFile(window, text, command, with_text, buffer)
                  : AppendToUpFile(window, text, command, with_text, buffer, kLockWait - waited);
  }
  _lclose(text);
  if (attempt == Attempt::kEditAgain) return kEditTextAgain;
  return attempt == Attempt::kAppended ? 1 : 0;
}

}  // namespace

std::int16_t AppendNewWrite(HWND window, int mode) {
  Command command;
  if (mode == kMailMode) {
    const bool sendable = CheckMail(window);
    FormatMail(command);
    App.MailBroadcastIds[0] = '\0';
    if (!sendable) return 0;
  } else {
    if (!ValidBoard(App.NewWriteBoard)) return 0;
    if (!CheckNewWrite(window)) return 0;
    FormatNewWrite(command);
  }
  const bool one_line = mode != kMailMode && App.OneLineWrite;
  return AppendEntry(window, command, !one_line, App.LineBuf);
}

std::int16_t AppendReply(HWND window, int mode) {
  if (!ValidMessage(App.CurMsg) || HeaderHoldsNul(window)) return 0;
  Command command;
  bool formatted = false;
  if (IsMail(App.CurMsg)) {
    formatted = FormatMailReply(window, command);
  } else if (mode == kReplyMode) {
    formatted = FormatReply(window, command);
  } else {
    if (!ValidBoard(App.MoveReplyBoard)) return 0;
    formatted = FormatMoveReply(window, command);
  }
  if (!formatted) return 0;
  char buffer[kPieceSize];
  return AppendEntry(window, command, true, buffer);
}

}  // namespace velna
