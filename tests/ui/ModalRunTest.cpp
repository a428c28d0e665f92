// Running a window modally: the answer is the value of the button that
// closed it, whichever way the button was pressed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"
#include "ui/TextFields.h"

namespace ui {
namespace {

// The dialog is handed to runModal, which takes it over, feeds it the events queued on the display
// and returns a button value. The input is therefore queued first, and afterwards only the answer,
// the window list and what is left of the input can be checked, as the dialog itself is gone. The
// dialog can treat OK in three ways, so that closing by the run and closing by the window are both
// covered. This value stands for a third button beside OK and Cancel.
constexpr int kRetryValue = 10005;

// A dialog with a field, OK (default), Cancel and Retry; it may refuse OK
// (an empty field) or take OK and close itself.
class Dialog : public Window {
public:
    // Either the base class and the run deal with OK, or the dialog asks to be closed without the
    // base class seeing the event, or it swallows OK while the field is empty.
    enum class OkHandling { leftToTheRun, closesItself, refusesWhenEmpty };
    // The order of the add() calls is the Tab order: name, OK, Cancel if wanted, Retry.
    Dialog(OkHandling handling, bool withCancel) : Window("Dialog", Rect{0, 0, 40, 6}), handling_(handling) {
        auto name = std::make_unique<StringField>();
        name->setName("NAME");
        name->setRegion(Rect{1, 1, 20, 1});
        add(std::move(name));
        auto ok = std::make_unique<Button>("OK", kOkValue);
        ok->setDefault(true);
        ok->setRegion(Rect{1, 4, 0, 0});
        add(std::move(ok));
        if (withCancel) {
            auto cancel = std::make_unique<Button>("Cancel", kCancelValue);
            cancel->setRegion(Rect{10, 4, 0, 0});
            add(std::move(cancel));
        }
        auto retry = std::make_unique<Button>("", kRetryValue);
        // The ampersand makes R the hot letter that the Alt case presses.
        retry->setCaption("&Retry");
        retry->setRegion(Rect{24, 4, 0, 0});
        add(std::move(retry));
    }
    int event(const Event& e) override {
        if (e.type == kOkValue && handling_ == OkHandling::closesItself) {
            requestClose();
            return e.type;
        }
        // Returns the same value as the closing branch does; what differs is that no close is
        // asked for, so the dialog stays up.
        if (e.type == kOkValue && handling_ == OkHandling::refusesWhenEmpty && find("NAME")->text().empty()) {
            return e.type;
        }
        return Window::event(e);
    }

private:
    OkHandling handling_;
};

TEST(ModalRunTest, AnswersTheValueOfTheButtonThatClosedTheWindow) {
    using OkHandling = Dialog::OkHandling;
    // Where OK is first refused and later taken, Tab enters the field, a fills it, the next Tab
    // goes on to OK and Enter presses it. Without a Cancel button Esc still closes the dialog, and
    // the answer is the cancel value, just as when the input runs out.
    const struct {
        const char* what;
        OkHandling handling;
        bool withCancel;
        std::vector<Event> input;
        int expected;
    } cases[] = {
        {"Enter presses OK", OkHandling::leftToTheRun, true, {Event::keyDown(Key::enter)}, kOkValue},
        {"the window takes OK and closes", OkHandling::closesItself, true, {Event::keyDown(Key::enter)}, kOkValue},
        {"Esc presses Cancel", OkHandling::leftToTheRun, true, {Event::keyDown(Key::escape)}, kCancelValue},
        {"Alt and the hot letter press Retry", OkHandling::leftToTheRun, true, {Event::typed('r', modifier::alt)},
         kRetryValue},
        {"a refused OK keeps the window until Cancel", OkHandling::refusesWhenEmpty, true,
         {Event::keyDown(Key::enter), Event::keyDown(Key::escape)}, kCancelValue},
        {"a refused OK keeps the window until OK is taken", OkHandling::refusesWhenEmpty, true,
         {Event::keyDown(Key::enter), Event::keyDown(Key::tab), Event::typed('a'), Event::keyDown(Key::tab),
          Event::keyDown(Key::enter)},
         kOkValue},
        {"Esc without Cancel closes it without a button", OkHandling::leftToTheRun, false,
         {Event::keyDown(Key::escape)}, kCancelValue},
        {"the input ends first", OkHandling::leftToTheRun, true, {}, kCancelValue},
    };
    for (const auto& c : cases) {
        HeadlessScreen screen;
        for (const Event& e : c.input) screen.display().queueInput(e);
        EXPECT_EQ(screen.application().runModal(std::make_unique<Dialog>(c.handling, c.withCancel)), c.expected)
            << c.what;
        EXPECT_TRUE(screen.windows().empty()) << c.what;
        // A dialog that closed too early, for instance on the refused OK, would leave keys behind.
        EXPECT_FALSE(screen.display().hasInput()) << c.what;
    }
}

// Notes where and how it stood when it came to the front.
class WatchedDialog : public Dialog {
public:
    // The results go into variables of the caller, because the dialog no longer exists once
    // runModal returns. Those variables have to outlive the run.
    WatchedDialog(Rect& region, bool& modal) : Dialog(OkHandling::leftToTheRun, true), region_(region), modal_(modal) {}
    int event(const Event& e) override {
        // By this event the run has already placed the window and made it modal.
        if (e.type == event::becameCurrent) {
            region_ = region();
            modal_ = isModal();
        }
        return Dialog::event(e);
    }

private:
    Rect& region_;
    bool& modal_;
};

// The click at 2,2 falls on the window behind and outside the dialog, so it is refused with a
// single beep for press and release together. Esc then closes the dialog, and the Enter after it
// stays in the queue.
TEST(ModalRunTest, TheWindowIsCentredInFrontAndKeepsTheInput) {
    HeadlessScreen screen;
    Window& behind = screen.show(std::make_unique<Window>("Behind", Rect{0, 0, 70, 20}));
    screen.display().queueInput(Event::mouse(message::leftButtonDown, Point{2, 2}));
    screen.display().queueInput(Event::mouse(message::leftButtonUp, Point{2, 2}));
    screen.display().queueInput(Event::keyDown(Key::escape));
    screen.display().queueInput(Event::keyDown(Key::enter));
    Rect region;
    bool modal = false;
    EXPECT_EQ(screen.application().runModal(std::make_unique<WatchedDialog>(region, modal)), kCancelValue);
    // The 40 by 6 asked for becomes 42 by 8. With 19 columns on either side that makes 80, and
    // with 8 rows above and below 24.
    EXPECT_EQ(region, (Rect{19, 8, 42, 8}));
    EXPECT_TRUE(modal);
    EXPECT_EQ(screen.display().beeps(), 1) << "the click behind it is refused";
    EXPECT_EQ(screen.windows().front(), &behind);
    EXPECT_EQ(screen.display().pendingInput(), 1u) << "the key after the window closed is not its";
}

}  // namespace
}  // namespace ui
