// The menu bar: F10, Alt plus the hot letter, arrows, Enter, clicks, and
// items enabled, disabled, added and removed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/ui/UiTestStorage.h"
#include "ui/HeadlessScreen.h"
#include "ui/Menus.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace ui {
namespace {

class CommandWindow : public Window {
public:
    using Window::Window;
    int event(const Event& e) override {
        if (e.type >= 10000) commands.push_back(e.type);
        return Window::event(e);
    }
    std::vector<int> commands;
};

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        screen.useStorage(testing::compileStorage(testing::kFormSource));
        auto window = std::make_unique<CommandWindow>("W_MAIN", nullptr);
        ASSERT_FALSE(window->storageError());
        window->setMaximized(true);
        main = &static_cast<CommandWindow&>(screen.show(std::move(window)));
        screen.windows().setScreenWindow(main);
    }
    HeadlessScreen screen;
    CommandWindow* main = nullptr;
};

TEST_F(MenuTest, MenuBarShowsTheItemsOnTheSecondRow) {
    EXPECT_THAT(screen.line(0), HasSubstr("Main"));
    EXPECT_THAT(screen.line(1), HasSubstr("File  Window"));
    EXPECT_THAT(screen.text(), Not(HasSubstr("Open...")));
}

TEST_F(MenuTest, F10OpensTheFirstMenuAndEnterChoosesTheHighlightedItem) {
    screen.press(Key::f10);
    EXPECT_THAT(screen.text(), HasSubstr("Open..."));
    screen.press(Key::down);
    screen.press(Key::enter);
    EXPECT_EQ(main->commands, std::vector<int>{20002});
    EXPECT_THAT(screen.text(), Not(HasSubstr("Open...")));
}

TEST_F(MenuTest, AltAndTheHotLetterOpenAMenuAndALetterChoosesInIt) {
    screen.pressAlt('f');
    screen.type("x");
    EXPECT_EQ(main->commands, std::vector<int>{20006});
    screen.pressAlt('W');
    screen.press(Key::enter);
    EXPECT_EQ(main->commands, (std::vector<int>{20006, 10009}));
}

TEST_F(MenuTest, ArrowsWalkBetweenMenusAndEscCloses) {
    screen.press(Key::f10);
    screen.press(Key::right);
    EXPECT_EQ(main->openMenuItem()->name(), "WFM_WINDOW");
    EXPECT_THAT(screen.text(), HasSubstr("Cascade"));
    screen.press(Key::right);
    EXPECT_EQ(main->openMenuItem()->name(), "WFM_FILE");
    screen.press(Key::escape);
    EXPECT_EQ(main->openMenuItem(), nullptr);
    EXPECT_TRUE(main->commands.empty());
}

TEST_F(MenuTest, DisabledItemsAreShownButSkipped) {
    Object* open = main->find("WFM_OPEN");
    open->setFlag(objectflag::nonSelectable, true);
    screen.press(Key::f10);
    EXPECT_THAT(screen.text(), HasSubstr("Open..."));
    EXPECT_EQ(main->highlightedMenuEntry()->name(), "WFM_SAVE");
    screen.type("o");
    EXPECT_TRUE(main->commands.empty());
    screen.press(Key::up);
    screen.press(Key::up);
    EXPECT_EQ(main->highlightedMenuEntry()->name(), "WFM_SAVE");
    open->setFlag(objectflag::nonSelectable, false);
    screen.type("o");
    EXPECT_EQ(main->commands, std::vector<int>{20001});
}

TEST_F(MenuTest, WindowMenuEntriesAreAddedAndRemoved) {
    Object* windowMenu = main->find("WFM_WINDOW");
    Object& entry = windowMenu->add(std::make_unique<PopUpItem>("Timers", 20021));
    screen.pressAlt('w');
    EXPECT_THAT(screen.text(), HasSubstr("Timers"));
    screen.press(Key::down);
    screen.press(Key::enter);
    EXPECT_EQ(main->commands, std::vector<int>{20021});
    std::unique_ptr<Object> removed = windowMenu->remove(entry);
    EXPECT_NE(removed, nullptr);
    screen.pressAlt('w');
    EXPECT_THAT(screen.text(), Not(HasSubstr("Timers")));
}

TEST_F(MenuTest, RemovingTheOpenMenuClosesIt) {
    screen.pressAlt('w');
    ASSERT_NE(main->openMenuItem(), nullptr);
    std::unique_ptr<Object> gone = main->menu()->remove(*main->find("WFM_WINDOW"));
    gone.reset();
    EXPECT_THAT(screen.text(), Not(HasSubstr("Cascade")));
    EXPECT_EQ(main->openMenuItem(), nullptr);
    screen.press(Key::enter);
    EXPECT_TRUE(main->commands.empty());
}

TEST_F(MenuTest, ClicksOpenAMenuAndChooseAnItem) {
    screen.text();
    auto* bar = main->menu();
    ASSERT_NE(bar, nullptr);
    screen.click(Point{bar->itemColumn(*static_cast<PullDownItem*>(main->find("WFM_FILE"))), 1});
    ASSERT_NE(main->openMenuItem(), nullptr);
    ASSERT_TRUE(screen.click("WFM_EXIT"));
    EXPECT_EQ(main->commands, std::vector<int>{20006});
    EXPECT_EQ(main->openMenuItem(), nullptr);
}

}  // namespace
}  // namespace ui
