// The kernel's error codes: the host's errno as the Win32 error code that
// OFSTRUCT, GetLastError and GetErrorText carry, and the last one set.
#pragma once

#include "wintypes.h"

namespace plat::kernel {

// The error code of a host errno value.
DWORD error_code_of(int host_error);
// Sets GetLastError's code from a host errno value and returns the code.
DWORD set_last_host_error(int host_error);

}  // namespace plat::kernel
