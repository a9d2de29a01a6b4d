// The built-in editor on the headless desktop: started by WinExec as a task
// of this process, the file read and saved byte for byte, the save all or
// nothing under every failing file operation, and the question on close.
#include "notepad/notepad.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "automation/automation.h"
#include "gdi/gdi_state.h"
#include "kernel/codepage.h"
#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"
#include "kernel/process.h"
#include "support/host_file.h"
#include "support/scratch_dir.h"
#include "user/multiline_edit.h"
#include "user/startup.h"
#include "user/testing.h"
#include "user/window.h"
#include "win.h"

namespace {

using plat::kernel::testing::FileOperation;
using velna::test::ReadBytes;
using velna::test::WriteBytes;
using namespace std::string_literals;

// Every kind of byte a Shift-JIS file can hold: valid pairs (one with a
// backslash trail), half-width katakana, an invalid lead byte, a lone
// trail byte, a lead byte before CR LF, a NUL, a lone CR and a lone LF,
// and no final CR LF.
const std::string kEveryPattern =
    "\x88\x9F\x95\x5C\xB1\xDF\r\n"
    "\xFD\xA0 \x40\x80\xFC\r\n"
    "\x82\r\n"
    "a\0b\rc\nd\r\n"
    "\x81\x40last"s;

struct Editor {
  UINT instance = 0;
  HWND frame;
  HWND edit;
  HTASK task;
};

class NotepadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::user::reset_state();
    plat::gdi::reset_state();
    plat::kernel::reset_state();
    plat::user::attach_screen(plat::screen::make_headless_screen(1024, 768));
    plat::notepad::install();
    scratch_.emplace("notepad_test");
    dir_ = scratch_->path().string();
    ASSERT_FALSE(dir_.empty());
    plat::user::set_message_box_hook(
        [this](HWND, const std::string& text, const std::string&, UINT type) {
          boxes_.push_back(text);
          return answers_.empty() ? ((type & 0x0F) == MB_OK ? IDOK : IDCANCEL)
                                  : std::exchange(answers_, {}).front();
        });
  }
  void TearDown() override {
    plat::user::reset_state();
    plat::gdi::reset_state();
    plat::kernel::reset_state();
    scratch_.reset();
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  // Starts the editor and finds its window the way the program does: the
  // first top-level window of the instance WinExec returned.
  Editor start(const std::string& command_line) {
    Editor e;
    e.instance = WinExec(command_line.c_str(), SW_SHOW);
    if (e.instance < 32) return e;
    struct Search {
      WORD instance;
      HWND found;
    } search{static_cast<WORD>(e.instance), HWND()};
    found_ = &search.found;
    EnumWindows(
        [](HWND window, LPARAM value) -> BOOL {
          if (GetWindowWord(window, GWW_HINSTANCE) != LOWORD(value)) return TRUE;
          *found_ = window;
          return FALSE;
        },
        search.instance);
    e.frame = search.found;
    e.task = GetWindowTask(e.frame);
    if (plat::user::Window* w = plat::user::find_window(e.frame)) {
      if (!w->children.empty()) e.edit = w->children.front();
    }
    pump();
    return e;
  }

  static void pump() {
    MSG msg;
    for (int guard = 0; guard < 10000 && PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE); ++guard) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  static void command(const Editor& e, WORD id) { SendMessage(e.frame, WM_COMMAND, id, 0); }
  static void type(const Editor& e, const std::string& bytes) {
    for (char c : bytes) SendMessage(e.edit, WM_CHAR, static_cast<BYTE>(c), 1);
  }
  static std::string text_of(const Editor& e) { return plat::user::multiline_edit_text(e.edit); }

  static inline HWND* found_ = nullptr;
  std::optional<velna::test::ScratchDir> scratch_;
  std::string dir_;
  std::vector<std::string> boxes_;
  std::vector<int> answers_;
};

constexpr WORD kSave = 101;

TEST_F(NotepadTest, WinExecStartsItByProgramNameAsATaskOfItsOwn) {
  WriteBytes(path("a.txt"), "x");
  const std::string lines[] = {
      "notepad.exe " + path("a.txt"), "NOTEPAD.EXE \"" + path("a.txt") + "\"",
      "/usr/bin/Notepad.Exe " + path("a.txt"), "C:\\WINDOWS\\notepad.exe " + path("a.txt")};
  std::vector<HTASK> tasks;
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const Editor e = start(line);
    ASSERT_GE(e.instance, 32u);
    ASSERT_TRUE(e.frame);
    EXPECT_NE(e.task, plat::kernel::kProgramTask);
    EXPECT_TRUE(IsTask(e.task));
    EXPECT_EQ(text_of(e), "x");
    char title[64];
    GetWindowText(e.frame, title, sizeof title);
    EXPECT_STREQ(title, "notepad - a.txt");
    for (HTASK t : tasks) EXPECT_NE(t, e.task);
    tasks.push_back(e.task);
  }
  // Another name is a host program: here one that does not exist.
  EXPECT_LT(WinExec("notepad.exe.bak x", SW_SHOW), 32u);
  EXPECT_LT(WinExec("mynotepad.exe x", SW_SHOW), 32u);
}

TEST_F(NotepadTest, OpensSizedToTheDesktopWithTheCaretAtTheEnd) {
  WriteBytes(path("q.txt"), "> quoted\r\n> lines\r\n");
  const Editor e = start("notepad.exe " + path("q.txt"));
  RECT client;
  GetClientRect(e.edit, &client);
  EXPECT_GE(client.right - client.left, 80 * 8);
  // The bottom row of icons, title lines included, stays clear of it.
  RECT frame;
  GetWindowRect(e.frame, &frame);
  const int icon_row_top = GetSystemMetrics(SM_CYSCREEN) - GetSystemMetrics(SM_CYICONSPACING);
  EXPECT_LE(frame.bottom, icon_row_top);
  EXPECT_GE(GetSystemMetrics(SM_CYICONSPACING), GetSystemMetrics(SM_CYICON) + 3 * 16);
  EXPECT_EQ(SendMessage(e.edit, EM_GETSEL, 0, 0), MAKELONG(19, 19));
  EXPECT_EQ(GetFocus(), e.edit);
  type(e, "\x82\xA0\x82\xA2");
  command(e, kSave);
  EXPECT_EQ(ReadBytes(path("q.txt")), "> quoted\r\n> lines\r\n\x82\xA0\x82\xA2");
}

TEST_F(NotepadTest, EveryBytePatternComesBackUnchanged) {
  WriteBytes(path("all.txt"), kEveryPattern);
  const Editor e = start("notepad.exe " + path("all.txt"));
  ASSERT_EQ(text_of(e), kEveryPattern);
  SendMessage(e.edit, EM_SETMODIFY, TRUE, 0);
  command(e, kSave);
  EXPECT_EQ(ReadBytes(path("all.txt")), kEveryPattern);
  EXPECT_TRUE(boxes_.empty());
  // A line end typed at the end is saved; none is added otherwise.
  type(e, "\r");
  command(e, kSave);
  EXPECT_EQ(ReadBytes(path("all.txt")), kEveryPattern + "\r\n");
}

TEST_F(NotepadTest, AFailedSaveLeavesTheOldFileAndTheTypedText) {
  WriteBytes(path("f.txt"), "old\r\n");
  const Editor e = start("notepad.exe " + path("f.txt"));
  type(e, "new");
  // The flush comes last: its failure after the rename saves all the same.
  const FileOperation operations[] = {FileOperation::kOpen, FileOperation::kWrite,
                                      FileOperation::kRename, FileOperation::kFlush};
  for (FileOperation operation : operations) {
    for (int n = 1;; ++n) {
      SCOPED_TRACE(testing::Message() << "operation " << static_cast<int>(operation) << " #" << n);
      boxes_.clear();
      plat::kernel::testing::fail_nth_file_operation(operation, n, ENOSPC);
      command(e, kSave);
      const bool failed = plat::kernel::testing::file_failure_happened();
      plat::kernel::testing::fail_nth_file_operation(operation, 0, 0);
      if (!failed) break;
      // The flush of the directory after the rename comes too late to
      // undo the save; every earlier failure keeps the old file.
      const std::string now = ReadBytes(path("f.txt"));
      if (now == "old\r\nnew") {
        EXPECT_EQ(operation, FileOperation::kFlush);
        break;
      }
      EXPECT_EQ(now, "old\r\n");
      ASSERT_EQ(boxes_.size(), 1u);
      EXPECT_NE(boxes_[0].find(path("f.txt")), std::string::npos);
      EXPECT_EQ(text_of(e), "old\r\nnew");
      EXPECT_TRUE(SendMessage(e.edit, EM_GETMODIFY, 0, 0));
      EXPECT_TRUE(IsWindow(e.frame));
    }
    // The run ended with a save that succeeded: start the next one afresh.
    EXPECT_EQ(ReadBytes(path("f.txt")), "old\r\nnew");
    WriteBytes(path("f.txt"), "old\r\n");
    SendMessage(e.edit, EM_SETMODIFY, TRUE, 0);
  }
  for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
    EXPECT_EQ(entry.path().filename(), "f.txt") << "a temporary file was left";
  }
  command(e, kSave);
  EXPECT_EQ(ReadBytes(path("f.txt")), "old\r\nnew");
}

// A link put in the file's place after the editor opened it is replaced by
// the save, never written through; a read-only file is refused with why.
TEST_F(NotepadTest, ASaveNeverWritesThroughALinkNorOverAReadOnlyFile) {
  WriteBytes(path("tmp.txt"), "quote\r\n");
  WriteBytes(path("velna.ini"), "settings");
  const Editor e = start("notepad.exe " + path("tmp.txt"));
  type(e, "mine");
  std::filesystem::remove(path("tmp.txt"));
  std::filesystem::create_symlink("velna.ini", path("tmp.txt"));
  command(e, kSave);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(std::filesystem::is_symlink(path("tmp.txt")));
  EXPECT_EQ(ReadBytes(path("tmp.txt")), "quote\r\nmine");
  EXPECT_EQ(ReadBytes(path("velna.ini")), "settings");

  std::filesystem::permissions(path("tmp.txt"), std::filesystem::perms::owner_read);
  type(e, "!");
  command(e, kSave);
  ASSERT_EQ(boxes_.size(), 1u);
  const std::string box = plat::kernel::cp932_to_utf8_lossy(boxes_[0]);
  EXPECT_NE(box.find("アクセスが拒否されました"), std::string::npos) << box;
  EXPECT_EQ(ReadBytes(path("tmp.txt")), "quote\r\nmine");
  EXPECT_TRUE(SendMessage(e.edit, EM_GETMODIFY, 0, 0));
}

TEST_F(NotepadTest, ClosingWithChangesAsksAndTheTaskEndsWithTheWindow) {
  WriteBytes(path("c.txt"), "text");
  struct Case {
    int answer;
    bool stays_open;
    std::string file_after;
  };
  const Case cases[] = {{IDCANCEL, true, "text"}, {IDNO, false, "text"}, {IDYES, false, "text!"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    const Editor e = start("notepad.exe " + path("c.txt"));
    type(e, "!");
    boxes_.clear();
    answers_ = {c.answer};
    SendMessage(e.frame, WM_SYSCOMMAND, SC_CLOSE, 0);
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_NE(boxes_[0].find(path("c.txt")), std::string::npos);
    EXPECT_EQ(IsWindow(e.frame) != FALSE, c.stays_open);
    EXPECT_EQ(IsTask(e.task) != FALSE, c.stays_open);
    EXPECT_EQ(ReadBytes(path("c.txt")), c.file_after);
    if (c.stays_open) {
      DestroyWindow(e.frame);
      EXPECT_FALSE(IsTask(e.task));
    } else {
      // The wait of whoever started the editor is woken.
      MSG m;
      ASSERT_TRUE(PeekMessage(&m, HWND(), WM_NULL, WM_NULL, PM_REMOVE));
    }
    WriteBytes(path("c.txt"), "text");
  }
  // Without changes nothing is asked.
  const Editor e = start("notepad.exe " + path("c.txt"));
  boxes_.clear();
  SendMessage(e.frame, WM_CLOSE, 0, 0);
  EXPECT_TRUE(boxes_.empty());
  EXPECT_FALSE(IsTask(e.task));
}

TEST_F(NotepadTest, AYesThatCannotSaveKeepsTheWindowOpen) {
  WriteBytes(path("y.txt"), "text");
  const Editor e = start("notepad.exe " + path("y.txt"));
  type(e, "!");
  answers_ = {IDYES};
  plat::kernel::testing::fail_nth_file_operation(FileOperation::kWrite, 1, EIO);
  SendMessage(e.frame, WM_CLOSE, 0, 0);
  EXPECT_EQ(boxes_.size(), 2u);  // the question, then the failure
  EXPECT_TRUE(IsWindow(e.frame));
  EXPECT_EQ(text_of(e), "text!");
  EXPECT_EQ(ReadBytes(path("y.txt")), "text");
}

TEST_F(NotepadTest, AMissingFileIsNewAndAnUnreadableOneIsReported) {
  const Editor fresh = start("notepad.exe " + path("new.txt"));
  EXPECT_EQ(text_of(fresh), "");
  type(fresh, "hello");
  command(fresh, kSave);
  EXPECT_EQ(ReadBytes(path("new.txt")), "hello");

  std::filesystem::create_directory(path("dir.txt"));
  const Editor e = start("notepad.exe " + path("dir.txt"));
  ASSERT_TRUE(e.frame);
  pump();
  ASSERT_EQ(boxes_.size(), 1u);
  EXPECT_NE(boxes_[0].find(path("dir.txt")), std::string::npos);
  EXPECT_FALSE(IsWindow(e.frame));
  EXPECT_FALSE(IsTask(e.task));
}

TEST_F(NotepadTest, TheMenusDriveTheEditAsAPersonWould) {
  plat::user::set_message_box_hook(nullptr);
  WriteBytes(path("m.txt"), "x");
  const Editor e = start("notepad.exe " + path("m.txt"));
  const std::string error = plat::automation::run_script(
      "type あいう\n"
      "menu 編集/すべて選択\nmenu 編集/コピー\nmenu 編集/削除\n"
      "menu 編集/貼り付け\nmenu 編集/貼り付け\nmenu 編集/元に戻す\n"
      "menu ファイル/上書き保存\n"
      "type !\nmenu ファイル/終了\nbutton いいえ\n");
  EXPECT_EQ(error, "");
  EXPECT_EQ(ReadBytes(path("m.txt")), "x\x82\xA0\x82\xA2\x82\xA4");
  EXPECT_FALSE(IsWindow(e.frame));
  EXPECT_FALSE(IsTask(e.task));
}

}  // namespace
