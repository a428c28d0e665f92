// The dealer edition's main window built from the English data file: its
// displays, the Window menu, child windows, the message table and the
// commands its menus send.

#include <gtest/gtest.h>

#include <set>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/ProgramEvents.h"
#include "shell/MainWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"
#include "ui/Menus.h"

namespace {

using startup_testing::builtProgramDirectory;
using startup_testing::englishMessage;

// Builds the main window from the English data file and checks its displays, Window menu, child
// windows, deferred deletion and menu commands. The storage has to be set before the window is
// constructed, since the window is read from it. The screen's window list then owns the window,
// and the plain pointer kept here is good until a test removes it. Construction also sets the
// current main window, the language and the message table, which are global and have to be gone
// again after destruction. Tests outside the fixture build their own window, for failed builds and
// for a walk through the menus.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(screen.useStorage((builtProgramDirectory() / "heronset.en").string()));
        auto built = std::make_unique<MainWindow>(editionBlock.MainWindowName, "en");
        // Checked while the pointer still owns the window; after the move in the next line it is
        // empty.
        ASSERT_FALSE(built->storageError());
        window = static_cast<MainWindow*>(&screen.windows().add(std::move(built)));
    }

    bool configureEnabled() const { return window->find("WFM_CONFIGURE")->isSelectable(); }

    // A child window such as an edit window.
    ui::Window& addChild(const std::string& name, int width = 20, int height = 4) {
        auto child = std::make_unique<ui::Window>(name, ui::Rect{0, 0, width, height});
        // The name is what find() looks up; the same text in the constructor is only the title.
        child->setName(name);
        return static_cast<ui::Window&>(window->add(std::move(child)));
    }

    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    MainWindow* window = nullptr;
};

TEST_F(MainWindowTest, BecomesTheCurrentMainWindowWithItsMessageTable) {
    EXPECT_EQ(CurrentMainWindow, window);
    EXPECT_EQ(CurrentLanguage, "en");
    ASSERT_NE(window->messageTable(), nullptr);
    EXPECT_EQ(messageTable(), window->messageTable());
    // The box has to take its text from this window's table, so it is compared with message 9 of
    // the same data file.
    EXPECT_EQ(askMessage(9, 1), 1);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, englishMessage(9));
    ASSERT_NE(window->serviceMenu(), nullptr);
    EXPECT_NE(window->programDefaultItem(), nullptr);
}

TEST_F(MainWindowTest, DisplaysShowTheirTexts) {
    window->setModelDisplay("MX-800 VHF");
    window->setSerialDisplay("123ABC4567");
    window->setNetworkSourceDisplay("fleet.net");
    window->setPersonalitySourceDisplay("car.per");
    // The texts are looked for in the drawn screen, which also catches a display that holds its
    // text but does not show it.
    std::string frame = screen.text();
    for (const char* text : {"MX-800 VHF", "123ABC4567", "fleet.net", "car.per"})
        EXPECT_NE(frame.find(text), std::string::npos) << text << "\n" << frame;
}

TEST_F(MainWindowTest, PersonalitySourceNamingTheRadioSetsSourceIsRadio) {
    const std::pair<std::string, int> cases[] = {
        {englishMessage(110), 1}, {"car.per", 0}, {"", 0}, {englishMessage(110) + " ", 0}};
    for (const auto& [text, expected] : cases) {
        // Each case starts from the radio's text, so an expected 0 shows that the flag was reset
        // and not just never set. The text must match exactly: with one blank added it no longer
        // names the radio.
        window->setPersonalitySourceDisplay(englishMessage(110));
        window->setPersonalitySourceDisplay(text);
        EXPECT_EQ(window->sourceIsRadio, expected) << '"' << text << '"';
    }
}

TEST_F(MainWindowTest, WindowMenuListsOpenWindowsAndLocksTheConfiguration) {
    EXPECT_TRUE(configureEnabled());
    window->addWindowMenuEntry(command_id::CallTimers, "Call timers");
    EXPECT_FALSE(configureEnabled()) << "the first entry locks the configuration";
    window->addWindowMenuEntry(command_id::ShortformDialling, "Short-form dialling");
    // Without a title no entry is made, so three calls leave a count of 2.
    window->addWindowMenuEntry(command_id::CommonRadioParameters, nullptr);
    EXPECT_EQ(window->windowMenuCount(), 2);

    // Neither 0 nor 20099 is listed, and removing them must not lower the count; otherwise the
    // configuration would be unlocked while windows are open.
    window->removeWindowMenuEntry(0);
    window->removeWindowMenuEntry(20099);
    EXPECT_EQ(window->windowMenuCount(), 2);

    window->removeWindowMenuEntry(command_id::CallTimers);
    EXPECT_EQ(window->windowMenuCount(), 1);
    EXPECT_FALSE(configureEnabled()) << "one window is still listed";
    // Finds the entry through the window's name instead of its command number.
    window->removeWindowMenuEntryByName("W_SHORTFORM_DIALLING");
    EXPECT_EQ(window->windowMenuCount(), 0);
    EXPECT_TRUE(configureEnabled()) << "the last entry went";

    auto* menu = window->findAs<ui::MenuItem>("WFM_WINDOW");
    ASSERT_NE(menu, nullptr);
    // The Cascade item belongs to the menu itself and is not counted as a window, so it is still
    // there at a count of 0.
    for (const auto& item : menu->children())
        EXPECT_EQ(static_cast<ui::MenuItem&>(*item).value(), button_value::CascadeWindows) << "only Cascade is left";
}

TEST_F(MainWindowTest, ChoosingAWindowMenuEntrySendsItsCommand) {
    window->addWindowMenuEntry(command_id::CallTimers, "Call timers");
    auto* menu = window->findAs<ui::MenuItem>("WFM_WINDOW");
    std::vector<ui::MenuItem*> items = menu->items();
    // Cascade comes first and the window's entry second; the size is asserted because the second
    // is read below.
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]->text(), "Call timers");
    EXPECT_EQ(items[1]->value(), command_id::CallTimers);
}

TEST_F(MainWindowTest, EnableMenuItemSkipsItemsTheWindowLacks) {
    window->enableMenuItem("WFM_SAVE", false);
    EXPECT_FALSE(window->find("WFM_SAVE")->isSelectable());
    window->enableMenuItem("WFM_SAVE", true);
    EXPECT_TRUE(window->find("WFM_SAVE")->isSelectable());
    // The window has no such item, and the call has to pass without effect.
    window->enableMenuItem("WFM_NO_SUCH_ITEM", false);
}

TEST_F(MainWindowTest, CloseChildWindowsDeletesThemAndEmptiesTheWindowMenu) {
    addChild("W_CALL_TIMERS");
    addChild("W_CALL_ENABLE");
    // The entries are added separately from the children, so both the windows and the list have to
    // be emptied.
    window->addWindowMenuEntry(command_id::CallTimers, "Call timers");
    window->addWindowMenuEntry(command_id::CallEnable, "Call enable");
    window->closeChildWindows();
    EXPECT_EQ(window->find("W_CALL_TIMERS"), nullptr);
    EXPECT_EQ(window->find("W_CALL_ENABLE"), nullptr);
    EXPECT_EQ(window->windowMenuCount(), 0);
    EXPECT_TRUE(configureEnabled());
    EXPECT_NE(window->find("WFM_FILE"), nullptr) << "menus and displays stay";
}

// Each window goes 3 columns right and 1 row down from the one before. The row starts again at 0
// when the bottom is reached, while the column goes on.
TEST_F(MainWindowTest, CascadeStepsDownAndRightAndWrapsAtTheBottom) {
    window->setMaximized(false);
    // Six rows for windows of four make the wrap come after every second window.
    window->setClientSize(70, 6);
    std::vector<ui::Window*> children;
    for (int i = 0; i < 5; ++i) children.push_back(&addChild("W_CHILD_" + std::to_string(i)));
    // A minimised window uses up no step: the child after it lands at column 6, not 9.
    children[2]->setMinimized(true);
    addChild("W_LAST");
    screen.post(ui::Event(button_value::CascadeWindows));

    // The minimised window is skipped and keeps its place.
    const std::pair<int, int> places[] = {{0, 0}, {3, 1}, {-1, -1}, {6, 0}, {9, 1}};
    for (int i = 0; i < 5; ++i) {
        // The pair for this window is only a filler that keeps the indices in line.
        if (i == 2) continue;
        EXPECT_EQ(children[static_cast<std::size_t>(i)]->region().x, places[i].first) << i;
        EXPECT_EQ(children[static_cast<std::size_t>(i)]->region().y, places[i].second) << i;
    }
    auto* last = window->findAs<ui::Window>("W_LAST");
    // The sixth window is the fifth one placed, four steps on: 4 times 3 gives column 12, and the
    // rows run 0, 1, 0, 1, 0.
    EXPECT_EQ(last->region().x, 12);
    EXPECT_EQ(last->region().y, 0);
    EXPECT_EQ(last->region().width, children[0]->region().width) << "sizes stay";
}

TEST_F(MainWindowTest, ModifiedEventMarksTheCodePlugModified) {
    EXPECT_EQ(window->modified, 0);
    screen.post(ui::Event(program_event::ModifiedEvent));
    EXPECT_EQ(window->modified, 1);
}

TEST_F(MainWindowTest, ExitCommandAsksTheExitQuestion) {
    int asked = 0;
    // Counts the question and answers that the program goes on, so the screen must not have ended
    // afterwards.
    screen.windows().setExitFunction([&] { return ++asked, ui::kAnswerContinue; });
    screen.post(ui::Event(command_id::Exit));
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(screen.ended());
}

// Stands for the main window of the language before.
struct Tracked : ui::Window {
    // The destructor writes to the caller's flag, so the flag has to outlive the window.
    explicit Tracked(bool& gone) : gone_(gone) {}
    ~Tracked() override { gone_ = true; }
    bool& gone_;
};

TEST_F(MainWindowTest, KeptWindowGoesWithItsDeleteWindowEvent) {
    bool gone = false;
    // The main window takes ownership and queues the event that deletes the window. Deleting at
    // once could destroy a window whose own event is still being handled.
    window->keepUntilDeleteEvent(std::make_unique<Tracked>(gone));
    EXPECT_FALSE(gone) << "not before the current event is over";
    screen.settle();
    EXPECT_TRUE(gone);
}

// The event carries a bare address, so the main window has to compare it with what it keeps. This
// window lives on the stack, and deleting it would be an error in itself.
TEST_F(MainWindowTest, DeleteWindowEventForAWindowItDoesNotKeepDeletesNothing) {
    bool gone = false;
    Tracked stranger(gone);
    screen.post(ui::Event::withData(program_event::DeleteWindowEvent, &stranger));
    EXPECT_FALSE(gone);
}

TEST_F(MainWindowTest, KeptWindowGoesWithTheMainWindowWhenTheEventNeverCame) {
    bool gone = false;
    window->keepUntilDeleteEvent(std::make_unique<Tracked>(gone));
    // Throws away the queued delete event, which leaves the main window's destructor as the only
    // one to free the kept window.
    screen.events().clear();
    std::unique_ptr<ui::Window> taken = screen.windows().remove(*window);
    taken.reset();
    EXPECT_TRUE(gone);
}

TEST_F(MainWindowTest, DestructionLeavesNoTableOrMainWindowBehind) {
    // Taking the window out of the list hands over ownership, and the reset after it runs the
    // destructor.
    std::unique_ptr<ui::Window> taken = screen.windows().remove(*window);
    taken.reset();
    EXPECT_EQ(CurrentMainWindow, nullptr);
    EXPECT_EQ(messageTable(), nullptr);
}

TEST(MainWindowBuild, UnreadableWindowShowsMessage10AndStaysEmpty) {
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    ASSERT_TRUE(screen.useStorage((builtProgramDirectory() / "heronset.en").string()));
    // The constructor does not throw for a window it cannot read. It sets the storage error and
    // leaves an object without displays, menus or messages.
    MainWindow window("W_NO_SUCH_WINDOW", "en");
    EXPECT_TRUE(window.storageError());
    EXPECT_EQ(CurrentMainWindow, &window);
    EXPECT_EQ(window.messageTable(), nullptr);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, kNoLanguageText) << "no table is there to give message 10";
    // Calls on the empty window have to do nothing, since the objects they would change were never
    // built; the entry is not counted either.
    window.setModelDisplay("nothing happens");
    window.addWindowMenuEntry(command_id::CallTimers, "Call timers");
    EXPECT_EQ(window.windowMenuCount(), 0);
}

TEST(MainWindowBuild, LanguageCodeLongerThanTwoLettersIsAnInternalError) {
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    // Has to be in place before the window is built, as it turns the fatal error into the
    // exception caught below.
    FatalErrorTrap trap;
    ASSERT_TRUE(screen.useStorage((builtProgramDirectory() / "heronset.en").string()));
    try {
        MainWindow window(editionBlock.MainWindowName, "eng");
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.module, "c_main");
        EXPECT_EQ(raised.line, 699);
    }
    // A constructor that throws is not followed by its own destructor, so the clean-up there
    // cannot be relied on to reset the pointer.
    EXPECT_EQ(CurrentMainWindow, nullptr) << "a window that was never built is not the current one";
}

// Every menu item sends a command the edition knows: a row of its command
// table or one of the commands handled without a row; and every command
// of the table is reachable from the menus.
TEST(MainWindowMenus, EveryItemSendsACommandOfTheEdition) {
    ui::HeadlessScreen screen;
    RecordingPresenter presenter;
    ASSERT_TRUE(screen.useStorage((builtProgramDirectory() / "heronset.en").string()));
    MainWindow window(editionBlock.MainWindowName, "en");
    ASSERT_FALSE(window.storageError());

    const std::set<int> withoutRow = {
        command_id::NewNetwork, command_id::NewCodePlug, command_id::Exit, command_id::PersonalityBySignalling,
        command_id::AnnouncementGroupBySignalling, command_id::HelpIndex, command_id::HelpOnWindow,
        command_id::HelpOnField, command_id::ManualIndex, command_id::ClearCodePlug, button_value::CascadeWindows,
    };
    // Filled by the walk and read by the last loop, so the walk has to come first.
    std::set<int> sent;
    // A std::function, because the lambda has to call itself for the children.
    std::function<void(const ui::Object&)> walk = [&](const ui::Object& object) {
        if (auto* item = dynamic_cast<const ui::PopUpItem*>(&object)) {
            int value = item->value();
            sent.insert(value);
            // A search for an unknown number gives the end record of the table, not a null
            // pointer, so that record means the command is not known.
            bool known = withoutRow.count(value) != 0 || !commandTable().isEndRecord(commandTable().findCommandById(value));
            EXPECT_TRUE(known) << item->name() << " sends " << value;
        }
        for (const auto& child : object.children()) walk(*child);
    };
    walk(window);

    // Windows chosen by the signalling type are reached through PersonalityBySignalling and
    // AnnouncementGroupBySignalling.
    const std::set<int> bySignalling = {command_id::Mpt1327Personality,       command_id::Mpt1343Personality,
                                        command_id::HqldPersonality,          command_id::AnnouncementGroupMpt1327,
                                        command_id::AnnouncementGroupMpt1343, command_id::AnnouncementGroupHqld};
    for (const CommandEntry& entry : commandTable().records()) {
        // Rows with number 0 send nothing, and the windows chosen by signalling have no item with
        // their own number; both would otherwise be reported as unreachable.
        if (entry.commandId == 0 || bySignalling.count(entry.commandId)) continue;
        EXPECT_TRUE(sent.count(entry.commandId)) << entry.windowName << " (" << entry.commandId << ") has no menu item";
    }
}

}  // namespace
