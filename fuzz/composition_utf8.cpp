// Fuzz target of the composition file of an editor that edits in UTF-8.
// The input as the editor's save, taken back: refused with one box and the
// file left as it was, or Shift-JIS whose lines all end with CR LF, one for
// each line end of the input, which goes out as UTF-8 and comes back byte
// for byte. The input as the program's Shift-JIS text, handed out: UTF-8
// with LF alone, one for each line end, which comes back as Shift-JIS that
// is stable the same way.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compose/composition_encoding.h"
#include "fuzz/fuzz_support.h"
#include "state/app_state.h"
#include "state/bounded_text.h"
#include "user/testing.h"

using namespace velna;

namespace {

int boxes = 0;

[[noreturn]] void Fail(const char* what, std::string_view text) {
  std::fprintf(stderr, "composition in UTF-8: %s\n%.*s\n", what, static_cast<int>(text.size()),
               text.data());
  std::abort();
}

// Line ends as the rewrites count them: CR, LF and CR LF are one each.
std::size_t LineEnds(std::string_view text) {
  std::size_t ends = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\n' && i > 0 && text[i - 1] == '\r') continue;
    if (text[i] == '\r' || text[i] == '\n') ++ends;
  }
  return ends;
}

bool OnlyCrLf(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n')) return false;
    if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) return false;
  }
  return true;
}

// Takes the composition file back from UTF-8; its Shift-JIS text, or
// nothing when it was refused (checked to be told and to change nothing).
bool TakeBack(const std::string& path, std::string& sjis) {
  const std::string saved = fuzz::ReadAll(path);
  boxes = 0;
  const FromUtf8 result = CompositionFromUtf8(App.MainWindow);
  sjis = fuzz::ReadAll(path);
  if (result != FromUtf8::Converted) {
    if (boxes != 1) Fail("a refusal was not told once", saved);
    if (sjis != saved) Fail("a refusal changed the file", saved);
    return false;
  }
  if (boxes != 0) Fail("a conversion showed a box", saved);
  if (!OnlyCrLf(sjis)) Fail("a line does not end with CR LF", sjis);
  std::string_view lines = saved;
  if (lines.starts_with("\xEF\xBB\xBF")) lines.remove_prefix(3);
  if (LineEnds(sjis) != LineEnds(lines)) Fail("the line ends changed", saved);
  return true;
}

// Hands Shift-JIS out as UTF-8 and takes it back: the same bytes.
void CheckStable(const std::string& path, const std::string& sjis) {
  fuzz::WriteScratch("tmp.txt", sjis);
  if (!CompositionToUtf8(App.MainWindow)) Fail("a text did not go out", sjis);
  std::string back;
  if (!TakeBack(path, back)) Fail("a text taken back once did not come back again", sjis);
  if (back != sjis) Fail("a text taken back once came back otherwise", sjis);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  fuzz::FreshPlatform(true);
  plat::user::set_message_box_hook([](HWND, const std::string&, const std::string&, UINT) {
    ++boxes;
    return IDNO;
  });
  const std::string path = fuzz::WriteScratch("tmp.txt", input);
  CopyText(App.TmpPath, path);

  std::string sjis;
  if (TakeBack(path, sjis)) CheckStable(path, sjis);

  fuzz::WriteScratch("tmp.txt", input);
  if (!CompositionToUtf8(App.MainWindow)) Fail("the composition did not go out", input);
  const std::string utf8 = fuzz::ReadAll(path);
  if (utf8.find('\r') != std::string::npos) Fail("a CR went out", utf8);
  if (LineEnds(utf8) != LineEnds(input)) Fail("the line ends changed on the way out", input);
  // Bytes with no Unicode form go out as U+FFFD, which cannot come back.
  if (TakeBack(path, sjis)) CheckStable(path, sjis);
  fuzz::StopProgram();
  return 0;
}
