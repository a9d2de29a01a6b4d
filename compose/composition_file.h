// The composition file "tmp.txt" beside the program, handed to the editor.
#pragma once

namespace velna {

// Deletes the composition file named by TmpPath; nothing happens while
// TmpPath is empty or the file does not exist.
void DeleteCompositionFile();

}  // namespace velna
