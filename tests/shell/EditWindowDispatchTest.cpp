// Every edit window of the edition opens from its menu command into the
// main window, is listed in the Window menu and goes with Cancel.

#include <gtest/gtest.h>

#include "base/CommandValues.h"
#include "shell/forms/EditWindow.h"
#include "shell/MenuState.h"
#include "tests/shell/DispatchFixture.h"

namespace {

using namespace dispatch_testing;

// Opens edit windows by posting their commands to the main window, then checks the traces an open
// window leaves: the command table entry's openWindow pointer, the Window menu count and the main
// window's modified flag. The base SetUp must come first, as it builds the main window whose menu
// state is refreshed at the end. The code plug is loaded in between, so that the refresh sees
// valid parts.
class EditWindowDispatchTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        installFormClasses();
        loadValidCodePlug();
        updateMenuState(*main);
    }
};

TEST_F(EditWindowDispatchTest, EachEditWindowOpensFromItsCommandIntoTheMainWindow) {
    int opened = 0;
    // Taken by reference, so openWindow read after choose() shows what the command changed in the
    // table itself.
    for (CommandEntry& entry : commandTable().records()) {
        if (entry.kind != CommandKind::NetworkEdit && entry.kind != CommandKind::PersonalityEdit) continue;
        SCOPED_TRACE(entry.windowName);
        presenter.boxes.clear();
        choose(entry.commandId);
        ASSERT_NE(entry.openWindow, nullptr) << (presenter.boxes.empty() ? "" : presenter.boxes[0].text);
        EXPECT_EQ(entry.openWindow->parent(), main);
        EXPECT_NE(dynamic_cast<EditWindow*>(entry.openWindow), nullptr);
        EXPECT_EQ(main->windowMenuCount(), 1);
        EXPECT_FALSE(enabled("WFM_CONFIGURE"));
        EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
        main->closeChildWindows();
        EXPECT_EQ(entry.openWindow, nullptr);
        EXPECT_EQ(main->windowMenuCount(), 0);
        ++opened;
    }
    // The count keeps the test from passing on a table where the loop skipped every entry.
    EXPECT_EQ(opened, 14) << "the personality windows of the dealer edition";
}

TEST_F(EditWindowDispatchTest, OkAndCancelCloseTheWindowThroughTheMainWindow) {
    for (bool ok : {true, false}) {
        SCOPED_TRACE(ok);
        // Cleared in each pass, because the OK pass leaves 1 behind and the Cancel pass expects 0.
        main->modified = 0;
        choose(command_id::CallTimers);
        CommandEntry& entry = commandTable().findCommandById(command_id::CallTimers);
        ASSERT_NE(entry.openWindow, nullptr);
        screen.click(ok ? "BTN_OK" : "BTN_CANCEL");
        EXPECT_EQ(entry.openWindow, nullptr);
        EXPECT_EQ(main->windowMenuCount(), 0);
        EXPECT_EQ(main->modified, ok ? 1 : 0) << "OK marks the code plug modified, Cancel does not";
        EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes[0].text;
    }
}

TEST_F(EditWindowDispatchTest, ThePersonalityCommandOpensTheWindowOfTheDiallingPlan) {
    for (const auto& [plan, window] : {std::pair{0, "W_MPT1343_PERSONALITY"}, std::pair{3, "W_MPT1327_PERSONALITY"},
                                       std::pair{4, "W_HQLD_PERSONALITY"}}) {
        SCOPED_TRACE(plan);
        setValue(WorkingCopy, NETWORK_DIALLING_PLAN, plan);
        choose(command_id::PersonalityBySignalling);
        EXPECT_NE(main->find(window), nullptr);
        // Closed before the next plan, so a window found there cannot be one left from this pass.
        main->closeChildWindows();
    }
}

}  // namespace
