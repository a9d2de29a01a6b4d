// Global memory blocks, the forced allocation failure, the module path, the
// clock and the processor's features.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "kernel/codepage.h"
#include "kernel/kernel.h"
#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"
#include "kernel/process.h"

namespace {

// Resets on both sides of each test because the kernel's state is shared by the whole process:
// blocks and settings from one test must not reach the next, whatever the order.
class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override { plat::kernel::reset_state(); }
  void TearDown() override { plat::kernel::reset_state(); }
};

TEST_F(KernelTest, GlobalBlocksLockUnlockAndFree) {
  const HGLOBAL zeroed = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40000);
  ASSERT_TRUE(zeroed);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(zeroed));
  ASSERT_NE(bytes, nullptr);
  for (int i = 0; i < 40000; ++i) ASSERT_EQ(bytes[i], 0) << i;
  bytes[39999] = 7;
  // The second lock makes the count 2, so the first unlock below returns `TRUE` and the second
  // `FALSE`. Another unlock at 0 also returns `FALSE`.
  EXPECT_EQ(GlobalLock(zeroed), bytes);  // blocks stay where they are
  EXPECT_TRUE(GlobalUnlock(zeroed));     // still locked once
  EXPECT_FALSE(GlobalUnlock(zeroed));
  EXPECT_FALSE(GlobalUnlock(zeroed));  // not locked any more

  const HGLOBAL other = GlobalAlloc(GMEM_MOVEABLE, 16);
  ASSERT_TRUE(other);
  EXPECT_NE(other, zeroed);
  // The byte written earlier must survive a later allocation. This lock is not undone, so the
  // block is freed while locked.
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(zeroed))[39999], 7);
  // A null result means success; on failure `GlobalFree` returns the handle it was given.
  EXPECT_FALSE(GlobalFree(zeroed));
  EXPECT_EQ(GlobalLock(zeroed), nullptr);
  EXPECT_EQ(GlobalFree(zeroed), zeroed);  // freeing twice is misuse
  EXPECT_EQ(GlobalLock(HGLOBAL()), nullptr);
  EXPECT_FALSE(GlobalAlloc(GMEM_MOVEABLE, 0));
}

TEST_F(KernelTest, NthAllocationFailsOnce) {
  // Allocations count from 1, so the fourth, of 4000 bytes, fails. The fifth must work again.
  plat::kernel::testing::fail_nth_allocation(4);
  const DWORD sizes[] = {40000, 40000, 64000, 4000, 10};
  HGLOBAL got[5];
  for (int i = 0; i < 5; ++i) got[i] = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizes[i]);
  EXPECT_TRUE(got[0] && got[1] && got[2]);
  EXPECT_FALSE(got[3]);
  EXPECT_TRUE(got[4]);
}

TEST_F(KernelTest, ModuleFileNameIsTheExecutableBounded) {
  char buffer[512];
  const int n = GetModuleFileName(HINSTANCE(), buffer, sizeof buffer);
  char link[512];
  // `readlink` adds no terminator, so the string is built from the length it returns.
  const ssize_t m = ::readlink("/proc/self/exe", link, sizeof link);
  ASSERT_GT(m, 0);
  std::string expected;
  ASSERT_TRUE(
      plat::kernel::utf8_to_cp932(std::string(link, static_cast<std::size_t>(m)), expected));
  EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(n)), expected);
  EXPECT_EQ(GetModuleFileName(plat::kernel::kProgramInstance, buffer, sizeof buffer), n);
  EXPECT_EQ(GetModuleFileName(HINSTANCE(500), buffer, sizeof buffer), 0);

  const std::string simulated = "/opt/\x83\\\x83\\/velna";  // /opt/ソソ/velna in CP932
  plat::kernel::testing::set_module_path("/opt/ソソ/velna");
  struct Case {
    int size;
    int expected;
  };
  // The path has 5 + 4 + 6 = 15 bytes and needs one more for the terminator, so 16 is the smallest
  // size that holds it. Size 9 leaves room for 8 bytes, which would split the second ソ, so 7 are
  // returned.
  for (const Case c : {Case{64, 15}, Case{16, 15}, Case{15, 14}, Case{10, 9}, Case{9, 7},
                       Case{8, 7}, Case{6, 5}, Case{1, 0}}) {
    // Filling with '#' makes a missing terminator show up as extra characters in the comparison.
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(GetModuleFileName(HINSTANCE(), buffer, c.size), c.expected) << c.size;
    EXPECT_EQ(std::string(buffer), simulated.substr(0, static_cast<std::size_t>(c.expected)));
  }
  // A path without a CP932 form cannot be returned at all.
  plat::kernel::testing::set_module_path("/opt/\u00fc/velna");
  EXPECT_EQ(GetModuleFileName(HINSTANCE(), buffer, sizeof buffer), 0);
  plat::kernel::testing::clear_module_path();
  EXPECT_EQ(GetModuleFileName(HINSTANCE(), buffer, sizeof buffer), n);
}

TEST_F(KernelTest, ProcessorFeaturesAgreeWithTheCompilersSurvey) {
#if defined(__x86_64__)
  // Both sides are reduced to true or false, since the two functions may use different non-zero
  // values.
  EXPECT_EQ(IsProcessorFeaturePresent(PF_AVX2_INSTRUCTIONS_AVAILABLE) != FALSE,
            __builtin_cpu_supports("avx2") != 0);
#endif
  EXPECT_FALSE(IsProcessorFeaturePresent(0xFFFF));
}

TEST_F(KernelTest, TickCountAdvances) {
  const DWORD start = GetTickCount();
  ::usleep(20000);
  // Unsigned subtraction stays right when the counter wraps: from 0xFFFFFFF0 to 0x0000000A gives
  // 26. There is no upper limit to check, as a sleep may last longer than asked.
  const DWORD elapsed = GetTickCount() - start;
  EXPECT_GE(elapsed, 20u);
}

}  // namespace
