// Message boxes, answered from a script or drawn and answered by keys, and
// the fatal-error window.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/UiTestStorage.h"
#include "ui/HeadlessScreen.h"
#include "ui/MessageBox.h"

using ::testing::HasSubstr;

namespace ui {
namespace {

// Boxes are answered in two ways. Under a headless screen they are not put to the user: answers
// come from a list, or from a fallback when it has run out, and each box is recorded. Under a
// plain application they are drawn as windows and read keys queued beforehand, since the call does
// not return until it has an answer. The fatal-error window is a third kind, built from storage
// and left out when its description cannot be found.
TEST(MessageBoxTest, ScriptedAnswersAreGivenAndEveryBoxIsRecorded) {
    HeadlessScreen screen;
    screen.answerBoxes({BoxAnswer::ok, BoxAnswer::cancel});
    EXPECT_EQ(messageBox("Exit", "End the program?", kBoxOkCancel), BoxAnswer::ok);
    EXPECT_EQ(messageBox("", "Really?", kBoxOkCancel), BoxAnswer::cancel);
    ASSERT_EQ(screen.boxes().size(), 2u);
    EXPECT_EQ(screen.boxes()[0].title, "Exit");
    EXPECT_EQ(screen.boxes()[0].text, "End the program?");
    EXPECT_TRUE(screen.boxes()[0].question());
    EXPECT_TRUE(screen.boxes()[1].scripted);
}

// The fallback depends on the buttons: Cancel where the box has one, OK where that is the only
// choice. A box with only OK does not count as a question.
TEST(MessageBoxTest, UnscriptedQuestionsGetTheSafeAnswer) {
    HeadlessScreen screen;
    EXPECT_EQ(messageBox("", "Delete it?", kBoxOkCancel), BoxAnswer::cancel);
    EXPECT_EQ(messageBox("", "Done.", kBoxOk), BoxAnswer::ok);
    EXPECT_FALSE(screen.boxes()[0].scripted);
    EXPECT_FALSE(screen.boxes()[1].question());
}

TEST(MessageBoxTest, WithoutAnApplicationNothingIsShown) {
    // Shows that the applications of earlier tests are no longer registered, on which the two
    // calls below depend.
    EXPECT_EQ(Application::current(), nullptr);
    EXPECT_EQ(messageBox("", "Delete it?", kBoxOkCancel), BoxAnswer::cancel);
    EXPECT_EQ(messageBox("", "Done.", kBoxOk), BoxAnswer::ok);
}

// A headless display that is not the application's box answerer: the boxes
// are drawn and answered with keys.
class DrawnBoxTest : public ::testing::Test {
protected:
    HeadlessDisplay display;
    VirtualClock clock;
    // Declared last so that it is destroyed first, while the display it refers to still exists.
    Application application{display};
};

TEST_F(DrawnBoxTest, KeysAnswerADrawnQuestion) {
    const struct {
        Key key;
        BoxAnswer expected;
    } cases[] = {{Key::enter, BoxAnswer::ok}, {Key::escape, BoxAnswer::cancel}};
    for (const auto& c : cases) {
        // Has to be queued before the box opens.
        display.queueInput(Event::keyDown(c.key));
        EXPECT_EQ(messageBox("Question", "100% sure? %s & more", kBoxOkCancel), c.expected) << keyName(c.key);
        std::string shown = display.lastFrame().text();
        // Neither the percent signs nor the ampersand has a special meaning in the message,
        // although an ampersand marks the hot letter in button captions.
        EXPECT_THAT(shown, HasSubstr("100% sure? %s & more"));
        EXPECT_THAT(shown, HasSubstr("[ OK ]"));
        EXPECT_THAT(shown, HasSubstr("[ Cancel ]"));
        EXPECT_TRUE(application.windows().empty());
    }
}

// Once Tab has moved to Cancel, Enter presses that button and no longer the default one.
TEST_F(DrawnBoxTest, TabAndEnterPressCancel) {
    display.queueInput(Event::keyDown(Key::tab));
    display.queueInput(Event::keyDown(Key::enter));
    EXPECT_EQ(messageBox("", "Go on?", kBoxOkCancel), BoxAnswer::cancel);
}

// The first paragraph has 50 + 1 + 30 = 81 characters and is broken at its space, so the b's begin
// a line of their own right after the frame and its margin. The line end in the text starts
// another line.
TEST_F(DrawnBoxTest, LongTextsAreBrokenIntoLines) {
    display.queueInput(Event::keyDown(Key::enter));
    std::string text(50, 'a');
    text += " " + std::string(30, 'b') + "\nsecond paragraph";
    EXPECT_EQ(messageBox("", text, kBoxOk), BoxAnswer::ok);
    std::string shown = display.lastFrame().text();
    EXPECT_THAT(shown, HasSubstr(std::string(50, 'a') + " "));
    EXPECT_THAT(shown, HasSubstr("|  " + std::string(30, 'b') + " "));
    EXPECT_THAT(shown, HasSubstr("second paragraph"));
}

// With nothing queued the input ends at once; the box must neither wait for ever nor stay behind.
TEST_F(DrawnBoxTest, InputThatEndsWithTheBoxUpGivesTheSafeAnswer) {
    EXPECT_EQ(messageBox("", "Go on?", kBoxOkCancel), BoxAnswer::cancel);
    EXPECT_TRUE(application.windows().empty());
}

TEST(FatalErrorWindowTest, ShowsTheInfoUntilOk) {
    HeadlessScreen screen;
    screen.useStorage(testing::compileStorage(testing::kFormSource));
    screen.display().queueInput(Event::keyDown(Key::enter));
    EXPECT_TRUE(showFatalErrorWindow("c_main, 847"));
    EXPECT_THAT(screen.display().lastFrame().text(), HasSubstr("c_main, 847"));
    EXPECT_THAT(screen.display().lastFrame().text(), HasSubstr("Internal error"));
    EXPECT_TRUE(screen.windows().empty());
}

TEST(FatalErrorWindowTest, WithoutItsWindowNothingIsShown) {
    HeadlessScreen screen;
    EXPECT_FALSE(showFatalErrorWindow("main, 174"));
    // Now there is a storage, but it holds only a window of another name, and the result is the
    // same as with none.
    screen.useStorage(testing::compileStorage("UIW_WINDOW W_OTHER\n    size: 10 2\n"));
    EXPECT_FALSE(showFatalErrorWindow("main, 174"));
    // Counts drawn frames, so not even a short flash of a window is allowed.
    EXPECT_EQ(screen.display().frames(), 0);
}

}  // namespace
}  // namespace ui
