// The composition file "tmp.txt" beside the program: written by each
// composition, handed to the editor, deleted when the program ends; and the
// lock that keeps copies of the program from using it at the same time.
#pragma once

#include <cstdint>
#include <string_view>

#include "win.h"

namespace velna {

// Writes all of `bytes` unless an earlier write of the same composition
// failed; `failed` tells afterwards whether everything was written.
struct CompositionWriter {
  HFILE file;
  bool failed = false;
  void Put(std::string_view bytes);
};

// Opens a new, empty composition file for writing, which takes the place of
// TmpPath only at CommitCompositionFile, all of it at once; _lclose instead
// discards it, leaving what stood there as it was. Whatever stands at
// TmpPath (a symbolic link, another name of some file) is then replaced,
// never written through. HFILE_ERROR when it cannot be created.
HFILE CreateCompositionFile();
// Puts the composition file in place of TmpPath and closes it when all of
// it was `written`, discards it otherwise; false after telling the user
// that it could not be written in full (TmpPath is then as it was).
bool CommitCompositionFile(HWND owner, HFILE file, bool written);

// Tells the user that the composition file could not be created ("File
// Open4"), with its path and the system's reason; before a log is opened,
// that a log must be opened first.
void ReportNoCompositionFile(HWND owner);

// A composition's hold on the composition file, from its first write to the
// end of the append or the decision to keep the text: an exclusive lock on
// the lock file "tmp.lck" beside it, which every copy of the program started
// from the same directory sees. The host drops the lock when the holder
// ends, however it ends, so a killed copy never blocks the others.
class CompositionLock {
 public:
  CompositionLock() = default;
  CompositionLock(const CompositionLock&) = delete;
  CompositionLock& operator=(const CompositionLock&) = delete;
  ~CompositionLock();

  // Takes the lock for a composition. False, after telling the user, when
  // another copy of the program holds it. Where no lock file can be made
  // (a read-only directory) the composition goes on without one: nothing
  // can be written there, and the composition file's creation tells so.
  bool TakeForComposition(HWND owner);

  enum class Outcome { Taken, HeldElsewhere, NoLockFile };
  Outcome Take();
  // Removes the lock file while still holding it, then lets it go.
  void RemoveAndRelease();

 private:
  void Release();
  HFILE file_ = HFILE_ERROR;
};

// The opening of a dialog that leads to a composition: while another copy
// of the program composes, that is told before anything is typed into the
// dialog, and the dialog ends at once with `ok` 0. True when it ended.
bool EndDialogWhileComposingElsewhere(HWND dialog, std::int16_t& ok);

// Deletes the composition file named by TmpPath, and the lock file with
// it, unless this copy never wrote it (a text another copy kept there) or
// another copy is composing in it; nothing happens while TmpPath is empty
// or the file does not exist.
void DeleteCompositionFile();

}  // namespace velna
