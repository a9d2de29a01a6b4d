// A window of the log in memory, read in large blocks, for loops that look
// at the log a line at a time without a read per line; and a vector search
// for the next line that begins with a given byte.
#pragma once

#include <cstddef>
#include <cstdint>

#include "log/message_index.h"
#include "win.h"

namespace velna {

struct LogWindow {
  static constexpr std::size_t kBlockSize = 64 * 1024;
  // The bytes from `at` that Cover makes sure of: a piece of a line and the
  // byte before the next one.
  static constexpr std::int64_t kReach = 512;

  LogFile log;
  // block_size of them, and the padding that the vector searches run over
  // them may read: kPadding for NextLineStartingWith.
  char* bytes;
  std::int64_t start = 0;
  std::int64_t end = 0;  // one past the last byte held
  bool at_file_end = false;
  std::size_t block_size = kBlockSize;  // the bytes a block read asks for

  static constexpr std::size_t kPadding = 64;
  // Blocks are read from multiples of this, into `bytes` best aligned so.
  static constexpr std::int64_t kAlignment = 64;
};

// Whether the processor has the 32-byte vectors that the widest searches use.
bool WideVectorsAvailable();

// Makes the window hold the bytes from `at` on for `reach` bytes, or up to
// the end of the file; false after a read error.
bool Cover(LogWindow& window, std::int64_t at, std::int64_t reach = LogWindow::kReach);

// The first offset p with from <= p below the end of the file at which a
// line begins (the byte before it is LF) with the byte `first`, reading the
// log on through the window; the end of the file when there is none, -1
// after a read error. The byte at from - 1 must be in the file.
std::int64_t NextLineStartingWith(LogWindow& window, std::int64_t from, char first);

}  // namespace velna
