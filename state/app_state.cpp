// The single AppState and the one-time allocation of the message index.
#include "state/app_state.h"

namespace velna {

AppState App;

namespace {

// Obtains one zero-filled block and keeps it locked for the whole run.
template <typename T>
T* ObtainTable(DWORD bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes);
  if (!block) return nullptr;
  return static_cast<T*>(GlobalLock(block));
}

}  // namespace

bool AllocateIndexTables() {
  App.MsgHeads = ObtainTable<HeadEntry>(sizeof(HeadEntry) * kMaxMessages);
  App.MsgInfos = ObtainTable<HeadEntry>(sizeof(HeadEntry) * kMaxMessages);
  App.MsgTitles = ObtainTable<TitleEntry>(sizeof(TitleEntry) * kMaxMessages);
  App.MsgOffsets = ObtainTable<std::int32_t>(sizeof(std::int32_t) * kMaxMessages);
  if (IndexTablesReady()) return true;
  // Whichever table is missing, no log may be indexed into the others.
  App.MsgHeads = nullptr;
  App.MsgInfos = nullptr;
  App.MsgTitles = nullptr;
  App.MsgOffsets = nullptr;
  MessageBox(nullptr, "Index Alloc Error", "ERROR", MB_OK);
  return false;
}

bool IndexTablesReady() { return App.MsgHeads && App.MsgInfos && App.MsgTitles && App.MsgOffsets; }

}  // namespace velna
