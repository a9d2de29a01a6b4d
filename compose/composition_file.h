// The composition file "tmp.txt" beside the program: written by each
// composition, handed to the editor, deleted when the program ends.
#pragma once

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

// Creates the composition file TmpPath anew and empty for writing: whatever
// stood in its place (a symbolic link, another name of some file) is
// removed, not written through. HFILE_ERROR when it cannot be created.
HFILE CreateCompositionFile();

// Tells the user that the composition file could not be written in full.
void ReportCompositionWriteFailure(HWND owner);

// Deletes the composition file named by TmpPath; nothing happens while
// TmpPath is empty or the file does not exist.
void DeleteCompositionFile();

}  // namespace velna
