// The menu rules of every edition, and what a menu update does to the
// working copy: values the model or layout cannot hold, the follow-talkgroup
// rule of the short-form table, and the commit to the document copy.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>

#include "model/CodePlugTable.h"
#include "model/ShortformDiallingTable.h"
#include "shell/MenuState.h"
#include "tests/shell/DispatchFixture.h"
#include "ui/Menus.h"

namespace {

using namespace dispatch_testing;

// Returns the first entry in the menuItemStates list whose text equals item. A missing entry gives
// nullopt, which is not the same answer as false: the edition has no rule for the item and must
// not touch it.
std::optional<bool> stateOf(const MenuFacts& facts, const std::string& item) {
    for (const MenuItemState& state : menuItemStates(facts))
        if (item == state.item) return state.enabled;
    return std::nullopt;
}

// Starts from a default MenuFacts, so a case names only the facts that differ. The mode is set
// before change runs, and an empty std::function tests false, so change can be left out.
MenuFacts facts(EditionMode mode, std::function<void(MenuFacts&)> change = {}) {
    MenuFacts f;
    f.mode = mode;
    if (change) change(f);
    return f;
}

// Everything a personality window needs: network present, personality valid.
void both(MenuFacts& f) {
    f.networkPresent = true;
    f.personalityValid = true;
}
void fromRadio(MenuFacts& f) {
    f.sourceIsRadio = true;
    f.commonValid = true;
}

struct RuleCase {
    const char* item;
    MenuFacts facts;
    std::optional<bool> enabled;  // nullopt: the edition leaves the item alone
};

constexpr auto kDealer = EditionMode::Dealer;
constexpr auto kRadio = EditionMode::Radio;
constexpr auto kNetwork = EditionMode::Network;
constexpr auto kCustomer = EditionMode::CustomerRadio;

// Rows for the same item differ in a fact or the edition, so a failing row points at the
// condition. WFM_FIVE_DIGIT_LOOKUP, for example, is enabled with both parts and interFleetCalls,
// but not while callEnableOpen is set or under dialling plan 3 or 4. Conversely,
// fiveDigitLookupOpen disables WFM_CALL_ENABLE, except under plan 3.
TEST(MenuRules, EachItemFollowsItsRuleInItsEditions) {
    // In the lambdas the comma operator runs the helper first and the assignments after it, so a
    // row can add to or override what the helper set. One fact may count differently by edition:
    // conventionalModeInhibit 1 enables WFM_CONVENTIONAL_PERSONALITY for the dealer but not for
    // the customer edition, which enables it at 2.
    const RuleCase cases[] = {
        {"WFM_RADIO_INFO", facts(kDealer, fromRadio), true},
        {"WFM_RADIO_INFO", facts(kDealer, [](MenuFacts& f) { f.commonValid = true; }), false},
        {"WFM_TIMERS", facts(kNetwork, [](MenuFacts& f) { f.networkPresent = true; }), true},
        {"WFM_TIMERS", facts(kNetwork), false},
        {"WFM_CALL_TIMERS", facts(kDealer, both), true},
        {"WFM_CALL_TIMERS", facts(kDealer, [](MenuFacts& f) { f.personalityValid = true; }), false},
        {"WFM_VKE_LINK", facts(kDealer, [](MenuFacts& f) { both(f), f.layoutVersion = 2; }), true},
        {"WFM_VKE_LINK", facts(kDealer, [](MenuFacts& f) { both(f), f.layoutVersion = 1; }), false},
        {"WFM_VKE_LINK_NEW", facts(kDealer, [](MenuFacts& f) { both(f), f.layoutVersion = 1; }), true},
        {"WFM_VKE_LINK_NEW", facts(kDealer, [](MenuFacts& f) { both(f), f.layoutVersion = 0; }), false},
        {"WFM_FIVE_DIGIT_LOOKUP", facts(kDealer, [](MenuFacts& f) { both(f), f.interFleetCalls = true; }), true},
        {"WFM_FIVE_DIGIT_LOOKUP", facts(kDealer, [](MenuFacts& f) { both(f), f.interFleetCalls = false; }), false},
        {"WFM_FIVE_DIGIT_LOOKUP",
         facts(kDealer, [](MenuFacts& f) { both(f), f.interFleetCalls = true, f.callEnableOpen = true; }), false},
        {"WFM_FIVE_DIGIT_LOOKUP",
         facts(kDealer, [](MenuFacts& f) { both(f), f.interFleetCalls = true, f.diallingPlan = 3; }), false},
        {"WFM_FIVE_DIGIT_LOOKUP",
         facts(kDealer, [](MenuFacts& f) { both(f), f.interFleetCalls = true, f.diallingPlan = 4; }), false},
        {"WFM_CALL_ENABLE", facts(kDealer, both), true},
        {"WFM_CALL_ENABLE", facts(kDealer, [](MenuFacts& f) { both(f), f.fiveDigitLookupOpen = true; }), false},
        {"WFM_CALL_ENABLE",
         facts(kDealer, [](MenuFacts& f) { both(f), f.fiveDigitLookupOpen = true, f.diallingPlan = 3; }), true},
        {"WFM_CONVENTIONAL_PERSONALITY", facts(kDealer, [](MenuFacts& f) { both(f), f.conventionalModeInhibit = 1; }), true},
        {"WFM_CONVENTIONAL_PERSONALITY", facts(kDealer, both), false},
        {"WFM_CONVENTIONAL_PERSONALITY", facts(kCustomer, [](MenuFacts& f) { both(f), f.conventionalModeInhibit = 1; }), false},
        {"WFM_CONVENTIONAL_PERSONALITY", facts(kCustomer, [](MenuFacts& f) { both(f), f.conventionalModeInhibit = 2; }), true},
        {"WFM_CONVENTIONAL_PERSONALITY", facts(kNetwork, both), true},
        {"WFM_CUSTOMER_CALL_TIMERS", facts(kCustomer, both), true},
        {"WFM_CUSTOMER_CALL_TIMERS", facts(kDealer, both), std::nullopt},
        {"WFM_TX_LOW_POWER", facts(kDealer, fromRadio), true},
        {"WFM_TX_LOW_POWER", facts(kDealer, [](MenuFacts& f) { fromRadio(f), f.restrictionMask = 0x00400000; }), false},
        {"WFM_TX_LOW_POWER", facts(kNetwork, fromRadio), std::nullopt},
        {"WFM_TX_HIGH_POWER", facts(kRadio, fromRadio), true},
        {"WFM_TX_HIGH_POWER", facts(kRadio, [](MenuFacts& f) { fromRadio(f), f.flagA = true; }), false},
        {"WFM_VOLTAGE_LIMIT", facts(kDealer, [](MenuFacts& f) { fromRadio(f), f.flagA = true; }), true},
        {"WFM_VOLTAGE_LIMIT", facts(kDealer, fromRadio), false},
        {"WFM_RSSI", facts(kDealer, fromRadio), true},
        {"WFM_RSSI", facts(kCustomer, fromRadio), std::nullopt},
        {"WFM_PROGRAM_DEFAULT", facts(kDealer, [](MenuFacts& f) { f.programDefault = true; }), true},
        {"WFM_PROGRAM_DEFAULT", facts(kNetwork, [](MenuFacts& f) { f.programDefault = true; }), std::nullopt},
        {"WFM_SAVE", facts(kDealer, [](MenuFacts& f) { f.personalityValid = true; }), true},
        {"WFM_SAVE", facts(kNetwork, [](MenuFacts& f) { f.personalityValid = true; }), false},
        {"WFM_SAVE", facts(kNetwork, [](MenuFacts& f) { f.networkPresent = true; }), true},
        {"WFM_SAVE", facts(kCustomer, both), std::nullopt},
        {"WFM_WRITE_RADIO", facts(kDealer, [](MenuFacts& f) { f.personalityValid = true; }), false},
        {"WFM_WRITE_RADIO", facts(kDealer, both), true},
        {"WFM_WRITE_RADIO", facts(kCustomer, [](MenuFacts& f) { f.personalityValid = true; }), true},
        {"WFM_WRITE_RADIO", facts(kNetwork, both), std::nullopt},
        {"WFM_HELP_FIND_FIELD", facts(kDealer, [](MenuFacts& f) { f.commonValid = true; }), true},
        {"WFM_HELP_FIND_FIELD", facts(kNetwork, [](MenuFacts& f) { f.commonValid = true; }), false},
        {"WFM_HELP_FIND_FIELD", facts(kCustomer, [](MenuFacts& f) { f.networkPresent = true; }), false},
        {"WFM_HELP_FIND_FIELD", facts(kCustomer, [](MenuFacts& f) { f.personalityValid = true; }), true},
    };
    for (const RuleCase& c : cases) {
        // Compares optionals, where nullopt and false are unequal. An edition that begins to
        // disable an item it should leave alone therefore fails its nullopt row.
        EXPECT_EQ(stateOf(c.facts, c.item), c.enabled)
            << c.item << " in mode " << static_cast<int>(c.facts.mode);
    }
}

// Mode 4 has to be rejected with a fatal error; an empty list of states would not satisfy this
// test.
TEST(MenuRules, AnUnknownEditionIsAnInternalError) {
    // Must exist before the call, because the catch below relies on the fatal error arriving as an
    // exception.
    FatalErrorTrap trap;
    MenuFacts f;
    f.mode = static_cast<EditionMode>(4);
    try {
        menuItemStates(f);
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& raised) {
        // Module and line together pin down one particular error report, so a fatal error raised
        // elsewhere on the way does not pass.
        EXPECT_EQ(raised.module, "c_main");
        EXPECT_EQ(raised.line, 1724);
    }
}

// Reaches the tables through the codecs of WorkingCopy, which updateMenuState works on, so the
// tests write and read the data that the update changes.
class MenuStateTest : public MainWindowFixture {
protected:
    ShortformDiallingTable& shortform() {
        return dynamic_cast<ShortformDiallingTable&>(*findFieldCodec(WorkingCopy, SHORTFORM_DIALLING));
    }
    CodePlugTable& conventional() {
        return dynamic_cast<CodePlugTable&>(*findFieldCodec(WorkingCopy, CONVENTIONAL_PERSONALITIES));
    }
    std::string cell(std::int32_t row, std::int32_t column) {
        // Starts as null so that a call which supplies no text can be told; building a std::string
        // from null is undefined. Missing and empty text both come back as "".
        const char* text = nullptr;
        shortform().getTextAt(row, column, text);
        return text ? text : "";
    }
    // Every short-form entry dials a talkgroup of its own; the digit strings are empty.
    void giveEveryEntryATalkgroup() {
        for (std::int32_t entry = 0; entry < ShortformDiallingTable::kEntries; ++entry) {
            auto codecs = shortform().entryCodecs(entry);
            codecs.prefix.setValue(201);
            // A different ident per entry makes a copy from the wrong row visible. Entry 0 reads
            // 201, 1000 and 91, joined to 201100091; entry 12 reads 201101291.
            codecs.ident.setValue(1000 + entry);
            codecs.unit.setValue(91);
        }
    }
    static constexpr std::int32_t kNumberColumn = 0;
    static constexpr std::int32_t kTalkgroupColumn = 2;
};

// The rule writes the talkgroup of row r - 1 into the digits of row r. With 16 entries and 3
// conventional personalities, 16 - 3 = 13 rows are expected to be filled, rows 1 to 13. Row 13
// thus gets the talkgroup of row 12, and row 14 is the first one past the range.
TEST_F(MenuStateTest, FollowTalkgroupFillsTheRowsAfterTheConventionalPersonalities) {
    loadValidCodePlug(kFamily5Model);
    giveEveryEntryATalkgroup();
    conventional().setRowCount(3);
    setValue(WorkingCopy, FOLLOW_RX_TALKGROUP, 1);
    ASSERT_EQ(shortform().rowCount(), 16);
    ASSERT_EQ(conventional().rowCount(), 3);
    std::vector<std::string> talkgroups;
    // Read before the update, so the expected texts cannot depend on what the update writes.
    for (std::int32_t row = 0; row < 16; ++row) talkgroups.push_back(cell(row, kTalkgroupColumn));
    ASSERT_EQ(talkgroups[0], "201100091");

    updateMenuState(*main);
    EXPECT_EQ(cell(0, kNumberColumn), "") << "row 0 keeps its digits";
    for (std::int32_t row = 1; row <= 13; ++row)
        EXPECT_EQ(cell(row, kNumberColumn), talkgroups[static_cast<std::size_t>(row - 1)]) << row;
    EXPECT_EQ(cell(14, kNumberColumn), "");
}

TEST_F(MenuStateTest, FollowTalkgroupLeavesAPersonalityThatIsNotValidAlone) {
    for (bool present : {false, true}) {
        SCOPED_TRACE(present);
        // Loaded again in each pass, because the first pass has already run an update on the same
        // WorkingCopy.
        loadValidCodePlug(kFamily5Model);
        giveEveryEntryATalkgroup();
        setValue(WorkingCopy, FOLLOW_RX_TALKGROUP, 1);
        setPartPresent(present, WorkingCopy.personalityPart());
        // Cleared in both passes, so the second one, with the part present, shows that presence
        // alone does not let the rule write.
        WorkingCopy.personalityPart()->setValid(0);
        updateMenuState(*main);
        for (std::int32_t row = 0; row < 16; ++row) EXPECT_EQ(cell(row, kNumberColumn), "") << row;
        EXPECT_FALSE(enabled("WFM_SHORTFORM_DIALLING"));
    }
}

TEST_F(MenuStateTest, WhatTheModelCannotHoldIsCleared) {
    struct Case {
        std::uint16_t model;
        bool personalityValid;
        std::int32_t keypadLock;
        std::int32_t acousticFeedback;
    };
    // 0x0422 lacks flag B, 0x0421 has it; without a valid personality the
    // default record (no flag B) counts.
    const Case cases[] = {{0x0422, true, 1, 0}, {0x0421, true, 0, 1}, {0x0421, false, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.model << " valid " << c.personalityValid);
        loadValidCodePlug(c.model);
        WorkingCopy.personalityPart()->setValid(c.personalityValid);
        // Both start at the opposite of what a model without flag B forces on them: keypad lock
        // goes from 0 to 1, acoustic feedback from 1 to 0. With flag B they keep 0 and 1, so the
        // two outcomes differ in both values.
        setValue(WorkingCopy, KEYPAD_LOCK, 0);
        setValue(WorkingCopy, ACOUSTIC_FEEDBACK, 1);
        updateMenuState(*main);
        EXPECT_EQ(valueOf(WorkingCopy, KEYPAD_LOCK), c.keypadLock);
        EXPECT_EQ(valueOf(WorkingCopy, ACOUSTIC_FEEDBACK), c.acousticFeedback);
        // The test itself sets only WorkingCopy, so this checks that the update carries the
        // adjusted value over as well.
        EXPECT_EQ(valueOf(DocumentCopy, KEYPAD_LOCK), c.keypadLock) << "committed to the document copy";
    }
}

TEST_F(MenuStateTest, LayoutsClearTheFeaturesTheyLack) {
    struct Case {
        std::uint16_t model;
        std::int32_t followTalkgroup;  // after the update, from 1
        std::int32_t operatorServices;
    };
    // Layout 0 and layout 1 (with a valid personality) have neither; layout 6 keeps both.
    const Case cases[] = {{kLayout0Model, 0, 0}, {kLayout1Model, 0, 0}, {kFamily5Model, 1, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.model);
        loadValidCodePlug(c.model);
        // Both features start switched on, so a 0 afterwards was written by the update and a 1
        // shows that the value survived it.
        setValue(WorkingCopy, FOLLOW_RX_TALKGROUP, 1);
        setValue(WorkingCopy, NETWORK_OPERATOR_SERVICES, 1);
        updateMenuState(*main);
        EXPECT_EQ(valueOf(WorkingCopy, FOLLOW_RX_TALKGROUP), c.followTalkgroup);
        EXPECT_EQ(valueOf(WorkingCopy, NETWORK_OPERATOR_SERVICES), c.operatorServices);
    }
}

TEST_F(MenuStateTest, TheMainWindowsItemsFollowTheWorkingCopy) {
    updateMenuState(*main);
    for (const char* item : {"WFM_SAVE", "WFM_CALL_TIMERS", "WFM_WRITE_RADIO", "WFM_PROGRAM_DEFAULT", "WFM_RADIO_INFO"})
        EXPECT_FALSE(enabled(item)) << item;
    EXPECT_TRUE(enabled("WFM_EXIT")) << "items without a rule stay";
    loadValidCodePlug();
    // By the rule table, a valid common part alone leaves WFM_RADIO_INFO disabled; the source must
    // be the radio too. The window is therefore given its source text before the update runs.
    main->setPersonalitySourceDisplay(message(110));
    updateMenuState(*main);
    for (const char* item : {"WFM_SAVE", "WFM_CALL_TIMERS", "WFM_WRITE_RADIO", "WFM_PROGRAM_DEFAULT", "WFM_RADIO_INFO"})
        EXPECT_TRUE(enabled(item)) << item;
    EXPECT_EQ(updateProgramDefaultItem(*main), 1);
    // Only the common part loses its validity. The item's own update must notice that without a
    // full updateMenuState.
    WorkingCopy.commonPart()->setValid(0);
    EXPECT_EQ(updateProgramDefaultItem(*main), 0);
    EXPECT_FALSE(enabled("WFM_PROGRAM_DEFAULT"));
}

}  // namespace

namespace {

using namespace dispatch_testing;

class ProgramDefaultItemTest : public MainWindowFixture {};

TEST_F(ProgramDefaultItemTest, TheItemIsPutBackIntoTheServiceMenu) {
    ui::MenuItem* item = main->programDefaultItem();
    ASSERT_NE(item, nullptr);
    ui::Object* file = main->find("WFM_FILE");
    // What remove returns goes straight to add, so the same object changes menus and the pointer
    // item can still be used below.
    file->add(item->parent()->remove(*item));
    ASSERT_EQ(item->parent(), file);
    // The result 0 means that the item is disabled; it has to move back all the same.
    EXPECT_EQ(updateProgramDefaultItem(*main), 0);
    EXPECT_EQ(item->parent(), static_cast<ui::Object*>(main->serviceMenu()));
}

}  // namespace
