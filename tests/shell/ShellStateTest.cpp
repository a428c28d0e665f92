// Resetting the run's state from the shell reaches every layer below it.

#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "base/Messages.h"
#include "base/CommandTable.h"
#include "model/FieldTable.h"
#include "model/LayoutVersion.h"
#include "radio/SerialPort.h"
#include "shell/MainRoutine.h"
#include "shell/MainWindow.h"
#include "shell/forms/EditWindow.h"
#include "tests/shell/forms/EditWindowFixture.h"

namespace {

// Changes global state at several layers, calls resetShellState once and checks the starting
// values. The values are changed first because one that already stood at its start would prove
// nothing. The second test does the same for the edit window cascade, which moves only when a
// window is opened.
TEST(ShellState, ResetEmptiesTheShellsStateAndThatOfTheLayersBelow) {
    CurrentLanguage = "de";
    ProgramDirectory = "/nowhere/";
    setError(1, 6);
    RestrictionMask = 0;
    fieldTable().findFieldRecord("WFI_TA").caption = "Timer A";
    fieldTable().findFieldRecord("WFI_TA").windowCommandId = command_id::CallTimers;
    commandTable().findCommandById(command_id::CallTimers).windowTitle = "Call timers";

    resetShellState();

    EXPECT_TRUE(CurrentLanguage.empty());
    EXPECT_TRUE(ProgramDirectory.empty());
    EXPECT_EQ(LastError.setFlag, 0);
    // The mask returns to the value of the edition, not to zero.
    EXPECT_EQ(RestrictionMask, editionBlock.restrictionMask);
    EXPECT_EQ(ActivePort, nullptr);
    // As before the first caption pass.
    EXPECT_TRUE(fieldTable().findFieldRecord("WFI_TA").caption.empty());
    EXPECT_EQ(fieldTable().findFieldRecord("WFI_TA").windowCommandId, 0);
    EXPECT_TRUE(commandTable().findCommandById(command_id::CallTimers).windowTitle.empty());
}

class ShellStateWithEditWindow : public forms_testing::EditWindowFixture {};

TEST_F(ShellStateWithEditWindow, ResetPutsTheCascadeBackAtTheTop) {
    open(command_id::CallTimers);
    // If opening the window had not moved the cascade, the 0 after the reset would say nothing, so
    // the test stops here in that case.
    ASSERT_NE(EditWindow::cascadePosition(), 0);
    resetShellState();
    EXPECT_EQ(EditWindow::cascadePosition(), 0);
}

}  // namespace
