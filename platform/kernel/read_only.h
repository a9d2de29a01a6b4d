// The read-only attribute of this platform's files, from their permission
// bits and the process's credentials.
#pragma once

#include <sys/stat.h>

#include <vector>

namespace plat::kernel {

// Who the process is, for denies_writing: learned once for many files.
struct Credentials {
  uid_t user = 0;
  gid_t group = 0;
  std::vector<gid_t> groups;
};
Credentials current_credentials();

// The read-only attribute of this platform: the file's permission bits give
// the user no write access (privileges that override them do not count).
bool denies_writing(const struct stat& st);
bool denies_writing(const struct stat& st, const Credentials& who);

}  // namespace plat::kernel
