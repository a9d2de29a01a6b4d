// The read-only attribute: the permission bits that apply to the process.
#include "kernel/read_only.h"

#include <unistd.h>

#include <algorithm>

namespace plat::kernel {

Credentials current_credentials() {
  Credentials who;
  // The effective ids, not the real ones, decide what the process may write.
  who.user = ::geteuid();
  who.group = ::getegid();
  gid_t groups[256];
  const int count = ::getgroups(256, groups);
  if (count > 0) who.groups.assign(groups, groups + count);
  return who;
}

bool denies_writing(const struct stat& st, const Credentials& who) {
  // The owner's bit alone decides for the owner: mode 0464 denies writing here even though the
  // group may write.
  if (st.st_uid == who.user) return (st.st_mode & S_IWUSR) == 0;
  // The effective group is tested separately because getgroups may leave it out of its list.
  const bool in_group = st.st_gid == who.group || std::find(who.groups.begin(), who.groups.end(),
                                                            st.st_gid) != who.groups.end();
  return (st.st_mode & (in_group ? S_IWGRP : S_IWOTH)) == 0;
}

bool denies_writing(const struct stat& st) { return denies_writing(st, current_credentials()); }

}  // namespace plat::kernel
