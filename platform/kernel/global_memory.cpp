// Global memory blocks behind 16-bit handles. Blocks never move, so a lock
// simply counts and returns the block's address.
#include <cstring>

#include "kernel/kernel.h"
#include "kernel/kernel_state.h"

using namespace plat::kernel;

namespace {
// Bytes of a block allocated without GMEM_ZEROINIT: not zero, so that a
// reliance on zeros that were never asked for shows at once.
constexpr unsigned char kUninitialisedByte = 0xA5;
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, DWORD bytes) {
  State& s = state();
  if (s.allocations_until_failure > 0 && --s.allocations_until_failure == 0) return HGLOBAL();
  if (bytes == 0 || s.global_blocks.size() >= 0xFFFF) return HGLOBAL();
  while (s.next_global == 0 || s.global_blocks.contains(s.next_global)) ++s.next_global;
  const WORD handle = s.next_global++;
  GlobalBlock& block = s.global_blocks[handle];
  block.bytes.assign(bytes, (flags & GMEM_ZEROINIT) ? 0 : kUninitialisedByte);
  return HGLOBAL(handle);
}

void* GlobalLock(HGLOBAL memory) {
  auto it = state().global_blocks.find(memory.value);
  if (it == state().global_blocks.end()) return nullptr;
  ++it->second.lock_count;
  return it->second.bytes.data();
}

// Returns TRUE while the block is still locked, as the original does.
BOOL GlobalUnlock(HGLOBAL memory) {
  auto it = state().global_blocks.find(memory.value);
  if (it == state().global_blocks.end() || it->second.lock_count == 0) return FALSE;
  return --it->second.lock_count > 0 ? TRUE : FALSE;
}

// Returns null on success and the handle itself when it was not a block.
HGLOBAL GlobalFree(HGLOBAL memory) {
  return state().global_blocks.erase(memory.value) > 0 ? HGLOBAL() : memory;
}

DWORD GlobalSize(HGLOBAL memory) {
  auto it = state().global_blocks.find(memory.value);
  return it == state().global_blocks.end() ? 0 : static_cast<DWORD>(it->second.bytes.size());
}
