// The one common-dialog State of the process and its reset for tests.
#include "commdlg/commdlg_state.h"

#include <memory>

namespace plat::commdlg {

namespace {
std::unique_ptr<State>& instance() {
  static std::unique_ptr<State> current = std::make_unique<State>();
  return current;
}
}  // namespace

State& state() { return *instance(); }

void reset_state() { instance() = std::make_unique<State>(); }

}  // namespace plat::commdlg
