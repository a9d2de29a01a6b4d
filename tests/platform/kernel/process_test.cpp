// WinExec and IsTask: command-line splitting, error codes, the process
// table and reaping.
#include "kernel/process.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "kernel/kernel.h"
#include "support/host_file.h"
#include "temp_dir.h"

namespace {

using plat::kernel::children;
using plat::kernel::task_of_instance;
using velna::test::ReadBytes;
using velna::test::WriteBytes;

class ProcessTest : public TempDirTest {
 protected:
  // Waits up to two seconds for the task to end.
  bool wait_for_end(HTASK task) {
    for (int i = 0; i < 200; ++i) {
      if (!IsTask(task)) return true;
      ::usleep(10000);
    }
    return false;
  }
};

TEST_F(ProcessTest, StartsAndTracksChild) {
  const UINT instance = WinExec("sh -c \"sleep 0.2\"", 1);
  ASSERT_GT(instance, 32u);
  const HTASK task = task_of_instance(HINSTANCE(static_cast<WORD>(instance)));
  ASSERT_TRUE(task);
  EXPECT_NE(task, plat::kernel::kProgramTask);
  EXPECT_TRUE(IsTask(task));
  EXPECT_TRUE(plat::kernel::any_child_running());
  ASSERT_EQ(children().size(), 1u);
  EXPECT_EQ(children()[0].command_line_utf8, "sh -c \"sleep 0.2\"");
  EXPECT_TRUE(wait_for_end(task));
  EXPECT_FALSE(plat::kernel::any_child_running());
  // Reaped: no zombie is left behind.
  EXPECT_NE(::kill(children()[0].pid, 0), 0);

  const UINT second = WinExec("/bin/true", 1);
  ASSERT_GT(second, 32u);
  EXPECT_NE(second, instance);
  EXPECT_NE(task_of_instance(HINSTANCE(static_cast<WORD>(second))), task);
  EXPECT_TRUE(IsTask(plat::kernel::kProgramTask));
  EXPECT_EQ(task_of_instance(plat::kernel::kProgramInstance), plat::kernel::kProgramTask);
  EXPECT_FALSE(task_of_instance(HINSTANCE(999)));
  // The task of a started program is known whether or not it has a window.
  EXPECT_EQ(GetInstanceTask(HINSTANCE(static_cast<WORD>(instance))), task);
  EXPECT_FALSE(GetInstanceTask(plat::kernel::kProgramInstance));
  EXPECT_FALSE(GetInstanceTask(HINSTANCE(999)));
  EXPECT_FALSE(IsTask(HTASK()));
}

TEST_F(ProcessTest, QuotesGroupArgumentsWithoutAShell) {
  // Each argument on its own line shows how the command line was split.
  const std::string script = path("args.sh");
  WriteBytes(script, "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.out\"\n");
  const std::string japanese_dir = dir_ + "/\x93\xfa\x96\x7b";  // 日本
  const std::string line =
      "sh " + script + " plain \"two words\" a\"b c\"d \"\" $HOME *.txt " + japanese_dir + "/x";
  const UINT instance = WinExec(line.c_str(), 1);
  ASSERT_GT(instance, 32u);
  ASSERT_TRUE(wait_for_end(task_of_instance(HINSTANCE(static_cast<WORD>(instance)))));
  EXPECT_EQ(ReadBytes(script + ".out"),
            "plain\ntwo words\nab cd\n\n$HOME\n*.txt\n" + dir_ + "/\xe6\x97\xa5\xe6\x9c\xac/x\n");
}

TEST_F(ProcessTest, ErrorCodes) {
  WriteBytes(path("not_executable"), "#!/bin/sh\n");
  const std::string no_exec = path("not_executable");
  const std::string missing_dir = path("file_as_dir/prog");
  WriteBytes(path("file_as_dir"), "");
  // A script whose interpreter is missing fails in the exec, after the
  // program itself was found.
  WriteBytes(path("no_interpreter"), "#!/no/such/interpreter\n");
  ::chmod(path("no_interpreter").c_str(), 0755);
  struct Case {
    std::string line;
    UINT expected;
  };
  const Case cases[] = {
      {"no-such-program-anywhere", 2},
      {path("absent"), 2},
      {"", 2},
      {"   ", 2},
      {"\x85\x40 arg", 2},  // no UTF-8 form
      {no_exec, 5},
      {missing_dir, 3},
      {path("no_interpreter") + " arg", 2},
      {dir_, 5},  // a directory
  };
  for (const Case& c : cases) EXPECT_EQ(WinExec(c.line.c_str(), 1), c.expected) << c.line;
  EXPECT_EQ(WinExec(nullptr, 1), 2u);
  EXPECT_TRUE(children().empty());
}

// A directory of PATH that the user cannot search (another user's, say)
// does not make a program that is nowhere look found but not executable;
// a file found that cannot be run still is. Run as a user without
// privileges, who meets such directories.
TEST_F(ProcessTest, AProgramMissingFromASearchablePathIsNotFound) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become a user without privileges";
  const std::string locked = path("locked");
  std::filesystem::create_directory(locked);
  ::chmod(locked.c_str(), 0700);
  ::chmod(dir_.c_str(), 0755);
  WriteBytes(path("not_executable"), "#!/bin/sh\n");
  ::chmod(path("not_executable").c_str(), 0644);
  int codes[2];
  ASSERT_EQ(::pipe(codes), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    ::setenv("PATH", (locked + ":" + dir_ + ":/usr/bin:/bin").c_str(), 1);
    const UINT results[] = {WinExec("no-such-program-anywhere", 1), WinExec("not_executable", 1)};
    (void)!::write(codes[1], results, sizeof results);
    ::_exit(0);
  }
  UINT results[2] = {0, 0};
  ASSERT_EQ(::read(codes[0], results, sizeof results), static_cast<ssize_t>(sizeof results));
  ::waitpid(child, nullptr, 0);
  ::close(codes[0]);
  ::close(codes[1]);
  EXPECT_EQ(results[0], 2u);
  EXPECT_EQ(results[1], 5u);
}

}  // namespace
