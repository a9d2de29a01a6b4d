// Atomic replacement of a file: the new content goes to a temporary file
// beside the target, which is flushed to the disk and renamed over it, so
// the target is always either old or new, never half written.
#pragma once

#include <string>
#include <vector>

namespace plat::kernel {

// How a replacement treats what stands at its path.
struct ReplacementRules {
  // A symbolic link at the path is followed (its target is replaced);
  // otherwise the link itself is replaced by the new file.
  bool follow_links = true;
  // The path must not name anything, at the beginning nor at the commit: a
  // file that appeared meanwhile is kept and the commit fails with EEXIST.
  bool new_file_only = false;
};

struct Replacement {
  std::string target;  // host path, with its symbolic links followed by the rules
  std::string temp;    // the temporary file beside the target
  int fd = -1;         // open for writing on temp
  bool new_file_only = false;
};

// Follows the chain of symbolic links that `path` names in place, so that
// it names what they lead to (which may not exist). False with errno set
// when a link cannot be read or the chain is too long.
bool follow_links(std::string& path);
// Removes the temporary files that dead writers of replacements of the
// targets (paths with their links followed) left beside them, reading each
// directory once.
void remove_leftovers(const std::vector<std::string>& targets);

// Follows symbolic links of `host_path` as the rules say, removes temporary
// files that writers which died left beside it, and creates the temporary
// file with the target's permissions (or the default ones for a new file).
// False with errno set; a target that exists and is not a regular file, or
// is read-only (EACCES), is refused.
bool begin_replacement(const std::string& host_path, Replacement& replacement,
                       ReplacementRules rules = {});
// Flushes, closes and renames the temporary file over the target (for a new
// file only: puts it there only if nothing is there). On any failure the
// temporary file is removed and the target is unchanged.
bool commit_replacement(Replacement& replacement);
// Closes and removes the temporary file; the target is unchanged.
void abandon_replacement(Replacement& replacement);

}  // namespace plat::kernel
