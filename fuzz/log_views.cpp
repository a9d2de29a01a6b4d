// Fuzz target of the log: the index build, then every indexed message and
// both raw views painted into a headless device context. Apart from the
// composed head line, every text drawn must be bytes of the log.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "log/message_index.h"
#include "log/message_view.h"
#include "log/raw_view.h"
#include "shell/list_window.h"
#include "state/app_state.h"
#include "state/bounded_text.h"

using namespace velna;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view log(reinterpret_cast<const char*>(data), size);
  fuzz::FreshPlatform(true);
  CopyText(App.LogPath, fuzz::WriteScratch("QN0101.LOG", log));
  CopyText(App.LogTitle, "QN0101.LOG");
  if (BuildMessageIndex(App.MainWindow) == 1) FillMessageList();

  App.ViewMode = kMessageView;
  for (std::int16_t k = 0; k < App.MsgCount; ++k) {
    App.CurMsg = k;
    const auto runs = fuzz::PaintHeadless(PaintMessage);
    for (std::size_t r = 1; r < runs.size(); ++r)
      fuzz::RequireRead(runs[r].text, log, "the message view");
  }
  for (const std::int16_t mode : {kStatusView, kBoardView}) {
    App.ViewMode = mode;
    for (const auto& run : fuzz::PaintHeadless(PaintRawView))
      fuzz::RequireRead(run.text, log, "a raw view");
  }
  fuzz::StopProgram();
  return 0;
}
