// Resetting the run's state from the shell reaches every layer below it.

#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include "base/EditionData.h"
#include "base/Messages.h"
#include "model/LayoutVersion.h"
#include "radio/SerialPort.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"

namespace {

TEST(ShellState, ResetEmptiesTheShellsStateAndThatOfTheLayersBelow) {
    CurrentLanguage = "de";
    ProgramDirectory = "/nowhere/";
    setError(1, 6);
    RestrictionMask = 0;

    resetShellState();

    EXPECT_TRUE(CurrentLanguage.empty());
    EXPECT_TRUE(ProgramDirectory.empty());
    EXPECT_EQ(LastError.setFlag, 0);
    EXPECT_EQ(RestrictionMask, editionBlock.restrictionMask);
    EXPECT_EQ(ActivePort, nullptr);
}

}  // namespace
