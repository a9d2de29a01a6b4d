// Direct host access to test files, bypassing the kernel under test.
#pragma once

#include <fstream>
#include <iterator>
#include <string>

inline std::string read_host(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void write_host(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}
