// The window manager's context: the one place its state is held.
#include "user/context.h"

#include "user/testing.h"

namespace plat::user {

namespace {

using Context = std::array<std::shared_ptr<void>, static_cast<std::size_t>(Part::Count)>;

std::unique_ptr<Context>& context() {
  static std::unique_ptr<Context> holder = std::make_unique<Context>();
  return holder;
}

}  // namespace

std::shared_ptr<void>& part_slot(Part part) { return (*context())[static_cast<std::size_t>(part)]; }

void reset_state() { context() = std::make_unique<Context>(); }

}  // namespace plat::user
