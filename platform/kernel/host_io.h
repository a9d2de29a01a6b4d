// The kernel's only calls of the host's file system for opening, reading,
// writing, flushing, renaming, truncating and locking. Each call passes the
// fault seam of kernel_testing.h first, so tests can make any of them fail.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <string>

namespace plat::kernel::host {

// Opens a regular file without ever blocking: a FIFO or a device is opened
// with O_NONBLOCK and then refused (EACCES) by the type of the opened
// descriptor, so nothing can be swapped in between. `st` receives the
// file's status. Returns the descriptor or -1 with errno set.
int open_regular(const char* path, int flags, mode_t mode, struct stat& st);
// open_regular without the fault seam, whose state only the window thread
// may touch: for files that worker threads open.
int open_regular_unseamed(const char* path, int flags, mode_t mode, struct stat& st);
// mkstemp: replaces the trailing XXXXXX of `name` and creates that file.
int make_temp(std::string& name);

ssize_t read(int fd, void* buffer, std::size_t count);
ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset);
ssize_t pwrite(int fd, const void* data, std::size_t count, off_t offset);
// Writes all of `count` bytes, retrying short writes; false on an error.
bool write_all(int fd, const void* data, std::size_t count);
int fsync(int fd);
int rename(const char* from, const char* to);
// Renames only when `to` names nothing (EEXIST otherwise), in one step: by
// renameat2's RENAME_NOREPLACE, or where the file system lacks it, by a
// hard link followed by the removal of `from`.
int rename_new(const char* from, const char* to);
int ftruncate(int fd, off_t length);
int flock(int fd, int operation);

}  // namespace plat::kernel::host
