// A temporary directory under /tmp for one test, removed with its content.
#pragma once

#include <filesystem>
#include <string>

#include "kernel/kernel_state.h"

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::kernel::reset_state();
    char pattern[] = "/tmp/kernel_test_XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    plat::kernel::reset_state();
    std::filesystem::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return dir_ + "/" + name; }

  std::string dir_;
};
