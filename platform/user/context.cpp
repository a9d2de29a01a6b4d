// The window manager's context: the one place its state is held.
#include "user/user_state.h"

namespace plat::user {

namespace {

std::unique_ptr<State>& state_holder() {
  static std::unique_ptr<State> holder = std::make_unique<State>();
  return holder;
}

}  // namespace

State& state() { return *state_holder(); }

std::shared_ptr<void>& part_slot(Part part) {
  return state().parts[static_cast<std::size_t>(part)];
}

void reset_state() { state_holder() = std::make_unique<State>(); }

}  // namespace plat::user
