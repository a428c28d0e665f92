// The help and manual viewers in the main window: the index, typed and
// chosen topics, the help commands of the current window and field, and
// closing and showing again; the context help window of a dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "base/CommandValues.h"
#include "shell/ContextHelpWindow.h"
#include "shell/HelpIndexWindow.h"
#include "tests/platform/TemporaryDirectory.h"
#include "tests/shell/DispatchFixture.h"
#include "ui/Buttons.h"
#include "ui/Lists.h"
#include "ui/Menus.h"
#include "ui/TextFields.h"
#include "ui/TextView.h"
#include "ui/storage/StorageCompiler.h"
#include "ui/storage/StorageWriter.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using dispatch_testing::loadValidCodePlug;

// Titles out of order and in mixed case; numbers given so contexts are known.
constexpr const char* kSmallHelp = R"(
UI_HELP_CONTEXT HLP_ZULU
    title: "zulu"
    number: 7
    text: "The last topic."
UI_HELP_CONTEXT HLP_CALL_TIMERS
    title: "Call timers"
    number: 3
    text: |
        Call timers end a call.
        Second line.
UI_HELP_CONTEXT HLP_ALPHA
    title: "alpha"
    number: 5
    text: "The first topic."
UI_HELP_CONTEXT HLP_BRAVO
    title: "Bravo"
    number: 6
    text: "The second topic."
)";

// Compiles help source text into a storage file at path and returns the path as the string the
// viewers take. A compile error is reported by EXPECT but does not stop the function. The stream
// is closed on return, so the whole file is on disk before a viewer opens it.
std::string writeStorage(const std::filesystem::path& path, const char* source) {
    ui::StorageCompiler compiler;
    ui::StorageWriter writer;
    EXPECT_TRUE(compiler.addSource(source, "help.storage") && compiler.build(writer));
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(writer.bytes().data()), static_cast<std::streamsize>(writer.bytes().size()));
    return path.string();
}

// Reads the titles in the order of the list on screen, which is what the sorting tests compare.
std::vector<std::string> itemTitles(HelpIndexWindow& viewer) {
    std::vector<std::string> titles;
    for (ui::Object* item : viewer.topicList().items()) titles.push_back(item->text());
    return titles;
}

// Counts the Window menu entries that carry a command value, as a mere search would not notice a
// viewer listed twice. Children that are not menu items are passed over.
int windowMenuEntries(MainWindow& main, int commandValue) {
    int count = 0;
    for (const auto& child : main.find("WFM_WINDOW")->children())
        if (auto* item = dynamic_cast<ui::MenuItem*>(child.get()); item != nullptr && item->value() == commandValue)
            ++count;
    return count;
}

// Gives the main window a help viewer and a manual viewer over the same small file. Any difference
// between the two in order or searching therefore comes from the command each was built with, not
// from the topics. The viewers belong to the main window, and help() and manual() fetch them anew
// at each call.
class HelpViewerTest : public dispatch_testing::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        const std::string path = writeStorage(folder / "help.en", kSmallHelp);
        // The command value given here is also the one the viewer's Window menu entry carries, so
        // tests look for HelpOnField even after opening it with HelpIndex.
        main->installViewer(std::make_unique<HelpIndexWindow>(*main, command_id::HelpOnField, path));
        main->installViewer(std::make_unique<HelpIndexWindow>(*main, command_id::ManualIndex, path));
    }
    HelpIndexWindow& help() { return *main->helpViewer(); }
    HelpIndexWindow& manual() { return *main->manualViewer(); }
    // Types into the typed-topic field and presses Search; the viewer acts at its next tick.
    void search(const std::string& text) {
        // Typing goes to whatever has the focus, so the index page must be showing. A failure here
        // leaves only this helper; the calling test runs on.
        ASSERT_EQ(screen.focused(), &help().typedTopic());
        screen.type(text);
        screen.press(ui::Key::enter);
        screen.advance(ui::kShortTimerMs);
    }

    TemporaryDirectory folder;
};

TEST_F(HelpViewerTest, TheHelpIndexIsSortedByTitleWithoutCaseTheManualKeepsFileOrder) {
    choose(command_id::HelpIndex);
    choose(command_id::ManualIndex);
    EXPECT_THAT(itemTitles(help()), ElementsAre("alpha", "Bravo", "Call timers", "zulu"));
    // The order of kSmallHelp itself, untouched by titles or numbers.
    EXPECT_THAT(itemTitles(manual()), ElementsAre("zulu", "Call timers", "alpha", "Bravo"));
    // The first topic's title stands in the typed-topic field.
    EXPECT_EQ(help().typedTopic().text(), "alpha");
    EXPECT_THAT(screen.text(), HasSubstr(message(85)));
}

TEST_F(HelpViewerTest, SearchSelectsTheFirstTitleNotBelowAndShowsOnlyAWholeTitle) {
    choose(command_id::HelpIndex);
    struct Case {
        const char* typed;
        const char* selected;
        bool shown;
    };
    // Each text selects the first title not below it, without regard to case. "b" stops at Bravo
    // but is not the whole title, so no page is shown; "BRAVO" is, so the page opens. "d" sorts
    // after Call timers and lands on zulu.
    for (const Case& c : {Case{"b", "Bravo", false}, Case{"BRAVO", "Bravo", true}, Case{"c", "Call timers", false},
                          Case{"call TIMERS", "Call timers", true}, Case{"d", "zulu", false}}) {
        SCOPED_TRACE(c.typed);
        // Back to the index before each search, because a case that showed a topic leaves the
        // viewer on the topic page, where the typed-topic field is not in focus.
        choose(command_id::HelpIndex);
        search(c.typed);
        EXPECT_EQ(help().topicList().current()->text(), c.selected);
        EXPECT_EQ(help().showsTopicPage(), c.shown);
        if (c.shown) {
            EXPECT_THAT(screen.text(), HasSubstr(c.selected));
        }
    }
}

TEST_F(HelpViewerTest, TheManualFindsOnlyATitleTypedWhole) {
    choose(command_id::ManualIndex);
    // The beginning of a title, which would move the selection in the help index, does not open a
    // page in the manual.
    manual().searchTopic("Call");
    EXPECT_FALSE(manual().showsTopicPage());
    manual().searchTopic("CALL timers");
    screen.settle();
    EXPECT_TRUE(manual().showsTopicPage());
    // The topic is stored as two lines; they are shown as one paragraph with a space in place of
    // the line break.
    EXPECT_EQ(manual().topicText().text(), "Call timers end a call. Second line.");
}

TEST_F(HelpViewerTest, AClickCopiesATitleADoubleClickShowsTheTopic) {
    choose(command_id::HelpIndex);
    ASSERT_TRUE(screen.click("HLP_BRAVO"));
    // The viewer acts on its timer, so the copied title can be read only after a tick.
    screen.advance(ui::kShortTimerMs);
    EXPECT_EQ(help().typedTopic().text(), "Bravo");
    // A single click chooses the topic but must stay on the index page.
    EXPECT_FALSE(help().showsTopicPage());
    ASSERT_TRUE(screen.doubleClick("HLP_ZULU"));
    screen.advance(ui::kShortTimerMs);
    EXPECT_TRUE(help().showsTopicPage());
    EXPECT_THAT(screen.text(), HasSubstr("The last topic."));
    // Index goes back to the list, the chosen topic still chosen.
    screen.press(ui::Key::enter);
    screen.advance(ui::kShortTimerMs);
    EXPECT_TRUE(help().showsIndexPage());
    EXPECT_FALSE(help().showsTopicPage());
    EXPECT_EQ(help().topicList().current()->text(), "zulu");
}

TEST_F(HelpViewerTest, ShowingTheIndexAgainBringsTheViewerToTheFrontWithOneWindowMenuEntry) {
    choose(command_id::HelpIndex);
    loadValidCodePlug();
    choose(command_id::CallTimers);
    // Makes sure the edit window really is in front; otherwise the check after the second command
    // would prove nothing.
    ASSERT_NE(main->current(), &help());
    choose(command_id::HelpIndex);
    EXPECT_EQ(main->current(), &help());
    // The second command must reuse the viewer's entry and not add another.
    EXPECT_EQ(windowMenuEntries(*main, command_id::HelpOnField), 1);
}

TEST_F(HelpViewerTest, AClosedViewerIsKeptItsTimerGoneAndItShowsAgain) {
    // Both ways of closing must end in the same state, so the whole sequence runs once for each.
    for (bool byEscape : {true, false}) {
        SCOPED_TRACE(byEscape ? "Esc" : "Close");
        choose(command_id::HelpIndex);
        ASSERT_TRUE(help().isShown());
        // The timer must exist before closing, or its absence afterwards would say nothing.
        ASSERT_NE(help().timer(), nullptr);
        if (byEscape) {
            screen.press(ui::Key::escape);
        } else {
            ASSERT_TRUE(screen.click("BTN_CLOSE"));
        }
        screen.settle();
        EXPECT_FALSE(help().isShown());
        // The viewer object lives on after closing, which is why help() can still be called; only
        // its place among the main window's children is given up.
        EXPECT_FALSE(main->holds(help()));
        EXPECT_EQ(help().timer(), nullptr);
        EXPECT_EQ(windowMenuEntries(*main, command_id::HelpOnField), 0);
        // Shown again, it searches with a timer of its own.
        choose(command_id::HelpIndex);
        search("zulu");
        EXPECT_TRUE(help().showsTopicPage());
        // Closes the viewer again, so the second pass also starts from a hidden one.
        screen.press(ui::Key::escape);
        screen.settle();
    }
}

TEST_F(HelpViewerTest, AResizedViewerKeepsItsButtonsAtTheBottomRightAndStretchesTheList) {
    choose(command_id::HelpIndex);
    ui::Object& close = *help().find("BTN_CLOSE");
    // Measured before the resize, so the test compares the gap to the right edge with itself and
    // needs no fixed number.
    const int margin = help().clientWidth() - close.region().right();
    ui::Rect bigger{0, 0, 90, 18};
    // The event carries only a pointer to the rectangle. It is handled within this direct call, so
    // the local variable lives long enough.
    help().event(ui::Event::withData(ui::event::resize, &bigger));
    EXPECT_EQ(help().clientWidth() - close.region().right(), margin);
    // Rows count from 0, so the last row of the client area is its height less one.
    EXPECT_EQ(close.region().y, help().clientHeight() - 1);
    EXPECT_EQ(help().find("BTN_LEFT")->region().y, close.region().y);
    ui::Rect list = help().topicList().region();
    EXPECT_EQ(list.right(), close.region().right());
    EXPECT_EQ(list.bottom(), close.region().y - 1);
    // Too small a window is left as it is.
    ui::Rect tiny{0, 0, 30, 6};
    help().event(ui::Event::withData(ui::event::resize, &tiny));
    // The list must keep the size of the earlier resize, not shrink or return to its first size.
    EXPECT_EQ(help().topicList().region(), list);
}

TEST(HelpTopicText, ParagraphsAreJoinedForTheViewToBreak) {
    struct Case {
        const char* stored;
        const char* shown;
    };
    // A single line break becomes a space, so "one\ntwo" is shown as "one two". An empty line
    // stays as the break between paragraphs, indented lines keep their own line as a key list
    // needs, and a break at the very end is left alone.
    for (const Case& c : {Case{"one\ntwo", "one two"}, Case{"one\n\ntwo\nthree", "one\n\ntwo three"},
                          Case{"Keys:\n  F1 help\n  F10 menu", "Keys:\n  F1 help\n  F10 menu"},
                          Case{"", ""}, Case{"end\n", "end\n"}}) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(flowParagraphs(c.stored), c.shown);
    }
}

TEST_F(HelpViewerTest, AContextNoTopicHasBeepsAndKeepsWhatWasShown) {
    // Contexts are the numbers in the help source: 6 is Bravo, and no topic has 99.
    help().showHelpContext(6);
    screen.settle();
    ASSERT_THAT(screen.text(), HasSubstr("The second topic."));
    // Taken after the first topic is shown, so only the beep of the failed request is counted.
    const int beeps = screen.display().beeps();
    help().showHelpContext(99);
    screen.settle();
    EXPECT_EQ(screen.display().beeps(), beeps + 1);
    EXPECT_THAT(screen.text(), HasSubstr("The second topic."));
}

TEST_F(HelpViewerTest, ATopicNameNoTopicHasShowsTheIndex) {
    // The names are tried in order. Here neither exists and the index appears; in the next call
    // the second name does and its topic is shown.
    help().showTopicByName("HLP_NONE", "HLP_NOTHING");
    screen.settle();
    EXPECT_TRUE(help().showsIndexPage());
    help().showTopicByName("HLP_NONE", "HLP_ALPHA");
    screen.settle();
    EXPECT_THAT(screen.text(), HasSubstr("The first topic."));
}

TEST_F(HelpViewerTest, AViewerWhoseFileCannotBeReadIsMarkedAndListsNothing) {
    // Takes the place of the viewer from SetUp, since it is built with the same command.
    // References to the old viewer must not be used after this; help() returns the new one.
    main->installViewer(std::make_unique<HelpIndexWindow>(*main, command_id::HelpOnField, (folder / "none.en").string()));
    EXPECT_TRUE(help().loadFailed());
    choose(command_id::HelpIndex);
    // Asking for a field's topic must also be harmless when there are no topics to search.
    choose(command_id::HelpOnField);
    EXPECT_TRUE(help().isShown());
    EXPECT_EQ(help().topicList().count(), 0);
}

// The program's own help file and the windows of the English data file.
class HelpCommandsTest : public dispatch_testing::MainWindowFixture {
protected:
    // The viewer must be installed before help is asked for, and the code plug loaded before the
    // command, as the call timers window opens only over valid parts. The tests start with that
    // window in front.
    void SetUp() override {
        MainWindowFixture::SetUp();
        const std::string path = writeStorage(folder / "help.en", kProgramTopics);
        main->installViewer(std::make_unique<HelpIndexWindow>(*main, command_id::HelpOnField, path));
        loadValidCodePlug();
        choose(command_id::CallTimers);
        timers = dynamic_cast<ui::Window*>(main->current());
        ASSERT_NE(timers, nullptr);
    }
    // The names are what matters here: the topic for field WFI_CLIM_ENABLE is HLP_CLIM_ENABLE, and
    // HLP_MAIN_RESTRICT is the one shown when no window is open.
    static constexpr const char* kProgramTopics = R"(
UI_HELP_CONTEXT HLP_MAIN_RESTRICT
    title: "Main window"
    text: "The main window holds the code plug."
UI_HELP_CONTEXT HLP_CALL_TIMERS
    title: "Call timers"
    text: "The call timers window."
UI_HELP_CONTEXT HLP_CLIM_ENABLE
    title: "Call limit"
    text: "The call limit field."
UI_HELP_CONTEXT HLP_FIVE_DIGIT_LOOKUP
    title: "Five-digit look-up"
    text: "The look-up table."
UI_HELP_CONTEXT HLP_ROUTING_ADDRESS
    title: "Routing address"
    text: "The address a code leads to."
)";
    HelpIndexWindow& help() { return *main->helpViewer(); }
    std::string shownTitle() { return help().showsTopicPage() ? help().children().front()->text() : std::string(); }

    TemporaryDirectory folder;
    // Points to a window the main window owns; it must not be used once the child windows are
    // closed.
    ui::Window* timers = nullptr;
};

TEST_F(HelpCommandsTest, TheFieldTopicOrElseTheWindowTopicIsShown) {
    struct Case {
        const char* field;
        int command;
        const char* topicTitle;
    };
    // The same field gives its own topic or its window's, depending on the command.
    // WFI_CLIME_ENABLE has no topic in the file, so HelpOnField falls back to Call timers.
    for (const Case& c : {Case{"WFI_CLIM_ENABLE", command_id::HelpOnField, "Call limit"},
                          Case{"WFI_CLIM_ENABLE", command_id::HelpOnWindow, "Call timers"},
                          Case{"WFI_CLIME_ENABLE", command_id::HelpOnField, "Call timers"}}) {
        SCOPED_TRACE(std::string(c.field) + " " + std::to_string(c.command));
        // The viewer came to the front in the pass before, so the edit window has to be made
        // current again or the command would ask about the viewer.
        main->makeCurrent(timers);
        timers->focus(*timers->find(c.field));
        choose(c.command);
        EXPECT_EQ(main->current(), &help());
        EXPECT_THAT(screen.text(), HasSubstr(c.topicTitle));
        ASSERT_NE(help().topicList().current(), nullptr);
        // The index behind the page must follow, so that going back to the list finds the shown
        // topic selected.
        EXPECT_EQ(help().topicList().current()->text(), c.topicTitle);
    }
}

TEST_F(HelpCommandsTest, InATableTheCurrentCellsTopicAndAViewOnlyFieldHasNone) {
    // The field does have a topic, Call limit, so the window's text below shows that the flag
    // alone makes the command pass over it.
    timers->find("WFI_CLIM_ENABLE")->setFlag(ui::objectflag::viewOnly, true);
    timers->focus(*timers->find("WFI_CLIM_ENABLE"));
    choose(command_id::HelpOnField);
    EXPECT_THAT(screen.text(), HasSubstr("The call timers window."));

    choose(command_id::FiveDigitLookup);
    auto* lookup = dynamic_cast<ui::Window*>(main->current());
    ASSERT_NE(lookup, nullptr);
    ASSERT_EQ(lookup->name(), "W_FIVE_DIGIT_LOOKUP");
    // Puts the focus on a cell of the table; the topic must be the cell's and not that of the
    // look-up window, which has one of its own.
    lookup->focus(*lookup->find("WFI_ROUTING_ADDRESS"));
    choose(command_id::HelpOnField);
    EXPECT_THAT(screen.text(), HasSubstr("The address a code leads to."));
}

TEST_F(HelpCommandsTest, WithNoWindowInFrontTheMainWindowsTopicIsShown) {
    // Closes the call timers window that SetUp opened; timers is not used from here on.
    main->closeChildWindows();
    screen.settle();
    choose(command_id::HelpOnWindow);
    EXPECT_TRUE(help().showsTopicPage());
    EXPECT_THAT(screen.text(), HasSubstr("The main window holds the code plug."));
}

// Uses the base fixture as it is: the context help window opens its help file by itself and needs
// no viewer in the main window.
class ContextHelpTest : public dispatch_testing::MainWindowFixture {};

TEST_F(ContextHelpTest, ADialogsTopicOrThereIsNoHelp) {
    const std::string path = (startup_testing::builtProgramDirectory() / "vrqhlp_d.en").string();
    struct Case {
        const char* topic;
        bool found;
        const char* shown;
    };
    for (const Case& c : {Case{"HLP_PASSWORD", true, "You have three tries"},
                          Case{"HLP_NO_SUCH_DIALOG", false, "There is no help"}}) {
        SCOPED_TRACE(c.topic);
        auto window = std::make_unique<ContextHelpWindow>(c.topic, path);
        EXPECT_EQ(window->foundTopic(), c.found);
        EXPECT_TRUE(window->isModal());
        // The screen takes over the window, so the test goes on with the reference it returns.
        ui::Window& shown = screen.show(std::move(window));
        EXPECT_THAT(screen.text(), HasSubstr(c.shown));
        if (!c.found) {
            // When there is no help, the name of the topic asked for is shown as well.
            EXPECT_THAT(screen.text(), HasSubstr(c.topic));
        }
        screen.press(ui::Key::escape);
        // Only the address is compared here; the window itself may be gone after Esc.
        EXPECT_FALSE(screen.windows().isManaged(&shown));
    }
}

TEST_F(HelpCommandsTest, AHelpButtonInAWindowOfTheMainWindowShowsThatWindowsTopic) {
    // The help file of the language in use, as the program finds it.
    startup_testing::ScopedVariable programDirectory(platform::kProgramDirectoryVariable,
                                                     startup_testing::builtProgramDirectory().string());
    // Posted without a target, unlike the commands sent by choose(), with the call timers window
    // from SetUp in front.
    ui::Event help(button_value::ContextHelp);
    screen.post(help);
    ASSERT_NE(screen.windows().front(), main);
    auto* shown = dynamic_cast<ContextHelpWindow*>(screen.windows().front());
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->foundTopic());
    // This text is not in kProgramTopics, so it shows that the topic came from the built help file
    // and not from the viewer's.
    EXPECT_THAT(screen.text(), HasSubstr("The three call time limits"));
    screen.press(ui::Key::enter);
    EXPECT_EQ(screen.windows().front(), main);
}

TEST_F(ContextHelpTest, AHelpFileThatCannotBeReadShowsThereIsNoHelp) {
    TemporaryDirectory folder;
    // Built on the stack and never shown; the constructor already looks the topic up, so the
    // result and the text field can be read at once.
    ContextHelpWindow window("HLP_PASSWORD", (folder / "none.en").string());
    EXPECT_FALSE(window.foundTopic());
    EXPECT_EQ(window.find("TOPIC_CONTEXT")->text(), "There is no help");
}

}  // namespace
