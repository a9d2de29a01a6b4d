// Files by path: open styles, positions, read-ahead exactness and host names.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "kernel/kernel.h"
#include "kernel/kernel_testing.h"
#include "support/host_file.h"
#include "temp_dir.h"

namespace {

using velna::test::ReadBytes;
using velna::test::WriteBytes;

// The tests reach files through `open` and `read_at`, which take names and offsets; expected
// contents are set up and checked directly on the host, so a fault in the kernel's own reading or
// writing can't hide itself.
class FilesTest : public TempDirTest {
 protected:
  HFILE open(const std::string& name, UINT style) {
    OFSTRUCT info;
    return OpenFile(path(name).c_str(), &info, style);
  }
  // Seeks from the start and reads once, so the result doesn't depend on where the handle stood,
  // but the handle's position moves. A short read shortens the string; at or past the end it is
  // empty.
  std::string read_at(HFILE f, LONG offset, UINT count) {
    EXPECT_EQ(_llseek(f, offset, FILE_BEGIN), offset);
    std::string out(count, '\0');
    const UINT n = _lread(f, out.data(), count);
    EXPECT_NE(n, LREAD_ERROR);
    // `LREAD_ERROR` is an unsigned value, not a length, so it must not reach `resize` as a count.
    out.resize(n == LREAD_ERROR ? 0 : n);
    return out;
  }
};

TEST_F(FilesTest, CreateEmptiesAndWriteKeepsContent) {
  WriteBytes(path("a.txt"), "old content");
  // `OF_CREATE` on an existing file empties it: without that, writing 3 bytes over "old content"
  // would leave " content" behind them.
  HFILE f = open("a.txt", OF_CREATE | OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "new", 3), 3u);
  EXPECT_EQ(_lclose(f), 0);
  EXPECT_EQ(ReadBytes(path("a.txt")), "new");

  // `OF_WRITE` alone keeps the content and starts at position 0, so one byte turns "new" into
  // "New". On a missing file it fails and creates nothing.
  f = open("a.txt", OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(_lwrite(f, "N", 1), 1u);
  _lclose(f);
  EXPECT_EQ(ReadBytes(path("a.txt")), "New");

  EXPECT_EQ(open("missing.txt", OF_WRITE), HFILE_ERROR);
  EXPECT_FALSE(std::filesystem::exists(path("missing.txt")));
}

TEST_F(FilesTest, AppendBySeekToEnd) {
  WriteBytes(path("up.txt"), "line1\r\n");
  HFILE f = open("up.txt", OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  // A seek returns the new position, so seeking 0 bytes from the end gives the size, 7. After 7
  // more bytes, seeking 0 from the current position reports 14 without moving.
  EXPECT_EQ(_llseek(f, 0, FILE_END), 7);
  EXPECT_EQ(_lwrite(f, "line2\r\n", 7), 7u);
  EXPECT_EQ(_llseek(f, 0, FILE_CURRENT), 14);
  _lclose(f);
  EXPECT_EQ(ReadBytes(path("up.txt")), "line1\r\nline2\r\n");
}

TEST_F(FilesTest, ExistAndDeleteLeaveNoHandle) {
  OFSTRUCT info;
  EXPECT_EQ(OpenFile(path("x").c_str(), &info, OF_EXIST), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, 2u);
  WriteBytes(path("x"), "1");
  // Success is a non-negative value, but the handle behind it is closed before the call returns.
  // It may only be compared with `HFILE_ERROR`, not read from or closed.
  const HFILE exist = OpenFile(path("x").c_str(), &info, OF_EXIST);
  EXPECT_GE(exist, 0);
  EXPECT_EQ(info.nErrCode, 0u);
  EXPECT_STREQ(info.szPathName, path("x").c_str());
  EXPECT_EQ(_lclose(exist), HFILE_ERROR);  // already closed
  EXPECT_GE(OpenFile(path("x").c_str(), &info, OF_DELETE), 0);
  EXPECT_FALSE(std::filesystem::exists(path("x")));
  EXPECT_EQ(OpenFile(path("x").c_str(), &info, OF_DELETE), HFILE_ERROR);
  // Looks into the handle table itself: after the calls above, slot 0 must be missing or empty.
  EXPECT_TRUE(plat::kernel::state().files.empty() || !plat::kernel::state().files[0]);
}

TEST_F(FilesTest, AReadOnlyFileIsNotDeleted) {
  // Read-only: no write permission for the user, whatever privileges the
  // process has. A link to such a file is deleted itself.
  OFSTRUCT info;
  WriteBytes(path("ro"), "1");
  // `permissions` replaces the whole mode by default, leaving 0400. On the host, removing a name
  // depends on the directory's permissions, not the file's, so a plain unlink would succeed here;
  // the refusal has to come from a check of the file's own mode.
  std::filesystem::permissions(path("ro"), std::filesystem::perms::owner_read);
  EXPECT_EQ(OpenFile(path("ro").c_str(), &info, OF_DELETE), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, 5u);
  EXPECT_EQ(ReadBytes(path("ro")), "1");
  std::filesystem::create_symlink(path("ro"), path("link"));
  EXPECT_GE(OpenFile(path("link").c_str(), &info, OF_DELETE), 0);
  // `is_symlink` looks at the link itself while `exists` follows links, so together they show that
  // the link went and its read-only target stayed.
  EXPECT_FALSE(std::filesystem::is_symlink(path("link")));
  EXPECT_TRUE(std::filesystem::exists(path("ro")));
}

TEST_F(FilesTest, AccessModesAndBadHandles) {
  WriteBytes(path("r"), "abc");
  const HFILE r = open("r", OF_READ);
  ASSERT_NE(r, HFILE_ERROR);
  // `_lwrite` returns an unsigned count, so its failure value is `HFILE_ERROR` converted to
  // `UINT`.
  EXPECT_EQ(_lwrite(r, "x", 1), static_cast<UINT>(HFILE_ERROR));
  // A second open of the same file succeeds while `r` is still open, and gives a handle of its own
  // with its own access mode.
  const HFILE w = open("r", OF_WRITE);
  char buf[4];
  EXPECT_EQ(_lread(w, buf, 3), LREAD_ERROR);
  EXPECT_NE(r, w);
  // 0 is a bad handle even with two files open, so code may not take the lowest handle to be 0.
  for (HFILE bad : {HFILE_ERROR, 0, 99}) {
    EXPECT_EQ(_lread(bad, buf, 1), LREAD_ERROR);
    EXPECT_EQ(_lwrite(bad, "x", 1), static_cast<UINT>(HFILE_ERROR));
    EXPECT_EQ(_llseek(bad, 0, FILE_BEGIN), -1);
    EXPECT_EQ(_lclose(bad), HFILE_ERROR);
  }
  EXPECT_EQ(_llseek(r, -1, FILE_BEGIN), -1);
  EXPECT_EQ(_llseek(r, 0, 7), -1);
  EXPECT_EQ(_llseek(r, 0, FILE_CURRENT), 0);  // failed seeks changed nothing
  // Writing zero bytes does not cut the file at the position: `w` has moved nowhere from the
  // start, so a cut would have emptied "abc".
  EXPECT_EQ(_lwrite(w, "x", 0), 0u);
  EXPECT_EQ(ReadBytes(path("r")), "abc");
  EXPECT_EQ(OpenFile(dir_.c_str(), nullptr, OF_READ), HFILE_ERROR);  // a directory
}

TEST_F(FilesTest, ReadAheadServesLineStartReadsExactly) {
  std::string content;
  // Lines are 8 to 12 bytes long and the last is complete, so a 256-byte read from a line start
  // contains a newline. The loop ends at 200006 bytes.
  for (int i = 0; content.size() < 200000; ++i) content += "line " + std::to_string(i) + "\r\n";
  WriteBytes(path("log"), content);
  const HFILE f = open("log", OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  // The counter runs on, so the test compares differences, not absolute values.
  const auto before = plat::kernel::testing::host_read_count();
  // The reader's pattern: read 256 bytes, step to the next line start, repeat.
  std::size_t offset = 0;
  int reads = 0;
  // Keeps `offset` between calls, so the second call goes on where the first stopped. It needs a
  // newline in each read: without one, `find` gives `npos`, adding 1 wraps to 0, and the loop
  // would not advance. A failed `ASSERT_EQ` leaves only this lambda, not the test.
  auto read_lines_up_to = [&](std::size_t end) {
    while (offset < end) {
      const std::string got = read_at(f, static_cast<LONG>(offset), 256);
      ASSERT_EQ(got, content.substr(offset, 256)) << offset;
      offset += got.find('\n') + 1;
      ++reads;
    }
  };
  read_lines_up_to(content.size() - 256);
  // About one host read per window of 32 KiB, also where a line's read runs
  // over the window's end.
  EXPECT_LT(plat::kernel::testing::host_read_count() - before, content.size() / 16384 + 4);
  EXPECT_GT(reads, 10000);
  // The last reads ask for more than is left. `substr` clips in the same way, and the final
  // newline brings `offset` exactly to the size, which ends the loop.
  read_lines_up_to(content.size());
  // Backwards, as scrolling up does.
  const auto backwards = plat::kernel::testing::host_read_count();
  // 500 overlapping reads, from 150000 down to 100100. A window that only reached forward from the
  // wanted offset would need a new host read at nearly every step.
  for (LONG at = 150000; at > 100000; at -= 100) {
    ASSERT_EQ(read_at(f, at, 256), content.substr(static_cast<std::size_t>(at), 256));
  }
  EXPECT_LT(plat::kernel::testing::host_read_count() - backwards, 10u);
  EXPECT_EQ(read_at(f, static_cast<LONG>(content.size()) - 5, 256),
            content.substr(content.size() - 5));
  // Seeking past the end is allowed and returns the offset asked for; the read there gives 0
  // bytes, not an error.
  EXPECT_EQ(read_at(f, static_cast<LONG>(content.size()) + 10, 256), "");
  // One request larger than a window, from an offset that is on no round boundary.
  EXPECT_EQ(read_at(f, 7, 100000), content.substr(7, 100000));
}

// Reads anywhere, of any size, in any order, as the window moves, grows and
// starts small again: every one returns exactly the file's bytes.
TEST_F(FilesTest, ScatteredReadsReturnTheFileBytes) {
  std::string content(100000, '\0');
  // A fixed seed gives the same sequence on each run, so a failure can be repeated; the assertion
  // prints the offset and count that failed.
  std::minstd_rand random(7);
  for (char& c : content) c = static_cast<char>('a' + random() % 26);
  WriteBytes(path("f"), content);
  const HFILE f = open("f", OF_READ);
  ASSERT_NE(f, HFILE_ERROR);
  LONG at = 0;
  for (int i = 0; i < 3000; ++i) {
    // Mostly short steps either way, sometimes a jump.
    const LONG step = static_cast<LONG>(random() % 600) - 300;
    // Every 50th round, the first included, jumps anywhere from 0 to 100999; the others step by
    // -300 to 299. Offsets can thus lie up to 1000 bytes past the 100000 bytes of the file.
    at =
        i % 50 == 0 ? static_cast<LONG>(random() % 101000) : std::clamp<LONG>(at + step, 0, 101000);
    const UINT count = static_cast<UINT>(random() % 1000);
    // `substr` throws when its start is beyond the size, so the start is capped: at 100500 it
    // becomes 100000 and the expected text is empty. The count needs no cap, as `substr` clips it.
    const std::size_t from = std::min<std::size_t>(static_cast<std::size_t>(at), content.size());
    ASSERT_EQ(read_at(f, at, count), content.substr(from, count)) << at << " " << count;
  }
}

// The identity of an open file: its volume and index, whatever the path;
// a file renamed into its place is another; size and write time follow
// the file.
TEST_F(FilesTest, FileInformationNamesTheFileAndFollowsItsChanges) {
  const auto information = [](HFILE f) {
    BY_HANDLE_FILE_INFORMATION info;
    EXPECT_TRUE(GetFileInformationByHandle(f, &info));
    return info;
  };
  // The index is one number split over two fields, and it is unique only within a volume, so all
  // three fields must agree.
  const auto same_file = [](const BY_HANDLE_FILE_INFORMATION& a,
                            const BY_HANDLE_FILE_INFORMATION& b) {
    return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber &&
           a.nFileIndexHigh == b.nFileIndexHigh && a.nFileIndexLow == b.nFileIndexLow;
  };
  WriteBytes(path("log.txt"), "12345");
  // A hard link is a second name for the same file, hence equal identities through both handles
  // and a link count of 2.
  std::filesystem::create_hard_link(path("log.txt"), path("link.txt"));
  const HFILE f = open("log.txt", OF_READWRITE);
  const HFILE link = open("link.txt", OF_READ);
  const BY_HANDLE_FILE_INFORMATION first = information(f);
  EXPECT_TRUE(same_file(first, information(link)));
  EXPECT_EQ(first.nFileSizeLow, 5u);
  EXPECT_EQ(first.nFileSizeHigh, 0u);
  EXPECT_EQ(first.nNumberOfLinks, 2u);
  EXPECT_EQ(first.dwFileAttributes, FILE_ATTRIBUTE_NORMAL);

  // A write time in 100 ns units since 1601: 2026-12-20 00:00:01.5 UTC.
  const auto when = std::filesystem::file_time_type::clock::from_sys(
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 20} + std::chrono::milliseconds(1500));
  // Changes the time by path while `f` is open, so the next query must ask the host again and not
  // repeat what it knew at opening.
  std::filesystem::last_write_time(path("log.txt"), when);
  // Seconds from 1970 to the date plus seconds from 1601 to 1970 make 13442198400; in 100 ns
  // units, with 1.5 s added, that is 134421984015000000. It needs more than 32 bits, so the halves
  // are compared separately.
  const std::uint64_t expected = (1797724800ull + 11644473600ull) * 10'000'000 + 15'000'000;
  BY_HANDLE_FILE_INFORMATION now = information(f);
  EXPECT_EQ(now.ftLastWriteTime.dwLowDateTime, static_cast<DWORD>(expected));
  EXPECT_EQ(now.ftLastWriteTime.dwHighDateTime, static_cast<DWORD>(expected >> 32));
  EXPECT_EQ(_llseek(f, 0, FILE_END), 5);
  EXPECT_EQ(_lwrite(f, "678", 3), 3u);
  EXPECT_EQ(information(f).nFileSizeLow, 8u);
  EXPECT_EQ(information(link).nFileSizeLow, 8u);
  _lclose(f);
  _lclose(link);

  // The new file has the same size, 8, as the old one now has, so size can't tell them apart. The
  // old file lives on as link.txt, which keeps the host from giving its index to the new one.
  WriteBytes(path("new.txt"), "12345678");
  std::filesystem::rename(path("new.txt"), path("log.txt"));
  const HFILE renamed = open("log.txt", OF_READ);
  EXPECT_FALSE(same_file(first, information(renamed)));
  _lclose(renamed);

  // After a failed call on the closed handle the caller's structure must be as it was; 77 is a
  // marker that would show a change.
  BY_HANDLE_FILE_INFORMATION untouched;
  untouched.nFileSizeLow = 77;
  EXPECT_FALSE(GetFileInformationByHandle(renamed, &untouched));
  EXPECT_EQ(untouched.nFileSizeLow, 77u);
}

TEST_F(FilesTest, ReadsStayExactAfterWritesThroughAnyHandle) {
  WriteBytes(path("f"), std::string(5000, 'a'));
  const HFILE rw = open("f", OF_READWRITE);
  const HFILE other = open("f", OF_READ);
  ASSERT_NE(rw, HFILE_ERROR);
  ASSERT_NE(other, HFILE_ERROR);
  // Both handles read before the first write, so that each may hold read-ahead data which the
  // writes then make stale.
  EXPECT_EQ(read_at(rw, 0, 10), "aaaaaaaaaa");
  EXPECT_EQ(read_at(other, 4990, 10), "aaaaaaaaaa");
  EXPECT_EQ(_llseek(rw, 100, FILE_BEGIN), 100);
  EXPECT_EQ(_lwrite(rw, "XYZ", 3), 3u);
  EXPECT_EQ(read_at(rw, 98, 6), "aaXYZa");
  EXPECT_EQ(read_at(other, 98, 6), "aaXYZa");
  // Extending the file past the end that the windows saw.
  EXPECT_EQ(_llseek(rw, 0, FILE_END), 5000);
  EXPECT_EQ(_lwrite(rw, "tail", 4), 4u);
  // The file now ends at 5004, so 10 bytes asked for at 4998 give 6: two old ones and "tail".
  EXPECT_EQ(read_at(other, 4998, 10), "aatail");
  EXPECT_EQ(read_at(rw, 4998, 10), "aatail");
  // A write after a seek beyond the end leaves a hole of zeros.
  EXPECT_EQ(_llseek(rw, 5010, FILE_BEGIN), 5010);
  EXPECT_EQ(_lwrite(rw, "!", 1), 1u);
  // The seek went to 5010 from an end at 5004, so bytes 5004 to 5009 are the hole: 4 + 6 + 1 = 11
  // bytes come back of the 20 asked for.
  EXPECT_EQ(read_at(other, 5000, 20), std::string("tail") + std::string(6, '\0') + "!");
  // Emptied and rewritten through a new handle.
  const HFILE created = open("f", OF_CREATE | OF_WRITE);
  ASSERT_NE(created, HFILE_ERROR);
  EXPECT_EQ(_lwrite(created, "fresh", 5), 5u);
  EXPECT_EQ(read_at(other, 0, 100), "fresh");
}

TEST_F(FilesTest, JapaneseNamesBecomeUtf8HostNames) {
  const std::string cp932_name = "\x93\xfa\x96\x7b\x8c\xea.txt";  // 日本語.txt
  const std::string full = dir_ + "/" + cp932_name;
  HFILE f = OpenFile(full.c_str(), nullptr, OF_CREATE | OF_WRITE);
  ASSERT_NE(f, HFILE_ERROR);
  _lclose(f);
  // Checked on the host with UTF-8 bytes: three double-byte characters have become three of three
  // bytes each.
  EXPECT_TRUE(std::filesystem::exists(path("\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt")));

  OFSTRUCT info;
  const std::string bad = dir_ + "/\x85\x40.txt";  // an unassigned double-byte code
  EXPECT_EQ(OpenFile(bad.c_str(), &info, OF_CREATE | OF_WRITE), HFILE_ERROR);
  EXPECT_EQ(info.nErrCode, 2u);
  // The single entry is the file created first, so the failed create left nothing under a
  // substitute name.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_),
                          std::filesystem::directory_iterator()),
            1);
}

TEST_F(FilesTest, PathNameIsBoundedAndQualified) {
  // The working directory belongs to the whole process. It is set so that "rel.txt" must come back
  // with the directory in front, and set to "/" at the end so that later tests don't run inside
  // this one's directory.
  ASSERT_EQ(::chdir(dir_.c_str()), 0);
  OFSTRUCT info;
  const HFILE f = OpenFile("rel.txt", &info, OF_CREATE);
  ASSERT_NE(f, HFILE_ERROR);
  EXPECT_EQ(std::string(info.szPathName), path("rel.txt"));
  _lclose(f);
  // 127 bytes fit; a double-byte character across the limit is left out.
  std::string name = "/" + std::string(125, 'a') + "\x82\xa0";
  OpenFile(name.c_str(), &info, OF_EXIST);
  EXPECT_EQ(std::string(info.szPathName), name.substr(0, 126));
  ASSERT_EQ(::chdir("/"), 0);
}

struct Listed {
  DWORD attributes;
  std::uint64_t write_time;
};
using Listing = std::map<std::string, Listed>;

// `context` must point to a `Listing`. The high half is widened before the shift, since shifting a
// 32-bit value by 32 is undefined. Entries are keyed by name, and returning `TRUE` asks for the
// next one.
BOOL Collect(const WIN32_FIND_DATA* entry, void* context) {
  const std::uint64_t time = (std::uint64_t{entry->ftLastWriteTime.dwHighDateTime} << 32) |
                             entry->ftLastWriteTime.dwLowDateTime;
  (*static_cast<Listing*>(context))[entry->cFileName] = Listed{entry->dwFileAttributes, time};
  return TRUE;
}

// Counts its calls in the `int` behind `context` and asks to stop at the first.
BOOL StopAtOnce(const WIN32_FIND_DATA*, void* context) {
  ++*static_cast<int*>(context);
  return FALSE;
}

TEST_F(FilesTest, ListDirectoryTellsEachEntrysKindAndTimeFollowingLinks) {
  namespace fs = std::filesystem;
  WriteBytes(path("a.log"), "a");
  fs::create_directory(path("sub.log"));
  fs::create_symlink(path("a.log"), path("link.LOG"));
  fs::create_symlink(path("gone"), path("dangling.log"));
  ASSERT_EQ(::mkfifo(path("pipe.log").c_str(), 0600), 0);
  WriteBytes(path("\xF0\x9F\x98\x80.log"), "no CP932 form");  // an emoji
  WriteBytes(path("\xE5\xB1\xB1.log"), "yama");
  // Makes the target a day older than the link, so that the link's own time and its target's can't
  // be confused below.
  fs::last_write_time(path("a.log"), fs::file_time_type::clock::now() - std::chrono::hours(24));

  Listing listing;
  ASSERT_TRUE(ListDirectory(dir_.c_str(), Collect, &listing));
  const std::string yama = "\x8E\x52.log";  // 山 in CP932
  // The dangling link and the name without a CP932 form are left out, and so are "." and "..". The
  // size is checked first because `listing[...]` below would insert a missing name.
  EXPECT_EQ(listing.size(), 5u);
  EXPECT_EQ(listing["a.log"].attributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(listing["link.LOG"].attributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(listing["sub.log"].attributes, FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(listing["pipe.log"].attributes, FILE_ATTRIBUTE_DEVICE);
  EXPECT_EQ(listing[yama].attributes, FILE_ATTRIBUTE_NORMAL);
  EXPECT_EQ(listing["link.LOG"].write_time, listing["a.log"].write_time) << "the target's";
  EXPECT_GT(listing[yama].write_time, listing["a.log"].write_time);

  int calls = 0;
  // Stopping early still counts as success: the result tells whether the directory could be
  // listed, not whether the callback saw all of it.
  EXPECT_TRUE(ListDirectory(dir_.c_str(), StopAtOnce, &calls));
  EXPECT_EQ(calls, 1);
  Listing none;
  EXPECT_FALSE(ListDirectory(path("missing").c_str(), Collect, &none));
  EXPECT_FALSE(ListDirectory(path("a.log").c_str(), Collect, &none)) << "a file";
  EXPECT_TRUE(none.empty());
}

// Worker threads read their files while the window thread opens, reads and
// closes others through the handle table.
TEST_F(FilesTest, ThreadFilesAreReadByManyThreadsBesideTheHandleFunctions) {
  std::string content;
  for (int i = 0; i < 20000; ++i) content += static_cast<char>('a' + i % 26);
  WriteBytes(path("shared.log"), content);
  WriteBytes(path("mine.txt"), "mine");
  std::vector<std::thread> readers;
  std::atomic<int> exact = 0;
  for (int t = 0; t < 4; ++t) {
    // `t` is captured by value because the loop goes on changing it; the rest is shared by
    // reference and stays alive until the joins below.
    readers.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round) {
        THREADFILE file;
        if (!OpenThreadFile(path("shared.log").c_str(), &file)) return;
        std::string got(3000, '\0');
        // The modulus keeps `at` below 17000, so 3000 bytes always fit in the 20000 and a short
        // read is an error. Different threads and rounds read at different offsets.
        const std::int64_t at = (t * 3001 + round * 97) % 17000;
        const UINT n = ReadThreadFile(&file, at, got.data(), 3000);
        CloseThreadFile(&file);
        if (n == 3000 && got == content.substr(static_cast<std::size_t>(at), 3000)) ++exact;
      }
    });
  }
  for (int round = 0; round < 200; ++round) {
    const HFILE f = open("mine.txt", OF_READ);
    EXPECT_EQ(read_at(f, 0, 4), "mine");
    _lclose(f);
  }
  for (std::thread& reader : readers) reader.join();
  // 4 threads times 50 rounds. A failed open makes its thread return early without a message, and
  // shows up here as a lower count.
  EXPECT_EQ(exact, 200);

  THREADFILE file;
  ASSERT_TRUE(OpenThreadFile(path("mine.txt").c_str(), &file));
  char tail[8];
  EXPECT_EQ(ReadThreadFile(&file, 2, tail, sizeof tail), 2u) << "fewer at the end";
  // Starting past the end gives 0, which callers can tell from `LREAD_ERROR`, the answer for a
  // closed file.
  EXPECT_EQ(ReadThreadFile(&file, 10, tail, sizeof tail), 0u);
  CloseThreadFile(&file);
  EXPECT_EQ(file.descriptor, -1);
  EXPECT_EQ(ReadThreadFile(&file, 0, tail, sizeof tail), LREAD_ERROR) << "closed";

  // Opening a pipe for reading normally waits for a writer, and none exists here, so the refusal
  // must come without such a wait.
  ASSERT_EQ(::mkfifo(path("pipe.log").c_str(), 0600), 0);
  std::filesystem::create_directory(path("dir.log"));
  for (const char* refused : {"pipe.log", "dir.log", "missing.log"}) {
    THREADFILE none;
    EXPECT_FALSE(OpenThreadFile(path(refused).c_str(), &none)) << refused;
  }
}

// Run as a user without privileges: a link into another user's directory
// is passed over as a dangling one is, and the rest is listed; a directory
// that can be read but not searched cannot be listed.
TEST_F(FilesTest, ListDirectoryPassesOverALinkThatTheUserCannotFollow) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to become a user without privileges";
  namespace fs = std::filesystem;
  fs::create_directory(path("other"));
  WriteBytes(path("other/s.log"), "theirs");
  ::chmod(path("other").c_str(), 0700);
  fs::create_directory(path("logs"));
  WriteBytes(path("logs/a.log"), "a");
  // Following this link needs search permission on "other", whose mode 0700 gives it to the owner
  // alone.
  fs::create_symlink(path("other/s.log"), path("logs/link.log"));
  fs::create_directory(path("unsearchable"));
  WriteBytes(path("unsearchable/b.log"), "b");
  ::chmod(path("unsearchable").c_str(), 0744);
  ::chmod(dir_.c_str(), 0755);
  int answers[2];
  ASSERT_EQ(::pipe(answers), 0);
  // Giving up root can't be undone, so a child does it and the test process keeps its privileges.
  // The child's memory is a copy, so expectations failing there would go unseen; it sends its
  // results through the pipe instead.
  const pid_t child = ::fork();
  if (child == 0) {
    // The group goes first: after `setuid` the process would no longer be allowed to change it.
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(1);
    Listing listing;
    // Initializers in braces run in order, so the second looks at the listing that the first has
    // filled, before the third call can add to it.
    const BOOL results[] = {ListDirectory(path("logs").c_str(), Collect, &listing),
                            static_cast<BOOL>(listing.size() == 1 && listing.contains("a.log")),
                            ListDirectory(path("unsearchable").c_str(), Collect, &listing)};
    (void)!::write(answers[1], results, sizeof results);
    ::_exit(0);
  }
  // Starts with the opposite of each expected answer, so values that never arrived can't pass.
  BOOL results[3] = {FALSE, FALSE, TRUE};
  ASSERT_EQ(::read(answers[0], results, sizeof results), static_cast<ssize_t>(sizeof results));
  ::waitpid(child, nullptr, 0);
  ::close(answers[0]);
  ::close(answers[1]);
  EXPECT_TRUE(results[0]) << "the folder with the link is listed";
  EXPECT_TRUE(results[1]) << "its one log that can be reached";
  EXPECT_FALSE(results[2]) << "a folder that cannot be searched";
}

}  // namespace
