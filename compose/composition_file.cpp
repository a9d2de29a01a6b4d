// Writing and removing the composition file.
#include "compose/composition_file.h"

#include "state/app_state.h"

namespace velna {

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
  return CreateFileAnew(App.TmpPath, &info);
}

void ReportCompositionWriteFailure(HWND owner) {
  char text[256];
  wsprintf(text,
           "書く文のファイルに書き込めませんでした（ディスクの空きがないか、読み書きのエラーです）"
           "。\n%s",
           App.TmpPath);
  MessageBox(owner, text, "tmp.txt", MB_OK);
}

void DeleteCompositionFile() {
  if (App.TmpPath[0] == '\0') return;
  OFSTRUCT info;
  OpenFile(App.TmpPath, &info, OF_DELETE);
}

}  // namespace velna
