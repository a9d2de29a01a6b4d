// The one kernel State of the process and its reset for tests.
#include "kernel/kernel_state.h"

#include <unistd.h>

#include <memory>

namespace plat::kernel {

namespace {
std::unique_ptr<State>& instance() {
  static std::unique_ptr<State> current = std::make_unique<State>();
  return current;
}
}  // namespace

OpenFileEntry::~OpenFileEntry() {
  if (fd >= 0) ::close(fd);
  if (!replacement_temp.empty()) ::unlink(replacement_temp.c_str());
}

State* detail::current_state = nullptr;

State& detail::create_state() {
  current_state = instance().get();
  return *current_state;
}

void reset_state() {
  instance() = std::make_unique<State>();
  detail::current_state = instance().get();
}

}  // namespace plat::kernel
