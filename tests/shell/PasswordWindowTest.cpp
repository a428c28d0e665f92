// The start-up password check on its own: tries, messages, Cancel, the
// events of other windows, and the window closed under the check.

#include <gtest/gtest.h>

#include <memory>

#include "base/CommandValues.h"
#include "shell/PasswordWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace {

using ui::Event;
using ui::Key;

// A window behind the password window that keeps every event it gets.
class RecordingWindow : public ui::Window {
public:
    // The rectangle covers the point 1,1, where a later test clicks beside the password window.
    RecordingWindow() : ui::Window("behind", ui::Rect{0, 0, 70, 20}) {}
    // Keeps only mouse events and types from 10000 up, so other events reaching this window do not
    // upset the tests that expect received to be empty. The base class still handles every event.
    int event(const Event& e) override {
        if (e.type >= 10000 || e.isMouse()) received.push_back(e.type);
        return ui::Window::event(e);
    }
    std::vector<int> received;
};

// The tests queue their whole input first and then call check(), which works through it until the
// check is decided. Input left in the queue after that shows that the check ended early.
class PasswordCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        setPasswordWorkFactor(kMinPasswordWorkFactor);
        ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
        // The screen's window list owns the window; behind only points at it and must not be used
        // after the screen is gone.
        behind = static_cast<RecordingWindow*>(&screen.windows().add(std::make_unique<RecordingWindow>()));
        stored = *hashPassword("Secret");
    }
    void TearDown() override { setPasswordWorkFactor(kProgramPasswordWorkFactor); }

    void type(const std::string& text) {
        for (char c : text) screen.display().queueInput(Event::typed(c));
    }
    void enter() { screen.display().queueInput(Event::keyDown(Key::enter)); }
    // Hands over a new password window on every call, so a second check in the same test does not
    // reuse the first one's window.
    int check() { return askStartupPassword(std::make_unique<PasswordWindow>(), stored); }

    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    NumberedMessageTable table;
    RecordingWindow* behind = nullptr;
    PasswordField stored{};
};

std::vector<std::string> texts(const RecordingPresenter& presenter) {
    std::vector<std::string> result;
    for (const RecordedBox& box : presenter.boxes) result.push_back(box.text);
    return result;
}

TEST_F(PasswordCheckTest, TwoWrongAnswersThenTheRightOne) {
    type("secret");
    enter();
    type("Secre");
    enter();
    type("Secret");
    enter();
    EXPECT_EQ(check(), 1);
    EXPECT_EQ(texts(presenter), (std::vector<std::string>{"message 137", "message 137"}));
    EXPECT_EQ(screen.find("W_PASSWORD"), nullptr) << "the window must be gone after the check";
}

// The right password is still queued behind Escape, so a result of 0 shows that Cancel ended the
// check before reading it. The single message belongs to the wrong answer.
TEST_F(PasswordCheckTest, CancelAfterOneWrongAnswerEndsWithoutAFurtherMessage) {
    type("wrong");
    enter();
    screen.display().queueInput(Event::keyDown(Key::escape));
    type("Secret");
    enter();
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(texts(presenter), (std::vector<std::string>{"message 137"}));
}

TEST_F(PasswordCheckTest, OkOfAnotherWindowCountsAsTheCheck) {
    type("Secret");
    // Posted by the about window's OK button, for instance.
    screen.display().queueInput(Event(button_value::Ok));
    EXPECT_EQ(check(), 1);
    EXPECT_TRUE(behind->received.empty()) << "the OK was taken by the check";
}

TEST_F(PasswordCheckTest, CommandsNeverReachTheWindowsBehind) {
    // A menu command (command_id::Configure, the configuration window) and a click on the
    // window behind.
    screen.display().queueInput(Event(command_id::Configure));
    screen.display().queueInput(Event::mouse(ui::message::leftButtonDown, ui::Point{1, 1}));
    // Press and release form one click, for which a single beep is expected below.
    screen.display().queueInput(Event::mouse(ui::message::leftButtonUp, ui::Point{1, 1}));
    type("Secret");
    enter();
    // Drawn once, so that the click finds the window behind.
    screen.application().redraw();
    EXPECT_EQ(check(), 1);
    EXPECT_TRUE(behind->received.empty());
    EXPECT_EQ(screen.display().beeps(), 1) << "a click beside the password window beeps";
}

TEST_F(PasswordCheckTest, ConfirmedExitRequestUsesUpATryWithoutAMessage) {
    // Answers the exit question with yes at once. Two such requests leave one try of three, so the
    // right password still passes.
    screen.windows().setExitFunction([] { return ui::kAnswerEnd; });
    screen.display().queueInput(Event(ui::event::exitRequest));
    screen.display().queueInput(Event(ui::event::exitRequest));
    type("Secret");
    enter();
    EXPECT_EQ(check(), 1);
    EXPECT_TRUE(presenter.boxes.empty());

    // Three requests use up the tries of this second check, so the right password queued after
    // them must no longer count.
    screen.display().queueInput(Event(ui::event::exitRequest));
    screen.display().queueInput(Event(ui::event::exitRequest));
    screen.display().queueInput(Event(ui::event::exitRequest));
    type("Secret");
    enter();
    EXPECT_EQ(check(), 0) << "three tries were used up";
}

TEST_F(PasswordCheckTest, WindowClosedUnderTheCheckIsRefusedAndNeverRead) {
    ui::Application& app = screen.application();
    auto window = std::make_unique<PasswordWindow>();
    Event close(ui::event::close);
    // Takes the address while the test still owns the window. Moving the unique_ptr later passes
    // on ownership but does not move the window, so the target stays correct.
    close.target = window.get();
    type("Secret");
    app.events().put(close);
    enter();
    EXPECT_EQ(askStartupPassword(std::move(window), stored), 0);
    EXPECT_TRUE(presenter.boxes.empty());
}

// Closes the password window while a wrong-answer box is up, as an event
// taken by the box's own loop could.
class ClosingBoxPresenter : public RecordingPresenter {
public:
    explicit ClosingBoxPresenter(ui::HeadlessScreen& screen) : screen_(screen) {}
    bool showBox(const std::string& title, const std::string& text, bool question) override {
        bool answer = RecordingPresenter::showBox(title, text, question);
        // The box is recorded before the window is closed. Once the window is gone, find returns
        // null and a further box would close nothing.
        if (ui::Object* window = screen_.find("W_PASSWORD")) {
            Event close(ui::event::close);
            close.target = window;
            // Dispatched directly, not queued, so the close is handled before showBox returns to
            // the check that is waiting for it.
            screen_.windows().dispatch(close);
        }
        return answer;
    }

private:
    ui::HeadlessScreen& screen_;
};

TEST_F(PasswordCheckTest, WindowClosedWhileAWrongAnswerIsShownIsRefusedAndNeverRead) {
    // Created after the fixture's presenter and expected to receive the boxes in its place, which
    // is why the texts are read from closing.
    ClosingBoxPresenter closing(screen);
    type("wrong");
    enter();
    // OK of another window, then the right password: neither may reach the
    // closed window's field.
    screen.display().queueInput(Event(button_value::Ok));
    type("Secret");
    enter();
    EXPECT_EQ(check(), 0);
    EXPECT_EQ(texts(closing), (std::vector<std::string>{"message 137"}));
    EXPECT_EQ(screen.find("W_PASSWORD"), nullptr);
}

// There is no Enter, so the input runs out with the answer unfinished. The check must then return
// 0 instead of waiting for more.
TEST_F(PasswordCheckTest, InputEndingDuringTheCheckRefuses) {
    type("Secr");
    EXPECT_EQ(check(), 0);
}

TEST_F(PasswordCheckTest, WrongAnswerEmptiesTheFieldForTheNextTry) {
    type("wrong");
    enter();
    // Without the emptying this would read "wrongSecret".
    type("Secret");
    enter();
    EXPECT_EQ(check(), 1);
}

TEST_F(PasswordCheckTest, ClearTextPasswordOfAnOlderFileStillMatches) {
    // Replaces the hash from SetUp, so the same check runs against a field that holds the password
    // itself.
    stored = clearPasswordField("Secret");
    type("Secret");
    enter();
    EXPECT_EQ(check(), 1);
}

// Does without the fixture, whose SetUp loads the built language file. With an empty storage file,
// constructing the window must already raise the error, before a check is started.
TEST(PasswordWindow, MissingFieldIsAnInternalError) {
    RecordingPresenter presenter;
    FatalErrorTrap trap;
    ui::HeadlessScreen screen;
    // A data file whose W_PASSWORD lacks the field.
    screen.useStorage(std::make_unique<ui::StorageFile>());
    try {
        PasswordWindow window;
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.module, "password");
    }
}

}  // namespace
