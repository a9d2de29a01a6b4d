// In-process figures of typing into the multi-line edit control as the
// built-in editor makes it: one WM_CHAR with the caret in the middle of a
// 4.5 KB and of a 4.5 MB text, and an input method's commit of 100
// double-byte characters into the 4.5 MB text, painted once as the screen
// shows it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <string>

#include "gdi/gdi_state.h"
#include "kernel/kernel_state.h"
#include "user/drive.h"
#include "user/multiline_edit.h"
#include "user/testing.h"

namespace velna::bench {

namespace {

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// One line of a written message, 45 bytes with its CR LF: ASCII, then
// double-byte text (Shift-JIS bytes).
const std::string kLine =
    "line of a reply, and then "
    "\x82\xB1\x82\xEA\x82\xCD\x93\xFA\x96\x7B\x8C\xEA\x82\xC5\x82\xB7\x81\x42"
    "\r\n";

struct Editor {
  HWND frame;
  HWND edit;
};

// The editor's window over `bytes` of text (rounded to whole lines), the
// caret in the middle of the middle line's ASCII part.
Editor OpenEditor(std::size_t bytes) {
  plat::user::reset_state();
  plat::gdi::reset_state();
  plat::kernel::reset_state();
  WNDCLASS wc;
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "EditBenchFrame";
  RegisterClass(&wc);
  Editor e;
  e.frame = CreateWindow("EditBenchFrame", "edit bench", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                         1024, 700, HWND(), HMENU(), HINSTANCE(), nullptr);
  e.edit = CreateWindow("EDIT", "",
                        WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
                            ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_WANTRETURN,
                        0, 0, 1000, 660, e.frame, HMENU(1), HINSTANCE(), nullptr);
  SendMessage(e.edit, EM_LIMITTEXT, 0, 0);
  const std::size_t lines = bytes / kLine.size();
  std::string head, tail;
  for (std::size_t i = 0; i < lines / 2; ++i) head += kLine;
  head += kLine.substr(0, 10);
  tail = kLine.substr(10);
  for (std::size_t i = lines / 2 + 1; i < lines; ++i) tail += kLine;
  // The second half first, the caret at its start; the first half then
  // goes in before the caret.
  plat::user::set_multiline_edit_text(e.edit, tail, false);
  SendMessage(e.edit, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(head.c_str()));
  SendMessage(e.edit, EM_EMPTYUNDOBUFFER, 0, 0);
  SetFocus(e.edit);
  UpdateWindow(e.frame);
  return e;
}

void Pump() {
  MSG msg;
  while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// One typed byte, timed alone; the Backspace that takes it away again is not.
void TypeOneCharacter(benchmark::State& state, std::size_t bytes) {
  const Editor e = OpenEditor(bytes);
  for (auto _ : state) {
    const double start = ThreadSeconds();
    SendMessage(e.edit, WM_CHAR, 'x', 1);
    state.SetIterationTime(ThreadSeconds() - start);
    SendMessage(e.edit, WM_KEYDOWN, VK_BACK, 0);
  }
  DestroyWindow(e.frame);
}

// 100 characters committed at once: the screen's text event, the WM_CHAR of
// each byte and one paint; the undo that takes them away is not timed.
void CommitHundredCharacters(benchmark::State& state) {
  const Editor e = OpenEditor(4500 * 1000);
  plat::screen::InputEvent commit;
  commit.kind = plat::screen::InputKind::Text;
  for (int i = 0; i < 100; ++i) commit.text += "\x8E\x9A";  // 字
  Pump();
  for (auto _ : state) {
    const double start = ThreadSeconds();
    plat::user::route_input(commit);
    Pump();
    state.SetIterationTime(ThreadSeconds() - start);
    SendMessage(e.edit, EM_UNDO, 0, 0);
    Pump();
  }
  DestroyWindow(e.frame);
}

}  // namespace

void RegisterEditBenchmarks() {
  benchmark::RegisterBenchmark("type_one_char/4.5KB", TypeOneCharacter, std::size_t{4500})
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("type_one_char/4.5MB", TypeOneCharacter, std::size_t{4500 * 1000})
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
  benchmark::RegisterBenchmark("commit_100_chars/4.5MB", CommitHundredCharacters)
      ->Unit(benchmark::kMicrosecond)
      ->UseManualTime();
}

}  // namespace velna::bench
