// The model tests start from the program's state at start (tests/support/StateReset.h).

#include "model/ModelState.h"
#include "tests/support/StateReset.h"

namespace {
[[maybe_unused]] const bool kStateReset = test_support::installStateReset(&resetModelState);
}  // namespace
