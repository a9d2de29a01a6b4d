// State of the platform's kernel services. It is this room's part of the one
// platform context: nothing else in the room is mutable global state.
#pragma once

namespace plat::kernel {

struct State {};

State& state();
// A fresh state (tests). Destructors of State members must not call back
// into the platform.
void reset_state();

}  // namespace plat::kernel
