// Host file calls behind the fault seam: each asks the armed fault first and
// fails with its error when its turn has come.
#include "kernel/host_io.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "kernel/kernel_state.h"

namespace plat::kernel::host {
namespace {

using testing::FileOperation;

// The error to fail this call with, or 0 to carry it out.
int injected_error(FileOperation operation) {
  FileFault& fault = state().file_fault;
  if (fault.remaining == 0 || fault.operation != operation) return 0;
  // The count falls only on calls of the armed operation: with remaining at 3, two matching calls
  // go through and the third fails. It then rests at 0, which disarms the fault, so later calls
  // succeed.
  if (--fault.remaining > 0) return 0;
  fault.happened = true;
  return fault.error;
}

bool fail_with(int error) {
  if (error == 0) return false;
  errno = error;
  return true;
}

// A failing write stores half of its bytes first, as a filling disk does;
// the retry on the same descriptor then fails.
ssize_t faulty_write(int fd, const void* data, std::size_t count, off_t offset, bool positioned) {
  FileFault& fault = state().file_fault;
  const auto write_now = [&](std::size_t n) {
    return positioned ? ::pwrite(fd, data, n, offset) : ::write(fd, data, n);
  };
  // Settled before injected_error is asked, so the retry does not use up another turn of the
  // countdown. The next write on any descriptor clears the mark, but only one on the same
  // descriptor fails.
  if (fault.pending_write_fd >= 0) {
    const bool same = fault.pending_write_fd == fd;
    fault.pending_write_fd = -1;
    if (same) {
      errno = fault.error;
      return -1;
    }
  }
  const int error = injected_error(FileOperation::kWrite);
  if (error == 0) return write_now(count);
  // Half of a single byte is 0, so nothing could be stored first; such a write fails at once and
  // leaves no mark for a retry.
  if (count < 2) {
    errno = error;
    return -1;
  }
  fault.pending_write_fd = fd;
  return write_now(count / 2);
}

}  // namespace

int open_regular(const char* path, int flags, mode_t mode, struct stat& st) {
  // Asked before the open, so an injected failure neither creates nor truncates anything, whatever
  // `flags` holds.
  if (fail_with(injected_error(FileOperation::kOpen))) return -1;
  return open_regular_unseamed(path, flags, mode, st);
}

int open_regular_unseamed(const char* path, int flags, mode_t mode, struct stat& st) {
  const int fd = ::open(path, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  if (fd < 0) return -1;
  int error = 0;
  if (::fstat(fd, &st) != 0) {
    error = errno;
  } else if (!S_ISREG(st.st_mode)) {
    error = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
  } else if (::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0) {
    error = errno;
  }
  if (error == 0) return fd;
  ::close(fd);
  // Set after the close, which may itself change errno.
  errno = error;
  return -1;
}

int make_temp(std::string& name) {
  if (fail_with(injected_error(FileOperation::kOpen))) return -1;
  return ::mkostemp(name.data(), O_CLOEXEC);
}

ssize_t read(int fd, void* buffer, std::size_t count) {
  if (fail_with(injected_error(FileOperation::kRead))) return -1;
  return ::read(fd, buffer, count);
}

ssize_t pread(int fd, void* buffer, std::size_t count, off_t offset) {
  if (fail_with(injected_error(FileOperation::kRead))) return -1;
  return ::pread(fd, buffer, count, offset);
}

ssize_t pwrite(int fd, const void* data, std::size_t count, off_t offset) {
  return faulty_write(fd, data, count, offset, true);
}

bool write_all(int fd, const void* data, std::size_t count) {
  const char* bytes = static_cast<const char*>(data);
  while (count > 0) {
    // With a write fault due and 10 bytes to store, the first pass stores 5 and the second, on the
    // same descriptor, fails with the armed error. The offset 0 is ignored because the write is
    // not positioned.
    const ssize_t n = faulty_write(fd, bytes, count, 0, false);
    if (n < 0 && errno == EINTR) continue;
    // A result of 0 also ends the loop, which would otherwise spin without progress.
    if (n <= 0) return false;
    bytes += n;
    count -= static_cast<std::size_t>(n);
  }
  return true;
}

int fsync(int fd) {
  if (fail_with(injected_error(FileOperation::kFlush))) return -1;
  return ::fsync(fd);
}

int rename(const char* from, const char* to) {
  if (fail_with(injected_error(FileOperation::kRename))) return -1;
  return ::rename(from, to);
}

int rename_new(const char* from, const char* to) {
  if (fail_with(injected_error(FileOperation::kRename))) return -1;
  if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  // Only these two errors lead to the hard link; others, EEXIST among them, go straight to the
  // caller. link also refuses an existing `to`, so the fallback overwrites nothing.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  if (::link(from, to) != 0) return -1;
  ::unlink(from);
  return 0;
}

int ftruncate(int fd, off_t length) {
  if (fail_with(injected_error(FileOperation::kTruncate))) return -1;
  return ::ftruncate(fd, length);
}

int flock(int fd, int operation) {
  // Unlocking bypasses the seam, so it neither fails by injection nor counts towards an armed lock
  // fault.
  if ((operation & LOCK_UN) == 0 && fail_with(injected_error(FileOperation::kLock))) return -1;
  return ::flock(fd, operation);
}

}  // namespace plat::kernel::host
