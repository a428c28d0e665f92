// The dealer edition tests start from the program's state at start (tests/support/StateReset.h).

#include "shell/ShellState.h"
#include "tests/support/StateReset.h"

namespace {
[[maybe_unused]] const bool kStateReset = test_support::installStateReset(&resetShellState);
}  // namespace
