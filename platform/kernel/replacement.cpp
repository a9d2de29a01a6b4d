// Replacing files atomically through a temporary file beside them, and
// removing the temporary files that killed writers left behind.
#include "kernel/replacement.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <map>
#include <string_view>

#include "kernel/host_io.h"
#include "kernel/kernel_state.h"
#include "kernel/read_only.h"

namespace plat::kernel {
namespace {

// Writes new content beside a file and swaps it in by rename. begin_replacement resolves the links
// first, because the temporary file's name and directory come from the resolved path, then sweeps
// leftovers and fills a Replacement with the two paths and the open descriptor. The caller writes
// through that descriptor and ends with commit_replacement or abandon_replacement. The sweep
// consults the kernel state's open files, so that a replacement this process is still writing is
// not taken for a leftover.
constexpr int kMaxLinks = 40;
constexpr std::string_view kTempMarker = ".tmp-";  // name.tmp-PID-XXXXXX
constexpr std::size_t kTempUniqueLength = 6;

std::string directory_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

std::string name_of(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool follow_links(std::string& path) {
  for (int hops = 0; hops < kMaxLinks; ++hops) {
    struct stat st {};
    // A path that does not exist also ends the walk with success, so a link to a file not yet
    // created yields the name to create.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
    std::string target(4096, '\0');
    const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
    // A completely filled buffer may hold a cut target, so it counts as a failure.
    if (n <= 0 || static_cast<std::size_t>(n) == target.size()) return false;
    target.resize(static_cast<std::size_t>(n));
    // A relative target is read from the link's own directory: a/b pointing to c becomes a/c.
    path = target.front() == '/' ? target : directory_of(path) + target;
  }
  errno = ELOOP;
  return false;
}

namespace {

bool open_in_this_process(const std::string& temp) {
  for (const auto& file : state().files) {
    if (file && file->replacement_temp == temp) return true;
  }
  return false;
}

// The writer of a temporary file named name.tmp-PID-XXXXXX is gone when no
// process has that id, or when it is this process and the file is not one
// of its open replacements (the process runs one write at a time).
bool writer_is_gone(std::string_view suffix, const std::string& path) {
  const std::size_t dash = suffix.find('-');
  // For the suffix 123-AbCdEf the dash is at 3 and six characters follow it. Names of another
  // shape are left alone.
  if (dash == 0 || dash == std::string_view::npos || suffix.size() - dash - 1 != kTempUniqueLength)
    return false;
  long pid = 0;
  for (char c : suffix.substr(0, dash)) {
    // The limit is tested before multiplying, so the id stays at or below 999999999 and fits
    // pid_t.
    if (c < '0' || c > '9' || pid > 99999999) return false;
    pid = pid * 10 + (c - '0');
  }
  if (pid == ::getpid()) return !open_in_this_process(path);
  // Signal 0 only probes. A live process of another user fails with EPERM, not ESRCH, so its file
  // is kept.
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

namespace {

// The leftovers in `dir` of the files whose names, with the marker, are
// `prefixes`.
void remove_leftovers_in(const std::string& dir, const std::vector<std::string>& prefixes) {
  DIR* listing = ::opendir(dir.empty() ? "." : dir.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = ::readdir(listing)) {
    const std::string_view name = entry->d_name;
    for (const std::string& prefix : prefixes) {
      if (name.size() <= prefix.size() || !name.starts_with(prefix)) continue;
      const std::string path = dir + std::string(name);
      struct stat st {};
      if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) break;
      if (writer_is_gone(name.substr(prefix.size()), path)) {
        ::unlink(path.c_str());
        break;
      }
    }
  }
  ::closedir(listing);
}

}  // namespace

void remove_leftovers(const std::vector<std::string>& targets) {
  std::map<std::string, std::vector<std::string>> prefixes_by_directory;
  for (const std::string& target : targets) {
    prefixes_by_directory[directory_of(target)].push_back(name_of(target) +
                                                          std::string(kTempMarker));
  }
  for (const auto& [dir, prefixes] : prefixes_by_directory) remove_leftovers_in(dir, prefixes);
}

namespace {

mode_t default_mode() {
  // The mask can be read only by setting it, so the second call puts it back. With mask 022 the
  // result is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The permissions of the new file in place of what stands at `target`;
// false with errno set when that must not be replaced.
bool replacement_mode(const std::string& target, ReplacementRules rules, mode_t& mode) {
  mode = default_mode();
  struct stat st {};
  if (::lstat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (rules.new_file_only) {
    errno = EEXIST;
    return false;
  }
  // A link that is not followed is itself replaced, whatever it leads to.
  if (S_ISLNK(st.st_mode) && !rules.follow_links) return true;
  if (S_ISLNK(st.st_mode) && ::stat(target.c_str(), &st) != 0) return errno == ENOENT;
  if (!S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return false;
  }
  if (denies_writing(st)) {
    errno = EACCES;
    return false;
  }
  mode = st.st_mode & 07777;
  return true;
}

}  // namespace

bool begin_replacement(const std::string& host_path, Replacement& replacement,
                       ReplacementRules rules) {
  replacement = Replacement{};
  std::string target = host_path;
  if (rules.follow_links && !follow_links(target)) return false;
  mode_t mode = 0;
  if (!replacement_mode(target, rules, mode)) return false;
  remove_leftovers({target});
  std::string temp = target + std::string(kTempMarker) + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = host::make_temp(temp);
  if (fd < 0) return false;
  if (::fchmod(fd, mode) != 0) {
    const int error = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    errno = error;
    return false;
  }
  replacement.target = std::move(target);
  replacement.temp = std::move(temp);
  replacement.fd = fd;
  replacement.new_file_only = rules.new_file_only;
  return true;
}

bool commit_replacement(Replacement& replacement) {
  const bool flushed = host::fsync(replacement.fd) == 0;
  const bool closed = ::close(replacement.fd) == 0;
  replacement.fd = -1;
  if (!flushed || !closed ||
      (replacement.new_file_only
           ? host::rename_new(replacement.temp.c_str(), replacement.target.c_str())
           : host::rename(replacement.temp.c_str(), replacement.target.c_str())) != 0) {
    const int error = errno;
    ::unlink(replacement.temp.c_str());
    errno = error;
    return false;
  }
  // The rename itself reaches the disk with the directory.
  const std::string dir = directory_of(replacement.target);
  const int dir_fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir_fd >= 0) {
    host::fsync(dir_fd);
    ::close(dir_fd);
  }
  return true;
}

void abandon_replacement(Replacement& replacement) {
  if (replacement.fd >= 0) ::close(replacement.fd);
  replacement.fd = -1;
  if (!replacement.temp.empty()) ::unlink(replacement.temp.c_str());
}

}  // namespace plat::kernel
