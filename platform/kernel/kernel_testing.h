// Seams for tests of the program and of the platform: a simulated module
// path, forced global-memory failures and the count of host reads.
#pragma once

#include <cstdint>
#include <string>

namespace plat::kernel::testing {

// GetModuleFileName returns this CP932 path instead of the executable's.
void set_module_path(const std::string& cp932_path);
void clear_module_path();

// The n-th GlobalAlloc from now fails (n = 1: the next one); 0 disarms.
void fail_nth_allocation(int n);

// Host read calls made on behalf of _lread since the state was reset.
std::uint64_t host_read_count();

}  // namespace plat::kernel::testing
