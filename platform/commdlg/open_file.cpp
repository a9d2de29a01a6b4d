// GetOpenFileName: a modal dialog of the classic look built from a template
// in memory, with the file name field, the file and directory lists, the
// file types and the checks made before a choice is accepted.
#include <algorithm>
#include <cassert>
#include <cstring>

#include "commdlg/commdlg.h"
#include "commdlg/commdlg_state.h"
#include "commdlg/file_dialog_model.h"
#include "gfx/gfx.h"
#include "kernel/codepage.h"
#include "kernel/sjis.h"
#include "user/templates.h"

namespace plat::commdlg {

namespace {

constexpr int kNameField = 1152;
constexpr int kFileList = 1120;
constexpr int kDirectoryText = 1088;
constexpr int kDirectoryList = 1121;
constexpr int kTypeList = 1136;
// Sets both the width of the control in the template and the limit in shown_directory, so that the
// text is cut to what the control can show.
constexpr int kDirectoryTextWidth = 110;  // dialog units

constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
constexpr DWORD kList = kChild | WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY;

// The dialog's texts, written here in UTF-8 and used as CP932.
std::string sjis(const char* utf8) {
  std::string out;
  const bool converted = kernel::utf8_to_cp932(utf8, out);
  assert(converted);
  (void)converted;
  return out;
}

}  // namespace

// Lives on the stack of GetOpenFileName while the dialog runs; State holds only a pointer to it.
// pattern starts from the chosen filter but may be replaced by a typed one, so it need not equal
// filters[filter].pattern. An empty initial_name makes the name field open with the pattern.
struct FileDialogSession {
  OPENFILENAME* request = nullptr;
  std::vector<Filter> filters;
  int filter = 0;  // index into filters
  std::string directory;
  std::string pattern;
  std::string initial_name;
  std::string caption;
};

namespace {

user::DialogTemplate dialog_template(const std::string& caption) {
  user::DialogTemplate t;
  t.name = "OPENFILE";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
  t.x = CW_USEDEFAULT;
  t.width = 300;
  t.height = 160;
  t.caption = caption;
  // id, class, text, style, x, y, width, height; in tab order.
  t.items = {
      {-1, "STATIC", sjis("ファイル名(&N):"), kChild | SS_LEFT, 6, 6, 100, 10},
      {kNameField, "EDIT", "", kChild | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 6, 17, 100, 13},
      {kFileList, "LISTBOX", "", kList, 6, 34, 100, 72},
      {-1, "STATIC", sjis("ディレクトリ(&D):"), kChild | SS_LEFT, 116, 6, 110, 10},
      {kDirectoryText, "STATIC", "", kChild | SS_LEFTNOWORDWRAP, 116, 19, kDirectoryTextWidth, 10},
      {kDirectoryList, "LISTBOX", "", kList, 116, 34, 110, 72},
      {-1, "STATIC", sjis("ファイルの種類(&T):"), kChild | SS_LEFT, 6, 110, 100, 10},
      {kTypeList, "LISTBOX", "", kList, 6, 121, 100, 34},
      {IDOK, "BUTTON", "OK", kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 238, 6, 56, 16},
      {IDCANCEL, "BUTTON", sjis("キャンセル"), kChild | WS_TABSTOP | BS_PUSHBUTTON, 238, 26, 56,
       16},
  };
  return t;
}

// Null before WM_INITDIALOG has registered the dialog and after WM_DESTROY; the procedure then
// leaves the message unhandled.
FileDialogSession* session_of(HWND dialog) {
  const auto found = state().sessions.find(dialog.value);
  return found == state().sessions.end() ? nullptr : found->second;
}

std::string item_text(HWND dialog, int id) {
  const HWND item = GetDlgItem(dialog, id);
  std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
  text.resize(
      static_cast<std::size_t>(GetWindowText(item, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::string list_text(HWND dialog, int id, int index) {
  // LB_GETTEXT takes no buffer size, so the length has to be asked first. It is negative for an
  // index that is not in the list.
  const LRESULT length = SendDlgItemMessage(dialog, id, LB_GETTEXTLEN, index, 0);
  if (length < 0) return "";
  std::string text(static_cast<std::size_t>(length) + 1, '\0');
  SendDlgItemMessage(dialog, id, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(length));
  return text;
}

std::string trimmed(std::string text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The directory as it fits the text beside the list: its end, after "...".
// A "&" is doubled so that it shows as itself.
std::string shown_directory(const std::string& directory) {
  const int width = kDirectoryTextWidth * user::kDialogUnitX;
  std::string shown = directory;
  if (gfx::text_width(directory) > width) {
    std::size_t start = 0;
    // Drops whole characters from the front until the rest fits behind the dots; stepping by bytes
    // could start the text within a double-byte character.
    while (start < directory.size() && gfx::text_width("..." + directory.substr(start)) > width) {
      start = sjis::next_boundary(directory, start);
    }
    shown = "..." + directory.substr(start);
  }
  std::string escaped;
  // Done after the measuring, so that the doubled & does not count toward the width. Going by
  // bytes is enough, as & is below the range of Shift-JIS trail bytes.
  for (char c : shown) {
    escaped += c;
    if (c == '&') escaped += '&';
  }
  return escaped;
}

void set_name_field(HWND dialog, const std::string& text) {
  SetDlgItemText(dialog, kNameField, text.c_str());
  SendDlgItemMessage(dialog, kNameField, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void fill_list(HWND dialog, int id, const std::vector<std::string>& items) {
  SendDlgItemMessage(dialog, id, LB_RESETCONTENT, 0, 0);
  for (const std::string& item : items) {
    SendDlgItemMessage(dialog, id, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
}

void refresh_lists(HWND dialog, const FileDialogSession& s) {
  const Listing listing = list_directory(s.directory, s.pattern);
  fill_list(dialog, kFileList, listing.files);
  std::vector<std::string> directories;
  if (s.directory != "/") directories.push_back("[..]");
  for (const std::string& name : listing.directories) directories.push_back("[" + name + "]");
  fill_list(dialog, kDirectoryList, directories);
  SetDlgItemText(dialog, kDirectoryText, shown_directory(s.directory).c_str());
}

void change_directory(HWND dialog, FileDialogSession& s, const std::string& directory) {
  s.directory = directory;
  refresh_lists(dialog, s);
  set_name_field(dialog, s.pattern);
}

void message(HWND dialog, const FileDialogSession& s, const std::string& subject,
             const char* utf8_lines) {
  const std::string text = subject + "\n" + sjis(utf8_lines);
  MessageBox(dialog, text.c_str(), s.caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
}

BOOL on_init(HWND dialog, FileDialogSession& s) {
  // Registered before the lists are filled, so that messages arriving from then on find their
  // session.
  state().sessions[dialog.value] = &s;
  std::vector<std::string> descriptions;
  for (const Filter& f : s.filters) descriptions.push_back(f.description);
  fill_list(dialog, kTypeList, descriptions);
  if (!s.filters.empty()) SendDlgItemMessage(dialog, kTypeList, LB_SETCURSEL, s.filter, 0);
  refresh_lists(dialog, s);
  set_name_field(dialog, s.initial_name.empty() ? s.pattern : s.initial_name);
  return TRUE;  // the focus goes to the first tab stop, the name field, its text selected
}

void enter_selected_directory(HWND dialog, FileDialogSession& s) {
  const auto index =
      static_cast<int>(SendDlgItemMessage(dialog, kDirectoryList, LB_GETCURSEL, 0, 0));
  if (index < 0) return;
  const std::string item = list_text(dialog, kDirectoryList, index);
  if (item.size() < 2) return;
  // Takes off the brackets that refresh_lists put on: in "/home" the item "[src]" leads to
  // "/home/src" and "[..]" to "/".
  change_directory(dialog, s, join_path(s.directory, item.substr(1, item.size() - 2)));
}

void choose_type(HWND dialog, FileDialogSession& s) {
  const auto index = static_cast<int>(SendDlgItemMessage(dialog, kTypeList, LB_GETCURSEL, 0, 0));
  if (index < 0 || index >= static_cast<int>(s.filters.size())) return;
  s.filter = index;
  s.pattern = s.filters[index].pattern;
  refresh_lists(dialog, s);
  set_name_field(dialog, s.pattern);
}

// A typed name with wildcards becomes the pattern, in its directory.
void apply_pattern(HWND dialog, FileDialogSession& s, const std::string& typed) {
  const std::string directory = typed.find('/') == std::string::npos
                                    ? s.directory
                                    : join_path(s.directory, directory_of(typed));
  if (!is_directory(directory)) {
    message(dialog, s, directory, "パスが見つかりません。\nパス名を確認してください。");
    return;
  }
  // Set before change_directory, which reads it for both the file list and the name field, and
  // only once the directory is known to exist, so a refusal keeps the old pattern.
  s.pattern = name_of(typed);
  change_directory(dialog, s, directory);
}

// The file that a typed name stands for, the default extension applied.
std::optional<std::string> existing_name(const std::string& directory, const std::string& name,
                                         const char* default_ext) {
  // The name with the extension goes first: with "txt" as default, a typed "notes" means
  // "notes.txt" even if "notes" exists too.
  if (auto found = resolve_file_name(directory, with_default_extension(name, default_ext))) {
    return found;
  }
  return resolve_file_name(directory, name);
}

// Writes the choice into the caller's request. Both buffer sizes are checked before the first
// write, so a refusal leaves the request unchanged and the dialog open. Each size has to cover the
// terminating zero.
bool deliver(HWND dialog, FileDialogSession& s, const std::string& path) {
  OPENFILENAME& r = *s.request;
  const std::string title = name_of(path);
  if (path.size() + 1 > r.nMaxFile) {
    message(dialog, s, path, "パス名が長すぎます。\n短い名前のファイルを選んでください。");
    return false;
  }
  if (r.lpstrFileTitle && title.size() + 1 > r.nMaxFileTitle) {
    message(dialog, s, title, "ファイル名が長すぎます。\n短い名前のファイルを選んでください。");
    return false;
  }
  std::memcpy(r.lpstrFile, path.c_str(), path.size() + 1);
  if (r.lpstrFileTitle) std::memcpy(r.lpstrFileTitle, title.c_str(), title.size() + 1);
  // For "/home/a.txt" the path has 11 bytes and the title 5, so the name starts at 6; the dot is
  // at 1 in the title, and the extension starts at 6 + 1 + 1 = 8. Without a dot the extension
  // offset is that of the terminating zero.
  r.nFileOffset = static_cast<UINT>(path.size() - title.size());
  const std::size_t dot = title.rfind('.');
  r.nFileExtension =
      static_cast<UINT>(dot == std::string::npos ? path.size() : r.nFileOffset + dot + 1);
  r.nFilterIndex = s.filters.empty() ? 0 : static_cast<DWORD>(s.filter + 1);
  return true;
}

// Reached by the OK command and by a double click in the file list. The order of the tests
// matters: a pattern or a directory only moves the dialog on, and what is left is taken as a file
// name.
void on_ok(HWND dialog, FileDialogSession& s) {
  if (GetFocus() == GetDlgItem(dialog, kDirectoryList)) {
    enter_selected_directory(dialog, s);
    return;
  }
  const std::string typed = trimmed(item_text(dialog, kNameField));
  if (typed.empty()) {
    MessageBeep(0);
    return;
  }
  if (has_wildcards(typed)) {
    apply_pattern(dialog, s, typed);
    return;
  }
  const std::string full = join_path(s.directory, typed);
  if (is_directory(full)) {
    change_directory(dialog, s, full);
    return;
  }
  const OPENFILENAME& r = *s.request;
  const std::string directory = directory_of(full);
  // The file may be new, but its directory has to exist whatever the request's flags say.
  if (!is_directory(directory)) {
    message(dialog, s, directory, "パスが見つかりません。\nパス名を確認してください。");
    return;
  }
  std::string name = name_of(full);
  if (const auto found = existing_name(directory, name, r.lpstrDefExt)) {
    name = *found;
  } else if (r.Flags & OFN_FILEMUSTEXIST) {
    message(dialog, s, with_default_extension(name, r.lpstrDefExt),
            "ファイルが見つかりません。\nファイル名を確認してください。");
    return;
  } else {
    // Without OFN_FILEMUSTEXIST a name with no file behind it is accepted, completed with the
    // extension.
    name = with_default_extension(name, r.lpstrDefExt);
  }
  if (deliver(dialog, s, join_path(directory, name))) EndDialog(dialog, IDOK);
}

// A file chosen in the list goes into the name field; a double click opens it.
void on_file_list(HWND dialog, FileDialogSession& s, WORD code) {
  if (code != LBN_SELCHANGE && code != LBN_DBLCLK) return;
  const auto index = static_cast<int>(SendDlgItemMessage(dialog, kFileList, LB_GETCURSEL, 0, 0));
  // The field has to be set before on_ok runs, because on_ok reads the name from there and not
  // from the list.
  if (index >= 0) SetDlgItemText(dialog, kNameField, list_text(dialog, kFileList, index).c_str());
  if (code == LBN_DBLCLK) on_ok(dialog, s);
}

void on_command(HWND dialog, FileDialogSession& s, WPARAM id, LPARAM lParam) {
  // The notification code is in the high word of lParam and the control's id in wParam, as in
  // 16-bit Windows.
  const WORD code = HIWORD(lParam);
  switch (LOWORD(id)) {
    case IDOK:
      on_ok(dialog, s);
      break;
    case IDCANCEL:
      EndDialog(dialog, IDCANCEL);
      break;
    case kFileList:
      on_file_list(dialog, s, code);
      break;
    case kDirectoryList:
      if (code == LBN_DBLCLK) enter_selected_directory(dialog, s);
      break;
    case kTypeList:
      if (code == LBN_SELCHANGE) choose_type(dialog, s);
      break;
    default:
      break;
  }
}

BOOL file_dialog_procedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    return on_init(dialog, *reinterpret_cast<FileDialogSession*>(lParam));
  }
  FileDialogSession* s = session_of(dialog);
  if (!s) return FALSE;
  switch (message) {
    case WM_COMMAND:
      on_command(dialog, *s, wParam, lParam);
      return TRUE;
    case WM_DESTROY:
      state().sessions.erase(dialog.value);
      return FALSE;
    default:
      return FALSE;
  }
}

// The directory and name the dialog opens with.
void start_place(FileDialogSession& s) {
  const OPENFILENAME& r = *s.request;
  const std::string cwd = current_directory().value_or("/");
  s.directory = cwd;
  if (r.lpstrInitialDir && *r.lpstrInitialDir) {
    // A relative initial directory counts from the current one; one that does not exist is passed
    // over without an error.
    const std::string wanted = join_path(cwd, r.lpstrInitialDir);
    if (is_directory(wanted)) s.directory = wanted;
  }
  // lpstrFile serves both ways: its text on entry is the proposed name, so it has to be
  // zero-terminated before the call.
  const std::string initial = trimmed(r.lpstrFile);
  if (initial.find('/') != std::string::npos) {
    // A directory in the proposed name is taken relative to the one found so far and wins over it
    // when it exists; the name is kept in either case.
    const std::string directory = join_path(s.directory, directory_of(initial));
    if (is_directory(directory)) s.directory = directory;
    s.initial_name = name_of(initial);
  } else {
    s.initial_name = initial;
  }
  // A proposed "*.c" replaces the filter's pattern, which is why GetOpenFileName sets that one
  // before calling here. With initial_name empty, on_init shows the pattern.
  if (has_wildcards(s.initial_name)) {
    s.pattern = s.initial_name;
    s.initial_name.clear();
  }
}

}  // namespace

}  // namespace plat::commdlg

using namespace plat::commdlg;

BOOL GetOpenFileName(OPENFILENAME* request) {
  // The reference is held while the dialog runs, so reset_state, which replaces the object, must
  // not be called until this returns.
  State& st = state();
  st.last_error = 0;
  if (!request || request->lStructSize != sizeof(OPENFILENAME)) {
    st.last_error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (!request->lpstrFile || request->nMaxFile == 0) {
    st.last_error = FNERR_BUFFERTOOSMALL;
    return FALSE;
  }
  FileDialogSession s;
  s.request = request;
  s.filters = parse_filters(request->lpstrFilter);
  if (!s.filters.empty()) {
    const int wanted = static_cast<int>(request->nFilterIndex) - 1;
    // nFilterIndex counts from 1: 0 gives -1, which clamps to the first filter, and 9 with three
    // filters clamps to index 2.
    s.filter = std::clamp(wanted, 0, static_cast<int>(s.filters.size()) - 1);
    s.pattern = s.filters[s.filter].pattern;
  } else {
    s.pattern = "*.*";
  }
  start_place(s);
  s.caption = request->lpstrTitle ? request->lpstrTitle : sjis("ファイルを開く");
  const int result =
      plat::user::run_dialog(request->hInstance, dialog_template(s.caption), request->hwndOwner,
                             file_dialog_procedure, reinterpret_cast<LPARAM>(&s));
  // The session goes out of scope on return, so no entry may still point to it, even if no
  // WM_DESTROY reached the procedure.
  std::erase_if(st.sessions, [&](const auto& entry) { return entry.second == &s; });
  if (result == -1) {
    st.last_error = CDERR_DIALOGFAILURE;
    return FALSE;
  }
  // A cancel returns FALSE too; last_error is still 0 then, which tells it from a failure.
  return result == IDOK ? TRUE : FALSE;
}

// Reading the error does not reset it; the next GetOpenFileName call does so on entry.
DWORD CommDlgExtendedError() { return state().last_error; }
