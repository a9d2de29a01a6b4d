// GetOpenFileName end to end on the headless desktop: a timer in the
// owner plays the user's part inside the dialog's modal loop (typing into
// the focused control, keys, list clicks) in a temporary directory.
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "commdlg/commdlg.h"
#include "kernel/codepage.h"
#include "platform/controls/host_dir.h"
#include "platform/controls/window_fixture.h"
#include "user/testing.h"

namespace {

// Runs the file dialog for real and drives it from a timer, because the test itself is stuck
// inside GetOpenFileName until the dialog closes. A test hands run a list of steps; run stores
// them in one static script, starts the timer on the owner and makes the call. Each tick performs
// one step, either a user action or a check of the dialog's state. Once the call returns, the test
// looks at the result, the request's fields and the buffers. The script must be reset before every
// further run, since its position and its recorded message boxes would carry over.
constexpr int kNameField = 1152;
constexpr int kFileList = 1120;
constexpr int kDirectoryList = 1121;
constexpr int kTypeList = 1136;

using Step = std::function<void(HWND dialog)>;

// Assigning a fresh Script is what rewinds it: run replaces only the steps and leaves next, the
// idle count and the messages alone.
struct Script {
  std::vector<Step> steps;
  std::size_t next = 0;
  int idle_ticks = 0;
  bool overran = false;                    // the dialog outlived its script and was cancelled
  std::vector<std::string> message_boxes;  // UTF-8
};

// Static because the timer procedure is a plain function with no argument that could carry the
// script; the message box hook records here too.
Script& script() {
  static Script s;
  return s;
}

// The dialog's texts are CP932, while the expected strings in this file are UTF-8.
std::string utf8(const std::string& sjis) { return plat::kernel::cp932_to_utf8_lossy(sjis); }

void tick(HWND, UINT, UINT, DWORD) {
  Script& s = script();
  const HWND dialog = GetActiveWindow();
  // Until the focus is on a direct child of the active window the tick does nothing, so no step is
  // lost while the dialog comes up and no idle time is counted.
  if (!dialog || GetParent(GetFocus()) != dialog) return;
  if (s.next < s.steps.size()) {
    // The position advances before the step runs, so a tick arriving from within a step goes on to
    // the next one instead of repeating it.
    s.steps[s.next++](dialog);
  } else if (++s.idle_ticks > 50) {
    // The 51st tick after the last step cancels the dialog. A wrong script thus fails its test
    // instead of hanging in the modal loop.
    s.overran = true;
    PostMessage(dialog, WM_COMMAND, IDCANCEL, 0);
  }
}

// The user's actions.
Step type(const std::string& sjis_text) {
  // The text is captured by copy because the step runs later, inside the dialog. The characters
  // are posted to whichever control has the focus at that moment.
  return [sjis_text](HWND) {
    for (char c : sjis_text) PostMessage(GetFocus(), WM_CHAR, static_cast<BYTE>(c), 1);
  };
}
Step press(UINT vk) {
  return [vk](HWND) {
    // Posted, not sent: a sent key would go straight to the control and bypass the dialog's
    // message loop, where Enter and Escape get their meaning.
    PostMessage(GetFocus(), WM_KEYDOWN, vk, 0);
    PostMessage(GetFocus(), WM_KEYUP, vk, 0);
  };
}
Step click_item(int list_id, int index, bool twice = false) {
  return [=](HWND dialog) {
    const HWND list = GetDlgItem(dialog, list_id);
    // Rows are 16 pixels high and the click lands 4 pixels into one: index 2 gives y 36, inside
    // 32-47. The index counts from the top visible row, so the list must not be scrolled.
    const LPARAM where = MAKELPARAM(4, static_cast<WORD>(index * 16 + 4));
    SendMessage(list, WM_LBUTTONDOWN, 1, where);
    SendMessage(list, WM_LBUTTONUP, 0, where);
    if (twice) {
      // A double click follows a complete single click, the order in which Windows delivers it.
      SendMessage(list, WM_LBUTTONDBLCLK, 1, where);
      SendMessage(list, WM_LBUTTONUP, 0, where);
    }
  };
}
// A failing ASSERT in such a step leaves only that step; the script goes on.
Step check(std::function<void(HWND dialog)> assertion) { return assertion; }

std::vector<std::string> items_of(HWND dialog, int id) {
  std::vector<std::string> out;
  const auto count = static_cast<int>(SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    // An item's text must fit in 256 bytes with its zero, as LB_GETTEXT is given no size.
    char text[256] = {};
    SendDlgItemMessage(dialog, id, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    out.push_back(text);
  }
  return out;
}

std::string field_of(HWND dialog) {
  char text[256] = {};
  GetDlgItemText(dialog, kNameField, text, sizeof text);
  return text;
}

// Pairs of description and pattern, each ended by a zero; the literal's own final zero adds the
// empty string that ends the list. nFilterIndex counts the pairs from 1, the type list's rows from
// 0.
const char kFilters[] = "Log Files(*.log)\0*.log\0Text Files(*.txt)\0*.txt\0All Files(*.*)\0*.*\0";

class OpenFileTest : public ControlWindowTest {
 protected:
  void SetUp() override {
    ControlWindowTest::SetUp();
    script() = Script{};
    // The hook answers every message box at once with OK, so none waits for a user, and keeps the
    // text for the test.
    plat::user::set_message_box_hook([](HWND, const std::string& text, const std::string&, UINT) {
      script().message_boxes.push_back(utf8(text));
      return IDOK;
    });
    dir_.file("QN0101.LOG");
    dir_.file("b.txt");
    dir_.dir("sub");
    dir_.file("sub/c.log");
    // A marker in both buffers lets the tests see that a cancelled or refused dialog wrote
    // nothing.
    std::strcpy(file_, "untouched");
    std::strcpy(title_, "untouched");
    request_.hwndOwner = parent_;
    request_.lpstrFilter = kFilters;
    request_.nFilterIndex = 1;
    request_.lpstrFile = file_;
    request_.nMaxFile = sizeof file_;
    request_.lpstrFileTitle = title_;
    request_.nMaxFileTitle = sizeof title_;
    request_.lpstrInitialDir = dir_.path().c_str();
    request_.lpstrTitle = "Choose";
    request_.Flags = OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
    request_.lpstrDefExt = "log";
  }

  BOOL run(std::vector<Step> steps) {
    script().steps = std::move(steps);
    SetTimer(parent_, 1, 1, tick);
    // Blocks until the dialog ends; the steps run from the owner's timer in the meantime.
    const BOOL result = GetOpenFileName(&request_);
    KillTimer(parent_, 1);
    EXPECT_FALSE(script().overran) << "the dialog stayed open after its script";
    return result;
  }

  HostDir dir_;
  char file_[128];
  char title_[20];
  OPENFILENAME request_;
};

TEST_F(OpenFileTest, OpensWithThePatternSelectedAndATypedNameIsFoundRegardlessOfCase) {
  // An empty name makes the field start with the filter's pattern.
  file_[0] = '\0';
  const BOOL chosen = run({
      check([&](HWND dialog) {
        EXPECT_EQ(GetFocus(), GetDlgItem(dialog, kNameField));
        EXPECT_EQ(field_of(dialog), "*.log");
        EXPECT_EQ(SendDlgItemMessage(dialog, kNameField, EM_GETSEL, 0, 0), MAKELONG(0, 5));
        EXPECT_EQ(items_of(dialog, kFileList), (std::vector<std::string>{"QN0101.LOG"}));
        EXPECT_EQ(items_of(dialog, kDirectoryList), (std::vector<std::string>{"[..]", "[sub]"}));
        EXPECT_EQ(SendDlgItemMessage(dialog, kTypeList, LB_GETCURSEL, 0, 0), 0);
      }),
      type("qn0101"),  // replaces the selected pattern; the default extension is added
      press(VK_RETURN),
  });
  ASSERT_TRUE(chosen);
  const std::string expected = dir_.path() + "/QN0101.LOG";
  // The result carries the name as it is on disk, not as it was typed.
  EXPECT_EQ(std::string(file_), expected);
  EXPECT_STREQ(title_, "QN0101.LOG");
  // Both offsets count from the start of the path: the name follows the directory and its slash,
  // and the extension begins after the dot, three characters before the end.
  EXPECT_EQ(request_.nFileOffset, dir_.path().size() + 1);
  EXPECT_EQ(request_.nFileExtension, expected.size() - 3);
  EXPECT_EQ(request_.nFilterIndex, 1u);
  EXPECT_TRUE(script().message_boxes.empty());
}

TEST_F(OpenFileTest, ANameWithoutExtensionTriesTheDefaultExtensionFirstThenItself) {
  for (const char* name : {"gedit", "vi", "vi.exe"}) {
    std::filesystem::permissions(dir_.file(name), std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
  }
  request_.lpstrDefExt = "exe";
  struct Case {
    const char* typed;
    const char* chosen;
  };
  // There is no gedit.exe, so the bare name is taken; vi.exe exists and wins over the plain vi.
  for (const Case& c : {Case{"gedit", "gedit"}, Case{"vi", "vi.exe"}}) {
    // Without the reset the second run would start past the end of its steps.
    script() = Script{};
    file_[0] = '\0';
    ASSERT_TRUE(run({type(c.typed), press(VK_RETURN)})) << c.typed;
    EXPECT_EQ(std::string(file_), dir_.path() + "/" + c.chosen);
    EXPECT_STREQ(title_, c.chosen);
  }
  EXPECT_TRUE(script().message_boxes.empty());
}

TEST_F(OpenFileTest, EscapeAndTheSystemMenusCloseCancelAndLeaveTheBuffers) {
  const Step cancels[] = {
      press(VK_ESCAPE),
      [](HWND dialog) { PostMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); },
  };
  for (const Step& cancel : cancels) {
    script() = Script{};
    // A name is typed first, so that a cancel which still stored the field would show up in the
    // buffers.
    EXPECT_FALSE(run({type("b.txt"), cancel}));
    EXPECT_STREQ(file_, "untouched");
    EXPECT_STREQ(title_, "untouched");
    EXPECT_EQ(request_.nFilterIndex, 1u);
    // Zero tells a cancel from a failure, as both return FALSE.
    EXPECT_EQ(CommDlgExtendedError(), 0u);
  }
}

TEST_F(OpenFileTest, AMissingNameIsRefusedAndTheDialogStaysOpen) {
  file_[0] = '\0';
  const BOOL chosen = run({
      type("nothing"),
      press(VK_RETURN),
      check([&](HWND dialog) {
        ASSERT_EQ(script().message_boxes.size(), 1u);
        // The refused name is reported with the default extension added.
        EXPECT_NE(script().message_boxes[0].find("nothing.log"), std::string::npos);
        EXPECT_NE(script().message_boxes[0].find("ファイルが見つかりません"), std::string::npos);
        // Focus and a full selection make the next typed text replace the refused name.
        SetFocus(GetDlgItem(dialog, kNameField));
        SendDlgItemMessage(dialog, kNameField, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      }),
      type("b.txt"),
      press(VK_RETURN),
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::string(file_), dir_.path() + "/b.txt");
}

TEST_F(OpenFileTest, APathOrTitleThatDoesNotFitItsBufferIsRefused) {
  struct Case {
    DWORD max_file;
    DWORD max_title;
    const char* says;
  };
  // The path needs the directory, the six bytes of "/b.txt" and a zero, so the first size is one
  // byte short.
  const Case cases[] = {
      {static_cast<DWORD>(dir_.path().size() + 6), sizeof title_, "パス名が長すぎます"},
      {sizeof file_, 5, "ファイル名が長すぎます"},  // "b.txt" needs 6 with its zero
  };
  for (const Case& c : cases) {
    script() = Script{};
    request_.nMaxFile = c.max_file;
    request_.nMaxFileTitle = c.max_title;
    // Escape ends the dialog if the refusal leaves it open.
    EXPECT_FALSE(run({type("b.txt"), press(VK_RETURN), press(VK_ESCAPE)}));
    ASSERT_EQ(script().message_boxes.size(), 1u);
    EXPECT_NE(script().message_boxes[0].find(c.says), std::string::npos);
    EXPECT_STREQ(file_, "untouched");
  }
}

TEST_F(OpenFileTest, WildcardsRefilterAndTheChosenTypeIsWrittenBack) {
  const BOOL chosen = run({
      type("*.TXT"),
      press(VK_RETURN),
      check([&](HWND dialog) {
        EXPECT_EQ(items_of(dialog, kFileList), (std::vector<std::string>{"b.txt"}));
        // A typed wildcard refilters the list instead of closing the dialog. It matches regardless
        // of case, and the field keeps it as typed.
        EXPECT_EQ(field_of(dialog), "*.TXT");
      }),
      click_item(kTypeList, 2),
      check([&](HWND dialog) {
        // The order ignores case; by byte value "Q" would come before "b".
        EXPECT_EQ(items_of(dialog, kFileList), (std::vector<std::string>{"b.txt", "QN0101.LOG"}));
      }),
      click_item(kFileList, 0),  // puts the name into the field
      check([&](HWND dialog) { EXPECT_EQ(field_of(dialog), "b.txt"); }),
      press(VK_RETURN),
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::string(file_), dir_.path() + "/b.txt");
  // Row 2 of the type list is written back as the third filter, counted from 1.
  EXPECT_EQ(request_.nFilterIndex, 3u);
}

TEST_F(OpenFileTest, DirectoriesAreEnteredByDoubleClickAndByEnter) {
  const BOOL chosen = run({
      click_item(kDirectoryList, 1, true),  // [sub]
      check([&](HWND dialog) {
        // The *.log filter stays in force in the new directory.
        EXPECT_EQ(items_of(dialog, kFileList), (std::vector<std::string>{"c.log"}));
        EXPECT_EQ(items_of(dialog, kDirectoryList), (std::vector<std::string>{"[..]"}));
      }),
      click_item(kDirectoryList, 0),  // [..], then Enter in the list
      press(VK_RETURN),
      check([&](HWND dialog) {
        EXPECT_EQ(items_of(dialog, kFileList), (std::vector<std::string>{"QN0101.LOG"}));
        // The focus is still in the directory list, which would otherwise receive the typed
        // characters.
        SetFocus(GetDlgItem(dialog, kNameField));
        SendDlgItemMessage(dialog, kNameField, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
      }),
      type("sub/c"),
      press(VK_RETURN),
  });
  ASSERT_TRUE(chosen);
  // A typed relative path also gets the default extension; the title holds the name alone.
  EXPECT_EQ(std::string(file_), dir_.path() + "/sub/c.log");
  EXPECT_STREQ(title_, "c.log");
}

TEST_F(OpenFileTest, ADoubleClickOnAFileOpensIt) {
  ASSERT_TRUE(run({click_item(kFileList, 0, true)}));
  EXPECT_EQ(std::string(file_), dir_.path() + "/QN0101.LOG");
}

TEST_F(OpenFileTest, AnInitialFullPathStartsInItsDirectory) {
  const std::string initial = dir_.path() + "/sub/c.log";
  std::strcpy(file_, initial.c_str());
  // With no initial directory, the start directory comes from the path in the file buffer, and the
  // field shows only the name.
  request_.lpstrInitialDir = nullptr;
  request_.lpstrTitle = nullptr;
  const BOOL chosen = run({
      check([&](HWND dialog) {
        EXPECT_EQ(field_of(dialog), "c.log");
        char caption[64] = {};
        GetWindowText(dialog, caption, sizeof caption);
        // A null title gives the dialog its default caption.
        EXPECT_EQ(utf8(caption), "ファイルを開く");
      }),
      press(VK_RETURN),
  });
  ASSERT_TRUE(chosen);
  EXPECT_EQ(std::string(file_), initial);
}

TEST_F(OpenFileTest, RefusesARequestWithoutAFileBuffer) {
  request_.lpstrFile = nullptr;
  // Called directly and not through run: the request must fail before a dialog opens, so there is
  // nothing to script.
  EXPECT_FALSE(GetOpenFileName(&request_));
  EXPECT_EQ(CommDlgExtendedError(), FNERR_BUFFERTOOSMALL);
  // The buffer is put back first, so that the structure size is the only thing left to refuse.
  request_.lpstrFile = file_;
  request_.lStructSize = 12;
  EXPECT_FALSE(GetOpenFileName(&request_));
  EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

}  // namespace
