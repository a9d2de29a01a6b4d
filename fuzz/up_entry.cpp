// Fuzz target of the writing road: a fuzzed settings file, log, text and
// address list (the input's four parts, split at "\n#-#\n"), then every
// kind of up file entry built from them: a reply and a moving reply to each
// of the first messages (alternately with the fuzzed text and with the
// composed quote), a new write to each of the first boards and a text mail.
// Each append is refused with a message, leaving the up file as it was, or
// adds exactly one entry: command lines without control bytes, then the
// text as it stood, ended by CR LF, with no line that is the terminator's
// "//" alone, then the terminator.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "compose/mail_dialog.h"
#include "compose/reply.h"
#include "compose/up_file.h"
#include "fuzz/fuzz_support.h"
#include "log/message_index.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/testing.h"

using namespace velna;

namespace {

constexpr std::string_view kPartEnd = "\n#-#\n";
constexpr std::string_view kTerminator = "//\r\ns\r\n";
constexpr int kMessagesTried = 6;
constexpr int kBoardsTried = 4;

int boxes = 0;

[[noreturn]] void Fail(const char* what, std::string_view entry) {
  std::fprintf(stderr, "up file entry: %s\n%.*s\n", what, static_cast<int>(entry.size()),
               entry.data());
  std::abort();
}

std::vector<std::string_view> Parts(std::string_view input) {
  std::vector<std::string_view> parts;
  while (parts.size() < 3) {
    const std::size_t end = input.find(kPartEnd);
    if (end == std::string_view::npos) break;
    parts.push_back(input.substr(0, end));
    input.remove_prefix(end + kPartEnd.size());
  }
  parts.push_back(input);
  parts.resize(4);
  return parts;
}

bool HasControlByte(std::string_view line) {
  for (const char c : line) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 0x20 || b == 0x7F) return true;
  }
  return false;
}

// Whether a line of the text, ended by CR, LF or both, is "//" alone.
bool HasTerminatorLine(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != '\r' && text[i] != '\n') continue;
    if (text.substr(start, i - start) == "//") return true;
    start = i + 1;
  }
  return false;
}

// The command lines of an entry, each ended by CR LF, none empty of its end.
void CheckCommand(std::string_view command, std::size_t lines_wanted) {
  if (command.size() < 2 || command.substr(command.size() - 2) != "\r\n")
    Fail("the command does not end with CR LF", command);
  std::size_t lines = 0;
  for (std::size_t at = 0; at < command.size(); ++lines) {
    const std::size_t end = command.find("\r\n", at);
    if (HasControlByte(command.substr(at, end - at)))
      Fail("a command line holds a control byte", command);
    at = end + 2;
  }
  if (lines_wanted != 0 && lines != lines_wanted) Fail("the command has other lines", command);
}

// Runs one append and checks what it did to the up file.
void Append(const std::function<std::int16_t()>& append, bool one_line) {
  const std::string up = App.ActiveProfile.UpFilePath;
  const std::string composition = App.TmpPath;
  const std::string before = fuzz::ReadAll(up);
  const std::string text = fuzz::ReadAll(composition);
  boxes = 0;
  const std::int16_t appended = append();
  const std::string after = fuzz::ReadAll(up);
  if (fuzz::ReadAll(composition) != text) Fail("the composition file changed", text);
  if (appended != 1) {
    if (after != before) Fail("a refused append changed the up file", after);
    if (boxes == 0) Fail("an append was refused without a word", after);
    return;
  }
  if (boxes != 0) Fail("an append that landed showed a box", after);
  if (after.size() < before.size() || after.compare(0, before.size(), before) != 0)
    Fail("the up file did not keep what it held", after);
  const std::string_view entry = std::string_view(after).substr(before.size());
  if (one_line) return CheckCommand(entry, 3);
  std::string sent = text;
  if (!sent.empty() && !sent.ends_with("\r\n")) sent += "\r\n";
  const std::string tail = sent + std::string(kTerminator);
  if (entry.size() <= tail.size() || !entry.ends_with(tail)) Fail("the text was not sent", entry);
  if (HasTerminatorLine(text)) Fail("a terminator line was sent", entry);
  CheckCommand(entry.substr(0, entry.size() - tail.size()), 0);
}

void UseText(std::string_view text) { fuzz::WriteScratch("tmp.txt", text); }

// The dialog's broadcast IDs: each address entry up to its first blank.
void TakeBroadcastIds(std::string_view list) {
  App.MailBroadcastIds[0] = '\0';
  OFSTRUCT info;
  const HFILE file = OpenFile(fuzz::WriteScratch("id.lst", list).c_str(), &info, OF_READ);
  if (file == HFILE_ERROR) return;
  std::int32_t position = 0;
  char entry[256];
  while (NextAddressEntry(file, position, entry)) {
    std::string_view id = TextOf(entry);
    id = id.substr(0, id.find(' ', 1));
    if (TextOf(App.MailBroadcastIds).size() + id.size() + 2 > sizeof App.MailBroadcastIds - 1)
      break;
    AppendText(App.MailBroadcastIds, id);
    AppendText(App.MailBroadcastIds, "\r\n");
  }
  _lclose(file);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string_view> parts =
      Parts(std::string_view(reinterpret_cast<const char*>(data), size));
  const std::string_view settings = parts[0], log = parts[1], text = parts[2], list = parts[3];
  fuzz::FreshPlatform(true);
  plat::user::set_message_box_hook([](HWND, const std::string&, const std::string&, UINT) {
    ++boxes;
    return IDOK;
  });
  const std::string dir = fuzz::ScratchDir();
  std::error_code ignored;
  std::filesystem::remove(dir + "/up.txt", ignored);
  fuzz::WriteScratch("velna.ini", settings);
  CopyText(App.LogPath, fuzz::WriteScratch("QN0101.LOG", log));
  CopyText(App.LogTitle, "QN0101.LOG");
  LoadQuoteHeader();
  SelectNetProfile();
  // The settings choose nothing outside the scratch directory and run no
  // program: the up file is up.txt there, or the composition file itself.
  CopyText(App.EditorCommand, "\"\"");
  if (App.UpFilePathTooLong == 0) {
    const bool into_itself = !settings.empty() && settings.back() == '!';
    CopyText(App.ActiveProfile.UpFilePath, into_itself ? dir + "/tmp.txt" : dir + "/up.txt");
  }
  if (BuildMessageIndex(App.MainWindow) != 1) {
    fuzz::StopProgram();
    return 0;
  }
  for (std::int16_t k = 0; k < App.MsgCount && k < kMessagesTried; ++k) {
    App.CurMsg = k;
    App.BodyLines = 3;
    App.MoveReplyBoard = App.BoardCount > 0 ? static_cast<std::int16_t>(k % App.BoardCount) : -1;
    for (const int mode : {kReplyMode, kMoveReplyMode}) {
      // A moving reply needs a target board (its dialog offers none otherwise).
      if (mode == kMoveReplyMode && App.BoardCount == 0) continue;
      if (k % 2 == 0) {
        UseText(text);
      } else {
        ComposeReply(App.MainWindow, mode);  // the editor cannot start: nothing is appended
      }
      Append([mode] { return AppendReply(App.MainWindow, mode); }, false);
    }
  }
  const std::string_view subject = list.substr(0, list.find_first_of("\r\n"));
  for (std::int16_t b = 0; b < App.BoardCount && b < kBoardsTried; ++b) {
    App.NewWriteBoard = b;
    CopyText(App.NewWriteSubject, subject);
    App.OneLineWrite = App.BoardNames[b][3] == '#' ? 1 : 0;
    UseText(App.OneLineWrite ? std::string_view() : text);
    Append([] { return AppendNewWrite(App.MainWindow, kNewWriteMode); }, App.OneLineWrite != 0);
  }
  TakeBroadcastIds(list);
  CopyText(App.MailId, subject.substr(0, 8));
  if (App.MailId[0] != '\0') AppendText(App.MailId, "\r\n");
  CopyText(App.MailSubject, subject);
  UseText(text);
  Append([] { return AppendNewWrite(App.MainWindow, kMailMode); }, false);
  fuzz::StopProgram();
  return 0;
}
