// Menu commands that open windows: the factory rows, windows that are open
// already, the free-resource rule, the window chosen by dialling plan, and
// the about window.

#include <gtest/gtest.h>

#include "base/CommandValues.h"
#include "platform/SystemResources.h"
#include "shell/AboutWindow.h"
#include "shell/CommandDispatch.h"
#include "shell/WindowFactory.h"
#include "tests/shell/DispatchFixture.h"
#include "tests/shell/StandInWindow.h"
#include "ui/Menus.h"

namespace {

using namespace dispatch_testing;

constexpr int kCallTimers = command_id::CallTimers;        // a personality window

int built = 0;
// These switches steer the two callbacks below, which take no state of their own. They outlive a
// test, so SetUp has to reset them.
bool refuse = false;
bool failLoad = false;
bool noMemory = false;

std::unique_ptr<FormWindow> buildStandIn(MainWindow&, int commandId) {
    // Counted before the failures, so a build that comes to nothing still shows as an attempt.
    ++built;
    if (noMemory) return nullptr;
    auto window = std::make_unique<StandInWindow>(commandId, "W_CALL_TIMERS", "Call timers");
    if (failLoad) window->setLoadFailed(true);
    return window;
}
bool precondition(MainWindow&, int) { return !refuse; }

constexpr WindowFactoryRow kTestRows[] = {
    {CommandKind::PersonalityEdit, 0, &precondition, &buildStandIn, WindowPlacement::InMainWindow},
};

class CommandDispatchTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        built = 0;
        refuse = failLoad = noMemory = false;
    }
    void TearDown() override {
        // The global pointer may refer to the resources member, which dies with the fixture.
        platform::setSystemResources(nullptr);
        MainWindowFixture::TearDown();
    }
    int open(int commandId) { return openCommandWindow(*main, commandId, kTestRows); }
    StandInWindow* standIn() const { return main->findAs<StandInWindow>("W_CALL_TIMERS"); }
    std::vector<std::string> windowMenu() const {
        std::vector<std::string> titles;
        for (ui::MenuItem* item : main->findAs<ui::MenuItem>("WFM_WINDOW")->items()) titles.push_back(item->text());
        return titles;
    }
    // Recognises the about window by its StartupWindow type and counts on the screen, not among
    // the children of main.
    int aboutWindows() {
        int count = 0;
        for (const auto& window : screen.windows().windows())
            if (dynamic_cast<StartupWindow*>(window.get()) != nullptr) ++count;
        return count;
    }
    platform::FixedSystemResources resources;
};

TEST_F(CommandDispatchTest, AWindowOpensOnceAndIsListedInTheWindowMenu) {
    EXPECT_EQ(open(kCallTimers), kCallTimers);
    ASSERT_NE(standIn(), nullptr);
    EXPECT_EQ(windowMenu(), (std::vector<std::string>{"&Cascade", "Call timers"}));
    EXPECT_FALSE(enabled("WFM_CONFIGURE"));

    // Again, through the menu or the Window menu: to the front, restored.
    StandInWindow* first = standIn();
    // Another window takes the front, otherwise the current() check below could pass without the
    // command doing anything.
    main->add(std::make_unique<ui::Window>("other", ui::Rect{0, 0, 10, 3}));
    first->setMinimized(true);
    open(kCallTimers);
    EXPECT_EQ(built, 1);
    EXPECT_EQ(main->current(), first);
    EXPECT_FALSE(first->isMinimized());
    EXPECT_EQ(windowMenu().size(), 2u) << "no second entry";
}

TEST_F(CommandDispatchTest, AWindowThatFailsToBuildOrLoadIsNotShown) {
    struct Case {
        const char* what;
        bool noMemory, failLoad, refuse;
        std::vector<std::string> boxes;
        int built;
    };
    const Case cases[] = {
        {"no memory", true, false, false, {message(57)}, 1},
        {"load failed", false, true, false, {}, 1},
        {"refused", false, false, true, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        noMemory = c.noMemory;
        failLoad = c.failLoad;
        refuse = c.refuse;
        // The cases share one main window, so the count and the boxes start afresh in each round.
        built = 0;
        presenter.boxes.clear();
        // The menus are recomputed all the same: this network makes Save selectable.
        setParts(WorkingCopy, false, true, false);
        open(kCallTimers);
        // A refusal comes before building, hence 0 builds; the other two cases fail after the
        // builder was called.
        EXPECT_EQ(built, c.built);
        EXPECT_EQ(standIn(), nullptr);
        // A window still registered here would count as open, and the next attempt would not build
        // a new one.
        EXPECT_EQ(commandTable().findCommandById(kCallTimers).openWindow, nullptr);
        EXPECT_EQ(main->windowMenuCount(), 0);
        // Of the three, only the builder that returns nothing raises a box; a failed load and a
        // refusal stay silent here.
        EXPECT_EQ(boxTexts(presenter), c.boxes);
        EXPECT_TRUE(enabled("WFM_SAVE"));
        // Undone so that Save has to become enabled afresh in the next round.
        setParts(WorkingCopy, false, false, false);
    }
}

TEST_F(CommandDispatchTest, LowFreeResourcesRefuseNewWindowsButNotOpenOnes) {
    platform::setSystemResources(&resources);
    for (platform::ResourceKind kind :
         {platform::ResourceKind::System, platform::ResourceKind::Gdi, platform::ResourceKind::User}) {
        // 34 percent refuses and 35 permits. One kind at a time falls to 34 and returns to 35, so
        // a shortage of any single kind is enough to refuse.
        resources.setFreePercent(kind, 34);
        presenter.boxes.clear();
        open(kCallTimers);
        EXPECT_EQ(built, 0);
        ASSERT_EQ(presenter.boxes.size(), 1u);
        EXPECT_EQ(presenter.boxes[0].title, message(43));
        EXPECT_EQ(presenter.boxes[0].text, message(57));
        // The rule covers the about window too, although it has no row in kTestRows.
        choose(command_id::About);
        EXPECT_EQ(aboutWindows(), 0);
        resources.setFreePercent(kind, 35);
    }
    // All three kinds now stand at exactly 35, which must be enough to open.
    open(kCallTimers);
    ASSERT_NE(standIn(), nullptr);
    resources.setFreePercent(platform::ResourceKind::User, 34);
    presenter.boxes.clear();
    open(kCallTimers);
    EXPECT_TRUE(presenter.boxes.empty()) << "an open window still comes to the front";
    int asked = 0;
    // The comma expression counts the call and then returns the answer. User resources are still
    // at 34 here, so the count shows that the rule does not block the question.
    screen.windows().setExitFunction([&] { return ++asked, ui::kAnswerContinue; });
    choose(command_id::Exit);
    EXPECT_EQ(asked, 1) << "the exit question is no window";
}

TEST_F(CommandDispatchTest, CommandsWithoutARowOpenNothing) {
    // A command without a row is ignored silently: no builder runs, no box appears and the Window
    // menu stays as it was, even for 0.
    for (int id : {command_id::Print, 20042, command_id::Configure, 0}) {
        open(id);
        choose(id);
    }
    EXPECT_EQ(built, 0);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(main->windowMenuCount(), 0);
}

TEST_F(CommandDispatchTest, TheDiallingPlanPicksThePersonalityAndAnnouncementWindows) {
    loadValidCodePlug();
    // Plans 0 to 2 share the MPT 1343 pair, while 3 and 4 each have their own. In a pair, first is
    // the personality command and second the announcement command.
    const std::pair<std::int32_t, std::pair<int, int>> cases[] = {
        {0, {command_id::Mpt1343Personality, command_id::AnnouncementGroupMpt1343}},
        {1, {command_id::Mpt1343Personality, command_id::AnnouncementGroupMpt1343}},
        {2, {command_id::Mpt1343Personality, command_id::AnnouncementGroupMpt1343}},
        {3, {command_id::Mpt1327Personality, command_id::AnnouncementGroupMpt1327}},
        {4, {command_id::HqldPersonality, command_id::AnnouncementGroupHqld}},
    };
    for (const auto& [plan, windows] : cases) {
        // The choice follows the value in the working copy at the time of the call, so each round
        // needs only a new plan and no reload.
        setValue(WorkingCopy, NETWORK_DIALLING_PLAN, plan);
        EXPECT_EQ(commandForSignallingType(command_id::PersonalityBySignalling), windows.first) << plan;
        EXPECT_EQ(commandForSignallingType(command_id::AnnouncementGroupBySignalling), windows.second) << plan;
    }
    // A command that does not depend on the plan comes back unchanged.
    EXPECT_EQ(commandForSignallingType(kCallTimers), kCallTimers);
}

TEST_F(CommandDispatchTest, TheAboutCommandShowsTheAboutWindowAgain) {
    choose(command_id::About);
    EXPECT_EQ(aboutWindows(), 1);
    EXPECT_NE(screen.text().find(kReleaseText), std::string::npos) << screen.text();
    choose(command_id::About);
    EXPECT_EQ(aboutWindows(), 2) << "each choice shows one";
    EXPECT_EQ(main->windowMenuCount(), 0) << "the about window is no child of the main window";
    // Enter reaches only one of the two about windows, so the other stays on the screen.
    screen.press(ui::Key::enter);
    EXPECT_EQ(aboutWindows(), 1) << "OK closes it";
}

}  // namespace
