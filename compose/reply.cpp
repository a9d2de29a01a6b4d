// ComposeReply, SenderHandle and WriteSignature. Quoted lines are read from
// the log the way the message view reads them, so a quote ends where the
// painted body ended.
#include "compose/reply.h"

#include <cstring>
#include <string_view>

#include "compose/composition_file.h"
#include "compose/editor_run.h"
#include "compose/up_file.h"
#include "log/message_index.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "state/error_reason.h"
#include "state/marks.h"

namespace velna {

namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::size_t kSignatureColumn = 70;

bool IsMailBlock(std::int16_t message) {
  const char* head = App.MsgHeads[message];
  return head[0] == 'M' && head[5] == 'f' && head[9] == ' ';
}

// "\r\n", eight blanks and the name registered for the sender in section
// "HANDLE", or the handle followed by "さん".
void WriteGreeting(CompositionWriter& out, std::int16_t message) {
  char handle[40];
  SenderHandle(message, handle);
  out.Put(kCrLf);
  out.Put("        ");
  if (handle[0] == '\0') return;
  char nickname[sizeof App.HeaderNickname];
  if (ReadSetting("HANDLE", handle, nickname) > 0) {
    out.Put(TextOf(nickname));
  } else {
    out.Put(TextOf(handle));
    out.Put("さん");
  }
}

void WriteQuoted(CompositionWriter& out, std::string_view line) {
  out.Put(TextOf(App.QuoteHeader));
  out.Put(line);
  out.Put(kCrLf);
}

// One block of message k: greeting (not for a mail), two line ends, the
// quoted title and the first `lines` body lines, empty ones counted but not
// written.
void WriteBlock(CompositionWriter& out, HFILE log, std::int16_t k, std::int32_t lines) {
  if (!IsMailBlock(k)) WriteGreeting(out, k);
  out.Put(kCrLf);
  out.Put(kCrLf);
  WriteQuoted(out, TextOf(App.MsgTitles[k]));

  char buffer[kLineBufSize];
  UINT count = 0;
  UINT length = 0;
  std::int32_t next = App.MsgOffsets[k];
  for (int header = 0; header < 3 && next >= 0; ++header)
    next = NextLineStart(log, next, buffer, count, length);
  for (std::int32_t line = 0; line < lines && next >= 0; ++line) {
    next = NextLineStart(log, next, buffer, count, length);
    const std::string_view text(buffer, length);
    if (count == 0 || IsStopLine(text)) break;
    // A line longer than the buffer is quoted as far as it was read, never
    // ending in half a character.
    if (!text.empty()) WriteQuoted(out, text.substr(0, CompleteLength(text)));
  }
}

}  // namespace

void SenderHandle(std::int16_t message, char (&handle)[40]) {
  char copy[40];
  const std::string_view head = TextOf(App.MsgHeads[message]);
  CopyText(copy, head.size() > 6 ? head.substr(6) : std::string_view());
  const std::string_view text = TextOf(copy);
  const std::size_t blank = text.find(' ');
  CopyText(handle, blank == std::string_view::npos ? std::string_view() : text.substr(blank + 1));
}

bool WriteSignature(HFILE composition) {
  CompositionWriter out{composition};
  char path[81];
  OFSTRUCT info;
  const HFILE signature =
      ModuleFilePath("__signat.ure", path) ? OpenFile(path, &info, OF_READ) : HFILE_ERROR;
  if (signature != HFILE_ERROR) {
    char buffer[256];
    const UINT count = _lread(signature, buffer, sizeof buffer);
    _lclose(signature);
    out.Put(kCrLf);
    if (count != LREAD_ERROR) out.Put(std::string_view(buffer, count));
  } else if (App.ActiveProfile.HANDLE[0] != '\0') {
    const std::string_view handle = TextOf(App.ActiveProfile.HANDLE);
    const std::size_t blanks =
        handle.size() < kSignatureColumn ? kSignatureColumn - handle.size() : 0;
    char spaces[kSignatureColumn];
    std::memset(spaces, ' ', sizeof spaces);
    out.Put(kCrLf);
    out.Put(std::string_view(spaces, blanks));
    out.Put(handle);
    out.Put(kCrLf);
  }
  out.Put(kCrLf);
  return !out.failed;
}

std::int16_t ComposeReply(HWND main_window, int mode) {
  if (App.EditorBusy) return 0;
  if (!IndexTablesReady() || App.CurMsg < 0 || App.CurMsg >= App.MsgCount) return 0;
  CompositionLock lock;
  if (!lock.TakeForComposition(main_window)) return 0;
  const HFILE composition = CreateCompositionFile();
  if (composition == HFILE_ERROR) {
    ReportNoCompositionFile(main_window);
    return 0;
  }
  OFSTRUCT info;
  const HFILE log = OpenFile(App.LogPath, &info, OF_READ);
  if (log == HFILE_ERROR) {
    char reason[192];
    LastErrorReason(reason);
    _lclose(composition);
    char text[384];
    wsprintf(text, "Not found file\nログファイルを開けませんでした。\n%s\n%s", App.LogPath, reason);
    MessageBox(main_window, text, "File Open5", MB_OK);
    return 0;
  }

  CompositionWriter out{composition};
  if (App.MarkCount == 0) {
    WriteBlock(out, log, App.CurMsg, App.BodyLines);
  } else {
    for (int j = 0; j < App.MarkCount && j < kMaxMarks; ++j) {
      if (App.Marks[j] < 0 || App.Marks[j] >= App.MsgCount) continue;
      WriteBlock(out, log, App.Marks[j], App.MarkLines[j]);
    }
  }
  const bool written = WriteSignature(composition) && !out.failed;
  _lclose(log);
  if (!CommitCompositionFile(main_window, composition, written)) return 0;
  ClearMarks();

  EditAndAppend(main_window, SW_SHOW, AppendReply, mode);
  return 1;
}

}  // namespace velna
