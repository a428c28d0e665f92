// The window manager, the event queue and the timers.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ui/Buttons.h"
#include "ui/HeadlessScreen.h"

using ::testing::HasSubstr;

namespace ui {
namespace {

// A window that notes what happened to it; the log outlives the window.
class LoggingWindow : public Window {
public:
    // The log is kept by reference, because the destructor still writes to it. It must therefore
    // be declared before whatever owns the window.
    LoggingWindow(std::string title, std::vector<std::string>& log, Rect region = Rect{2, 2, 30, 6})
        : Window(title, region), log_(log) {}
    ~LoggingWindow() override { log_.push_back(title() + " deleted"); }
    // The line is logged before the event is passed on, so a parent's entry comes ahead of its
    // child's. Types from 10000 up are logged by number; a lower type not named here leaves no
    // entry, which is why the exact log comparisons below need not list it.
    int event(const Event& e) override {
        if (e.type == event::show) log_.push_back(title() + " show");
        if (e.type == event::removed) log_.push_back(title() + " removed");
        if (e.type == event::becameCurrent) log_.push_back(title() + " current");
        if (e.type == event::timer) log_.push_back(title() + " tick");
        if (e.type >= 10000) log_.push_back(title() + " " + std::to_string(e.type));
        return Window::event(e);
    }

private:
    std::vector<std::string>& log_;
};

class WindowManagerTest : public ::testing::Test {
protected:
    // The manager takes ownership, so the returned reference is good only until the window is
    // closed. The cast holds because the object was made as a LoggingWindow on the same line.
    LoggingWindow& addWindow(const std::string& title, Rect region = Rect{2, 2, 30, 6}) {
        return static_cast<LoggingWindow&>(screen.windows().add(std::make_unique<LoggingWindow>(title, log, region)));
    }
    // Must stay ahead of screen: members are destroyed in reverse order, so windows that go down
    // with the screen still find a live log for their "deleted" entries.
    std::vector<std::string> log;
    HeadlessScreen screen;
};

// The same event gets two answers, so the difference comes from the presence of a window and not
// from the event type.
TEST_F(WindowManagerTest, AnswersNoWindowLeftWhenEmpty) {
    EXPECT_EQ(screen.windows().dispatch(Event(20000)), kAnswerNoWindow);
    addWindow("A");
    EXPECT_EQ(screen.windows().dispatch(Event(20000)), kAnswerContinue);
}

TEST_F(WindowManagerTest, ExitRequestAsksTheExitFunction) {
    addWindow("Main");
    int asked = 0;
    int answer = kAnswerContinue;
    // Both variables are captured by reference, so changing answer between the two dispatches
    // changes what the function returns. The dispatch passes that result on as its own answer.
    screen.windows().setExitFunction([&] {
        ++asked;
        return answer;
    });
    EXPECT_EQ(screen.windows().dispatch(Event(event::exitRequest)), kAnswerContinue);
    answer = kAnswerEnd;
    EXPECT_EQ(screen.windows().dispatch(Event(event::exitRequest)), kAnswerEnd);
    EXPECT_EQ(asked, 2);
}

TEST_F(WindowManagerTest, AddedWindowOpensInFrontAndRemovalTellsIt) {
    LoggingWindow& a = addWindow("A");
    LoggingWindow& b = addWindow("B");
    EXPECT_EQ(screen.windows().front(), &b);
    EXPECT_THAT(log, ::testing::ElementsAre("A show", "A current", "B show", "B current"));
    log.clear();
    // remove() hands the window back instead of deleting it. The log below therefore has "B
    // removed" but no "B deleted", as taken still owns B.
    std::unique_ptr<Window> taken = screen.windows().remove(b);
    EXPECT_EQ(screen.windows().front(), &a);
    EXPECT_FALSE(screen.windows().isManaged(taken.get()));
    EXPECT_THAT(log, ::testing::ElementsAre("B removed", "A current"));
}

TEST_F(WindowManagerTest, CloseEventClosesTheFrontChildWindowAfterItsEvent) {
    LoggingWindow& main = addWindow("Main", Rect{0, 0, 78, 22});
    screen.windows().setScreenWindow(&main);
    auto* child = static_cast<LoggingWindow*>(&main.add(std::make_unique<LoggingWindow>("Child", log)));
    EXPECT_EQ(main.current(), child);
    log.clear();
    screen.post(Event(event::close));
    EXPECT_THAT(log, ::testing::ElementsAre("Child removed", "Child deleted"));
    // child points to a deleted window by now, as the log shows. It serves only as an address to
    // look for and must not be used otherwise.
    EXPECT_FALSE(screen.windows().isManaged(child));
    EXPECT_EQ(main.current(), nullptr);
}

// With no child window to take the close, it falls to the screen window itself. The exit function
// answers "continue", so the window has to survive; compare the next test, where no screen window
// is set and the close goes through.
TEST_F(WindowManagerTest, ClosingTheScreenWindowIsAnExitRequest) {
    LoggingWindow& main = addWindow("Main");
    screen.windows().setScreenWindow(&main);
    bool asked = false;
    screen.windows().setExitFunction([&] {
        asked = true;
        return kAnswerContinue;
    });
    screen.post(Event(event::close));
    EXPECT_TRUE(asked);
    EXPECT_TRUE(screen.windows().isManaged(&main));
}

TEST_F(WindowManagerTest, ClosingTheLastWindowAnswersNoWindowLeft) {
    addWindow("Only");
    screen.post(Event(event::close));
    EXPECT_EQ(screen.lastAnswer(), kAnswerNoWindow);
    EXPECT_TRUE(screen.ended());
}

// The event goes straight to the parent, without the queue or the manager, and the child is gone
// when the call returns. The next child is made current between the removal and the deletion of
// the old one.
TEST_F(WindowManagerTest, CloseCurrentChildClosesAtOnce) {
    LoggingWindow& main = addWindow("Main", Rect{0, 0, 78, 22});
    main.add(std::make_unique<LoggingWindow>("First", log));
    main.add(std::make_unique<LoggingWindow>("Second", log));
    log.clear();
    EXPECT_EQ(main.event(Event(event::closeCurrentChild)), event::closeCurrentChild);
    EXPECT_THAT(log, ::testing::ElementsAre("Second removed", "First current", "Second deleted"));
    EXPECT_EQ(main.current()->text(), "First");
}

TEST_F(WindowManagerTest, BringingAChildWindowForwardPutsItLast) {
    LoggingWindow& main = addWindow("Main", Rect{0, 0, 78, 22});
    Object& first = main.add(std::make_unique<LoggingWindow>("First", log, Rect{0, 0, 20, 4}));
    main.add(std::make_unique<LoggingWindow>("Second", log, Rect{30, 0, 20, 4}));
    // First was added first and so starts behind Second; making it current has to move it to the
    // end of the child list.
    main.makeCurrent(&first);
    EXPECT_EQ(main.lastChild(), &first);
    // Column 35 is past First, which is 20 wide from column 0, and within Second, which starts at
    // column 30, so only Second can take the click.
    screen.click(Point{35, 3});
    EXPECT_EQ(main.current()->text(), "Second");
}

TEST_F(WindowManagerTest, ProgramEventsReachTheCurrentChildWindow) {
    LoggingWindow& main = addWindow("Main", Rect{0, 0, 78, 22});
    main.add(std::make_unique<LoggingWindow>("Edit", log));
    log.clear();
    // An untargeted event passes through the window in front and on to its current child, which
    // gives one entry for each.
    screen.post(Event(30013, 5));
    EXPECT_THAT(log, ::testing::ElementsAre("Main 30013", "Edit 30013"));
}

TEST_F(WindowManagerTest, TargetedEventsForGoneWindowsAreDropped) {
    LoggingWindow& main = addWindow("Main");
    auto* child = static_cast<LoggingWindow*>(&main.add(std::make_unique<LoggingWindow>("Child", log)));
    Event e(30005);
    e.target = child;
    // The event keeps the address of the closed child as its target. The log is cleared after the
    // closing, so an empty log means that the event was neither delivered to the child nor handed
    // to Main instead.
    main.closeChild(*child);
    log.clear();
    EXPECT_EQ(screen.windows().dispatch(e), kAnswerContinue);
    EXPECT_TRUE(log.empty());
}

TEST_F(WindowManagerTest, RemoveWindowEventClosesTheWindowItCarries) {
    LoggingWindow& main = addWindow("Main");
    LoggingWindow& dialog = addWindow("Dialog");
    log.clear();
    screen.post(Event::withData(event::removeWindow, &dialog));
    EXPECT_THAT(log, ::testing::ElementsAre("Dialog removed", "Main current", "Dialog deleted"));
    // A second event with the same, now stale, pointer changes nothing.
    log.clear();
    screen.post(Event::withData(event::removeWindow, &dialog));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(screen.windows().front(), &main);
}

TEST_F(WindowManagerTest, ModalWindowKeepsTheInput) {
    LoggingWindow& back = addWindow("Back", Rect{0, 0, 70, 20});
    LoggingWindow& modal = addWindow("Modal", Rect{50, 15, 20, 4});
    modal.setModal(true);
    auto button = std::make_unique<Button>("Go", 20001);
    button->setName("WFB_GO");
    button->setRegion(Rect{1, 1, 0, 0});
    back.add(std::move(button));
    // The count before the click is the baseline, since only the increase matters.
    int beeps = screen.display().beeps();
    // The button sits in Back, near its top left corner, while Modal starts at column 50, row 15.
    // The click thus lands outside the modal window, which must keep its place in front and answer
    // with a beep.
    screen.click("WFB_GO");
    EXPECT_EQ(screen.windows().front(), &modal);
    EXPECT_GT(screen.display().beeps(), beeps);
    // A window added behind a modal one stays behind it.
    LoggingWindow& later = addWindow("Later");
    EXPECT_EQ(screen.windows().front(), &modal);
    EXPECT_TRUE(screen.windows().isManaged(&later));
}

TEST_F(WindowManagerTest, FrontWindowIsDrawnOnTop) {
    addWindow("Below", Rect{0, 0, 40, 10});
    addWindow("Above", Rect{10, 3, 40, 10});
    // Row 3 is the top row of Above, where its title is drawn, and it also crosses Below.
    std::string row = screen.line(3);
    EXPECT_THAT(row, HasSubstr("Above"));
    // Row 5 crosses both windows. Column 0 shows the left border of Below, and column 10 the left
    // border of Above, drawn over what would be the inside of Below.
    EXPECT_EQ(screen.line(5).substr(0, 1), "|");
    EXPECT_EQ(screen.line(5).substr(10, 1), "|");
}

TEST(EventManagerTest, QueueIsFirstInFirstOutWithPutAtTheFront) {
    HeadlessScreen screen;
    EventManager& events = screen.events();
    events.put(Event(1));
    events.put(Event(2));
    // putFront() overtakes everything waiting: 1, 2 and then 3 at the front are read as 3, 1, 2.
    // With Wait::no the reading loop ends once the queue is empty.
    events.putFront(Event(3));
    Event e;
    std::vector<int> order;
    while (events.get(e, Wait::no)) order.push_back(e.type);
    EXPECT_EQ(order, (std::vector<int>{3, 1, 2}));
}

TEST(EventManagerTest, WaitingGetEndsWhenHeadlessInputRunsOut) {
    HeadlessScreen screen;
    screen.display().queueInput(Event::typed('a'));
    Event e;
    EXPECT_TRUE(screen.events().get(e, Wait::yes));
    EXPECT_EQ(e.character, 'a');
    // No input is queued and no timer is on, so nothing could ever end the wait. The call returns
    // false instead of blocking the test run.
    EXPECT_FALSE(screen.events().get(e, Wait::yes));
}

TEST(EventManagerTest, TimersTickOnTheVirtualClock) {
    std::vector<std::string> log;  // outlives the windows
    HeadlessScreen screen;
    auto window = std::make_unique<LoggingWindow>("T", log);
    LoggingWindow& shown = static_cast<LoggingWindow&>(screen.show(std::move(window)));
    TimerDevice once(kSecondTimerMs, false);
    TimerDevice repeating(kShortTimerMs, true);
    // Only the one-second device names a target. The repeating one has none, and its ticks still
    // reach T as the window in front.
    once.setTarget(&shown);
    screen.events().addTimer(once);
    screen.events().addTimer(repeating);
    once.switchOn();
    repeating.switchOn();
    log.clear();
    screen.advance(999);
    // The 200 ms device four times; the one-second device not yet.
    EXPECT_EQ(std::count(log.begin(), log.end(), "T tick"), 4);
    // The log was not cleared, so the 6 is a running total: four ticks up to 999 ms, then one from
    // each device at 1000 ms. The one-shot device has switched itself off after its tick.
    screen.advance(2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "T tick"), 6);
    EXPECT_FALSE(once.isOn());
    log.clear();
    // From 1001 to 2001 ms the repeating device ticks at 1200, 1400, 1600, 1800 and 2000. The
    // count of 5 shows that the other one stays silent.
    screen.advance(1000);
    EXPECT_EQ(std::count(log.begin(), log.end(), "T tick"), 5);
    // The repeating device is still switched on here, so the silence afterwards comes from the
    // removal alone.
    screen.events().removeTimer(repeating);
    screen.events().removeTimer(once);
    log.clear();
    screen.advance(1000);
    EXPECT_TRUE(log.empty());
}

TEST(EventManagerTest, ADeviceThatGoesIsNoLongerServed) {
    HeadlessScreen screen;
    auto timer = std::make_unique<TimerDevice>(kShortTimerMs);
    screen.events().addTimer(*timer);
    timer->switchOn();
    // This moves the clock without serving any timer, so the device is overdue but has not ticked
    // when it is destroyed. A tick now would carry the address of a device that no longer exists.
    screen.clock().advance(kShortTimerMs + 1);
    timer.reset();
    Event e;
    EXPECT_FALSE(screen.events().get(e, Wait::no));
}

TEST(EventManagerTest, WaitingGetWaitsForTheNextTimer) {
    HeadlessScreen screen;
    TimerDevice timer(kSecondTimerMs, false);
    screen.events().addTimer(timer);
    timer.switchOn();
    std::uint32_t start = screen.clock().now();
    Event e;
    // With a timer running, the wait does not give up as it does with no timer; the virtual clock
    // moves on to the due time. ASSERT is used because the lines below read the event. Its data is
    // the address of the device, which tells timers apart.
    ASSERT_TRUE(screen.events().get(e, Wait::yes));
    EXPECT_EQ(e.type, event::timer);
    EXPECT_EQ(e.data, &timer);
    EXPECT_GE(screen.clock().now() - start, kSecondTimerMs);
    screen.events().removeTimer(timer);
}

TEST(EventManagerTest, PointerImagesGoToTheMouseDeviceOnly) {
    HeadlessScreen screen;
    screen.events().deviceImage(kMouseDevice, kPointerImageWait);
    // Device 12 is not the mouse, so its image is dropped. The list at the end holds two entries,
    // not three: the second comes from setPointerImage(), which takes no screen and still reaches
    // this one.
    screen.events().deviceImage(12, kPointerImageNormal);
    EXPECT_EQ(screen.display().pointerImage(), kPointerImageWait);
    EXPECT_EQ(screen.events().pointerImage(), kPointerImageWait);
    setPointerImage(kPointerImageNormal);
    EXPECT_EQ(screen.display().pointerImages(), (std::vector<int>{kPointerImageWait, kPointerImageNormal}));
}

TEST(EventManagerTest, BusyPointerShowsAMarkerOnTheStatusLine) {
    std::vector<std::string> log;  // outlives the windows
    HeadlessScreen screen;
    screen.show(std::make_unique<LoggingWindow>("W", log));
    setPointerImage(kPointerImageWait);
    // Rows count from 0, so this is the 25th row of the screen.
    EXPECT_THAT(screen.line(24), HasSubstr("[busy]"));
    setPointerImage(kPointerImageNormal);
    EXPECT_THAT(screen.line(24), ::testing::Not(HasSubstr("[busy]")));
}

}  // namespace
}  // namespace ui
