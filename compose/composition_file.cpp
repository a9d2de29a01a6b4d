// Writing and removing the composition file, and the lock that a
// composition holds on it.
#include "compose/composition_file.h"

#include "look/dialog_look.h"
#include "settings/settings_file.h"
#include "state/app_state.h"
#include "state/error_reason.h"

namespace velna {

namespace {

constexpr char kLockFileName[] = "tmp.lck";

bool LockFilePath(char (&path)[81]) {
  return App.TmpPath[0] != '\0' && ModuleFilePath(kLockFileName, path);
}

// The lock is taken on a handle for reading, so the lock file needs no
// write permission; it is created only when it is missing, so that nothing
// standing there is ever emptied.
HFILE OpenLockFile(const char (&path)[81]) {
  constexpr UINT kFileNotFound = 2;  // the DOS error in OFSTRUCT
  OFSTRUCT info;
  const HFILE file = OpenFile(path, &info, OF_READ);
  if (file != HFILE_ERROR || info.nErrCode != kFileNotFound) return file;
  return OpenFile(path, &info, OF_CREATE | OF_READWRITE);
}

void ReportCompositionWriteFailure(HWND owner) {
  char text[256];
  wsprintf(text,
           "書く文のファイルに書き込めませんでした（ディスクの空きがないか、読み書きのエラーです）"
           "。\n%s",
           App.TmpPath);
  MessageBox(owner, text, "tmp.txt", MB_OK);
}

}  // namespace

CompositionLock::~CompositionLock() { Release(); }

void CompositionLock::Release() {
  if (file_ == HFILE_ERROR) return;
  _lunlock(file_);
  _lclose(file_);
  file_ = HFILE_ERROR;
}

// A lock is refused also when the lock file was removed or replaced after
// it was opened (a copy that ended removed it): the path is opened again.
CompositionLock::Outcome CompositionLock::Take() {
  constexpr int kAttempts = 3;
  char path[81];
  if (!LockFilePath(path)) return Outcome::NoLockFile;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const HFILE file = OpenLockFile(path);
    if (file == HFILE_ERROR) return Outcome::NoLockFile;
    if (_llock(file)) {
      file_ = file;
      return Outcome::Taken;
    }
    _lclose(file);
  }
  return Outcome::HeldElsewhere;
}

bool CompositionLock::TakeForComposition(HWND owner) {
  if (Take() != Outcome::HeldElsewhere) return true;
  char text[512];
  wsprintf(text,
           "別の翠灯が書き込みの途中です。\n"
           "同じディレクトリの翠灯は、書く文のファイルを一つしか使えません。\n%s\n\n"
           "その書き込みを終えてから、もう一度始めてください。\n"
           "読むことはこのままできます。",
           App.TmpPath);
  MessageBox(owner, text, "書き込み中", MB_OK | MB_ICONEXCLAMATION);
  return false;
}

bool EndDialogWhileComposingElsewhere(HWND dialog, std::int16_t& ok) {
  CompositionLock probe;
  if (probe.TakeForComposition(App.MainWindow)) return false;
  ok = 0;
  EndProgramDialog(dialog);
  return true;
}

void CompositionLock::RemoveAndRelease() {
  char path[81];
  OFSTRUCT info;
  if (file_ != HFILE_ERROR && LockFilePath(path)) OpenFile(path, &info, OF_DELETE);
  Release();
}

void CompositionWriter::Put(std::string_view bytes) {
  // An empty piece must not reach _lwrite, where a count of 0 truncates or extends the file to the
  // current position.
  if (failed || bytes.empty()) return;
  const UINT count = static_cast<UINT>(bytes.size());
  // A short count sets failed just as an error does, and later pieces are then dropped.
  failed = _lwrite(file, bytes.data(), count) != count;
}

HFILE CreateCompositionFile() {
  OFSTRUCT info;
  return OpenReplacementEx(App.TmpPath, REPLACE_NAME_ITSELF, &info);
}

bool CommitCompositionFile(HWND owner, HFILE file, bool written) {
  if (!written) _lclose(file);
  if (written && CommitReplacement(file) != FALSE) {
    App.CompositionWritten = 1;
    return true;
  }
  ReportCompositionWriteFailure(owner);
  return false;
}

void ReportNoCompositionFile(HWND owner) {
  char text[512];
  if (App.TmpPath[0] == '\0') {
    wsprintf(text, "書く文のファイルは、ログを開くと決まります。先にログを開いてください。");
  } else {
    char reason[192];
    LastErrorReason(reason);
    wsprintf(text, "Not found file\n書く文のファイルを作れませんでした。\n%s\n%s", App.TmpPath,
             reason);
  }
  MessageBox(owner, text, "File Open4", MB_OK);
}

void DeleteCompositionFile() {
  if (App.TmpPath[0] == '\0' || !App.CompositionWritten) return;
  CompositionLock lock;
  if (lock.Take() == CompositionLock::Outcome::HeldElsewhere) return;
  OFSTRUCT info;
  OpenFile(App.TmpPath, &info, OF_DELETE);
  lock.RemoveAndRelease();
}

}  // namespace velna
