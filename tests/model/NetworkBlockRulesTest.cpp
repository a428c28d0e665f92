/*
 * Checks the rules that tie fields of a code plug to each other, to table contents and to the
 * radio model. A test stores the surrounding values, proposes one through the field's codec and
 * looks at the result and at the field blamed in the message. ResultInvalid marks a value that the
 * field refuses by itself or for an unknown model, ResultConflict one that clashes with another
 * field or table. A proposed value is not stored, and several rules that look into a part fall
 * silent when that part is not present.
 */
#include "model/NetworkBlockRules.h"

#include "tests/model/TablesFixture.h"

namespace {

class NetworkBlockRulesTest : public TablesFixture {
protected:
    // The boxes are emptied first, so that blamed looks only at messages from this call. Cases
    // that need just the result pass 0 for report.
    ValidationResult check(FieldId id, std::int32_t value, std::uint16_t report = 1) {
        presenter.boxes.clear();
        return LinkedField(plug, id).codec().checkValue(value, report);
    }
};

TEST_F(NetworkBlockRulesTest, ChannelBoundsHoldEachOtherAndTheControlChannels) {
    set(LOWEST_CHANNEL_NUMBER, 400);
    set(HIGHEST_CHANNEL_NUMBER, 600);
    EXPECT_EQ(check(HIGHEST_CHANNEL_NUMBER, 300), ResultConflict);
    EXPECT_TRUE(blamed(LOWEST_CHANNEL_NUMBER));
    EXPECT_EQ(check(LOWEST_CHANNEL_NUMBER, 700), ResultConflict);
    EXPECT_TRUE(blamed(HIGHEST_CHANNEL_NUMBER));
    EXPECT_EQ(check(LOWEST_CHANNEL_NUMBER, 0), ResultInvalid);

    // The arguments are value, row and column. Channel 550 now has to stay inside the bounds, so a
    // highest channel of 540 conflicts and 560 does not.
    networkTables.controlChannelList.setValueAt(550, 0, 0);  // one listed channel
    EXPECT_EQ(check(HIGHEST_CHANNEL_NUMBER, 540), ResultConflict);
    EXPECT_TRUE(blamed(CONTROL_CHANNEL_CONTROL));
    EXPECT_EQ(value(HIGHEST_CHANNEL_NUMBER), 600);  // the tried bound is not kept
    EXPECT_EQ(check(HIGHEST_CHANNEL_NUMBER, 560), ResultValid);

    // The highest channel defaults to the lowest.
    LinkedField(plug, HIGHEST_CHANNEL_NUMBER).setDefault();
    EXPECT_EQ(value(HIGHEST_CHANNEL_NUMBER), 400);
}

TEST_F(NetworkBlockRulesTest, HuntingOptions) {
    EXPECT_EQ(check(HUNT_OPTION, 0), ResultValid);
    EXPECT_EQ(check(HUNT_OPTION, 3), ResultInvalid);
    // Option 2 needs at least one row in the preferentialNdd table, and option 1 needs a home mark
    // in column 2 of the control channel list. Each is refused first and accepted once its table
    // is filled; option 0 asks for neither.
    EXPECT_EQ(check(HUNT_OPTION, 2), ResultConflict);
    EXPECT_TRUE(blamed(PREFERENTIAL_NDD));
    networkTables.preferentialNdd.setRowCount(1);
    EXPECT_EQ(check(HUNT_OPTION, 2), ResultValid);
    EXPECT_EQ(check(HUNT_OPTION, 1), ResultConflict);
    EXPECT_TRUE(blamed(CONTROL_CHANNEL_HOME));
    networkTables.controlChannelList.setValueAt(1, 0, 2);
    EXPECT_EQ(check(HUNT_OPTION, 1), ResultValid);
}

TEST_F(NetworkBlockRulesTest, SuppressComprehensiveHuntIsStoredInverted) {
    InvertedBitCodec suppress(&plug, 197, SUPPRESS_COMPREHENSIVE_HUNT, 0, 1, -1, 0x80);
    // Starting from 0xFF shows both effects of the inversion: storing 1 clears bit 0x80 and leaves
    // the other seven bits alone, giving 0x7F. The default of 0 sets the bit again.
    byte(197) = 0xFF;
    suppress.setValue(1);
    EXPECT_EQ(byte(197), 0x7F);
    std::int32_t shown = -1;
    suppress.getValue(shown);
    EXPECT_EQ(shown, 1);
    suppress.setDefault();
    EXPECT_EQ(byte(197), 0xFF);
}

TEST_F(NetworkBlockRulesTest, FixedConventionalModeNeedsOnePersonalityAt420MHz) {
    ConventionalPersonalitiesTable& conventional = personalityTables.conventionalPersonalities;
    conventional.setRowCount(1);
    conventional.setValueAt(420'000'000, 0, 0);
    conventional.setValueAt(420'000'000, 0, 1);
    // Mode 3 requires both frequency columns of the row to be 420 MHz, so changing only column 1
    // to 421 MHz breaks it. Mode 0 conflicts with that row and becomes valid when the table is
    // empty, while mode 1 accepts the row as it is.
    EXPECT_EQ(check(CONVENTIONAL_MODE_INHIBIT, 3), ResultValid);
    conventional.setValueAt(421'000'000, 0, 1);
    EXPECT_EQ(check(CONVENTIONAL_MODE_INHIBIT, 3), ResultConflict);
    EXPECT_TRUE(blamed(CONVENTIONAL_PERSONALITIES));
    EXPECT_EQ(check(CONVENTIONAL_MODE_INHIBIT, 0), ResultConflict);
    EXPECT_EQ(check(CONVENTIONAL_MODE_INHIBIT, 1), ResultValid);
    conventional.setRowCount(0);
    EXPECT_EQ(check(CONVENTIONAL_MODE_INHIBIT, 0), ResultValid);
    // Without a personality part nothing is asked of the table.
    conventional.setRowCount(2);
    setPartPresent(0, &personality);
    EXPECT_EQ(check(CONVENTIONAL_MODE_INHIBIT, 0), ResultValid);
}

TEST_F(NetworkBlockRulesTest, BlockSizesKeepTheirOrder) {
    set(BLOCK_L_SIZE, 6);
    set(BLOCK_S_SIZE, 8);
    // The sizes must satisfy L <= M <= S. With L at 6 and S at 8, an M of 5 conflicts and 7 fits,
    // whereas 11 for S lies outside that field's own range. The default of M follows L and is
    // therefore 6.
    EXPECT_EQ(check(BLOCK_M_SIZE, 5, 0), ResultConflict);
    EXPECT_EQ(check(BLOCK_M_SIZE, 7, 0), ResultValid);
    EXPECT_EQ(check(BLOCK_S_SIZE, 11, 0), ResultInvalid);
    LinkedField(plug, BLOCK_M_SIZE).setDefault();
    EXPECT_EQ(value(BLOCK_M_SIZE), 6);
    // The order is no longer asked once the network part is absent, so the 5 refused above now
    // passes.
    setPartPresent(0, &network);
    EXPECT_EQ(check(BLOCK_M_SIZE, 5, 0), ResultValid);
}

TEST_F(NetworkBlockRulesTest, PowerLevelsShowTheSquareOfTheStoredByteOver20) {
    PowerLevelCodec power(&plug, 422, LOW_POWER_LEVEL, 0, 255, 1, 0xFF);
    struct Shown {
        std::uint8_t stored;
        std::int32_t shown;
    } shownCases[] = {{0, 0}, {63, 10}, {100, 25}, {255, 163}, {45, 5}};
    // The byte is divided by 20, squared and rounded to the nearest: 63 gives 3969 / 400 = 9.9,
    // shown as 10, and 45 gives 5.06, shown as 5.
    for (const Shown& c : shownCases) {
        byte(422) = c.stored;
        std::int32_t shown = -1;
        power.getValue(shown);
        EXPECT_EQ(shown, c.shown) << int(c.stored);
    }
    struct Stored {
        std::int32_t value;
        std::uint8_t stored;
    } storedCases[] = {{25, 100}, {5, 45}, {0, 0}, {400, 255}, {-3, 0}};
    // Storing reverses this as 20 times the square root: 5 gives 44.7 and is kept as 45. A result
    // too large for the byte stops at 255, as with 400, and a negative level becomes 0.
    for (const Stored& c : storedCases) {
        power.setValue(c.value);
        EXPECT_EQ(byte(422), c.stored) << c.value;
    }
}

TEST_F(NetworkBlockRulesTest, HighPowerLevelLiesBetweenTheLowLevelAndTheRadiosMaximum) {
    set(LOW_POWER_LEVEL, 10);
    byte(115) = 100;  // the radio's maximum: 25
    EXPECT_EQ(check(HIGH_POWER_LEVEL, 26), ResultConflict);
    // Exceeding the radio's maximum is blamed on the model number, not on a power field.
    EXPECT_TRUE(blamed(MODEL_NUMBER_IDENTIFIER));
    EXPECT_EQ(check(HIGH_POWER_LEVEL, 9), ResultConflict);
    EXPECT_TRUE(blamed(LOW_POWER_LEVEL));
    EXPECT_EQ(check(HIGH_POWER_LEVEL, 20), ResultValid);
    set(HIGH_POWER_LEVEL, 20);
    // The same order is enforced from the other side: the low level may not pass the stored high
    // level of 20.
    EXPECT_EQ(check(LOW_POWER_LEVEL, 21), ResultConflict);
    EXPECT_TRUE(blamed(HIGH_POWER_LEVEL));
}

TEST_F(NetworkBlockRulesTest, OacsuAndIndividualCallRing) {
    set(INDIVIDUAL_CALL_RING, 1);
    // Only mode 2 excludes the individual call ring; mode 1 allows it. The pair is checked from
    // both fields, so neither can be changed into the forbidden combination.
    EXPECT_EQ(check(OACSU_IMITATE_ENABLE, 2), ResultConflict);
    EXPECT_TRUE(blamed(INDIVIDUAL_CALL_RING));
    EXPECT_EQ(value(OACSU_IMITATE_ENABLE), 0);
    EXPECT_EQ(check(OACSU_IMITATE_ENABLE, 1), ResultValid);
    set(INDIVIDUAL_CALL_RING, 0);
    set(OACSU_IMITATE_ENABLE, 2);
    EXPECT_EQ(check(INDIVIDUAL_CALL_RING, 1), ResultConflict);
    EXPECT_TRUE(blamed(OACSU_IMITATE_ENABLE));
    EXPECT_EQ(check(OACSU_IMITATE_ENABLE, 3), ResultInvalid);
}

TEST_F(NetworkBlockRulesTest, NetworkOperatorServicesAreOffInThePlainIdentPlan) {
    NetworkOperatorServicesCodec services(&plug, 427, NETWORK_OPERATOR_SERVICES, 0, 1, -1, 0x02);
    set(NETWORK_DIALLING_PLAN, 3);
    // Plan 3 forbids switching the services on but not off. With the network part absent the plan
    // is not consulted, and 1 is accepted.
    EXPECT_EQ(services.checkValue(1, 1), ResultConflict);
    EXPECT_TRUE(blamed(NETWORK_DIALLING_PLAN));
    EXPECT_EQ(services.checkValue(0, 0), ResultValid);
    setPartPresent(0, &network);
    EXPECT_EQ(services.checkValue(1, 0), ResultValid);
}

TEST_F(NetworkBlockRulesTest, ModelRuleChecksTheProposedCode) {
    set(MODEL_NUMBER_IDENTIFIER, 0x0430);  // not in the model table
    // The proposed code is judged even though the stored one is unknown, while isValid judges the
    // stored code. The two therefore give opposite answers here.
    EXPECT_EQ(check(MODEL_NUMBER_IDENTIFIER, 0x0401), ResultValid);
    EXPECT_EQ(LinkedField(plug, MODEL_NUMBER_IDENTIFIER).isValid(0), 0);
    set(MODEL_NUMBER_IDENTIFIER, 0x0401);
    EXPECT_EQ(check(MODEL_NUMBER_IDENTIFIER, 0x0430), ResultInvalid);
    EXPECT_TRUE(reportedAs(MODEL_NUMBER_IDENTIFIER));
    EXPECT_EQ(check(MODEL_NUMBER_IDENTIFIER, 0x10000, 0), ResultInvalid);
}

TEST_F(NetworkBlockRulesTest, CodePlugVersionUpTo2AndSilent) {
    EXPECT_EQ(check(CP_VERSION_MAJOR, 2), ResultValid);
    EXPECT_EQ(check(CP_VERSION_MAJOR, 3), ResultInvalid);
    // check asks for a report and clears the boxes on each call, so this shows that the refusal of
    // 3 produced no message.
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(NetworkBlockRulesTest, ANewNetworkTypeMustKeepTheAccessIdentsValid) {
    set(NETWORK_TYPE, 1);
    networkTables.accessAuthorisation.setRowCount(1);
    networkTables.accessAuthorisation.setValueAt(1, 0, 1);
    networkTables.accessAuthorisation.setValueAt(300, 0, 0);
    // Ident 300 does not fit network type 0, so the change is refused and the stored type stays 1.
    // With ident 12 that objection is gone and the own unit number is what remains.
    EXPECT_EQ(check(NETWORK_TYPE, 0), ResultConflict);
    EXPECT_TRUE(blamed(ACCESS_AUTH_IDENT));
    EXPECT_EQ(value(NETWORK_TYPE), 1);
    networkTables.accessAuthorisation.setValueAt(12, 0, 0);
    // The cleared own numbers fail whatever the type; without a personality
    // part they are not asked.
    EXPECT_EQ(check(NETWORK_TYPE, 0), ResultConflict);
    EXPECT_TRUE(blamed(OWN_UNIT_NUMBER));
    setPartPresent(0, &personality);
    EXPECT_EQ(check(NETWORK_TYPE, 0, 0), ResultValid);
}

TEST_F(NetworkBlockRulesTest, AlarmInterlocksTreatAnUnknownModelAsInvalid) {
    // Both alarms share one rule: 1 needs a model that is in the table, 0 does not. The unknown
    // code can be stored here because set does not apply the rule that refuses it in check.
    for (FieldId id : {CALL_IN_ABSENCE_ENABLE, EXTERNAL_ALARM_ENABLE}) {
        set(MODEL_NUMBER_IDENTIFIER, 0x0430);
        EXPECT_EQ(check(id, 1, 0), ResultInvalid) << fieldName(id);
        EXPECT_EQ(check(id, 0, 0), ResultValid) << fieldName(id);
        set(MODEL_NUMBER_IDENTIFIER, 0x0401);
        EXPECT_EQ(check(id, 1, 0), ResultValid) << fieldName(id);
    }
}

}  // namespace
