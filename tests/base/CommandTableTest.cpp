/*
 * Checks lookups, kind queries and iteration of the command table, mostly on a small table in
 * which a record with id zero stands before another command. Lookups by id and by window must stop
 * at that zero, while lookups by name, kind queries and iteration pass it. A failed lookup gives
 * the end record instead of null, so the tests ask isEndRecord. The last tests turn to the
 * program's own table and to the edition modes.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "base/CommandTable.h"
#include "base/EditionData.h"

namespace {

using K = CommandKind;

// Only the addresses of windows matter to the table.
FormWindow* fakeWindow(int& slot) { return reinterpret_cast<FormWindow*>(&slot); }

class SmallTable : public ::testing::Test {
protected:
    std::vector<CommandEntry> records = {
        {K::Dialog, 20005, "W_PRINT_START"},
        {K::NetworkEdit, 20014, "W_HUNT_OPTIONS"},
        {K::PersonalityEdit, 20008, "W_CALL_TIMERS"},
        {K::NamedOnly, 0, "W_PRINT_MOBILE"},
        {K::Tuning, 20030, "W_AFTER_A_ZERO_ID"},
        {K::End, 0, nullptr},
    };
    // Must stay declared after records, because members are initialised in declaration order. The
    // tests compare addresses, so the table has to hand out these very records and not copies.
    CommandTable table{records, "help.", "manual."};
    int windowA = 0;
    int windowB = 0;
};

TEST_F(SmallTable, IdLookUpStopsAtTheFirstZeroId) {
    EXPECT_EQ(&table.findCommandById(20014), &records[1]);
    // Record 3 has id 0 too, yet looking up 0 must give the end record and not that one.
    EXPECT_TRUE(table.isEndRecord(table.findCommandById(0)));
    EXPECT_TRUE(table.isEndRecord(table.findCommandById(20042)));
    // Behind the named-only record: never found by id.
    EXPECT_TRUE(table.isEndRecord(table.findCommandById(20030)));
}

TEST_F(SmallTable, NameLookUpSearchesEveryRecordExactly) {
    EXPECT_EQ(&table.findCommandByName("W_PRINT_MOBILE"), &records[3]);
    EXPECT_EQ(&table.findCommandByName("W_AFTER_A_ZERO_ID"), &records[4]);
    // A difference in case or a mere prefix of a name counts as a miss.
    EXPECT_TRUE(table.isEndRecord(table.findCommandByName("w_print_mobile")));
    EXPECT_TRUE(table.isEndRecord(table.findCommandByName("W_PRINT")));
    EXPECT_TRUE(table.isEndRecord(table.findCommandByName("")));
}

TEST_F(SmallTable, OpenWindowsAreFoundByWindowAndByKind) {
    EXPECT_FALSE(table.isKindOpen(K::PersonalityEdit));
    // Lookups return a reference into the table, so this assignment changes records[2] itself and
    // the kind becomes open.
    table.findCommandById(20008).openWindow = fakeWindow(windowA);
    EXPECT_EQ(&table.findCommandByWindow(fakeWindow(windowA)), &records[2]);
    EXPECT_TRUE(table.isEndRecord(table.findCommandByWindow(fakeWindow(windowB))));
    // Records without a window never match a null window.
    EXPECT_TRUE(table.isEndRecord(table.findCommandByWindow(nullptr)));
    EXPECT_TRUE(table.isKindOpen(K::PersonalityEdit));
    EXPECT_FALSE(table.isKindOpen(K::NetworkEdit));

    // Windows behind the first zero id are not found by window, but count for their kind.
    records[4].openWindow = fakeWindow(windowB);
    EXPECT_TRUE(table.isEndRecord(table.findCommandByWindow(fakeWindow(windowB))));
    EXPECT_TRUE(table.isKindOpen(K::Tuning));

    table.findCommandByWindow(fakeWindow(windowA)).openWindow = nullptr;
    EXPECT_FALSE(table.isKindOpen(K::PersonalityEdit));
}

TEST_F(SmallTable, IterationEndsOnTheEndRecordAndStaysThere) {
    std::vector<const CommandEntry*> visited;
    // The table keeps the iteration position: firstCommand rewinds it and nextCommand moves it. A
    // second loop started inside this one would therefore disturb it.
    for (CommandEntry* entry = &table.firstCommand(); !table.isEndRecord(*entry); entry = &table.nextCommand())
        visited.push_back(entry);
    // Six records less the end record; the one with id zero is visited as well.
    ASSERT_EQ(visited.size(), 5u);
    EXPECT_EQ(visited.front(), &records[0]);
    EXPECT_EQ(visited.back(), &records[4]);
    // Stepping on from the end record stays there, and only firstCommand starts over.
    EXPECT_TRUE(table.isEndRecord(table.nextCommand()));
    EXPECT_TRUE(table.isEndRecord(table.nextCommand()));
    EXPECT_EQ(&table.firstCommand(), &records[0]);
    EXPECT_EQ(&table.nextCommand(), &records[1]);
}

TEST_F(SmallTable, SizeCountsTheEndRecord) {
    EXPECT_EQ(table.size(), 6u);
    EXPECT_STREQ(table.helpBaseName(), "help.");
    EXPECT_STREQ(table.manualBaseName(), "manual.");
}

TEST(CommandTableShape, ATableWithoutItsEndRecordIsRefused) {
    // The only record is an ordinary command, so a failed lookup would have no end record to
    // return. The constructor must throw for this list and for one without records.
    std::vector<CommandEntry> noEnd = {{K::Dialog, 20005, "W_PRINT_START"}};
    EXPECT_THROW(CommandTable(noEnd, "h.", "m."), std::logic_error);
    std::vector<CommandEntry> empty;
    EXPECT_THROW(CommandTable(empty, "h.", "m."), std::logic_error);
}

// The shell's tests run with the dealer edition.
TEST(DealerCommandTable, CommandsWithoutARowFindTheEndRecord) {
    CommandTable& table = commandTable();
    EXPECT_TRUE(table.isEndRecord(table.findCommandById(0)));
    EXPECT_TRUE(table.isEndRecord(table.findCommandById(20042)));
    EXPECT_EQ(table.findCommandByName("W_PRINT_MOBILE").kind, K::NamedOnly);
    // These ids have no row in the dealer table. The loop shares one assertion, so the id is
    // printed to tell which one failed.
    for (int id : {20006, 20007, 20010, 20036, 20038, 20039, 20040, 20050})
        EXPECT_TRUE(table.isEndRecord(table.findCommandById(id))) << id;
    EXPECT_EQ(table.findCommandById(20000).kind, K::Dialog);
}

TEST(EditionModes, KnownModesAndTheDealerFamily) {
    EXPECT_TRUE(isDealerFamily(EditionMode::Radio));
    EXPECT_TRUE(isDealerFamily(EditionMode::Dealer));
    EXPECT_FALSE(isDealerFamily(EditionMode::Network));
    EXPECT_FALSE(isDealerFamily(EditionMode::CustomerRadio));
    // CustomerRadio is a known mode although it is outside the dealer family; the two questions
    // are independent.
    EXPECT_TRUE(isKnownEditionMode(EditionMode::CustomerRadio));
    EXPECT_FALSE(isKnownEditionMode(static_cast<EditionMode>(4)));
}

}  // namespace
