#pragma once
// Every test of a binary starts from the program's state as it is at start:
// a test binary links one file that installs the reset of its highest layer
// (resetShellState, resetRadioState, resetModelState or resetBaseState),
// which then runs before each test. So a binary passes when it runs whole
// in one process, in its own order or shuffled, as it does test by test.

#include <gtest/gtest.h>

namespace test_support {

class StateResetListener : public ::testing::EmptyTestEventListener {
public:
    explicit StateResetListener(void (*reset)()) : reset_(reset) {}
    // Before the fixture's SetUp, so that a fixture builds on a clean state.
    void OnTestStart(const ::testing::TestInfo&) override { reset_(); }

private:
    void (*reset_)();
};

// For a namespace-scope constant of the binary: true once installed.
inline bool installStateReset(void (*reset)()) {
    ::testing::UnitTest::GetInstance()->listeners().Append(new StateResetListener(reset));
    return true;
}

}  // namespace test_support
