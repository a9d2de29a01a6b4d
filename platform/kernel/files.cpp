// OpenFile and the handle-based file functions. Reads are served from a
// read-ahead window kept in each handle; writes keep every window of the
// same file exact. Only regular files are opened, never blocking on a FIFO.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "kernel/codepage.h"
#include "kernel/errors.h"
#include "kernel/host_io.h"
#include "kernel/kernel.h"
#include "kernel/kernel_state.h"
#include "kernel/read_only.h"
#include "kernel/replacement.h"
#include "kernel/sjis.h"

namespace plat::kernel {
namespace {

// A 32 KiB window stays in the first-level cache of most processors.
constexpr std::int64_t kWindowSize = 32 * 1024;
constexpr std::int64_t kFirstWindowSize = 4 * 1024;
constexpr std::int64_t kWindowAlign = 4096;
constexpr UINT kAccessMask = 0x0003;

OpenFileEntry* entry_of(HFILE file) {
  auto& files = state().files;
  if (file < 1 || static_cast<std::size_t>(file) > files.size()) return nullptr;
  return files[static_cast<std::size_t>(file) - 1].get();
}

HFILE add_entry(std::unique_ptr<OpenFileEntry> entry) {
  auto& files = state().files;
  auto slot = std::find(files.begin(), files.end(), nullptr);
  if (slot == files.end()) slot = files.insert(files.end(), nullptr);
  *slot = std::move(entry);
  return static_cast<HFILE>(slot - files.begin()) + 1;
}

// Fills `info` and, for a failure, GetLastError's code.
void fill_info(OFSTRUCT* info, LPCSTR path, UINT error) {
  if (error != 0) SetLastError(error);
  if (info == nullptr) return;
  info->cBytes = static_cast<BYTE>(sizeof(OFSTRUCT) < 255 ? sizeof(OFSTRUCT) : 255);
  info->fFixedDisk = 1;
  info->nErrCode = error;
  std::string full;
  if (path != nullptr && path[0] != '/') {
    char cwd[4096];
    std::string cwd_cp932;
    if (::getcwd(cwd, sizeof cwd) != nullptr && utf8_to_cp932(cwd, cwd_cp932)) {
      full = cwd_cp932;
      if (full.empty() || full.back() != '/') full += '/';
    }
  }
  if (path != nullptr) full += path;
  sjis::copy_bounded(info->szPathName, OFS_MAXPATHNAME, full);
}

// Reads `count` bytes at `offset` from the host, retrying short reads.
// Returns the bytes read or -1.
std::int64_t host_read(int fd, char* buffer, std::int64_t count, std::int64_t offset) {
  std::int64_t done = 0;
  while (done < count) {
    ++state().host_reads;
    const ssize_t n = host::pread(fd, buffer + done, static_cast<std::size_t>(count - done),
                                  static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    if (n == 0) break;
    done += n;
  }
  return done;
}

std::int64_t align_down(std::int64_t offset) { return offset - offset % kWindowAlign; }
std::int64_t align_up(std::int64_t offset) { return align_down(offset + kWindowAlign - 1); }

// Places the window over [at, at + count). Reading on from the window
// doubles the read-ahead up to kWindowSize; a jump elsewhere starts again
// small, so that scattered reads do not each fetch a whole window. Reading
// backwards keeps the bytes before the request, otherwise the bytes after it.
// Either way the whole request lies in the window, so a line read across
// its end does not make the next line's read fetch the old place again.
bool refill_window(OpenFileEntry& f, std::int64_t at, std::int64_t count) {
  const std::int64_t old_end = f.window_start + static_cast<std::int64_t>(f.window.size());
  const bool reading_on = !f.window.empty() && at >= f.window_start - f.read_ahead && at <= old_end;
  f.read_ahead = reading_on ? std::min(kWindowSize, 2 * f.read_ahead) : kFirstWindowSize;
  std::int64_t start = align_down(at);
  if (!f.window.empty() && at < f.window_start) {
    start = std::min(start, std::max<std::int64_t>(0, align_up(at + count) - f.read_ahead));
  }
  const std::int64_t size = std::max(start + f.read_ahead, align_up(at + count)) - start;
  f.window.resize(static_cast<std::size_t>(size));
  const std::int64_t n = host_read(f.fd, f.window.data(), size, start);
  if (n < 0) {
    f.window.clear();
    return false;
  }
  f.window.resize(static_cast<std::size_t>(n));
  f.window_start = start;
  return true;
}

// Brings every window over the written range of this file up to date.
void update_windows(const OpenFileEntry& writer, const char* data, std::int64_t count,
                    std::int64_t offset) {
  for (auto& other : state().files) {
    if (!other || other->device != writer.device || other->inode != writer.inode) continue;
    const std::int64_t window_end =
        other->window_start + static_cast<std::int64_t>(other->window.size());
    const std::int64_t from = std::max(offset, other->window_start);
    const std::int64_t to = std::min(offset + count, window_end);
    if (from < to) {
      std::memcpy(other->window.data() + (from - other->window_start), data + (from - offset),
                  static_cast<std::size_t>(to - from));
    }
    // A window that ended at the old end of file does not know the new bytes.
    if (offset + count > window_end && window_end - other->window_start < kWindowSize) {
      other->window.clear();
    }
  }
}

// A symbolic link is never read-only; deleting it removes only the link.
bool is_read_only(const std::string& host) {
  struct stat st {};
  return ::lstat(host.c_str(), &st) == 0 && !S_ISLNK(st.st_mode) && denies_writing(st);
}

// Whether `path` still names the file open in `f`.
bool names_file(const std::string& path, const OpenFileEntry& f) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && st.st_dev == f.device && st.st_ino == f.inode;
}

// Keeps the lock just taken on `f` only while its path still names the
// file: a writer that replaced or removed it meanwhile leaves the lock
// guarding nothing, so it is given up.
bool keep_lock_if_named(const OpenFileEntry& f) {
  if (f.host_path.empty() || names_file(f.host_path, f)) return true;
  host::flock(f.fd, LOCK_UN);
  return false;
}

// Forgets what every handle of this file read ahead.
void clear_windows(std::uint64_t device, std::uint64_t inode) {
  for (auto& other : state().files) {
    if (other && other->device == device && other->inode == inode) other->window.clear();
  }
}

// Opens a regular host file with `flags` and gives it a handle; `info`
// tells the outcome.
HFILE open_entry(LPCSTR path, const std::string& host, int flags, OFSTRUCT* info) {
  struct stat st {};
  const int fd = host::open_regular(host.c_str(), flags, 0666, st);
  if (fd < 0) {
    fill_info(info, path, error_code_of(errno));
    return HFILE_ERROR;
  }
  fill_info(info, path, 0);
  auto entry = std::make_unique<OpenFileEntry>();
  entry->fd = fd;
  entry->readable = (flags & O_ACCMODE) != O_WRONLY;
  entry->writable = (flags & O_ACCMODE) != O_RDONLY;
  entry->device = st.st_dev;
  entry->inode = st.st_ino;
  entry->host_path = host;
  // The file was emptied under any other handle's window.
  if (flags & O_TRUNC) clear_windows(entry->device, entry->inode);
  return add_entry(std::move(entry));
}

}  // namespace
}  // namespace plat::kernel

using namespace plat::kernel;

HFILE OpenFile(LPCSTR path, OFSTRUCT* info, UINT style) {
  std::string host;
  if (path == nullptr || path[0] == '\0' || !cp932_to_utf8(path, host)) {
    fill_info(info, path, ERROR_FILE_NOT_FOUND);
    return HFILE_ERROR;
  }
  if (style & OF_DELETE) {
    if (is_read_only(host)) {
      fill_info(info, path, ERROR_ACCESS_DENIED);
      return HFILE_ERROR;
    }
    if (::unlink(host.c_str()) != 0) {
      fill_info(info, path, error_code_of(errno));
      return HFILE_ERROR;
    }
    fill_info(info, path, 0);
    return 1;
  }

  int flags = O_RDONLY;
  const UINT access = style & kAccessMask;
  if (access == OF_WRITE) flags = O_WRONLY;
  if (access == OF_READWRITE || ((style & OF_CREATE) && access == OF_READ)) flags = O_RDWR;
  if (style & OF_EXIST) flags = O_RDONLY;
  if ((style & OF_CREATE) && !(style & OF_EXIST)) flags |= O_CREAT | O_TRUNC;
  // A read-only file is refused for writing whatever privileges the process has.
  struct stat st {};
  if ((flags & O_ACCMODE) != O_RDONLY && ::stat(host.c_str(), &st) == 0 && denies_writing(st)) {
    fill_info(info, path, ERROR_ACCESS_DENIED);
    return HFILE_ERROR;
  }

  const HFILE handle = open_entry(path, host, flags, info);
  if (handle != HFILE_ERROR && (style & OF_EXIST)) _lclose(handle);
  return handle;
}

UINT _lread(HFILE file, void* buffer, UINT count) {
  OpenFileEntry* f = entry_of(file);
  if (f == nullptr || !f->readable || (buffer == nullptr && count > 0)) return LREAD_ERROR;
  char* out = static_cast<char*>(buffer);
  const std::int64_t at = f->position;
  const std::int64_t wanted = count;
  if (wanted == 0) return 0;
  if (wanted >= kWindowSize) {
    // Large reads bypass the window.
    const std::int64_t n = host_read(f->fd, out, wanted, at);
    if (n < 0) return LREAD_ERROR;
    f->position += n;
    return static_cast<UINT>(n);
  }
  std::int64_t window_end = f->window_start + static_cast<std::int64_t>(f->window.size());
  if (at < f->window_start || at + wanted > window_end) {
    if (!refill_window(*f, at, wanted)) return LREAD_ERROR;
    window_end = f->window_start + static_cast<std::int64_t>(f->window.size());
  }
  // A short window has reached the end of the file.
  const std::int64_t n = std::clamp<std::int64_t>(window_end - at, 0, wanted);
  if (n > 0) {
    std::memcpy(out, f->window.data() + (at - f->window_start), static_cast<std::size_t>(n));
  }
  f->position += n;
  return static_cast<UINT>(n);
}

UINT _lwrite(HFILE file, const void* buffer, UINT count) {
  OpenFileEntry* f = entry_of(file);
  if (f == nullptr || !f->writable || (buffer == nullptr && count > 0)) {
    return static_cast<UINT>(HFILE_ERROR);
  }
  const char* data = static_cast<const char*>(buffer);
  std::int64_t done = 0;
  while (done < count) {
    const ssize_t n = host::pwrite(f->fd, data + done, static_cast<std::size_t>(count - done),
                                   static_cast<off_t>(f->position + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      set_last_host_error(errno);
      break;
    }
    done += n;
  }
  update_windows(*f, data, done, f->position);
  f->position += done;
  if (done == 0 && count > 0) return static_cast<UINT>(HFILE_ERROR);
  return static_cast<UINT>(done);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  OpenFileEntry* f = entry_of(file);
  if (f == nullptr) return -1;
  std::int64_t base = 0;
  switch (origin) {
    case FILE_BEGIN:
      break;
    case FILE_CURRENT:
      base = f->position;
      break;
    case FILE_END: {
      struct stat st {};
      if (::fstat(f->fd, &st) != 0) return -1;
      base = st.st_size;
      break;
    }
    default:
      return -1;
  }
  const std::int64_t target = base + offset;
  if (target < 0 || target > 0x7FFFFFFF) return -1;
  f->position = target;
  return static_cast<LONG>(target);
}

namespace plat::kernel {
namespace {

FILETIME file_time(const struct timespec& time) {
  // Seconds from 1601 to 1970.
  constexpr std::int64_t kEpochDifference = 11644473600;
  const std::int64_t ticks = (time.tv_sec + kEpochDifference) * 10'000'000 + time.tv_nsec / 100;
  return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// The times and size of a file, as BY_HANDLE_FILE_INFORMATION and
// WIN32_FIND_DATA both carry them.
template <typename Info>
void set_times_and_size(Info& info, const struct stat& st) {
  info.ftLastAccessTime = file_time(st.st_atim);
  info.ftLastWriteTime = file_time(st.st_mtim);
  const auto size = static_cast<std::uint64_t>(st.st_size);
  info.nFileSizeHigh = static_cast<DWORD>(size >> 32);
  info.nFileSizeLow = static_cast<DWORD>(size);
}

}  // namespace
}  // namespace plat::kernel

BOOL GetFileInformationByHandle(HFILE file, BY_HANDLE_FILE_INFORMATION* info) {
  OpenFileEntry* f = entry_of(file);
  struct stat st {};
  if (f == nullptr || info == nullptr || ::fstat(f->fd, &st) != 0) return FALSE;
  const auto device = static_cast<std::uint64_t>(st.st_dev);
  const auto index = static_cast<std::uint64_t>(st.st_ino);
  *info = BY_HANDLE_FILE_INFORMATION{};
  info->dwFileAttributes = denies_writing(st) ? FILE_ATTRIBUTE_READONLY : FILE_ATTRIBUTE_NORMAL;
  set_times_and_size(*info, st);
  info->dwVolumeSerialNumber = static_cast<DWORD>(device ^ (device >> 32));
  info->nNumberOfLinks = static_cast<DWORD>(st.st_nlink);
  info->nFileIndexHigh = static_cast<DWORD>(index >> 32);
  info->nFileIndexLow = static_cast<DWORD>(index);
  return TRUE;
}

// The worker threads' files pass no fault seam and count no host reads:
// both live in the platform's state, which only the window thread touches.
BOOL OpenThreadFile(LPCSTR path, THREADFILE* file) {
  std::string host;
  if (path == nullptr || file == nullptr || !cp932_to_utf8(path, host)) return FALSE;
  struct stat st {};
  const int fd = host::open_regular_unseamed(host.c_str(), O_RDONLY, 0, st);
  if (fd < 0) return FALSE;
  file->descriptor = fd;
  return TRUE;
}

UINT ReadThreadFile(const THREADFILE* file, std::int64_t offset, void* buffer, UINT count) {
  if (file == nullptr || file->descriptor < 0 || offset < 0 || buffer == nullptr)
    return LREAD_ERROR;
  char* const bytes = static_cast<char*>(buffer);
  UINT done = 0;
  while (done < count) {
    const ssize_t n =
        ::pread(file->descriptor, bytes + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return LREAD_ERROR;
    done += static_cast<UINT>(n);
    // A regular file reads short only at its end: no second read to learn it.
    if (n == 0 || done < count) break;
  }
  return done;
}

void CloseThreadFile(THREADFILE* file) {
  if (file == nullptr || file->descriptor < 0) return;
  ::close(file->descriptor);
  file->descriptor = -1;
}

BOOL ListDirectory(LPCSTR directory, DIRECTORYENTRYPROC each, void* context) {
  std::string host;
  if (directory == nullptr || each == nullptr || !cp932_to_utf8(directory, host)) return FALSE;
  DIR* listing = ::opendir(host.empty() ? "." : host.c_str());
  if (listing == nullptr) return FALSE;
  bool readable = true;
  const Credentials who = current_credentials();
  for (;;) {
    errno = 0;
    const dirent* entry = ::readdir(listing);
    if (entry == nullptr) {
      readable = errno == 0;
      break;
    }
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string cp932;
    if (!utf8_to_cp932(name, cp932) || cp932.size() >= MAX_PATH) continue;
    struct stat st {};
    if (::fstatat(::dirfd(listing), entry->d_name, &st, 0) != 0) {
      // A directory that can be listed but not searched: none of its files
      // can be opened either. A link into a directory that the user cannot
      // search leads nowhere for this user, as a dangling link does.
      if (errno == EACCES &&
          ::fstatat(::dirfd(listing), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        readable = false;
        break;
      }
      continue;
    }
    WIN32_FIND_DATA found;
    found.dwFileAttributes = S_ISDIR(st.st_mode)       ? FILE_ATTRIBUTE_DIRECTORY
                             : !S_ISREG(st.st_mode)    ? FILE_ATTRIBUTE_DEVICE
                             : denies_writing(st, who) ? FILE_ATTRIBUTE_READONLY
                                                       : FILE_ATTRIBUTE_NORMAL;
    set_times_and_size(found, st);
    std::memcpy(found.cFileName, cp932.data(), cp932.size());
    if (!each(&found, context)) break;
  }
  ::closedir(listing);
  return readable ? TRUE : FALSE;
}

HFILE _lclose(HFILE file) {
  if (entry_of(file) == nullptr) return HFILE_ERROR;
  state().files[static_cast<std::size_t>(file) - 1].reset();
  return 0;
}

BOOL _lflush(HFILE file) {
  OpenFileEntry* f = entry_of(file);
  return f != nullptr && host::fsync(f->fd) == 0 ? TRUE : FALSE;
}

BOOL _ltruncate(HFILE file, LONG length) {
  OpenFileEntry* f = entry_of(file);
  if (f == nullptr || !f->writable || length < 0) return FALSE;
  if (host::ftruncate(f->fd, length) != 0) return FALSE;
  clear_windows(f->device, f->inode);
  return TRUE;
}

BOOL _llock(HFILE file) {
  OpenFileEntry* f = entry_of(file);
  return f != nullptr && host::flock(f->fd, LOCK_EX | LOCK_NB) == 0 && keep_lock_if_named(*f)
             ? TRUE
             : FALSE;
}

BOOL _llockwait(HFILE file, DWORD timeout) {
  OpenFileEntry* f = entry_of(file);
  if (f == nullptr) return FALSE;
  constexpr long kPollNanoseconds = 5'000'000;
  const DWORD start = GetTickCount();
  for (;;) {
    if (host::flock(f->fd, LOCK_EX | LOCK_NB) == 0) break;
    if (errno != EWOULDBLOCK || GetTickCount() - start >= timeout) {
      set_last_host_error(errno);
      return FALSE;
    }
    const struct timespec pause { 0, kPollNanoseconds };
    ::nanosleep(&pause, nullptr);
  }
  if (keep_lock_if_named(*f)) return TRUE;
  SetLastError(ERROR_FILE_NOT_FOUND);
  return FALSE;
}

BOOL _lunlock(HFILE file) {
  OpenFileEntry* f = entry_of(file);
  return f != nullptr && host::flock(f->fd, LOCK_UN) == 0 ? TRUE : FALSE;
}

BOOL _lsamefile(HFILE first, HFILE second) {
  const OpenFileEntry* a = entry_of(first);
  const OpenFileEntry* b = entry_of(second);
  return a != nullptr && b != nullptr && a->device == b->device && a->inode == b->inode ? TRUE
                                                                                        : FALSE;
}

HFILE CreateFileAnew(LPCSTR path, OFSTRUCT* info) {
  std::string host;
  if (path == nullptr || path[0] == '\0' || !cp932_to_utf8(path, host)) {
    fill_info(info, path, ERROR_FILE_NOT_FOUND);
    return HFILE_ERROR;
  }
  struct stat st {};
  if (::lstat(host.c_str(), &st) == 0) {
    // A directory is never removed; a read-only file refuses as creating over it would.
    if (S_ISDIR(st.st_mode) || is_read_only(host)) {
      fill_info(info, path, ERROR_ACCESS_DENIED);
      return HFILE_ERROR;
    }
    if (::unlink(host.c_str()) != 0 && errno != ENOENT) {
      fill_info(info, path, error_code_of(errno));
      return HFILE_ERROR;
    }
  }
  // O_EXCL: whatever appeared in the path meanwhile is not written through.
  return open_entry(path, host, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, info);
}

BOOL PathsNameSameFile(LPCSTR first, LPCSTR second) {
  std::string a;
  std::string b;
  if (first == nullptr || second == nullptr || !cp932_to_utf8(first, a) ||
      !cp932_to_utf8(second, b) || a.empty() || b.empty()) {
    return FALSE;
  }
  struct stat sa {};
  struct stat sb {};
  const bool a_exists = ::stat(a.c_str(), &sa) == 0;
  const bool b_exists = ::stat(b.c_str(), &sb) == 0;
  if (a_exists || b_exists) {
    return a_exists && b_exists && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? TRUE : FALSE;
  }
  // Neither exists: a link left dangling names what it would create.
  if (!follow_links(a) || !follow_links(b)) return FALSE;
  const auto split = [](const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::pair<std::string, std::string>(".", path)
                                      : std::pair<std::string, std::string>(
                                            path.substr(0, slash + 1), path.substr(slash + 1));
  };
  const auto [dir_a, name_a] = split(a);
  const auto [dir_b, name_b] = split(b);
  if (name_a != name_b || ::stat(dir_a.c_str(), &sa) != 0 || ::stat(dir_b.c_str(), &sb) != 0)
    return FALSE;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino ? TRUE : FALSE;
}

HFILE OpenReplacement(LPCSTR path, OFSTRUCT* info) { return OpenReplacementEx(path, 0, info); }

HFILE OpenReplacementEx(LPCSTR path, UINT flags, OFSTRUCT* info) {
  std::string host;
  if (path == nullptr || path[0] == '\0' || !cp932_to_utf8(path, host)) {
    fill_info(info, path, ERROR_FILE_NOT_FOUND);
    return HFILE_ERROR;
  }
  const ReplacementRules rules{.follow_links = (flags & REPLACE_NAME_ITSELF) == 0,
                               .new_file_only = (flags & REPLACE_NEW_FILE) != 0};
  Replacement replacement;
  struct stat st {};
  if (!begin_replacement(host, replacement, rules) || ::fstat(replacement.fd, &st) != 0) {
    const int error = errno;
    abandon_replacement(replacement);
    // Nothing stands at the path: it is the directory that is missing.
    fill_info(info, path, error == ENOENT ? ERROR_PATH_NOT_FOUND : error_code_of(error));
    return HFILE_ERROR;
  }
  fill_info(info, path, 0);
  auto entry = std::make_unique<OpenFileEntry>();
  entry->fd = replacement.fd;
  entry->readable = true;
  entry->writable = true;
  entry->device = st.st_dev;
  entry->inode = st.st_ino;
  entry->replacement_temp = std::move(replacement.temp);
  entry->replacement_target = std::move(replacement.target);
  entry->replacement_new_file_only = replacement.new_file_only;
  return add_entry(std::move(entry));
}

void RemoveAbandonedReplacements(const LPCSTR* paths, int count) {
  std::vector<std::string> targets;
  for (int i = 0; paths != nullptr && i < count; ++i) {
    std::string host;
    if (paths[i] == nullptr || paths[i][0] == '\0' || !cp932_to_utf8(paths[i], host) ||
        !follow_links(host))
      continue;
    targets.push_back(std::move(host));
  }
  remove_leftovers(targets);
}

BOOL CommitReplacement(HFILE file) {
  OpenFileEntry* f = entry_of(file);
  if (f == nullptr) return FALSE;
  if (f->replacement_temp.empty()) {
    _lclose(file);
    return FALSE;
  }
  Replacement replacement{std::move(f->replacement_target), std::move(f->replacement_temp), f->fd,
                          f->replacement_new_file_only};
  f->replacement_temp.clear();
  f->fd = -1;
  _lclose(file);
  if (commit_replacement(replacement)) return TRUE;
  set_last_host_error(errno);
  return FALSE;
}
