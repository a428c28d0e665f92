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

// A maximized main window with a menu bar is driven by keys and clicks, and the commands that its
// menu items send are collected here and compared. Menu state is checked through the open item and
// the highlighted entry, and what the user sees through the screen text. A second fixture puts
// another window in front, to show which keys and clicks still reach the main menu and that a
// modal window cuts them off.
class CommandWindow : public Window {
public:
    using Window::Window;
    // Passes each event on to the base class after noting it, so the window goes on working as
    // usual.
    int event(const Event& e) override {
        if (e.type >= 10000) commands.push_back(e.type);
        return Window::event(e);
    }
    std::vector<int> commands;
};

class MenuTest : public ::testing::Test {
protected:
    // The storage comes first, as the window is built from it. A failed assertion here keeps the
    // test body from running with main still null. Maximizing puts the title on row 0 and the menu
    // bar on row 1, which the clicks by position count on.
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
    // The menu opens with its first entry highlighted, so one Down reaches the second, whose
    // command is 20002.
    screen.press(Key::down);
    screen.press(Key::enter);
    EXPECT_EQ(main->commands, std::vector<int>{20002});
    EXPECT_THAT(screen.text(), Not(HasSubstr("Open...")));
}

// The letter's case does not matter: f and W both open their menus. Inside an open menu a letter
// chooses at once, whereas Enter takes the entry highlighted on opening.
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
    // There are two menus, so Right from the second comes back round to the first.
    screen.press(Key::right);
    EXPECT_EQ(main->openMenuItem()->name(), "WFM_FILE");
    screen.press(Key::escape);
    EXPECT_EQ(main->openMenuItem(), nullptr);
    EXPECT_TRUE(main->commands.empty());
}

// A disabled entry is drawn in its own attribute but is passed over by the first highlight, by its
// letter and by the arrows. The two Ups start at Save, jump over Open and come round to Save
// again.
TEST_F(MenuTest, DisabledItemsAreShownButSkipped) {
    Object* open = main->find("WFM_OPEN");
    open->setFlag(objectflag::nonSelectable, true);
    screen.press(Key::f10);
    EXPECT_THAT(screen.text(), HasSubstr("Open..."));
    EXPECT_EQ(main->highlightedMenuEntry()->name(), "WFM_SAVE");
    Rect shown = open->screenArea();
    EXPECT_EQ(screen.attributeAt(Point{shown.x + 1, shown.y}), Attribute::disabled);
    screen.type("o");
    EXPECT_TRUE(main->commands.empty());
    screen.press(Key::up);
    screen.press(Key::up);
    EXPECT_EQ(main->highlightedMenuEntry()->name(), "WFM_SAVE");
    // Takes effect in the menu that is already open; it need not be closed and opened again.
    open->setFlag(objectflag::nonSelectable, false);
    screen.type("o");
    EXPECT_EQ(main->commands, std::vector<int>{20001});
}

TEST_F(MenuTest, WindowMenuEntriesAreAddedAndRemoved) {
    Object* windowMenu = main->find("WFM_WINDOW");
    // The menu owns the new entry and hands back a reference, which is used later to name what to
    // remove.
    Object& entry = windowMenu->add(std::make_unique<PopUpItem>("Timers", 20021));
    screen.pressAlt('w');
    EXPECT_THAT(screen.text(), HasSubstr("Timers"));
    // One Down is enough, since the menu had a single entry before this one was added behind it.
    screen.press(Key::down);
    screen.press(Key::enter);
    EXPECT_EQ(main->commands, std::vector<int>{20021});
    // Ownership returns to the caller, so the entry lives on until the end of the test although
    // the menu no longer shows it.
    std::unique_ptr<Object> removed = windowMenu->remove(entry);
    EXPECT_NE(removed, nullptr);
    screen.pressAlt('w');
    EXPECT_THAT(screen.text(), Not(HasSubstr("Timers")));
}

TEST_F(MenuTest, RemovingTheOpenMenuClosesIt) {
    screen.pressAlt('w');
    ASSERT_NE(main->openMenuItem(), nullptr);
    std::unique_ptr<Object> gone = main->menu()->remove(*main->find("WFM_WINDOW"));
    // Destroys the item before the screen is drawn or a key is sent, so anything that still
    // pointed to it would be caught out by the steps below.
    gone.reset();
    EXPECT_THAT(screen.text(), Not(HasSubstr("Cascade")));
    EXPECT_EQ(main->openMenuItem(), nullptr);
    screen.press(Key::enter);
    EXPECT_TRUE(main->commands.empty());
}

TEST_F(MenuTest, ClicksOpenAMenuAndChooseAnItem) {
    // The returned text is dropped; the call is made so that the screen has been drawn before the
    // item's column is asked for.
    screen.text();
    auto* bar = main->menu();
    ASSERT_NE(bar, nullptr);
    screen.click(Point{bar->itemColumn(*static_cast<PullDownItem*>(main->find("WFM_FILE"))), 1});
    ASSERT_NE(main->openMenuItem(), nullptr);
    ASSERT_TRUE(screen.click("WFM_EXIT"));
    EXPECT_EQ(main->commands, std::vector<int>{20006});
    EXPECT_EQ(main->openMenuItem(), nullptr);
}

// A window that is not modal in front of the main window, as the about
// window stands after start-up.
class MenuBehindAWindowTest : public MenuTest {
protected:
    // The main window has to be there first, so that the form opens in front of it.
    void SetUp() override {
        MenuTest::SetUp();
        form = screen.open("W_FORM");
        ASSERT_NE(form, nullptr);
        ASSERT_EQ(screen.windows().front(), form);
    }
    Window* form = nullptr;
};

TEST_F(MenuBehindAWindowTest, KeysReachTheMainMenuBarAndTheOpenMenuHasThemAll) {
    screen.press(Key::f10);
    EXPECT_EQ(main->openMenuItem(), main->find("WFM_FILE"));
    screen.press(Key::escape);
    EXPECT_EQ(main->openMenuItem(), nullptr);
    EXPECT_EQ(screen.windows().front(), form) << "Esc closed the menu, not the window";
    screen.pressAlt('w');
    EXPECT_EQ(main->openMenuItem(), main->find("WFM_WINDOW"));
    // Left moves from the Window menu to File, and o then chooses Open. The empty name field at
    // the end shows that the letter did not also reach the form in front.
    screen.press(Key::left);
    screen.type("o");
    EXPECT_EQ(main->commands, std::vector<int>{20001});
    EXPECT_EQ(form->find("WFI_NAME")->text(), "");
}

TEST_F(MenuBehindAWindowTest, TheDropDownIsDrawnOverTheWindowInFront) {
    screen.pressAlt('f');
    Rect entry = main->find("WFM_OPEN")->screenArea();
    // Makes sure that the form really covers the end of this entry; otherwise finding the text
    // would not show which of the two is drawn on top.
    ASSERT_TRUE(form->screenArea().contains(Point{entry.right() - 1, entry.y}));
    EXPECT_THAT(screen.line(entry.y), HasSubstr("Open..."));
}

TEST_F(MenuBehindAWindowTest, ExitChosenWithTheMouseReachesTheMainWindow) {
    screen.text();
    auto* file = static_cast<PullDownItem*>(main->find("WFM_FILE"));
    screen.click(Point{main->menu()->itemColumn(*file), 1});
    ASSERT_NE(main->openMenuItem(), nullptr);
    ASSERT_TRUE(screen.click("WFM_EXIT"));
    EXPECT_EQ(main->commands, std::vector<int>{20006});
    EXPECT_TRUE(screen.windows().isManaged(form));
}

TEST_F(MenuBehindAWindowTest, AModalWindowKeepsTheMenuBarAway) {
    form->setModal(true);
    screen.press(Key::f10);
    screen.pressAlt('f');
    EXPECT_EQ(main->openMenuItem(), nullptr);
}

// The command goes to the main window even with another in front, unless that one is modal. An
// exit command of 0 means that none is posted.
TEST_F(MenuTest, AltXPostsTheExitCommandWhenNothingElseTakesIt) {
    const struct {
        const char* situation;
        int exitCommand;
        bool formInFront;
        bool formModal;
        std::vector<int> expected;
    } cases[] = {
        {"main window alone", 20006, false, false, {20006}},
        {"window in front", 20006, true, false, {20006}},
        {"modal window in front", 20006, true, true, {}},
        {"no exit command set", 0, false, false, {}},
    };
    for (const auto& c : cases) {
        main->commands.clear();
        screen.windows().setExitCommand(c.exitCommand);
        Window* form = c.formInFront ? screen.open("W_FORM") : nullptr;
        if (form != nullptr) form->setModal(c.formModal);
        screen.pressAlt('x');
        EXPECT_EQ(main->commands, c.expected) << c.situation;
        // Takes the form off the screen and destroys it at once, so the next round starts with the
        // main window alone.
        if (form != nullptr) std::unique_ptr<Window> gone = screen.windows().remove(*form);
    }
}

}  // namespace
}  // namespace ui
