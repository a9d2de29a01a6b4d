// Atomic replacement of a file: the new content goes to a temporary file
// beside the target, which is flushed to the disk and renamed over it, so
// the target is always either old or new, never half written.
#pragma once

#include <string>

namespace plat::kernel {

struct Replacement {
  std::string target;  // host path with its symbolic links followed
  std::string temp;    // the temporary file beside the target
  int fd = -1;         // open for writing on temp
};

// Follows the chain of symbolic links that `path` names in place, so that
// it names what they lead to (which may not exist). False with errno set
// when a link cannot be read or the chain is too long.
bool follow_links(std::string& path);
// Removes the temporary files that dead writers of replacements of `target`
// (a path with its links followed) left beside it.
void remove_leftovers(const std::string& target);

// Follows symbolic links of `host_path` (the link's target is replaced, not
// the link), removes temporary files that writers which died left beside
// it, and creates the temporary file with the target's permissions (or the
// default ones for a new file). False with errno set; a target that exists
// and is not a regular file is refused.
bool begin_replacement(const std::string& host_path, Replacement& replacement);
// Flushes, closes and renames the temporary file over the target. On any
// failure the temporary file is removed and the target is unchanged.
bool commit_replacement(Replacement& replacement);
// Closes and removes the temporary file; the target is unchanged.
void abandon_replacement(Replacement& replacement);

}  // namespace plat::kernel
