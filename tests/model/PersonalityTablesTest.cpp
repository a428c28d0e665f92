/*
 * Exercises the own group number, five digit lookup and conventional personality tables against a
 * cleared code plug held in memory. Each test sets plug fields, stores cells, then asks a table to
 * check a value, a cell or the whole table. The tables answer from the plug's present contents, so
 * changing one field between two otherwise equal calls is how a test shows what a rule depends on.
 * When the last argument is 1 a failure is also shown in a message box, which blamed and
 * reportedAs then read.
 */
#include "model/PersonalityTables.h"

#include "model/ShortFormDigitStore.h"
#include "tests/model/TablesFixture.h"

namespace {

class PersonalityTablesTest : public TablesFixture {
protected:
    OwnGroupNumbersTable& groups = personalityTables.ownGroupNumbers;
    FiveDigitLookupTable& lookup = personalityTables.fiveDigitLookup;
    ConventionalPersonalitiesTable& conventional = personalityTables.conventionalPersonalities;

    void blockPlan(std::int32_t l, std::int32_t m, std::int32_t s) {
        set(NETWORK_DIALLING_PLAN, 4);
        set(BLOCK_L_SIZE, l);
        set(BLOCK_M_SIZE, m);
        set(BLOCK_S_SIZE, s);
    }
    // Gives each row its own pair of values, so row 2 gets 410'200'000 and 420'200'000, and sets
    // the row count last. A later call with a smaller count lowers the count but does not itself
    // clear the rows above it.
    void fillConventional(std::int32_t count) {
        for (std::int32_t row = 0; row < count; ++row) {
            conventional.setValueAt(410'000'000 + row * 100'000, row, 0);
            conventional.setValueAt(420'000'000 + row * 100'000, row, 1);
        }
        conventional.setRowCount(count);
    }
};

TEST_F(PersonalityTablesTest, OwnGroupFleetsFollowTheBlockRule) {
    blockPlan(2, 4, 6);
    // The loop runs one past each outer edge, 19 and 80, and crosses the gaps 28 to 31 and 38 to
    // 55, so both ends of the three ranges are tested.
    for (std::int32_t fleet = 19; fleet <= 80; ++fleet) {
        const bool passes = (fleet >= 20 && fleet <= 27) || (fleet >= 32 && fleet <= 37) || (fleet >= 56 && fleet <= 79);
        EXPECT_EQ(groups.checkValueAt(fleet, 0, 1, 0), passes ? ResultValid : ResultInvalid) << fleet;
    }
    blockPlan(10, 10, 10);
    for (std::int32_t fleet = 19; fleet <= 80; ++fleet)
        EXPECT_EQ(groups.checkValueAt(fleet, 0, 1, 0), fleet >= 20 && fleet <= 39 ? ResultValid : ResultInvalid)
            << fleet;
}

TEST_F(PersonalityTablesTest, OwnGroupUpperGroupFollowsTheRowsFleet) {
    blockPlan(2, 4, 6);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    struct Case {
        std::int32_t fleet;
        std::int32_t highestGroup;
    } cases[] = {{20, 999}, {21, 909}, {24, 950}, {28, 933}, {40, 916}};
    // The fleet must be stored before the limits are asked for, because column 2 takes its upper
    // limit from column 1 of the same row. Fleets 28 and 40 lie in gaps that the test above finds
    // invalid, yet each still yields its own limit.
    for (const Case& c : cases) {
        groups.setValueAt(c.fleet, 0, 1);
        std::int32_t min = 0, max = 0, step = 0;
        groups.getLimitsAt(0, 2, min, max, step, 0);
        EXPECT_EQ(max, c.highestGroup) << c.fleet;
        EXPECT_EQ(groups.checkValueAt(c.highestGroup, 0, 2, 0), ResultValid) << c.fleet;
        if (c.highestGroup < 999) {
            EXPECT_EQ(groups.checkValueAt(c.highestGroup + 1, 0, 2, 0), ResultInvalid) << c.fleet;
        }
    }
}

TEST_F(PersonalityTablesTest, OwnGroupColumnIsUnusedInThePlainIdentPlan) {
    set(NETWORK_DIALLING_PLAN, 3);
    groups.setRowCount(1);
    groups.setValueAt(5, 0, 0);
    groups.setValueAt(100, 0, 1);
    byte(OwnGroupNumbersTable::kFirstByte + 3) = 0x10;  // group 16: in no group range
    EXPECT_EQ(groups.isValidAt(0, 2, 0), 1);
    EXPECT_EQ(groups.isColumnValid(2, 0), 1);
    EXPECT_EQ(groups.isValid(0), 1);
    set(NETWORK_DIALLING_PLAN, 0);
    // Only the plan has changed since the table passed, so the same stored bytes are judged by the
    // plan in force.
    EXPECT_EQ(groups.isValid(0), 0);
}

TEST_F(PersonalityTablesTest, OwnGroupColumnsReportUnderThePlansFields) {
    EXPECT_EQ(groups.element(0, 1)->fieldId(), OWN_GROUP_FLEET);
    set(NETWORK_DIALLING_PLAN, 3);
    EXPECT_EQ(groups.element(0, 1)->fieldId(), OWN_GROUP_GROUP27);
}

TEST_F(PersonalityTablesTest, RoutingCodesFollowTheFlagTheirAddressSelects) {
    lookup.setValueAt(1, 0, 1);  // a group address
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    EXPECT_EQ(lookup.checkValueAt(25, 0, 0, 0), ResultValid);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 0);
    // Code 25 is refused as a conflict, not as invalid, because another field rules it out: the
    // same code passed while the flag was 1.
    EXPECT_EQ(lookup.checkValueAt(25, 0, 0, 1), ResultConflict);
    EXPECT_TRUE(blamed(TWO_THREE_DIGIT_GROUP_DIAL));
    EXPECT_EQ(lookup.checkValueAt(250, 0, 0, 0), ResultValid);
    EXPECT_EQ(lookup.checkValueAt(150, 0, 0, 0), ResultInvalid);
    std::int32_t min = 0, max = 0, step = 0;
    lookup.getLimitsAt(0, 0, min, max, step, 0);
    EXPECT_EQ(min, 200);
    EXPECT_EQ(max, 998);
    // The reported check of code 25 ran earlier, so an empty list also shows that nothing it
    // collected was left behind.
    EXPECT_TRUE(DependencyList.empty());
    // Asked with report, the limits name the flag that sets them.
    lookup.getLimitsAt(0, 0, min, max, step, 1);
    ASSERT_EQ(DependencyList.size(), 1u);
    EXPECT_EQ(DependencyList.items()[0].fieldId, TWO_THREE_DIGIT_GROUP_DIAL);
}

TEST_F(PersonalityTablesTest, RoutingCodesAreUniqueAndDefaultsEmptyTheTable) {
    for (std::int32_t row = 0; row < 3; ++row) {
        lookup.setValueAt(2001, row, 3);
        lookup.setValueAt(200 + row, row, 0);
    }
    // Row 2 itself holds 202; the clash is with the 200 stored in row 0.
    EXPECT_EQ(lookup.checkValueAt(200, 2, 0, 1), ResultDuplicate);
    EXPECT_TRUE(reportedAs(ROUTING_CODE));
    lookup.setColumnDefaults(0);
    EXPECT_EQ(lookup.rowCount(), 0);
    try {
        lookup.setColumnDefaults(1);
        ADD_FAILURE() << "no internal error";
    } catch (const FatalErrorRaised& raised) {
        // The module name and line number travel inside the error, and the test pins both, so a
        // change to either fails here.
        EXPECT_EQ(raised.module, "c_cp_tbl");
        EXPECT_EQ(raised.line, 2963);
    }
}

TEST_F(PersonalityTablesTest, FixedPowerModelsAllowOnlyPower1) {
    set(MODEL_NUMBER_IDENTIFIER, 0x042C);
    EXPECT_EQ(conventional.checkValueAt(0, 0, 2, 0), ResultConflict);
    EXPECT_EQ(conventional.checkValueAt(1, 0, 2, 0), ResultValid);
    set(MODEL_NUMBER_IDENTIFIER, 0x0420);
    EXPECT_EQ(conventional.checkValueAt(0, 0, 2, 0), ResultValid);
}

TEST_F(PersonalityTablesTest, TransmitInhibit2NeedsATransmitTone) {
    EXPECT_EQ(conventional.checkValueAt(2, 0, 3, 1), ResultConflict);
    EXPECT_TRUE(blamed(CONV_PERS_TX_PL));
    // The rule works from both sides: once column 3 holds 2, column 5 may no longer go to 0, while
    // 7 passes.
    conventional.setValueAt(2, 0, 3);
    EXPECT_EQ(conventional.checkValueAt(0, 0, 5, 0), ResultConflict);
    EXPECT_EQ(conventional.checkValueAt(7, 0, 5, 0), ResultValid);
}

TEST_F(PersonalityTablesTest, ConventionalCountRules) {
    set(CONVENTIONAL_MODE_INHIBIT, 1);
    fillConventional(2);
    EXPECT_EQ(conventional.isValid(0), 1);

    fillConventional(5);  // a family 4 radio holds at most four
    EXPECT_EQ(conventional.isValid(1), 0);
    EXPECT_TRUE(blamed(MODEL_NUMBER_IDENTIFIER));

    // Back to two rows, so the row count cannot cause the next failure and only the inhibit field
    // is left to blame.
    fillConventional(2);
    set(CONVENTIONAL_MODE_INHIBIT, 3);
    EXPECT_EQ(conventional.isValid(1), 0);
    EXPECT_TRUE(blamed(CONVENTIONAL_MODE_INHIBIT));
    EXPECT_TRUE(reportedAs(CONVENTIONAL_PERSONALITIES));
}

TEST_F(PersonalityTablesTest, ConventionalPersonalitiesNeedTheLastShortformPositions) {
    set(CONVENTIONAL_MODE_INHIBIT, 1);
    fillConventional(2);
    ShortFormDigitStore store(*plug.image());
    ASSERT_TRUE(store.replace(16, "12"));
    EXPECT_EQ(conventional.isValid(1), 0);
    EXPECT_TRUE(blamed(SHORTFORM_DIALLING));
    ASSERT_TRUE(store.replace(16, ""));
    EXPECT_EQ(conventional.isValid(0), 1);
    // An address in entry 14 is taken over as well.
    set(NETWORK_DIALLING_PLAN, 0);
    personalityTables.shortformDialling.setTextAt("200200195", 14, 2);
    // Confirms that the address was really stored, since setTextAt returns no result; without this
    // the final check would not show what it rests on.
    ASSERT_FALSE(personalityTables.shortformDialling.addressText(14).empty());
    EXPECT_EQ(conventional.isValid(0), 0);
}

TEST_F(PersonalityTablesTest, AnUnknownModelMakesUsedRowsInvalidNotFatal) {
    set(CONVENTIONAL_MODE_INHIBIT, 1);
    fillConventional(1);
    set(MODEL_NUMBER_IDENTIFIER, 0x0430);
    // The model is changed after the row is filled, so the table has a used row to judge. A fatal
    // error would escape as an exception and fail the test.
    EXPECT_EQ(conventional.isValid(1), 0);
    EXPECT_TRUE(blamed(MODEL_NUMBER_IDENTIFIER));
}

}  // namespace
