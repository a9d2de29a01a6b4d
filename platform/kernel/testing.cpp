// The kernel's test seams.
#include "kernel/kernel_state.h"
#include "kernel/kernel_testing.h"

namespace plat::kernel::testing {

// Sets and reads fields of the shared kernel state so that tests can redirect the module path, arm
// failures and watch counters.
void set_module_path(const std::string& host_path) { state().module_path_override = host_path; }

void clear_module_path() { state().module_path_override.reset(); }

void fail_nth_allocation(int n) { state().allocations_until_failure = n > 0 ? n : 0; }

void fail_nth_file_operation(FileOperation operation, int n, int error) {
  // The whole record is replaced, so nothing of an earlier fault carries over.
  state().file_fault = FileFault{operation, n > 0 ? n : 0, error, false, -1};
}

bool file_failure_happened() { return state().file_fault.happened; }

std::uint64_t host_read_count() { return state().host_reads; }

}  // namespace plat::kernel::testing
