// The program's event loop and exit question.

#include <gtest/gtest.h>

#include "base/Messages.h"
#include "shell/MainRoutine.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

using ui::Event;

// Runs the event loop on a headless screen with scripted input and checks which events reach a
// window and which answer ends the loop. Input queued on the display passes through runEventLoop
// to the RecordingWindow, which notes the code of each system message. Exit requests go to
// confirmExit, whose question the RecordingPresenter answers from a queue filled beforehand. The
// ConfirmExit tests call that function directly, with and without a message table.
class RecordingWindow : public ui::Window {
public:
    RecordingWindow() : ui::Window("loop", ui::Rect{0, 0, 60, 20}) {}
    int event(const Event& e) override {
        // Noted before the base class handles the event, so the record does not depend on what the
        // base does with it.
        if (e.type == ui::event::systemMessage) received.push_back(e.rawCode);
        return ui::Window::event(e);
    }
    std::vector<int> received;
};

class EventLoopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The window manager takes ownership; the fixture keeps only a plain pointer for reading
        // the record.
        window = static_cast<RecordingWindow*>(&screen.windows().add(std::make_unique<RecordingWindow>()));
        screen.windows().setScreenWindow(window);
        screen.windows().setExitFunction(confirmExit);
    }
    // The busy state lies outside the fixture's objects, so a test that stops between beginBusy
    // and endBusy would hand it on to the next one.
    void TearDown() override { resetBusy(); }

    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    RecordingWindow* window = nullptr;
};

TEST_F(EventLoopTest, MouseMovesWhileBusyNeverReachAWindowButKeysDo) {
    beginBusy();
    screen.display().queueInput(Event::mouse(ui::message::mouseMove, ui::Point{5, 5}));
    screen.display().queueInput(Event::keyDown(ui::Key::down));
    screen.display().queueInput(Event::mouse(ui::message::mouseMove, ui::Point{6, 5}));
    EXPECT_EQ(runEventLoop(screen.application()), ui::kAnswerEnd) << "the input ran out";
    // Of the three queued events only the key is recorded; the moves before and after it are both
    // dropped.
    EXPECT_EQ(window->received, std::vector<int>{ui::message::keyDown});
    EXPECT_EQ(screen.events().pointerImage(), ui::kPointerImageWait);

    endBusy();
    screen.display().queueInput(Event::mouse(ui::message::mouseMove, ui::Point{5, 5}));
    runEventLoop(screen.application());
    EXPECT_EQ(window->received.back(), ui::message::mouseMove);
}

TEST_F(EventLoopTest, EndsOnAConfirmedExitRequest) {
    NumberedMessageTable table;
    // Answers are used in the order given: the first exit request is refused and the loop goes on,
    // the second is confirmed and ends it.
    presenter.answer(false);
    presenter.answer(true);
    screen.display().queueInput(Event(ui::event::exitRequest));
    screen.display().queueInput(Event(ui::event::exitRequest));
    screen.display().queueInput(Event::keyDown(ui::Key::down));
    EXPECT_EQ(runEventLoop(screen.application()), ui::kAnswerEnd);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_EQ(presenter.boxes[0].text, "message 9");
    EXPECT_TRUE(presenter.boxes[0].question);
    EXPECT_TRUE(screen.display().hasInput()) << "the key after the confirmed exit is never taken";
}

TEST_F(EventLoopTest, EndsWhenNoWindowIsLeft) {
    Event close(ui::event::close);
    close.target = window;
    screen.events().put(close);
    // Leaves input waiting, so the loop ends for want of a window and not because the input ran
    // out, which would give kAnswerEnd.
    screen.display().queueInput(Event::keyDown(ui::Key::down));
    EXPECT_EQ(runEventLoop(screen.application()), ui::kAnswerNoWindow);
}

TEST(ConfirmExit, WithoutAMessageTableTheProgramCanStillBeEnded) {
    RecordingPresenter presenter;
    // A precondition: a table still installed by another test would make this one check the wrong
    // case.
    ASSERT_EQ(messageTable(), nullptr);
    presenter.answer(true);
    EXPECT_EQ(confirmExit(), ui::kAnswerEnd);
    presenter.answer(false);
    EXPECT_EQ(confirmExit(), ui::kAnswerContinue);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_TRUE(presenter.boxes[0].question);
    // rfind with position 0 looks only at the start, so this is a test for a prefix; more text may
    // follow it.
    EXPECT_EQ(presenter.boxes[0].text.rfind(kNoLanguageText, 0), 0u) << presenter.boxes[0].text;
}

TEST(ConfirmExit, TableWithoutTheExitQuestionStillLetsTheProgramEnd) {
    RecordingPresenter presenter;
    NumberedMessageTable table;
    // Number 9 is the exit question, so the table is there but has no text for it.
    table.texts.erase(9);
    presenter.answer(true);
    EXPECT_EQ(confirmExit(), ui::kAnswerEnd);
    presenter.answer(false);
    EXPECT_EQ(confirmExit(), ui::kAnswerContinue);
    ASSERT_EQ(presenter.boxes.size(), 2u);
    EXPECT_TRUE(presenter.boxes[0].question);
}

TEST(ConfirmExit, AnswersByTheExitQuestion) {
    RecordingPresenter presenter;
    NumberedMessageTable table;
    presenter.answer(true);
    EXPECT_EQ(confirmExit(), ui::kAnswerEnd);
    presenter.answer(false);
    EXPECT_EQ(confirmExit(), ui::kAnswerContinue);
}

}  // namespace
