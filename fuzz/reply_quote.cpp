// Fuzz target of reply composition: the log indexed, then a reply to every
// indexed message (each painted first, as the user sees it before replying)
// and one to the first five messages marked, then both raw views painted.
// The editor cannot start, so no append follows. Every quoted line, and
// every text painted but the composed head line, must be bytes of the log.
// The truncation and corruption sweep (sweep_main.cpp) runs this too.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "compose/reply.h"
#include "compose/up_file.h"
#include "fuzz/fuzz_support.h"
#include "log/message_index.h"
#include "log/message_view.h"
#include "log/raw_view.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

using namespace velna;

namespace {

void CheckQuotes(std::string_view log) {
  const std::string text = fuzz::ReadAll(std::string(TextOf(App.TmpPath)));
  const std::string_view quote = TextOf(App.QuoteHeader);
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) end = text.size();
    const std::string_view line = std::string_view(text).substr(at, end - at);
    at = end + 2;
    if (quote.empty() || line.substr(0, quote.size()) != quote) continue;
    fuzz::RequireRead(line.substr(quote.size()), log, "a quoted line");
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view log(reinterpret_cast<const char*>(data), size);
  fuzz::FreshPlatform(true);
  CopyText(App.LogPath, fuzz::WriteScratch("QN0101.LOG", log));
  CopyText(App.LogTitle, "QN0101.LOG");
  SelectNetProfile();
  // An empty program name: WinExec fails at once, without starting anything.
  CopyText(App.EditorCommand, "\"\"");
  if (BuildMessageIndex(App.MainWindow) != 1) {
    fuzz::StopProgram();
    return 0;
  }
  for (std::int16_t k = 0; k < App.MsgCount; ++k) {
    App.CurMsg = k;
    const auto runs = fuzz::PaintHeadless(PaintMessage);
    for (std::size_t r = 1; r < runs.size(); ++r)
      fuzz::RequireRead(runs[r].text, log, "the message view");
    if (App.MarkCount < kMaxMarks) {
      App.Marks[App.MarkCount] = k;
      App.MarkLines[App.MarkCount++] = App.BodyLines;
    }
    if (k + 1 < App.MsgCount || App.MarkCount == 0) {
      const std::int16_t marks = App.MarkCount;
      App.MarkCount = 0;
      ComposeReply(App.MainWindow, kReplyMode);
      CheckQuotes(log);
      App.MarkCount = marks;
    }
  }
  if (App.MarkCount > 0) {
    ComposeReply(App.MainWindow, kReplyMode);
    CheckQuotes(log);
  }
  for (const std::int16_t mode : {kStatusView, kBoardView}) {
    App.ViewMode = mode;
    for (const auto& run : fuzz::PaintHeadless(PaintRawView))
      fuzz::RequireRead(run.text, log, "a raw view");
  }
  fuzz::StopProgram();
  return 0;
}
