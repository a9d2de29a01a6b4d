// A temporary directory under /tmp for one test, removed with its content.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "kernel/kernel_state.h"
#include "support/scratch_dir.h"

// Kernel state is reset before and after each test, so nothing carries over to the next one.
class TempDirTest : public ::testing::Test {
 protected:
  // A derived SetUp calls this first, since path() builds on dir_, which is empty until here.
  void SetUp() override {
    plat::kernel::reset_state();
    scratch_.emplace("kernel_test");
    dir_ = scratch_->path().string();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    plat::kernel::reset_state();
    scratch_.reset();
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::optional<velna::test::ScratchDir> scratch_;
  std::string dir_;
};
