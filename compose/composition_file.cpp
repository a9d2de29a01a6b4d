// The composition file's removal when the program ends.
#include "compose/composition_file.h"

#include "state/app_state.h"

namespace velna {

void DeleteCompositionFile() {
  if (App.TmpPath[0] == '\0') return;
  OFSTRUCT info;
  OpenFile(App.TmpPath, &info, OF_DELETE);
}

}  // namespace velna
