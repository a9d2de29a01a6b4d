// A temporary host directory for one test, removed with its content, with
// helpers that create files and directories by UTF-8 name.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/scratch_dir.h"

class HostDir {
 public:
  HostDir() : path_(scratch_.path().string()) {}
  HostDir(const HostDir&) = delete;
  HostDir& operator=(const HostDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& utf8_name, const std::string& content = "x") const {
    const std::string full = path_ + "/" + utf8_name;
    std::ofstream(full, std::ios::binary) << content;
    return full;
  }
  std::string dir(const std::string& utf8_name) const {
    const std::string full = path_ + "/" + utf8_name;
    std::filesystem::create_directories(full);
    return full;
  }

 private:
  velna::test::ScratchDir scratch_{"controls_test"};
  std::string path_;
};
