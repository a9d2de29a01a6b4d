// The file layer under hostile conditions: FIFOs and devices never block and
// are refused, every host operation can be made to fail through the seam,
// and locks, truncation and replacements behave when it does.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include "kernel/codepage.h"
#include "kernel/kernel.h"
#include "kernel/kernel_testing.h"
#include "support/ended_process.h"
#include "support/host_file.h"
#include "temp_dir.h"

namespace {

using plat::kernel::testing::fail_nth_file_operation;
using plat::kernel::testing::file_failure_happened;
using plat::kernel::testing::FileOperation;
using velna::test::ReadBytes;
using velna::test::WriteBytes;

// Exercises the file layer on real files in a temporary directory. Where a host failure is needed,
// a test arms it with an operation kind, a turn and an errno, makes the call, then asks whether
// the failure happened. Arming again clears that answer, and turn 0 disarms. Tests that replace
// files finish by comparing the whole directory listing with the names they expect, so a leftover
// temporary file shows up as an extra entry.
class FileFaultsTest : public TempDirTest {
 protected:
  // Drops the OFSTRUCT, so tests that check nErrCode call OpenFile themselves.
  HFILE open(const std::string& name, UINT style) {
    OFSTRUCT info;
    return OpenFile(path(name).c_str(), &info, style);
  }
  // Sorted because directory_iterator promises no order; lists only the top directory, so files in
  // subdirectories need their own check.
  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir_))
      out.push_back(e.path().filename());
    std::sort(out.begin(), out.end());
    return out;
  }
};

// Opening a FIFO without a peer normally blocks, so a regression here may appear as a hung test
// instead of a failed expectation.
TEST_F(FileFaultsTest, FifosDirectoriesAndDevicesAreRefusedWithoutBlocking) {
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  std::filesystem::create_directory(path("dir"));
  for (const std::string& name : {path("fifo"), path("dir"), std::string("/dev/null")}) {
    for (UINT style : {OF_READ, OF_WRITE, OF_READWRITE, OF_CREATE | OF_WRITE}) {
      OFSTRUCT info;
      EXPECT_EQ(OpenFile(name.c_str(), &info, style), HFILE_ERROR) << name << " " << style;
      EXPECT_EQ(info.nErrCode, 5u);
    }
    char value[16];
    // A file that cannot be opened reads like one without the key: the default is copied and its
    // length, 4 without the terminator, is returned.
    EXPECT_EQ(GetPrivateProfileString("s", "k", "dflt", value, sizeof value, name.c_str()), 4);
    EXPECT_STREQ(value, "dflt");
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "v", name.c_str()));
    OFSTRUCT info;
    EXPECT_EQ(OpenReplacement(name.c_str(), &info), HFILE_ERROR);
  }
  // OF_CREATE and OpenReplacement must not have put a regular file in the FIFO's place.
  EXPECT_TRUE(std::filesystem::is_fifo(path("fifo")));
  EXPECT_EQ(names(), (std::vector<std::string>{"dir", "fifo"}));
}

TEST_F(FileFaultsTest, EachOperationKindFailsWhenItsTurnComes) {
  WriteBytes(path("a.txt"), "0123456789");
  HFILE f = open("a.txt", OF_READWRITE);
  ASSERT_NE(f, HFILE_ERROR);
  char buffer[16];

  // Turns are counted from the moment of arming, so 1 means the very next read.
  fail_nth_file_operation(FileOperation::kRead, 1, EIO);
  EXPECT_EQ(_lread(f, buffer, 4), LREAD_ERROR);
  EXPECT_TRUE(file_failure_happened());
  // Seeks to a known position first, so the read below leaves the file at offset 4, where the
  // writes that follow begin.
  EXPECT_EQ(_llseek(f, 0, FILE_BEGIN), 0);
  EXPECT_EQ(_lread(f, buffer, 4), 4u);  // one failure only

  // The second write fails: half its bytes are stored, the retry fails.
  fail_nth_file_operation(FileOperation::kWrite, 2, ENOSPC);
  EXPECT_EQ(_lwrite(f, "ab", 2), 2u);
  EXPECT_FALSE(file_failure_happened());
  // A partly stored write reports the bytes that got through, 2 of 4, and not an error.
  EXPECT_EQ(_lwrite(f, "WXYZ", 4), 2u);
  EXPECT_TRUE(file_failure_happened());
  // "ab" went to offsets 4 and 5, then "WX" to 6 and 7; "YZ" was never stored, so the old 8 and 9
  // remain.
  EXPECT_EQ(ReadBytes(path("a.txt")), "0123abWX89");

  fail_nth_file_operation(FileOperation::kFlush, 1, EIO);
  EXPECT_FALSE(_lflush(f));
  // The fault was spent on the first flush, so the same call now succeeds on the same handle.
  EXPECT_TRUE(_lflush(f));
  fail_nth_file_operation(FileOperation::kTruncate, 1, EACCES);
  EXPECT_FALSE(_ltruncate(f, 3));
  fail_nth_file_operation(FileOperation::kLock, 1, EACCES);
  EXPECT_FALSE(_llock(f));
  EXPECT_EQ(ReadBytes(path("a.txt")), "0123abWX89");
  _lclose(f);

  fail_nth_file_operation(FileOperation::kOpen, 1, EACCES);
  EXPECT_EQ(open("a.txt", OF_READ), HFILE_ERROR);
  // The open above did fail, yet file_failure_happened is false below: arming with turn 0 also
  // clears the record of the earlier failure.
  fail_nth_file_operation(FileOperation::kOpen, 0, EACCES);  // disarmed
  EXPECT_NE(open("a.txt", OF_READ), HFILE_ERROR);
  EXPECT_FALSE(file_failure_happened());
}

TEST_F(FileFaultsTest, LockIsExclusiveUntilReleasedOrClosed) {
  WriteBytes(path("up.txt"), "");
  HFILE first = open("up.txt", OF_WRITE);
  HFILE second = open("up.txt", OF_WRITE);
  ASSERT_TRUE(_llock(first));
  // Both handles belong to this process, so the lock is held by the open handle and not by the
  // process as a whole.
  EXPECT_FALSE(_llock(second));
  ASSERT_TRUE(_lunlock(first));
  EXPECT_TRUE(_llock(second));
  EXPECT_FALSE(_llock(first));
  // Closed without _lunlock: closing alone must release the lock for the next line to succeed.
  _lclose(second);
  EXPECT_TRUE(_llock(first));
  _lclose(first);
  EXPECT_FALSE(_llock(first));  // closed handle
}

TEST_F(FileFaultsTest, TruncateCutsTheFileUnderEveryReadAheadWindow) {
  WriteBytes(path("up.txt"), std::string(50000, 'x'));
  HFILE reader = open("up.txt", OF_READ);
  HFILE writer = open("up.txt", OF_WRITE);
  char buffer[8];
  ASSERT_EQ(_lread(reader, buffer, 8), 8u);  // fills a window
  EXPECT_FALSE(_ltruncate(reader, 10));      // read-only handle
  ASSERT_TRUE(_ltruncate(writer, 10));
  // Truncating does not move the writer's own position, which is still at the start.
  EXPECT_EQ(_llseek(writer, 0, FILE_CURRENT), 0);
  EXPECT_EQ(_llseek(reader, 6, FILE_BEGIN), 6);
  // Only offsets 6 to 9 are left, hence 4 bytes. A reader still served from the window filled
  // before the cut would get 8.
  EXPECT_EQ(_lread(reader, buffer, 8), 4u);
  EXPECT_EQ(std::filesystem::file_size(path("up.txt")), 10u);
  EXPECT_FALSE(_ltruncate(writer, -1));
  _lclose(reader);
  _lclose(writer);
}

TEST_F(FileFaultsTest, ReplacementIsAllOrNothing) {
  WriteBytes(path("text.txt"), "old");
  // Mode 0640, which the check after the commit expects on the new file as well.
  std::filesystem::permissions(path("text.txt"), std::filesystem::perms::owner_read |
                                                     std::filesystem::perms::owner_write |
                                                     std::filesystem::perms::group_read);
  OFSTRUCT info;
  HFILE f = OpenReplacement(path("text.txt").c_str(), &info);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "new text", 8), 8u);
  // Writes stay out of sight of the target until the commit.
  EXPECT_EQ(ReadBytes(path("text.txt")), "old");
  ASSERT_TRUE(CommitReplacement(f));
  EXPECT_EQ(ReadBytes(path("text.txt")), "new text");
  EXPECT_EQ(std::filesystem::status(path("text.txt")).permissions() & std::filesystem::perms::all,
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                std::filesystem::perms::group_read);
  EXPECT_EQ(_lclose(f), HFILE_ERROR);  // the commit closed it

  f = OpenReplacement(path("text.txt").c_str(), &info);
  EXPECT_EQ(_lwrite(f, "discarded", 9), 9u);
  // Closing without a commit discards the replacement and leaves the target as it was.
  _lclose(f);
  EXPECT_EQ(ReadBytes(path("text.txt")), "new text");

  // The target need not exist, and a commit with nothing written creates an empty file.
  f = OpenReplacement(path("new.txt").c_str(), &info);
  ASSERT_TRUE(CommitReplacement(f));
  EXPECT_EQ(ReadBytes(path("new.txt")), "");

  HFILE plain = open("new.txt", OF_WRITE);
  EXPECT_FALSE(CommitReplacement(plain));
  // The refused commit closed the ordinary handle too, so a caller must not use the handle after
  // CommitReplacement, whatever it returned.
  EXPECT_EQ(_lclose(plain), HFILE_ERROR);
  EXPECT_EQ(OpenReplacement(path("no/such/dir.txt").c_str(), &info), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, ERROR_PATH_NOT_FOUND);
  EXPECT_EQ(names(), (std::vector<std::string>{"new.txt", "text.txt"}));
}

// Every failure of every kind, at every turn, leaves the old file or the
// complete new one, and never a temporary file.
TEST_F(FileFaultsTest, FaultLoopOverReplacementAndSettingsWrite) {
  const std::string ini = path("velna.ini");
  const std::string old_ini = "[EDITER]\r\nPATH=vi\r\n[Net- 1]\r\nINDEX=QN\r\n";
  const std::string new_ini = "[EDITER]\r\nPATH=vi\r\n[Net- 1]\r\nINDEX=QN\r\nHANDLE=me\r\n";
  const FileOperation kinds[] = {FileOperation::kOpen, FileOperation::kRead, FileOperation::kWrite,
                                 FileOperation::kFlush, FileOperation::kRename};
  for (const FileOperation kind : kinds) {
    for (const int error : {ENOSPC, EIO, EACCES}) {
      // Has no end condition: n grows until the call finishes without reaching its nth operation.
      // If a call made two writes, n = 1 and n = 2 would fail and n = 3 would end the loop.
      for (int n = 1;; ++n) {
        WriteBytes(ini, old_ini);
        fail_nth_file_operation(kind, n, error);
        const BOOL written = WritePrivateProfileString("Net- 1", "HANDLE", "me", ini.c_str());
        // Read before the disarming below, which would clear it.
        const bool failed = file_failure_happened();
        fail_nth_file_operation(kind, 0, 0);
        const std::string now = ReadBytes(ini);
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(kind) << " n " << n);
        // Ties the bytes to the return value: success with the old text is as wrong as failure
        // with the new one.
        EXPECT_EQ(now, written ? new_ini : old_ini);
        EXPECT_EQ(names(), std::vector<std::string>{"velna.ini"});
        if (!failed) {
          EXPECT_TRUE(written);
          break;
        }
        // Bounds the loop: should the fault still fire at n = 10, the test stops instead of
        // running on.
        ASSERT_LT(n, 10);
      }
    }
  }
}

TEST_F(FileFaultsTest, LeftoversOfDeadWritersAreRemovedAndLiveOnesKept) {
  const pid_t child = velna::test::EndedProcessId();
  ASSERT_GT(child, 0);
  // A temporary name is the target's name, ".tmp-", the writer's process id, a dash and six
  // characters.
  const std::string dead = "velna.ini.tmp-" + std::to_string(child) + "-a1B2c3";
  // Carries our own process id, but this process has no replacement open under that name, so it
  // counts as a leftover and is missing from the expected list.
  const std::string mine = "velna.ini.tmp-" + std::to_string(::getpid()) + "-Zz9yY8";
  // Process 1 exists but is not ours to signal: its writer may be alive.
  const std::string live = "velna.ini.tmp-1-q1w2e3";
  // Near misses that must survive: a suffix of eight characters instead of six, a name of another
  // shape, and a leftover that belongs to a different target.
  const std::string others[] = {"velna.ini.tmp-" + std::to_string(child) + "-toolong1",
                                "velna.ini.bak",
                                "other.ini.tmp-" + std::to_string(child) + "-a1B2c3"};
  for (const std::string& name : {dead, mine, live}) WriteBytes(path(name), "[s]\r\nk=h");
  for (const std::string& name : others) WriteBytes(path(name), "keep");
  // The settings write itself triggers the clean-up; no separate call is made here.
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "v", path("velna.ini").c_str()));
  std::vector<std::string> expected = {others[0], others[1], others[2], live, "velna.ini"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names(), expected);
}

TEST_F(FileFaultsTest, SymbolicLinksAreWrittenThrough) {
  std::filesystem::create_directory(path("real"));
  WriteBytes(path("real/velna.ini"), "[s]\r\nk=1\r\n");
  // The link text is relative, so it is resolved from the directory that holds the link.
  std::filesystem::create_symlink("real/velna.ini", path("velna.ini"));
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "2", path("velna.ini").c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(path("velna.ini")));
  EXPECT_EQ(ReadBytes(path("real/velna.ini")), "[s]\r\nk=2\r\n");

  // A dangling link creates its target; a loop of links is refused.
  std::filesystem::create_symlink("real/new.ini", path("dangling.ini"));
  ASSERT_TRUE(WritePrivateProfileString("s", "k", "3", path("dangling.ini").c_str()));
  EXPECT_EQ(ReadBytes(path("real/new.ini")), "[s]\r\nk=3\r\n");
  // A link that names itself can never be resolved to a file.
  std::filesystem::create_symlink("loop.ini", path("loop.ini"));
  EXPECT_FALSE(WritePrivateProfileString("s", "k", "4", path("loop.ini").c_str()));
  EXPECT_TRUE(std::filesystem::is_symlink(path("loop.ini")));
  // Just velna.ini and new.ini: a temporary file left beside the links' targets would make the
  // count three.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(path("real")),
                          std::filesystem::directory_iterator()),
            2);
}

// A read-only file is never replaced nor opened for writing, whatever the
// process's privileges (so also as root): the permission bits decide.
TEST_F(FileFaultsTest, ReadOnlyFilesAreRefusedWithTheirReason) {
  WriteBytes(path("ro.ini"), "[s]\r\nk=1\r\n");
  std::filesystem::permissions(path("ro.ini"), std::filesystem::perms::owner_read |
                                                   std::filesystem::perms::group_read |
                                                   std::filesystem::perms::others_read);
  // Leads to the same read-only file, so the refusal has to come from the target's permission bits
  // and not from the link's.
  std::filesystem::create_symlink("ro.ini", path("link.ini"));
  for (const char* name : {"ro.ini", "link.ini"}) {
    OFSTRUCT info;
    // Cleared so that a code left over from the previous name cannot satisfy the check.
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileString("s", "k", "2", path(name).c_str())) << name;
    EXPECT_EQ(GetLastError(), ERROR_ACCESS_DENIED) << name;
    EXPECT_EQ(OpenReplacement(path(name).c_str(), &info), HFILE_ERROR) << name;
    EXPECT_EQ(info.nErrCode, ERROR_ACCESS_DENIED);
    EXPECT_EQ(OpenFile(path(name).c_str(), &info, OF_WRITE), HFILE_ERROR) << name;
    EXPECT_EQ(OpenFile(path(name).c_str(), &info, OF_CREATE | OF_WRITE), HFILE_ERROR) << name;
  }
  EXPECT_EQ(ReadBytes(path("ro.ini")), "[s]\r\nk=1\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"link.ini", "ro.ini"}));
  char reason[160];
  GetErrorText(ERROR_ACCESS_DENIED, reason, sizeof reason);
  std::string utf8;
  // The reason is CP932 text, while the literal it is compared with is UTF-8.
  ASSERT_TRUE(plat::kernel::cp932_to_utf8(reason, utf8));
  EXPECT_TRUE(utf8.starts_with("アクセスが拒否されました")) << utf8;
  // A reason cut to its buffer stays whole characters.
  EXPECT_EQ(GetErrorText(ERROR_DISK_FULL, reason, 6), 4);
}

// REPLACE_NAME_ITSELF puts the new file in place of a link, leaving what
// it led to; REPLACE_NEW_FILE never puts its file over one that appeared.
TEST_F(FileFaultsTest, ReplacementRulesForLinksAndNewFiles) {
  WriteBytes(path("velna.ini"), "settings");
  std::filesystem::create_symlink("velna.ini", path("places.ini"));
  OFSTRUCT info;
  HFILE f = OpenReplacementEx(path("places.ini").c_str(), REPLACE_NAME_ITSELF, &info);
  ASSERT_NE(f, HFILE_ERROR);
  _lwrite(f, "places", 6);
  ASSERT_TRUE(CommitReplacement(f));
  EXPECT_FALSE(std::filesystem::is_symlink(path("places.ini")));
  EXPECT_EQ(ReadBytes(path("places.ini")), "places");
  EXPECT_EQ(ReadBytes(path("velna.ini")), "settings");

  // An existing name is refused at the opening already; the case below appears only after it and
  // is caught at the commit.
  EXPECT_EQ(OpenReplacementEx(path("velna.ini").c_str(), REPLACE_NEW_FILE, &info), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, ERROR_FILE_EXISTS);
  f = OpenReplacementEx(path("up.txt").c_str(), REPLACE_NEW_FILE, &info);
  ASSERT_NE(f, HFILE_ERROR);
  _lwrite(f, "mine", 4);
  WriteBytes(path("up.txt"), "theirs");  // another writer's, meanwhile
  EXPECT_FALSE(CommitReplacement(f));
  EXPECT_EQ(GetLastError(), ERROR_FILE_EXISTS);
  EXPECT_EQ(ReadBytes(path("up.txt")), "theirs");
  std::filesystem::remove(path("up.txt"));
  // The refused commit ended the earlier replacement, so a new one is opened and its text written
  // again.
  f = OpenReplacementEx(path("up.txt").c_str(), REPLACE_NEW_FILE, &info);
  _lwrite(f, "mine", 4);
  ASSERT_TRUE(CommitReplacement(f));
  EXPECT_EQ(ReadBytes(path("up.txt")), "mine");
  EXPECT_EQ(names(), (std::vector<std::string>{"places.ini", "up.txt", "velna.ini"}));
}

// _llockwait waits for another process's lock to go, up to its limit.
TEST_F(FileFaultsTest, ALockWaitOutlastsAShortHolderOnly) {
  WriteBytes(path("up.txt"), "x");
  // Forks a child that locks the file for the given time and returns its id. The pipe makes the
  // parent wait until the child has passed flock, so the lock is in place before _llockwait is
  // tried.
  const auto hold = [&](int milliseconds) {
    int ready[2];
    EXPECT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    if (child == 0) {
      // The child opens the file itself, because an inherited descriptor would share the parent's
      // lock instead of competing with it.
      const int fd = ::open(path("up.txt").c_str(), O_RDONLY);
      flock(fd, LOCK_EX);
      (void)!write(ready[1], "r", 1);
      usleep(static_cast<useconds_t>(milliseconds) * 1000);
      // Ends the child without running the test program's exit handlers; its lock goes with its
      // last descriptor.
      _exit(0);
    }
    char byte;
    EXPECT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    close(ready[1]);
    return child;
  };
  HFILE f = open("up.txt", OF_READWRITE);
  pid_t holder = hold(200);
  EXPECT_TRUE(_llockwait(f, 2000));
  // Needed before the next hold: a lock still held here would stop the child in flock, and the
  // parent would wait for the ready byte forever.
  _lunlock(f);
  waitpid(holder, nullptr, 0);
  // Holds ten times longer than the 100 ms limit, so the wait must give up first.
  holder = hold(1000);
  EXPECT_FALSE(_llockwait(f, 100));
  EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);
  waitpid(holder, nullptr, 0);
  _lclose(f);
}

// A lock taken on a file that a writer has meanwhile replaced (renamed a
// new file over its path) or removed guards nothing: it is refused.
TEST_F(FileFaultsTest, ALockOnAFileNoLongerAtItsPathIsRefused) {
  WriteBytes(path("up.txt"), "old");
  HFILE stale = open("up.txt", OF_READWRITE);
  WriteBytes(path("new.txt"), "new");
  // The path now leads to another file, while the stale handle still refers to the old one.
  ASSERT_EQ(std::rename(path("new.txt").c_str(), path("up.txt").c_str()), 0);
  EXPECT_FALSE(_llock(stale));
  HFILE fresh = open("up.txt", OF_READWRITE);
  EXPECT_TRUE(_llock(fresh));
  EXPECT_FALSE(_lsamefile(stale, fresh));
  _lclose(fresh);
  std::filesystem::remove(path("up.txt"));
  EXPECT_FALSE(_llock(stale));
  _lclose(stale);
}

// Creating a file anew removes what stands in its place, never writing
// through it: a link's target and another name's file keep their bytes.
TEST_F(FileFaultsTest, CreatingAnewNeverWritesThroughALinkOrAnotherName) {
  WriteBytes(path("up.txt"), "entries");
  std::filesystem::create_symlink(path("up.txt"), path("tmp.txt"));
  std::filesystem::create_hard_link(path("up.txt"), path("hard.txt"));
  OFSTRUCT info;
  // The last name does not exist yet, which covers plain creation beside the link and the hard
  // link.
  for (const std::string name : {"tmp.txt", "hard.txt", "new.txt"}) {
    const HFILE f = CreateFileAnew(path(name).c_str(), &info);
    ASSERT_NE(f, HFILE_ERROR) << name;
    HFILE up = open("up.txt", OF_READ);
    // The new file must be distinct from up.txt even where the name was a hard link to it a moment
    // ago.
    EXPECT_FALSE(_lsamefile(f, up)) << name;
    _lclose(up);
    EXPECT_EQ(_lwrite(f, "x", 1), 1u);
    _lclose(f);
    EXPECT_FALSE(std::filesystem::is_symlink(path(name)));
    EXPECT_EQ(ReadBytes(path(name)), "x");
  }
  EXPECT_EQ(ReadBytes(path("up.txt")), "entries");
  std::filesystem::create_directory(path("dir"));
  EXPECT_EQ(CreateFileAnew(path("dir").c_str(), &info), HFILE_ERROR);
  EXPECT_EQ(CreateFileAnew(path("no/such.txt").c_str(), &info), HFILE_ERROR);
  EXPECT_TRUE(std::filesystem::is_directory(path("dir")));
}

TEST_F(FileFaultsTest, PathsNameTheSameFileThroughLinksOrByTheirPlace) {
  WriteBytes(path("a.txt"), "");
  std::filesystem::create_directory(path("sub"));
  std::filesystem::create_symlink(path("a.txt"), path("link.txt"));
  std::filesystem::create_symlink(path("gone.txt"), path("dangling.txt"));
  struct Case {
    std::string first, second;
    bool same;
  };
  // Files that exist match through links and "..". Missing ones match by the place they would
  // occupy, so a dangling link equals the missing path it leads to, while the same name in another
  // directory does not.
  const Case cases[] = {
      {path("a.txt"), path("a.txt"), true},
      {path("a.txt"), path("sub/../a.txt"), true},
      {path("a.txt"), path("link.txt"), true},
      {path("gone.txt"), path("./gone.txt"), true},
      {path("gone.txt"), path("dangling.txt"), true},
      {path("gone.txt"), path("sub/gone.txt"), false},
      {path("a.txt"), path("b.txt"), false},
      {path("b.txt"), path("c.txt"), false},
      {path("a.txt"), "", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PathsNameSameFile(c.first.c_str(), c.second.c_str()), c.same ? TRUE : FALSE)
        << c.first << " / " << c.second;
  }
}

TEST_F(FileFaultsTest, AbandonedReplacementsOfDeadWritersAreRemoved) {
  WriteBytes(path("velna.ini"), "kept");
  const pid_t dead = velna::test::EndedProcessId();
  const std::string stem = path("velna.ini.tmp-");
  WriteBytes(stem + std::to_string(dead) + "-aaaaaa", "dead");
  WriteBytes(stem + std::to_string(::getpid()) + "-bbbbbb", "this process, no write open");
  WriteBytes(stem + "1-cccccc", "alive");
  // "other" itself does not exist, yet its leftover goes, because the path is among those passed
  // in.
  WriteBytes(path("other.tmp-") + std::to_string(dead) + "-dddddd", "another named file's");
  WriteBytes(path("third.tmp-") + std::to_string(dead) + "-eeeeee", "a file not named");
  std::filesystem::create_directory(path("sub"));
  const std::string in_sub = path("sub/up.txt.tmp-") + std::to_string(dead) + "-ffffff";
  WriteBytes(in_sub, "in another directory");
  // One call for files of two directories, the first directory's files
  // not next to each other.
  const std::string settings = path("velna.ini"), up = path("sub/up.txt"), other = path("other");
  // third is left out on purpose: its leftover has a dead writer too, but must stay because nobody
  // named it.
  const LPCSTR paths[] = {settings.c_str(), up.c_str(), other.c_str()};
  RemoveAbandonedReplacements(paths, 3);
  EXPECT_EQ(names(),
            (std::vector<std::string>{"sub", "third.tmp-" + std::to_string(dead) + "-eeeeee",
                                      "velna.ini", "velna.ini.tmp-1-cccccc"}));
  // Checked on its own, since names() does not look into sub.
  EXPECT_FALSE(std::filesystem::exists(in_sub));
}

}  // namespace
