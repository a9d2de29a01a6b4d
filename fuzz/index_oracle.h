// The reference index build of the differential fuzz target: pass 1 reads
// each 256-byte chunk on its own, as the chunk rule states it.
#pragma once

#include <cstdint>

#include "win.h"

namespace velna::oracle {

// Builds App's index and board list from the open `file` (closed
// afterwards) as BuildMessageIndexOf does, and tells the same losses.
std::int16_t BuildChunkIndexOf(HWND owner, HFILE file, std::int32_t offset_limit);

}  // namespace velna::oracle
