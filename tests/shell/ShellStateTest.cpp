// Resetting the run's state from the shell reaches every layer below it.

#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "model/LayoutVersion.h"
#include "radio/SerialPort.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"
#include "shell/forms/EditWindow.h"
#include "tests/shell/forms/EditWindowFixture.h"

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

class ShellStateWithEditWindow : public forms_testing::EditWindowFixture {};

TEST_F(ShellStateWithEditWindow, ResetPutsTheCascadeBackAtTheTop) {
    open(command_id::CallTimers);
    ASSERT_NE(EditWindow::cascadePosition(), 0);
    resetShellState();
    EXPECT_EQ(EditWindow::cascadePosition(), 0);
}

}  // namespace
