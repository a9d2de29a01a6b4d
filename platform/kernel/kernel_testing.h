// Seams for tests of the program and of the platform: a simulated module
// path, forced global-memory and open failures and the count of host
// reads.
#pragma once

#include <cstdint>
#include <string>

namespace plat::kernel::testing {

// GetModuleFileName takes this host (UTF-8) path for the executable's.
void set_module_path(const std::string& host_path);
void clear_module_path();

// The n-th GlobalAlloc from now fails (n = 1: the next one); 0 disarms.
void fail_nth_allocation(int n);
// The n-th OpenFile from now fails with access denied; 0 disarms.
void fail_nth_open(int n);

// Host read calls made on behalf of _lread since the state was reset.
std::uint64_t host_read_count();

}  // namespace plat::kernel::testing
