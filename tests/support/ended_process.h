// The id of a process that has ended, for the tests of what a writer that
// died midway leaves behind.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

namespace velna::test {

// A child started and ended at once, and reaped: no process has its id
// until the system hands the id out again. -1 when none could be started.
inline pid_t EndedProcessId() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  if (pid > 0) ::waitpid(pid, nullptr, 0);
  return pid;
}

}  // namespace velna::test
