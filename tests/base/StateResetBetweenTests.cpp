// The base tests start from the program's state at start (tests/support/StateReset.h).

#include "base/BaseState.h"
#include "tests/support/StateReset.h"

namespace {
[[maybe_unused]] const bool kStateReset = test_support::installStateReset(&resetBaseState);
}  // namespace
