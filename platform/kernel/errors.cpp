// Error codes of the file functions and the system's reason for each, in
// Japanese, as a user of the program reads it in a message box.
#include "kernel/errors.h"

#include <cerrno>
#include <string>

#include "kernel/codepage.h"
#include "kernel/kernel.h"
#include "kernel/kernel_state.h"
#include "kernel/sjis.h"

namespace plat::kernel {
namespace {

struct ErrorText {
  DWORD code;
  const char* text;  // UTF-8
};

// code, the reason as the user reads it
constexpr ErrorText kErrorTexts[] = {
    {ERROR_FILE_NOT_FOUND, "ファイルが見つかりません。"},
    {ERROR_PATH_NOT_FOUND,
     "パスが見つかりません（途中のディレクトリがないか、名前が長すぎます）。"},
    {ERROR_TOO_MANY_OPEN_FILES, "開いているファイルが多すぎます。"},
    {ERROR_ACCESS_DENIED,
     "アクセスが拒否されました（読み取り専用のファイルか、書き込みの権限がない場所か、ディレクトリ"
     "です）。"},
    {ERROR_WRITE_PROTECT, "書き込みが禁止された場所です（読み取り専用のファイルシステムです）。"},
    {ERROR_WRITE_FAULT, "ディスクの読み書きでエラーが起きました。"},
    {ERROR_SHARING_VIOLATION, "ほかのプログラムが使用中です。"},
    {ERROR_FILE_EXISTS, "同じ名前のファイルがすでにあります。"},
    {ERROR_DISK_FULL, "ディスクの空きが足りません。"},
    {ERROR_FILE_TOO_LARGE, "ファイルが大きすぎます。"},
    {ERROR_CANT_RESOLVE_FILENAME,
     "シンボリックリンクをたどれません（リンクが多すぎるか、輪になっています）。"},
};

}  // namespace

// Several host errors share one code, so the errno cannot be recovered from the result. An errno
// without a case, EACCES among them, becomes ERROR_ACCESS_DENIED, so a failure never reads as
// success.
DWORD error_code_of(int host_error) {
  switch (host_error) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
    case ENAMETOOLONG:
      return ERROR_PATH_NOT_FOUND;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EIO:
      return ERROR_WRITE_FAULT;
    // A non-blocking flock reports this while another open file holds the lock; _llockwait passes
    // it on when its time runs out.
    case EWOULDBLOCK:
      return ERROR_SHARING_VIOLATION;
    case EEXIST:
      return ERROR_FILE_EXISTS;
    case ENOSPC:
    case EDQUOT:
      return ERROR_DISK_FULL;
    case EFBIG:
      return ERROR_FILE_TOO_LARGE;
    case ELOOP:
      return ERROR_CANT_RESOLVE_FILENAME;
    default:
      return ERROR_ACCESS_DENIED;
  }
}

// The errno comes in as an argument, so callers must hand it over before another call can change
// it. Passing 0 stores ERROR_SUCCESS.
DWORD set_last_host_error(int host_error) {
  const DWORD code = error_code_of(host_error);
  state().last_error = code;
  return code;
}

}  // namespace plat::kernel

using namespace plat::kernel;

// Opening a file successfully does not reset the code, so it tells something only after a call
// that reported failure.
DWORD GetLastError() { return state().last_error; }

void SetLastError(DWORD code) { state().last_error = code; }

// The text is looked up in UTF-8 and handed out in CP932, so `size` counts bytes, and a
// double-byte character needs two of them.
int GetErrorText(DWORD code, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  std::string text;
  for (const ErrorText& known : kErrorTexts) {
    if (known.code == code && utf8_to_cp932(known.text, text)) break;
  }
  // Still empty means no table row matched. ERROR_SUCCESS has no row either, so code 0 also gets
  // the general sentence with its decimal number.
  if (text.empty()) {
    const std::string other = "エラー " + std::to_string(code) + " が起きました。";
    utf8_to_cp932(other, text);
  }
  // The check at the top has already refused sizes of zero and below, so the cast to an unsigned
  // type cannot turn a negative size into a huge one.
  return static_cast<int>(plat::sjis::copy_bounded(buffer, static_cast<std::size_t>(size), text));
}
