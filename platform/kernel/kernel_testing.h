// Seams for tests of the program and of the platform: a simulated module
// path, forced global-memory and file-operation failures and the count of
// host reads.
#pragma once

#include <cstdint>
#include <string>

namespace plat::kernel::testing {

// GetModuleFileName takes this host (UTF-8) path for the executable's.
void set_module_path(const std::string& host_path);
void clear_module_path();

// The n-th GlobalAlloc from now fails (n = 1: the next one); 0 disarms.
void fail_nth_allocation(int n);

// The kinds of host file operation that the file fault seam can fail. Every
// file function of the kernel (OpenFile, _lread, _lwrite, _lflush,
// _ltruncate, _llock, OpenReplacement, CommitReplacement and the profile
// functions) does its host work through calls of these kinds:
//   kOpen      opening a file, and creating the temporary file of a replacement
//   kRead      each host read (_lread may make several, or none when the
//              read-ahead already holds the bytes)
//   kWrite     each host write
//   kFlush     each flush to the disk (a replacement flushes its file, then
//              its directory after the rename)
//   kRename    the rename that completes a replacement
//   kTruncate  _ltruncate
//   kLock      _llock
enum class FileOperation { kOpen, kRead, kWrite, kFlush, kRename, kTruncate, kLock };

// The n-th host operation of that kind from now fails with `error` (ENOSPC,
// EIO, EACCES, ...); n = 1: the next one; n <= 0 disarms. One failure is
// armed at a time; arming replaces the previous one. A failing write first
// stores half of its bytes (when it has two or more) and reports that short
// count, as a filling disk does; the retry on the same file then fails with
// the error too. To fail every call in turn:
//   for (int n = 1;; ++n) {
//     fail_nth_file_operation(FileOperation::kWrite, n, ENOSPC);
//     ... run the write under test ...
//     if (!file_failure_happened()) break;  // n is past the last write
//     ... check that the file is old or new and the user was told ...
//   }
void fail_nth_file_operation(FileOperation operation, int n, int error);
// True when the failure armed last has happened.
bool file_failure_happened();

// Host read calls made on behalf of _lread since the state was reset.
std::uint64_t host_read_count();

}  // namespace plat::kernel::testing
