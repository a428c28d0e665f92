// The find-field window over the English data file: which captions it lists
// for the working copy, and what OK, a pick and an activation do.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "shell/FindFieldWindow.h"
#include "tests/shell/DispatchFixture.h"
#include "ui/Buttons.h"
#include "ui/Lists.h"

namespace {

using namespace dispatch_testing;

// Opens the find-field window by its command and checks the captions it lists and the windows it
// leads to. What is listed depends on the valid parts of the working copy, the dialling plan and
// RestrictionMask, so each test sets these before it calls open(). open() also sets the shared
// list pointer, which listedCommands() and lists() read. A list item is a button whose text is the
// caption and whose value is the command of the window holding the field; windowOpen() uses that
// value to see whether the window came up.
class FindFieldWindowTest : public MainWindowFixture {
protected:
    FindFieldWindow* open() {
        choose(command_id::FindField);
        auto* window = dynamic_cast<FindFieldWindow*>(screen.windows().front());
        // Set only when the window opened; otherwise list keeps its old value. Tests therefore
        // assert the returned window before they touch list.
        if (window != nullptr) list = window->findAs<ui::VtList>("WFI_FIND_VT");
        return window;
    }
    std::vector<int> listedCommands() const {
        std::vector<int> ids;
        // The cast is unchecked and relies on each list item being a button.
        for (const auto& item : list->children()) ids.push_back(static_cast<ui::Button&>(*item).value());
        return ids;
    }
    bool lists(int commandId) const {
        std::vector<int> ids = listedCommands();
        return std::find(ids.begin(), ids.end(), commandId) != ids.end();
    }
    std::string typed(FindFieldWindow& window) const { return window.find("WFI_FIND")->text(); }
    void typeOver(const std::string& text) {
        screen.click("WFI_FIND");
        screen.press(ui::Key::end);
        // Deletes backwards from the end of the field. 80 presses empty captions of up to 80
        // characters; a longer one would leave its beginning in front of the new text.
        for (int i = 0; i < 80; ++i) screen.press(ui::Key::backspace);
        screen.type(text);
    }
    bool windowOpen(int commandId) { return commandTable().findCommandById(commandId).openWindow != nullptr; }

    ui::VtList* list = nullptr;
};

TEST_F(FindFieldWindowTest, OnlyTheFieldsOfWindowsOfValidPartsAreListedInCaselessOrder) {
    // This edition has no network windows; the tuning windows need the common part.
    struct Case {
        bool common, network, personality;
        bool tuning, personalityWindows;
    };
    // The rows switch the parts separately: the network part alone lists nothing, adding the
    // common part brings the tuning windows, and the personality part alone brings only the
    // personality windows.
    const Case cases[] = {
        {false, true, false, false, false},
        {true, true, false, true, false},
        {false, false, true, false, true},
        {true, true, true, true, true},
    };
    FindFieldWindow* window = nullptr;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.common << c.network << c.personality);
        // Loaded again in each pass, so that setParts starts from a whole code plug and not from
        // the parts the last case removed.
        loadValidCodePlug();
        setParts(WorkingCopy, c.common, c.network, c.personality);
        window = open();
        ASSERT_NE(window, nullptr);
        bool tuning = false;
        bool personality = false;
        for (int id : listedCommands()) {
            const CommandKind kind = commandTable().findCommandById(id).kind;
            tuning = tuning || kind == CommandKind::Tuning;
            personality = personality || kind == CommandKind::PersonalityEdit;
            // The two flags only tell that a kind occurs at least once; this check rules out
            // captions of some third kind.
            EXPECT_TRUE(kind == CommandKind::Tuning || kind == CommandKind::PersonalityEdit) << id;
        }
        EXPECT_EQ(tuning, c.tuning);
        EXPECT_EQ(personality, c.personalityWindows);
        // Closes the window, so the next open() builds its list from the parts of the next case.
        screen.press(ui::Key::escape);
    }
    // The last case left all parts valid, so this list holds both kinds of captions and is long
    // enough to check the order.
    window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_GT(list->count(), 10);
    auto folded = [](std::string text) {
        // The cast to unsigned char is needed because tolower is undefined for negative values,
        // which a plain char above 127 can have.
        for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    };
    // Compares neighbours from the second item on. Equal captions are allowed, since fields of
    // different windows may share one.
    for (std::size_t i = 1; i < list->children().size(); ++i)
        EXPECT_LE(folded(list->children()[i - 1]->text()), folded(list->children()[i]->text()));
    EXPECT_EQ(typed(*window), list->children().front()->text()) << "the first caption stands in the field";
}

TEST_F(FindFieldWindowTest, ThePersonalityWindowListedIsTheOneOfTheDiallingPlan) {
    // The fields the three windows share are found in the window of the
    // plan in force, whichever window the caption pass named them after.
    struct Case {
        std::int32_t plan;
        bool mpt1327;
        bool mpt1343;
        bool hqld;
    };
    // Plans 0 and 2 both lead to the MPT1343 window; just one of the three windows is expected for
    // each plan.
    const Case cases[] = {{3, true, false, false}, {4, false, false, true}, {0, false, true, false}, {2, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.plan);
        loadValidCodePlug();
        setValue(WorkingCopy, NETWORK_DIALLING_PLAN, c.plan);
        FindFieldWindow* window = open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(lists(command_id::Mpt1327Personality), c.mpt1327);
        EXPECT_EQ(lists(command_id::Mpt1343Personality), c.mpt1343);
        EXPECT_EQ(lists(command_id::HqldPersonality), c.hqld);
        EXPECT_TRUE(lists(command_id::CallTimers)) << "windows of every plan stay";
        screen.press(ui::Key::escape);
        EXPECT_FALSE(screen.windows().isManaged(window));
    }
}

TEST_F(FindFieldWindowTest, TuningWindowsAreListedForTheModelsThatHaveThem) {
    loadValidCodePlug();
    struct Case {
        std::uint16_t properties;
        bool lowPower, voltageLimit, squelch;
    };
    const Case cases[] = {
        {kRestrictFlagA, false, true, true},
        {kRestrictNoFlagA, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        // The properties stand in the upper 16 bits of the mask, so the lower half becomes zero
        // here. TearDown puts the edition's own mask back for later tests.
        RestrictionMask = static_cast<std::uint32_t>(c.properties) << 16;
        std::vector<int> ids;
        // Asks findableFields() directly, which follows the mask without a window being opened.
        for (const FindableField& field : findableFields()) ids.push_back(field.commandId);
        auto listed = [&ids](int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); };
        EXPECT_EQ(listed(command_id::TransmitLowPower), c.lowPower);
        EXPECT_EQ(listed(command_id::VoltageLimit), c.voltageLimit);
        EXPECT_EQ(listed(command_id::SquelchAttenuation), c.squelch);
    }
}

TEST_F(FindFieldWindowTest, NothingValidListsNothingAndOkDoesNothing) {
    // SetUp cleared the working copy and no code plug is loaded here, so no part is valid.
    FindFieldWindow* window = open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(list->count(), 0);
    EXPECT_EQ(typed(*window), "");
    screen.click("BTN_OK");
    EXPECT_TRUE(screen.windows().isManaged(window));
}

TEST_F(FindFieldWindowTest, OkWithTheStartOfACaptionMovesToItAndOpensNothing) {
    loadValidCodePlug();
    FindFieldWindow* window = open();
    ASSERT_NE(window, nullptr);
    ASSERT_GT(list->count(), 2);
    const std::string target = list->children()[2]->text();
    // One letter short of the third caption, so that OK has to search for a beginning. A caption
    // "Timer" would give "Time", typed as "time".
    const std::string start = target.substr(0, target.size() - 1);
    // The start, typed in another letter case, stops at the first caption not below it.
    std::string lower = start;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    typeOver(lower);
    screen.click("BTN_OK");
    ASSERT_TRUE(screen.windows().isManaged(window));
    // In a sorted list the first caption not below a start is the first that begins with it.
    const ui::Object* expected = nullptr;
    // Finds the expected item independently of the window's own search. A caption shorter than the
    // typed text yields a shorter head and so cannot match.
    for (const auto& item : list->children()) {
        std::string head = item->text().substr(0, lower.size());
        for (char& c : head) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (head == lower) {
            expected = item.get();
            break;
        }
    }
    EXPECT_EQ(list->current(), expected);
    EXPECT_EQ(typed(*window), lower) << "the typed text stays";
    // Only a whole caption opens a window; a beginning just moves the selection.
    EXPECT_EQ(main->current(), nullptr) << "no window opened";

    typeOver("\x7e\x7e\x7e");  // above every caption
    screen.click("BTN_OK");
    // With no caption at or above the typed text, the selection stops at the last item instead of
    // being lost.
    EXPECT_EQ(list->current(), list->children().back().get());
    EXPECT_TRUE(screen.windows().isManaged(window));
}

TEST_F(FindFieldWindowTest, AWholeCaptionInAnotherCaseOpensItsWindow) {
    loadValidCodePlug();
    FindFieldWindow* window = open();
    ASSERT_NE(window, nullptr);
    // A caption no other item shares.
    const auto& items = list->children();
    std::size_t index = 1;
    // Sorting brings equal captions together, so comparing both neighbours is enough. With A, B,
    // B, C, D the index passes both Bs and stops at 3, the C. It starts at 1 and ends before the
    // last item, so both neighbours exist.
    while (index + 1 < items.size() &&
           (items[index]->text() == items[index - 1]->text() || items[index]->text() == items[index + 1]->text()))
        ++index;
    // Fails if the search ran to the last item without finding a caption of its own.
    ASSERT_LT(index + 1, items.size());
    auto& item = static_cast<ui::Button&>(*items[index]);
    std::string upper = item.text();
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    typeOver(upper);
    // Read before Enter, because the item belongs to the window that Enter closes.
    const int command = item.value();
    screen.press(ui::Key::enter);
    EXPECT_FALSE(screen.windows().isManaged(window));
    EXPECT_TRUE(windowOpen(command)) << upper << " " << command;
}

TEST_F(FindFieldWindowTest, OkAtOnceOpensTheFirstCaptionsWindow) {
    loadValidCodePlug();
    FindFieldWindow* window = open();
    ASSERT_NE(window, nullptr);
    const int first = static_cast<ui::Button&>(*list->children().front()).value();
    // The first caption already stands in the field, so OK finds a whole caption without anything
    // being typed.
    screen.click("BTN_OK");
    EXPECT_FALSE(screen.windows().isManaged(window));
    EXPECT_TRUE(windowOpen(first));
}

TEST_F(FindFieldWindowTest, PickingACaptionCopiesItAndActivatingItOpensItsWindow) {
    loadValidCodePlug();
    FindFieldWindow* window = open();
    ASSERT_NE(window, nullptr);
    screen.click("WFI_FIND_VT");
    screen.press(ui::Key::down);
    screen.press(ui::Key::down);
    auto* picked = dynamic_cast<ui::Button*>(list->current());
    ASSERT_NE(picked, nullptr);
    // Moving through the list is enough to copy the caption into the field; nothing has been
    // opened yet.
    EXPECT_EQ(typed(*window), picked->text());
    const int command = picked->value();
    screen.press(ui::Key::enter);
    EXPECT_FALSE(screen.windows().isManaged(window));
    EXPECT_TRUE(windowOpen(command));
}

}  // namespace
