/*
 * Checks the four network tables cell by cell: the limits a cell takes from its row and from
 * fields elsewhere in the plug, uniqueness across rows, and the row counts packed into shared
 * bytes. setValueAt stores without checking, so a test first plants a value and then asks
 * checkValueAt, isColumnValid or isValid about it. checkValueAt only tries its value and leaves
 * the stored one in place. Refusals are told apart by result and by the field the message blames.
 */
#include "model/NetworkTables.h"

#include "tests/model/TablesFixture.h"

namespace {

class NetworkTablesTest : public TablesFixture {
protected:
    // Bounds of 100 to 200 admit the channel 150 used in several tests and leave channels on
    // either side to be refused.
    NetworkTablesTest() {
        set(LOWEST_CHANNEL_NUMBER, 100);
        set(HIGHEST_CHANNEL_NUMBER, 200);
    }
    PreferentialNddTable& ndd = networkTables.preferentialNdd;
    ControlChannelListTable& control = networkTables.controlChannelList;
    AccessAuthorisationTable& access = networkTables.accessAuthorisation;
    ChannelFrequencyPlanTable& plan = networkTables.channelFrequencyPlan;
};

// Column 0 is the priority, 1 the field length in bits and 2 the sub-field. Three bits hold 0 to
// 7, so the stored 9 is a conflict with the length, while 512 fails the range of the cell itself.
TEST_F(NetworkTablesTest, SubFieldMustFitTheFieldLengthOfItsRow) {
    ndd.setRowCount(1);
    ndd.setValueAt(3, 0, 1);
    ndd.setValueAt(9, 0, 2);
    std::int32_t min = -1, max = -1, step = 0;
    ndd.getLimitsAt(0, 2, min, max, step, 0);
    EXPECT_EQ(min, 0);
    EXPECT_EQ(max, 7);
    EXPECT_EQ(ndd.checkValueAt(9, 0, 2, 1), ResultConflict);
    EXPECT_TRUE(blamed(PREF_NDD_FIELD_LENGTH));
    EXPECT_EQ(ndd.checkValueAt(512, 0, 2, 0), ResultInvalid);
    // A longer field makes the stored sub-field fit; the tried length is not kept.
    EXPECT_EQ(ndd.checkValueAt(2, 0, 1, 1), ResultConflict);
    EXPECT_TRUE(blamed(PREF_NDD_SUB_FIELD));
    // Two bits end at 3 and refuse the stored 9; four bits end at 15 and accept it.
    EXPECT_EQ(ndd.checkValueAt(4, 0, 1, 0), ResultValid);
    std::int32_t length = 0;
    ndd.getValueAt(length, 0, 1);
    EXPECT_EQ(length, 3);
    ndd.setValueAt(4, 0, 1);
    EXPECT_EQ(ndd.isValidAt(0, 2, 0), 1);
}

TEST_F(NetworkTablesTest, PrioritiesAreUniqueWhileCollecting) {
    ndd.setRowCount(2);
    ndd.setValueAt(5, 0, 0);
    ndd.setValueAt(5, 1, 0);
    EXPECT_EQ(ndd.checkValueAt(5, 1, 0, 1), ResultDuplicate);
    EXPECT_TRUE(reportedAs(PREF_NDD_PRIORITY));
    // The same repeated priority passes during the pause, so code that pauses collecting gets no
    // uniqueness check for this column.
    CollectingPause pause;
    EXPECT_EQ(ndd.checkValueAt(5, 1, 0, 0), ResultValid);
}

TEST_F(NetworkTablesTest, CellsFailWhileTheHuntingOptionDoesNot) {
    set(HUNT_OPTION, 2);
    EXPECT_EQ(ndd.isValid(0), 0);  // no preferred NDD listed
    ndd.setRowCount(1);
    ndd.setValueAt(1, 0, 0);
    EXPECT_EQ(ndd.isValid(0), 1);
    // HUNT_OPTION 1 needs a home channel, which is missing: every valid cell fails.
    set(HUNT_OPTION, 1);
    // Neither the value nor its row has changed since it was valid. The report therefore names the
    // table and blames the option.
    EXPECT_EQ(ndd.checkValueAt(1, 0, 0, 1), ResultConflict);
    EXPECT_TRUE(reportedAs(PREFERENTIAL_NDD));
    EXPECT_TRUE(blamed(HUNT_OPTION));
}

TEST_F(NetworkTablesTest, ControlChannelsLieWithinTheChannelBounds) {
    // 99 and 201 miss the bounds by one and blame the bound they cross. 1024 fails the cell's own
    // range, so there is no other field to blame.
    struct Case {
        std::int32_t channel;
        ValidationResult result;
        FieldId blamedField;
    } cases[] = {
        {99, ResultConflict, LOWEST_CHANNEL_NUMBER},
        {201, ResultConflict, HIGHEST_CHANNEL_NUMBER},
        {1024, ResultInvalid, NO_FIELD},
        {150, ResultValid, NO_FIELD},
    };
    for (const Case& c : cases) {
        // A box left from an earlier case could otherwise satisfy blamed.
        presenter.boxes.clear();
        EXPECT_EQ(control.checkValueAt(c.channel, 0, 0, 1), c.result) << c.channel;
        if (c.blamedField != NO_FIELD) {
            EXPECT_TRUE(blamed(c.blamedField)) << c.channel;
        }
    }
}

TEST_F(NetworkTablesTest, ControlChannelsAreUnique) {
    control.setRowCount(2);
    control.setValueAt(150, 0, 0);
    control.setValueAt(150, 1, 0);
    EXPECT_EQ(control.checkValueAt(150, 1, 0, 0), ResultDuplicate);
    EXPECT_EQ(control.isValid(1), 0);
    EXPECT_TRUE(reportedAs(CONTROL_CHANNEL_CONTROL));
    // Only column 0 holds the repeated channel, so column 1 still passes; in the access table a
    // repeat fails the other column as well.
    EXPECT_EQ(control.isColumnValid(1, 0), 1);
}

TEST_F(NetworkTablesTest, HuntingOption1KeepsOneHomeChannel) {
    control.setValueAt(150, 0, 0);
    control.setValueAt(1, 0, 2);
    set(HUNT_OPTION, 1);
    // Row 0 carries the only home flag, in column 2. Clearing it would leave option 1 without a
    // home channel, whereas option 0 does not need one.
    EXPECT_EQ(control.checkValueAt(0, 0, 2, 1), ResultConflict);
    EXPECT_TRUE(blamed(HUNT_OPTION));
    std::int32_t home = 0;
    control.getValueAt(home, 0, 2);
    EXPECT_EQ(home, 1);  // the tried value is not kept
    EXPECT_EQ(control.isValid(0), 1);
    set(HUNT_OPTION, 0);
    EXPECT_EQ(control.checkValueAt(0, 0, 2, 0), ResultValid);
}

TEST_F(NetworkTablesTest, AccessIdentLimitsFollowTheRowsClass) {
    access.setRowCount(1);
    access.setValueAt(1, 0, 1);
    struct Case {
        std::int32_t networkType;
        std::int32_t highest;
    } cases[] = {{0, 15}, {1, 511}};
    for (const Case& c : cases) {
        set(NETWORK_TYPE, c.networkType);
        std::int32_t min = -1, max = -1, step = 0;
        access.getLimitsAt(0, 0, min, max, step, 0);
        EXPECT_EQ(max, c.highest);
        EXPECT_EQ(access.checkValueAt(c.highest, 0, 0, 0), ResultValid);
        // Under type 1 the limit 511 is also the end of the field, so the next value is
        // ResultInvalid rather than a conflict and is tried after the loop.
        if (c.highest < 511) {
            EXPECT_EQ(access.checkValueAt(c.highest + 1, 0, 0, 0), ResultConflict);
        }
    }
    EXPECT_EQ(access.checkValueAt(512, 0, 0, 0), ResultInvalid);
}

TEST_F(NetworkTablesTest, ChangingAnAccessClassChecksTheIdentUnderTheNewClass) {
    access.setRowCount(1);
    access.setValueAt(1, 0, 1);
    access.setValueAt(12, 0, 0);
    set(LENGTH_OF_AREA, 3);
    // Under class 0 the area length bounds the ident: three bits end at 7 and the stored 12 does
    // not fit. The change of class is refused, both fields are named and the stored class stays 1.
    EXPECT_EQ(access.checkValueAt(0, 0, 1, 1), ResultConflict);
    EXPECT_TRUE(blamed(LENGTH_OF_AREA));
    EXPECT_TRUE(blamed(ACCESS_AUTH_IDENT));
    std::int32_t accessClass = 0;
    access.getValueAt(accessClass, 0, 1);
    EXPECT_EQ(accessClass, 1);
    EXPECT_EQ(access.checkValueAt(3, 0, 1, 0), ResultInvalid);
}

TEST_F(NetworkTablesTest, DuplicateIdentsFailEveryAccessTest) {
    access.setRowCount(2);
    for (std::int32_t row = 0; row < 2; ++row) {
        access.setValueAt(1, row, 1);
        access.setValueAt(5, row, 0);
    }
    // With a repeated ident the whole table, the class column and even a single class cell fail,
    // although the classes themselves are in order.
    EXPECT_EQ(access.isValid(0), 0);
    EXPECT_EQ(access.isColumnValid(1, 0), 0);
    EXPECT_EQ(access.isValidAt(0, 1, 1), 0);
    EXPECT_TRUE(reportedAs(ACCESS_AUTH_IDENT));
    access.setValueAt(6, 1, 0);
    EXPECT_EQ(access.isValid(0), 1);
}

TEST_F(NetworkTablesTest, FrequencyPlanBaseEntryAndFrequencyCollisions) {
    plan.setRowCount(2);
    plan.setValueAt(410'000'000, 0, 1);
    plan.setValueAt(411'000'000, 0, 2);
    plan.setValueAt(3, 1, 0);
    plan.setValueAt(412'000'000, 1, 1);
    plan.setValueAt(413'000'000, 1, 2);
    EXPECT_EQ(plan.isValid(0), 1);
    // Row 0 is the base entry and its channel has to stay 0.
    EXPECT_EQ(plan.checkValueAt(5, 0, 0, 1), ResultInvalid);
    EXPECT_TRUE(reportedAs(CHANNEL_FREQ_CHANNEL));
    // A receive frequency equal to a transmit frequency, its own row's included.
    EXPECT_EQ(plan.checkValueAt(413'000'000, 1, 1, 0), ResultDuplicate);
    EXPECT_EQ(plan.checkValueAt(412'000'000, 0, 1, 0), ResultDuplicate);  // already row 1's
    presenter.boxes.clear();
    plan.setValueAt(5, 0, 0);
    EXPECT_EQ(plan.isValid(1), 0);
    EXPECT_TRUE(presenter.boxes.empty());  // the base entry fails without a message
    // The wrong base channel fails column 0 and leaves the receive column valid.
    EXPECT_EQ(plan.isColumnValid(0, 0), 0);
    EXPECT_EQ(plan.isColumnValid(1, 0), 1);
}

TEST_F(NetworkTablesTest, FrequencyPlanKeepsItsBaseEntryAndOneRow) {
    plan.setRowCount(3);
    for (std::int32_t row = 0; row < 3; ++row) {
        plan.setValueAt(row, row, 0);
        plan.setValueAt(410'000'000 + row * 1'000'000, row, 1);
        plan.setValueAt(420'000'000 + row * 1'000'000, row, 2);
    }
    // The base entry cannot go while other rows remain, which gives message 122. Once a single row
    // is left, a further deletion gets message 115 instead.
    EXPECT_EQ(plan.deleteRow(0), 0);
    EXPECT_EQ(lastBox(), "message 122");
    EXPECT_EQ(plan.deleteRow(2), 1);
    EXPECT_EQ(plan.deleteRow(1), 1);
    EXPECT_EQ(plan.deleteRow(1), 0);
    EXPECT_EQ(lastBox(), "message 115");
    EXPECT_EQ(plan.rowCount(), 1);
}

TEST_F(NetworkTablesTest, TableSetsLinkTheirRowCounts) {
    byte(191) = 0x00;
    EXPECT_EQ(control.rowCount(), 1);
    EXPECT_EQ(ndd.rowCount(), 0);
    control.setRowCount(32);
    EXPECT_EQ(byte(191) & 0x1F, 31);
    access.setRowCount(8);
    plan.setRowCount(15);
    // Byte 190 holds two counts, stored unchanged: 8 access rows in the high nibble and 15 plan
    // rows in the low one.
    EXPECT_EQ(byte(190), 0x8F);
    // The lookup has to lead from the plug to this very set, or rules would work on other table
    // objects.
    EXPECT_EQ(&networkTables, findNetworkTables(plug));
}

}  // namespace
