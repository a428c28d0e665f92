// The message services drawn by the windowing layer: boxes, the pointer
// and the fatal error window of the data file.

#include <gtest/gtest.h>

#include "base/Messages.h"
#include "shell/UiMessagePresenter.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

// Checks UiMessagePresenter on a headless screen: which presenter is in force, the answers of
// boxes, the busy pointer and the fatal error window. Creating a presenter puts it in force, and
// destroying it brings back the one before. Keys and answers are queued ahead, because a box or
// window returns only when it is finished. The fatal window is built from the data file, so the
// fixture loads that first.
class UiMessagePresenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion in SetUp keeps the test body from running, so no test goes on without
        // the data file.
        ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
    }
    ui::HeadlessScreen screen;
    UiMessagePresenter presenter;
};

TEST_F(UiMessagePresenterTest, IsInForceWhileItLives) {
    EXPECT_EQ(messagePresenter(), &presenter);
    {
        UiMessagePresenter inner;
        EXPECT_EQ(messagePresenter(), &inner);
    }
    EXPECT_EQ(messagePresenter(), &presenter);
}

TEST_F(UiMessagePresenterTest, QuestionsOfferOkAndCancelAndOkIsTheAffirmativeAnswer) {
    NumberedMessageTable table;
    // The answers are used in order, one for each box. The third is OK as well, yet the
    // information box returns 0.
    screen.answerBoxes({ui::BoxAnswer::ok, ui::BoxAnswer::cancel, ui::BoxAnswer::ok});
    EXPECT_EQ(askMessage(9, 1), 1);
    EXPECT_EQ(askMessage(9, 1), 0);
    EXPECT_EQ(showMessage(1, 25, 0), 0) << "an information box answers nothing";
    ASSERT_EQ(screen.boxes().size(), 3u);
    EXPECT_TRUE(screen.boxes()[0].question());
    EXPECT_FALSE(screen.boxes()[2].question());
    EXPECT_EQ(screen.boxes()[2].title, "message 1");
    EXPECT_EQ(screen.boxes()[2].text, "message 25");
}

TEST_F(UiMessagePresenterTest, BusyPointerReachesTheMouseDevice) {
    beginBusy();
    EXPECT_EQ(screen.events().pointerImage(), ui::kPointerImageWait);
    endBusy();
    EXPECT_EQ(screen.events().pointerImage(), ui::kPointerImageNormal);
}

TEST_F(UiMessagePresenterTest, FatalWindowShowsModuleAndLineUntilOk) {
    screen.display().queueInput(ui::Event::keyDown(ui::Key::enter));
    EXPECT_TRUE(presenter.showFatalWindow("c_main, 847"));
    EXPECT_NE(screen.display().lastFrame().text().find("c_main, 847"), std::string::npos)
        << screen.display().lastFrame().text();
    EXPECT_FALSE(screen.display().hasInput()) << "the OK was taken";
    EXPECT_TRUE(screen.windows().empty());
}

TEST(UiMessagePresenterWithoutDataFile, FatalWindowCannotBeShown) {
    // No data file is loaded here, so there is no window to build and the call reports false
    // instead of waiting for a key.
    ui::HeadlessScreen screen;
    UiMessagePresenter presenter;
    EXPECT_FALSE(presenter.showFatalWindow("c_main, 847"));
}

TEST(FatalErrorThroughTheWindow, EndsWithExitCode255AfterOk) {
    // The block runs in a child process, as fatalError ends the process it is called in. The Enter
    // is queued before the call because nothing after it would run.
    EXPECT_EXIT(
        {
            ui::HeadlessScreen screen;
            screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string());
            UiMessagePresenter presenter;
            screen.display().queueInput(ui::Event::keyDown(ui::Key::enter));
            fatalError("c_main", 847);
        },
        ::testing::ExitedWithCode(255), "");
}

}  // namespace
