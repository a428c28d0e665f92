/*
 * Exercises how code plug tables insert, delete and validate rows, mainly through the network and
 * personality tables of TablesFixture. The tests fill cells, set the row count where a table
 * stores one, run one operation, and then check its result, the surviving rows and the message
 * boxes that the presenter recorded. A refused operation has to leave count and cells as they
 * were. The duplicate rule also depends on the global DependencyList, which is normally collecting
 * and which CollectingPause switches off for a scope.
 */
#include "model/CodePlugTable.h"
#include "model/SevenPointTables.h"

#include "tests/model/TablesFixture.h"

namespace {

class CodePlugTableTest : public TablesFixture {
protected:
    // The wide channel range keeps channels such as 100, 200 and 600 valid until a test narrows
    // it.
    CodePlugTableTest() {
        set(LOWEST_CHANNEL_NUMBER, 1);
        set(HIGHEST_CHANNEL_NUMBER, 1023);
    }

    // Rows of PREFERENTIAL_NDD as (priority, field length, sub-field).
    void fillNdd(std::initializer_list<std::array<std::int32_t, 3>> rows) {
        // Cells are written before the count is set, which works because setValueAt accepts any
        // row within the capacity, used or not.
        PreferentialNddTable& table = networkTables.preferentialNdd;
        std::int32_t row = 0;
        for (const auto& cells : rows) {
            for (std::int32_t column = 0; column < 3; ++column) table.setValueAt(cells[column], row, column);
            ++row;
        }
        table.setRowCount(row);
    }
    std::array<std::int32_t, 3> nddRow(std::int32_t row) {
        // The zero start matters: getValueAt leaves its argument alone for a cell outside the
        // table, so such a cell would read as 0. Rows past the count but within the capacity are
        // still read.
        std::array<std::int32_t, 3> cells{};
        for (std::int32_t column = 0; column < 3; ++column)
            networkTables.preferentialNdd.getValueAt(cells[column], row, column);
        return cells;
    }
    // Control channels as (channel, home).
    void fillControlChannels(std::initializer_list<std::pair<std::int32_t, std::int32_t>> rows) {
        // Column 1 is not written and keeps what the image already holds.
        ControlChannelListTable& table = networkTables.controlChannelList;
        std::int32_t row = 0;
        for (auto [channel, home] : rows) {
            table.setValueAt(channel, row, 0);
            table.setValueAt(home, row, 2);
            ++row;
        }
        table.setRowCount(row);
    }
    // Boxes pile up during a test, so one that expects the same number twice has to clear them in
    // between.
    bool shown(int message) const {
        const std::string text = "message " + std::to_string(message);
        for (const RecordedBox& box : presenter.boxes)
            if (box.text == text) return true;
        return false;
    }
};

// The priority starts at 1 because that is its lower limit; the other two columns start at 0.
TEST_F(CodePlugTableTest, InsertIntoEmptyTableTakesEachColumnsLowerLimit) {
    PreferentialNddTable& table = networkTables.preferentialNdd;
    ASSERT_EQ(table.rowCount(), 0);
    EXPECT_EQ(table.insertRow(), 1);
    EXPECT_EQ(table.rowCount(), 1);
    EXPECT_EQ(nddRow(0), (std::array<std::int32_t, 3>{1, 0, 0}));
}

// The insert succeeds although the copied priority 6 now stands in rows 1 and 2. The rule applies
// when the cell is checked afterwards: 6 is a duplicate in row 2, while 7 is free.
TEST_F(CodePlugTableTest, InsertCopiesLastRowAndLaterEditsKeepTheDuplicateRule) {
    fillNdd({{5, 3, 1}, {6, 4, 2}});
    PreferentialNddTable& table = networkTables.preferentialNdd;
    EXPECT_EQ(table.insertRow(), 1);
    EXPECT_EQ(table.rowCount(), 3);
    EXPECT_EQ(nddRow(2), (std::array<std::int32_t, 3>{6, 4, 2}));
    EXPECT_EQ(table.checkValueAt(6, 2, 0, 0), ResultDuplicate);
    EXPECT_EQ(table.checkValueAt(7, 2, 0, 0), ResultValid);
}

TEST_F(CodePlugTableTest, InsertIntoFullTableShowsMessage114AndChangesNothing) {
    fillNdd({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}, {5, 0, 0}, {6, 0, 0}});
    EXPECT_EQ(networkTables.preferentialNdd.insertRow(), 0);
    EXPECT_EQ(networkTables.preferentialNdd.rowCount(), 6);
    EXPECT_TRUE(shown(114));
}

// Validation after the insert fails because of the prefix byte in row 0. Besides the count, every
// byte of the second row is checked, so no remains of the attempted row may stay beyond the end.
TEST_F(CodePlugTableTest, InsertWhoseTableFailsTakesTheRowBack) {
    OwnGroupNumbersTable& table = personalityTables.ownGroupNumbers;
    // A prefix byte of 0xFF shows 455, in neither prefix range.
    byte(OwnGroupNumbersTable::kFirstByte) = 0xFF;
    table.setRowCount(1);
    EXPECT_EQ(table.insertRow(), 0);
    EXPECT_EQ(table.rowCount(), 1);
    for (std::uint16_t at = 0; at < OwnGroupNumbersTable::kStride; ++at)
        EXPECT_EQ(byte(OwnGroupNumbersTable::kFirstByte + OwnGroupNumbersTable::kStride + at), 0) << at;
}

// The freed last row reads 0 even in the priority column, whose lower limit is 1, so clearing is
// not the same as filling in the defaults of an insert.
TEST_F(CodePlugTableTest, DeleteMovesLaterRowsUpAndClearsTheLastOne) {
    fillNdd({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    EXPECT_EQ(networkTables.preferentialNdd.deleteRow(0), 1);
    EXPECT_EQ(networkTables.preferentialNdd.rowCount(), 2);
    EXPECT_EQ(nddRow(0), (std::array<std::int32_t, 3>{4, 5, 6}));
    EXPECT_EQ(nddRow(1), (std::array<std::int32_t, 3>{7, 8, 9}));
    EXPECT_EQ(nddRow(2), (std::array<std::int32_t, 3>{0, 0, 0}));  // each cell cleared by its codec
}

// The control channel list must keep at least one row. Row 0 of the empty table is also beyond the
// used rows, yet it shows 115, so the count rule takes precedence over the quiet refusal of an
// unused row.
TEST_F(CodePlugTableTest, DeleteThatWouldLeaveTheCountOutOfRangeShowsMessage115) {
    fillControlChannels({{100, 0}});
    EXPECT_EQ(networkTables.controlChannelList.deleteRow(0), 0);
    EXPECT_EQ(networkTables.controlChannelList.rowCount(), 1);
    EXPECT_TRUE(shown(115));

    presenter.boxes.clear();
    EXPECT_EQ(networkTables.preferentialNdd.deleteRow(0), 0);  // an empty table
    EXPECT_TRUE(shown(115));
}

// Row 5 lies within the capacity of 6 but past the three used rows, and -1 lies before them;
// neither may show a box.
TEST_F(CodePlugTableTest, DeleteOfARowBeyondTheUsedRowsIsRefusedQuietly) {
    fillNdd({{1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
    EXPECT_EQ(networkTables.preferentialNdd.deleteRow(5), 0);
    EXPECT_EQ(networkTables.preferentialNdd.deleteRow(-1), 0);
    EXPECT_EQ(networkTables.preferentialNdd.rowCount(), 3);
    EXPECT_TRUE(presenter.boxes.empty());
}

// Without row 0 no home channel would remain, so the delete is refused. Both rows are read back
// because moving row 1 up would have put channel 200 in row 0.
TEST_F(CodePlugTableTest, DeletingTheOnlyHomeChannelIsRefusedAndTheRowsStay) {
    set(HUNT_OPTION, 1);
    fillControlChannels({{100, 1}, {200, 0}});
    EXPECT_EQ(networkTables.controlChannelList.deleteRow(0), 0);
    EXPECT_EQ(networkTables.controlChannelList.rowCount(), 2);
    std::int32_t channel = 0, home = 0;
    networkTables.controlChannelList.getValueAt(channel, 0, 0);
    networkTables.controlChannelList.getValueAt(home, 0, 2);
    EXPECT_EQ(channel, 100);
    EXPECT_EQ(home, 1);
    networkTables.controlChannelList.getValueAt(channel, 1, 0);
    EXPECT_EQ(channel, 200);
    // The other row may go.
    EXPECT_EQ(networkTables.controlChannelList.deleteRow(1), 1);
}

// Channel 600 is above the limit of 500, so the table is invalid before the delete. What counts is
// the remainder, which holds only channel 100; judging the table beforehand would make a bad row
// impossible to remove.
TEST_F(CodePlugTableTest, DeletingTheRowThatMadeTheTableInvalidIsAllowed) {
    set(HIGHEST_CHANNEL_NUMBER, 500);
    fillControlChannels({{100, 0}, {600, 0}});
    ASSERT_EQ(networkTables.controlChannelList.isValid(0), 0);
    EXPECT_EQ(networkTables.controlChannelList.deleteRow(1), 1);
    EXPECT_EQ(networkTables.controlChannelList.rowCount(), 1);
    EXPECT_EQ(networkTables.controlChannelList.isValid(0), 1);
}

TEST_F(CodePlugTableTest, DeleteRestoresCachedFrequenciesWhenRefused) {
    // Row 0 of the frequency plan is the base entry; deleting row 1 of two
    // leaves a valid table, so make the delete fail through a duplicate-free
    // but invalid remainder: the base entry on channel 5.
    ChannelFrequencyPlanTable& plan = networkTables.channelFrequencyPlan;
    plan.setValueAt(5, 0, 0);
    plan.setValueAt(410'000'000, 1, 1);
    plan.setValueAt(415'000'000, 1, 2);
    plan.setRowCount(2);
    // The refused delete must bring back the receive frequency of row 1 as well as the count, so
    // the cell is read through the table afterwards.
    EXPECT_EQ(plan.deleteRow(1), 0);
    std::int32_t receive = 0;
    plan.getValueAt(receive, 1, 1);
    EXPECT_EQ(receive, 410'000'000);
    EXPECT_EQ(plan.rowCount(), 2);
}

// The count sits in the top three bits of byte 191, so an image can hold 7, one more than fits.
// Such a count reads as 0 and the table passes as valid and empty, which keeps callers from
// walking past row 5.
TEST_F(CodePlugTableTest, StoredCountAboveTheCapacityReadsAsEmpty) {
    byte(191) = 7 << 5;  // PREFERENTIAL_NDD holds 6 rows
    EXPECT_EQ(networkTables.preferentialNdd.rowCount(), 0);
    EXPECT_EQ(networkTables.preferentialNdd.isValid(0), 1);
    byte(191) = 6 << 5;
    EXPECT_EQ(networkTables.preferentialNdd.rowCount(), 6);
}

// Rows 0 and 1 both hold priority 5, so the value is a duplicate until the pause begins. The inner
// pause must restore the state it found, still off, and only the end of the outer one turns
// collecting on again.
TEST_F(CodePlugTableTest, DuplicateRuleAppliesOnlyWhileCollecting) {
    fillNdd({{5, 0, 0}, {5, 0, 0}});
    PreferentialNddTable& table = networkTables.preferentialNdd;
    EXPECT_EQ(table.isColumnValueUnique(5, 1, 0), 0);
    EXPECT_EQ(table.checkValueAt(5, 1, 0, 0), ResultDuplicate);
    {
        CollectingPause pause;
        EXPECT_EQ(table.isColumnValueUnique(5, 1, 0), 1);
        EXPECT_EQ(table.checkValueAt(5, 1, 0, 0), ResultValid);
        {
            CollectingPause nested;
        }
        EXPECT_EQ(DependencyList.isCollecting(), 0);  // a nested pause keeps the outer one
    }
    EXPECT_EQ(DependencyList.isCollecting(), 1);
}

// The row number equal to rows() is the first one outside, and so is column 3 of the three columns
// 0 to 2. Reads leave the variable at 42 and writes do nothing, so neither reports an error; a
// caller has to check the position itself.
TEST_F(CodePlugTableTest, CellsOutsideTheCapacityAreIgnoredAndInvalid) {
    PreferentialNddTable& table = networkTables.preferentialNdd;
    EXPECT_EQ(table.checkValueAt(1, table.rows(), 0, 0), ResultInvalid);
    EXPECT_EQ(table.isValidAt(table.rows(), 0, 0), 0);
    EXPECT_EQ(table.checkValueAt(1, 0, 3, 0), ResultInvalid);
    std::int32_t value = 42;
    table.getValueAt(value, -1, 0);
    EXPECT_EQ(value, 42);
    table.setValueAt(3, 0, 7);  // nothing to write
    EXPECT_EQ(table.elementFieldId(0), PREF_NDD_PRIORITY);
    EXPECT_EQ(table.elementFieldId(3), NO_FIELD);
}

// This table has no stored count: a zero routing code in column 0 ends it. Filling row 1 removes
// that end mark, and the old code 250 in row 2 would then raise the count to 3, so the insert also
// has to zero the routing code of the row after the new one.
TEST_F(CodePlugTableTest, FiveDigitInsertDoesNotReviveRowsBeyondTheEnd) {
    FiveDigitLookupTable& table = personalityTables.fiveDigitLookup;
    set(TWO_THREE_DIGIT_INDIV_DIAL, 0);
    // Row 0 in use, row 1 ends the list, row 2 a stale entry from before.
    table.setValueAt(2001, 0, 3);
    table.setValueAt(200, 0, 0);
    table.setValueAt(2001, 2, 3);
    table.setValueAt(250, 2, 0);
    ASSERT_EQ(table.rowCount(), 1);
    EXPECT_EQ(table.insertRow(), 1);
    EXPECT_EQ(table.rowCount(), 2);
    std::int32_t stale = -1;
    table.getValueAt(stale, 2, 0);
    EXPECT_EQ(stale, 0);
}

// Rows 4 and 5 still hold codes after row 3 is zeroed, but they no longer count. With no zero
// anywhere, the capacity of 40 ends the list.
TEST_F(CodePlugTableTest, FiveDigitCountEndsAtTheFirstZeroRoutingCode) {
    FiveDigitLookupTable& table = personalityTables.fiveDigitLookup;
    for (std::int32_t row = 0; row < 6; ++row) table.setValueAt(200 + row, row, 0);
    table.setValueAt(0, 3, 0);
    EXPECT_EQ(table.rowCount(), 3);
    for (std::int32_t row = 0; row < table.rows(); ++row) table.setValueAt(200 + row, row, 0);
    EXPECT_EQ(table.rowCount(), 40);
}

}  // namespace

namespace {

// These tables have a fixed size and no count, so a row can be invalid but never removed. In the
// byte table, row 2 is byte 42 + 2 = 44, and 64 exceeds its limit of 63 without affecting row 1.
TEST_F(CodePlugTableTest, SevenPointTablesAlwaysHoldSevenRows) {
    ByteArrayTable points(&plug, 42, SQUELCH_ATTENUATOR, 0, 63, 1, 0xFF);
    EXPECT_EQ(points.rowCount(), 7);
    byte(44) = 64;
    EXPECT_EQ(points.isValid(0), 0);
    EXPECT_EQ(points.isValidAt(2, 0, 0), 0);
    EXPECT_EQ(points.isValidAt(1, 0, 0), 1);
    EXPECT_EQ(points.deleteRow(0), 0);  // no count to lower
    EXPECT_EQ(points.rowCount(), 7);

    FrequencyListTable list(&plug, 90, IC_DEFAULT_DATA, 63'000'000, 901'000'000, 5000);
    EXPECT_EQ(list.rowCount(), 7);
    // Elements of this list take two bytes each, high byte first: element 3 starts at 90 + 3 * 2 =
    // 96 and reads as 0x1234. Element 7 is past the last one, so the read returns false.
    byte(96) = 0x12;
    byte(97) = 0x34;
    std::int32_t word = 0;
    EXPECT_TRUE(list.readWordElement(3, word));
    EXPECT_EQ(word, 0x1234);
    EXPECT_FALSE(list.readWordElement(7, word));
}

}  // namespace
