/*
 * Checks how the dialling plan and the two digit-count flags decide which unit, fleet and group
 * numbers are allowed. Fields are set through the plug and a candidate is tried with check, which
 * returns the result and leaves the boxes to show which field was blamed. ResultInvalid marks a
 * value the field cannot take, ResultConflict one that another field forbids. Changing a digit
 * flag goes further: after the user agrees, the dependent numbers are reset, while the flag itself
 * is left for the caller to store.
 */
#include "model/NumberingPlans.h"

#include "model/ShortformDiallingTable.h"
#include "tests/model/TablesFixture.h"

namespace {

class NumberingPlansTest : public TablesFixture {
protected:
    // Drops earlier boxes first, so that blamed and lastBox refer to this check alone. The value
    // is tried and not stored, which lets a test check several candidates against the same fields.
    ValidationResult check(FieldId id, std::int32_t value, std::uint16_t report = 1) {
        presenter.boxes.clear();
        return LinkedField(plug, id).codec().checkValue(value, report);
    }
    // Asks for the limits in force at this moment, so they follow whatever the test has just set.
    void limits(FieldId id, std::int32_t& min, std::int32_t& max, std::int32_t& step) {
        LinkedField(plug, id).codec().getLimits(min, max, step, 0);
    }
    // Selects plan 4, where the three sizes decide which fleets exist and how many units a fleet
    // may have.
    void blockPlan(std::int32_t l, std::int32_t m, std::int32_t s) {
        set(NETWORK_DIALLING_PLAN, 4);
        set(BLOCK_L_SIZE, l);
        set(BLOCK_M_SIZE, m);
        set(BLOCK_S_SIZE, s);
    }
};

TEST_F(NumberingPlansTest, UnitNumbersOfTheFleetPlansNameTheFlagOrThePlan) {
    set(NETWORK_DIALLING_PLAN, 0);
    // The blamed field is the one whose change would help. With two digits, 80 breaks plan 0 but
    // fits plans 1 and 2, so the plan is named; 95 lies beyond their 89 as well, so the flag is
    // named. With three digits, 150 is too low and again blames the flag, while 800 is just past
    // the plan's 799.
    struct Case {
        std::int32_t indiv;
        std::int32_t unit;
        ValidationResult result;
        FieldId named;
    } cases[] = {
        {0, 79, ResultValid, NO_FIELD},
        {0, 80, ResultConflict, NETWORK_DIALLING_PLAN},
        {0, 95, ResultConflict, TWO_THREE_DIGIT_INDIV_DIAL},
        {1, 150, ResultConflict, TWO_THREE_DIGIT_INDIV_DIAL},
        {1, 800, ResultConflict, NETWORK_DIALLING_PLAN},
        {1, 799, ResultValid, NO_FIELD},
        {1, 8101, ResultInvalid, NO_FIELD},
    };
    for (const Case& c : cases) {
        set(TWO_THREE_DIGIT_INDIV_DIAL, c.indiv);
        EXPECT_EQ(check(OWN_UNIT_NUMBER, c.unit), c.result) << c.unit;
        if (c.named != NO_FIELD) {
            EXPECT_TRUE(blamed(c.named)) << c.unit;
        }
    }
    // Plans 1 and 2 allow units up to 89.
    set(TWO_THREE_DIGIT_INDIV_DIAL, 0);
    set(NETWORK_DIALLING_PLAN, 2);
    EXPECT_EQ(check(OWN_UNIT_NUMBER, 89, 0), ResultValid);
}

TEST_F(NumberingPlansTest, BlockPlanUnitMaximumFollowsTheOwnFleet) {
    blockPlan(2, 4, 6);
    struct Case {
        std::int32_t fleet;
        std::int32_t maximum;
    } cases[] = {{30, 435}, {25, 553}, {20, 899}, {40, 317}};
    for (const Case& c : cases) {
        set(OWN_FLEET_INDIVIDUAL_NUMBER, c.fleet);
        std::int32_t min = 0, max = 0, step = 0;
        limits(OWN_UNIT_NUMBER, min, max, step);
        EXPECT_EQ(min, 200);
        EXPECT_EQ(max, c.maximum) << c.fleet;
    }
}

TEST_F(NumberingPlansTest, EqualLargeBlocksLeaveEvenFleetsUpTo38) {
    // With all three sizes equal, ten fleets in steps of two remain: 20, 22 and so on up to 38.
    blockPlan(10, 10, 10);
    std::int32_t min = 0, max = 0, step = 0;
    limits(OWN_FLEET_INDIVIDUAL_NUMBER, min, max, step);
    EXPECT_EQ(min, 20);
    EXPECT_EQ(max, 38);
    EXPECT_EQ(step, 2);
    // 21 lies between minimum and maximum, so a separate rule has to refuse the odd number, and it
    // blames the block size.
    EXPECT_EQ(check(OWN_FLEET_INDIVIDUAL_NUMBER, 21), ResultConflict);  // the base check ignores the step
    EXPECT_TRUE(blamed(BLOCK_L_SIZE));
    EXPECT_EQ(check(OWN_FLEET_INDIVIDUAL_NUMBER, 39), ResultConflict);
    EXPECT_TRUE(blamed(NETWORK_DIALLING_PLAN));
    set(TWO_THREE_DIGIT_INDIV_DIAL, 1);
    // The same 39 is refused as before, but with the three-digit flag set the blame moves from the
    // plan to the flag.
    EXPECT_EQ(check(OWN_FLEET_INDIVIDUAL_NUMBER, 39), ResultConflict);
    EXPECT_TRUE(blamed(TWO_THREE_DIGIT_INDIV_DIAL));
}

TEST_F(NumberingPlansTest, FleetBlockRuleOfTheOwnFleet) {
    blockPlan(2, 4, 6);
    for (std::int32_t fleet = 20; fleet <= 60; ++fleet) {
        // Block sizes 2, 4 and 6 leave two fleets, 20 and 22, then four, 24 to 27, then six, 32 to
        // 37. The gaps between them are refused, and from 56 on numbers are accepted again.
        const bool refused = fleet == 21 || fleet == 23 || (fleet >= 28 && fleet <= 31) || (fleet >= 38 && fleet <= 55);
        EXPECT_EQ(check(OWN_FLEET_INDIVIDUAL_NUMBER, fleet, 0), refused ? ResultConflict : ResultValid) << fleet;
    }
}

TEST_F(NumberingPlansTest, PlainIdentPlanReportsUnderItsOwnNames) {
    struct Case {
        FieldId field;
        FieldId reported;
    } cases[] = {
        {HIGHEST_CALLABLE_UNIT_NUMB, HIGHEST_CALLABLE_INDIV_NUMB},
        {HIGHEST_UNIT_NUMB_IN_FLEET, HIGHEST_UNIT_NUMB_FLEET_27},
        {LOWEST_CALLABLE_UNIT_NUMB, LOWEST_CALLABLE_INDIV_NUMB},
        {OWN_FLEET_INDIVIDUAL_NUMBER, MPT1327_OWN_IDENT},
        {OWN_FLEET_GROUP_NUMBER, HIGHEST_CALLABLE_GROUP_NUMB},
        {OWN_UNIT_NUMBER, OWN_UNIT_NUMBER},
        {LOWEST_CALLABLE_GROUP_NUMB, LOWEST_CALLABLE_GROUP_NUMB},
    };
    for (const Case& c : cases) {
        set(NETWORK_DIALLING_PLAN, 3);
        // Under plan 3 five of these fields appear in messages under another name and two keep
        // their own. The name is worked out from the current plan, so the same field reports its
        // own id again under plan 0.
        EXPECT_EQ(LinkedField(plug, c.field).reportedId(), c.reported);
        set(NETWORK_DIALLING_PLAN, 0);
        EXPECT_EQ(LinkedField(plug, c.field).reportedId(), c.field);
    }
}

TEST_F(NumberingPlansTest, OrderRulesBetweenTheUnitLimits) {
    set(NETWORK_DIALLING_PLAN, 0);
    set(LOWEST_CALLABLE_UNIT_NUMB, 30);
    set(HIGHEST_CALLABLE_UNIT_NUMB, 50);
    set(HIGHEST_UNIT_NUMB_IN_FLEET, 60);
    // The rule is lowest callable, then highest callable, then highest in fleet, here 30, 50 and
    // 60. Each check breaks one side by one, and 55 fits between the outer two.
    EXPECT_EQ(check(HIGHEST_CALLABLE_UNIT_NUMB, 29), ResultConflict);
    EXPECT_TRUE(blamed(LOWEST_CALLABLE_UNIT_NUMB));
    EXPECT_EQ(check(HIGHEST_CALLABLE_UNIT_NUMB, 61), ResultConflict);
    EXPECT_TRUE(blamed(HIGHEST_UNIT_NUMB_IN_FLEET));
    EXPECT_EQ(check(LOWEST_CALLABLE_UNIT_NUMB, 51), ResultConflict);
    EXPECT_EQ(check(HIGHEST_UNIT_NUMB_IN_FLEET, 49), ResultConflict);
    EXPECT_EQ(check(HIGHEST_CALLABLE_UNIT_NUMB, 55), ResultValid);
}

TEST_F(NumberingPlansTest, AConflictOfTheOrderRulesIsShownOnceWithTheWalksMoreFlag) {
    set(NETWORK_DIALLING_PLAN, 0);
    set(LOWEST_CALLABLE_UNIT_NUMB, 30);
    set(HIGHEST_CALLABLE_UNIT_NUMB, 50);
    set(HIGHEST_UNIT_NUMB_IN_FLEET, 60);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    set(HIGHEST_GROUP_NUMBER, 950);
    set(LOWEST_CALLABLE_GRP_NOT_27, 910);
    struct Case {
        FieldId field;
        std::int32_t value;
        FieldId named;
    } cases[] = {
        {HIGHEST_CALLABLE_UNIT_NUMB, 29, LOWEST_CALLABLE_UNIT_NUMB},
        {HIGHEST_UNIT_NUMB_IN_FLEET, 49, HIGHEST_CALLABLE_UNIT_NUMB},
        {HIGHEST_CALLABLE_GRP_NOT_27, 951, HIGHEST_GROUP_NUMBER},
        {LOWEST_CALLABLE_GRP_NOT_27, 960, HIGHEST_CALLABLE_GRP_NOT_27},
    };
    for (const Case& c : cases) {
        // A walk over an error list announces that more fields follow.
        MoreItemsFollow = 1;
        EXPECT_EQ(check(c.field, c.value), ResultConflict) << fieldName(c.field);
        // The conflict must produce a single box, and while more items follow it is shown as a
        // question.
        ASSERT_EQ(presenter.boxes.size(), 1u) << fieldName(c.field);
        EXPECT_TRUE(presenter.boxes.back().question) << fieldName(c.field);
        EXPECT_TRUE(blamed(c.named)) << fieldName(c.field);
    }
    // The flag is global, so it is cleared for the tests that come after.
    MoreItemsFollow = 0;
}

TEST_F(NumberingPlansTest, ThreeDigitGroupNumbersAreStoredMinus900) {
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    // With the three-digit flag the byte holds the number less 900: 95 is shown as 995, and 905 is
    // stored as 5.
    byte(413) = 95;
    EXPECT_EQ(value(HIGHEST_GROUP_NUMBER), 995);
    set(HIGHEST_GROUP_NUMBER, 905);
    EXPECT_EQ(byte(413), 5);
}

TEST_F(NumberingPlansTest, GroupNumbersTheByteCannotHoldAreRefused) {
    set(NETWORK_DIALLING_PLAN, 0);
    byte(413) = 42;
    set(TWO_THREE_DIGIT_GROUP_DIAL, 0);
    // Without the three-digit flag 950 has no stored form, so the check gives ResultInvalid and
    // setValue leaves the byte at 42 instead of writing a truncated number.
    EXPECT_EQ(check(HIGHEST_GROUP_NUMBER, 950), ResultInvalid);
    set(HIGHEST_GROUP_NUMBER, 950);
    EXPECT_EQ(byte(413), 42);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    EXPECT_EQ(check(HIGHEST_GROUP_NUMBER, 95), ResultInvalid);
    set(HIGHEST_GROUP_NUMBER, 95);
    EXPECT_EQ(byte(413), 42);
    // A number the byte holds that only breaks a limit stays a conflict.
    set(NETWORK_DIALLING_PLAN, 1);
    // 999 can be stored, as 99, and only plan 1 forbids it because its groups end at 998.
    EXPECT_EQ(check(HIGHEST_GROUP_NUMBER, 999), ResultConflict);
    EXPECT_TRUE(blamed(NETWORK_DIALLING_PLAN));
}

TEST_F(NumberingPlansTest, OwnGroupGroupsTheByteCannotHoldAreRefused) {
    OwnGroupNumbersTable& groups = personalityTables.ownGroupNumbers;
    FieldCodec& group = *groups.element(0, 2);
    // A marker value that must survive each refused setValue.
    byte(OwnGroupNumbersTable::kFirstByte + 3) = 0x11;
    set(TWO_THREE_DIGIT_GROUP_DIAL, 0);
    group.setValue(950);
    EXPECT_EQ(byte(OwnGroupNumbersTable::kFirstByte + 3), 0x11);
    EXPECT_EQ(group.checkValue(950, 0), ResultInvalid);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    group.setValue(95);
    EXPECT_EQ(byte(OwnGroupNumbersTable::kFirstByte + 3), 0x11);
    EXPECT_EQ(group.checkValue(95, 0), ResultInvalid);
    group.setValue(905);
    // 905 is stored as 5 with bit 0x80 set. Setting -1 clears the byte to 0x00.
    EXPECT_EQ(byte(OwnGroupNumbersTable::kFirstByte + 3), 0x85);
    std::int32_t shown = 0;
    group.getValue(shown);
    EXPECT_EQ(shown, 905);
    group.setValue(-1);
    EXPECT_EQ(byte(OwnGroupNumbersTable::kFirstByte + 3), 0x00);
}

TEST_F(NumberingPlansTest, ChangingTheGroupFlagResetsTheGroupsOnAgreement) {
    set(NETWORK_DIALLING_PLAN, 0);
    ShortformDiallingTable& shortform = personalityTables.shortformDialling;
    shortform.setTextAt("200200195", 0, 2);
    ASSERT_EQ(shortform.addressText(0), "200200195");
    personalityTables.fiveDigitLookup.setValueAt(2001, 0, 3);
    personalityTables.fiveDigitLookup.setValueAt(200, 0, 0);
    // Makes sure that there is something to reset, or the row count of 0 after the agreement would
    // prove nothing.
    ASSERT_EQ(personalityTables.fiveDigitLookup.rowCount(), 1);

    // Without report the need is only answered.
    EXPECT_EQ(check(TWO_THREE_DIGIT_GROUP_DIAL, 1, 0), ResultResetDependents);
    EXPECT_EQ(shortform.addressText(0), "200200195");

    presenter.answer(false);
    // A refusal by the user gives ResultInvalid, so the caller does not store the flag, and both
    // tables keep their contents.
    EXPECT_EQ(check(TWO_THREE_DIGIT_GROUP_DIAL, 1), ResultInvalid);
    EXPECT_EQ(shortform.addressText(0), "200200195");
    EXPECT_EQ(personalityTables.fiveDigitLookup.rowCount(), 1);

    presenter.answer(true);
    // On agreement both tables are emptied within the check itself, before the new flag is stored.
    EXPECT_EQ(check(TWO_THREE_DIGIT_GROUP_DIAL, 1), ResultResetDependents);
    ASSERT_FALSE(presenter.boxes.empty());
    EXPECT_TRUE(presenter.boxes.back().question);
    EXPECT_THAT(lastBox(), ::testing::HasSubstr("SHORTFORM_DIALLING"));
    EXPECT_EQ(shortform.addressText(0), "");
    EXPECT_EQ(personalityTables.fiveDigitLookup.rowCount(), 0);
    EXPECT_EQ(value(TWO_THREE_DIGIT_GROUP_DIAL), 0);  // the caller stores the new flag
    EXPECT_TRUE(DependencyList.empty());
    // Trying the value already stored changes nothing, so no reset is asked for.
    EXPECT_EQ(check(TWO_THREE_DIGIT_GROUP_DIAL, 0), ResultValid);
}

TEST_F(NumberingPlansTest, ChangingTheUnitFlagDefaultsTheUnitsUnderTheNewFlag) {
    set(NETWORK_DIALLING_PLAN, 0);
    set(OWN_UNIT_NUMBER, 30);
    presenter.answer(true);
    EXPECT_EQ(check(TWO_THREE_DIGIT_INDIV_DIAL, 1), ResultResetDependents);
    // 200 is the lowest unit of the three-digit range, so the defaults are taken under the tried
    // flag even though the stored flag still reads 0.
    EXPECT_EQ(value(OWN_UNIT_NUMBER), 200);
    EXPECT_EQ(value(LOWEST_CALLABLE_UNIT_NUMB), 200);
    EXPECT_EQ(value(TWO_THREE_DIGIT_INDIV_DIAL), 0);
}

TEST_F(NumberingPlansTest, ANewPlanMustKeepTheOwnNumbersValid) {
    set(NETWORK_DIALLING_PLAN, 0);
    set(TWO_THREE_DIGIT_INDIV_DIAL, 0);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    set(HIGHEST_UNIT_NUMB_IN_FLEET, 60);
    set(HIGHEST_GROUP_NUMBER, 950);
    set(OWN_UNIT_NUMBER, 85);  // beyond plan 0's units, within plan 1's
    // Even the plan already in force is refused, because the check tests the stored numbers
    // against the candidate plan: 85 is past the 79 of plan 0 but within the 89 of plan 1.
    EXPECT_EQ(check(NETWORK_DIALLING_PLAN, 0), ResultConflict);
    EXPECT_TRUE(blamed(OWN_UNIT_NUMBER));
    EXPECT_EQ(check(NETWORK_DIALLING_PLAN, 1), ResultValid);
    personalityTables.ownGroupNumbers.setRowCount(1);
    // Own group numbers are tried as well, so this row blocks the plan that was accepted just
    // before.
    personalityTables.ownGroupNumbers.setValueAt(999, 0, 2);
    // Plan 1 ends the 3-digit groups at 998.
    EXPECT_EQ(check(NETWORK_DIALLING_PLAN, 1), ResultConflict);
    EXPECT_TRUE(blamed(OWN_GROUP_GROUP));
    EXPECT_EQ(value(NETWORK_DIALLING_PLAN), 0);
    EXPECT_EQ(check(NETWORK_DIALLING_PLAN, 5), ResultInvalid);
}

TEST_F(NumberingPlansTest, OwnFleetGroupNumberByPlan) {
    set(NETWORK_DIALLING_PLAN, 0);
    EXPECT_EQ(check(OWN_FLEET_GROUP_NUMBER, 2001), ResultValid);
    EXPECT_EQ(check(OWN_FLEET_GROUP_NUMBER, 2000), ResultConflict);
    EXPECT_TRUE(blamed(NETWORK_DIALLING_PLAN));
    set(NETWORK_DIALLING_PLAN, 3);
    set(LOWEST_CALLABLE_GROUP_NUMB, 500);
    // Under plan 3 the group number may not fall below the lowest callable group, 500 here.
    EXPECT_EQ(check(OWN_FLEET_GROUP_NUMBER, 499), ResultConflict);
    EXPECT_TRUE(blamed(LOWEST_CALLABLE_GROUP_NUMB));
    blockPlan(2, 4, 6);
    // Plan 4 applies its fleet blocks to group numbers too: 30 lies in the gap from 28 to 31, and
    // 56 is past the blocks.
    EXPECT_EQ(check(OWN_FLEET_GROUP_NUMBER, 30, 0), ResultConflict);
    EXPECT_EQ(check(OWN_FLEET_GROUP_NUMBER, 56, 0), ResultValid);
    // Without the network part the plan no longer restricts the number, so 30 passes. The field's
    // own range still holds and refuses 8101.
    setPartPresent(0, &network);
    EXPECT_EQ(check(OWN_FLEET_GROUP_NUMBER, 30, 0), ResultValid);
    EXPECT_EQ(check(OWN_FLEET_GROUP_NUMBER, 8101, 0), ResultInvalid);
}

TEST_F(NumberingPlansTest, GroupLimitsFollowEachOther) {
    set(NETWORK_DIALLING_PLAN, 0);
    set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    set(HIGHEST_GROUP_NUMBER, 950);
    set(LOWEST_CALLABLE_GRP_NOT_27, 910);
    // The highest callable group has to lie between the lowest callable, 910, and the highest
    // group, 950; the blame goes to whichever end is crossed.
    EXPECT_EQ(check(HIGHEST_CALLABLE_GRP_NOT_27, 951), ResultConflict);
    EXPECT_TRUE(blamed(HIGHEST_GROUP_NUMBER));
    EXPECT_EQ(check(HIGHEST_CALLABLE_GRP_NOT_27, 905), ResultConflict);
    EXPECT_TRUE(blamed(LOWEST_CALLABLE_GRP_NOT_27));
    EXPECT_EQ(check(HIGHEST_CALLABLE_GRP_NOT_27, 930), ResultValid);
    // With the network part absent the order rule is dropped, and the 905 refused above is
    // accepted.
    setPartPresent(0, &network);
    EXPECT_EQ(check(HIGHEST_CALLABLE_GRP_NOT_27, 905, 0), ResultValid);
}

}  // namespace
