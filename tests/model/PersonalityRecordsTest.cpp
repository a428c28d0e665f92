/*
 * Checks the identity and options records inside a personality part by calling their validate and
 * state directly, so the test and not the model's flag chooses the variant. Validate answers 0 or
 * 1 and fills a list in a fixed order, while state sorts the same bytes into valid, invalid or
 * conflict and can raise boxes in the presenter. The two don't always agree, because validate
 * passes over some fields depending on the layout version. The dialling plan decides which names
 * and views the shared bytes have.
 */
#include "model/PersonalityRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "model/ErrorList.h"
#include "model/NumberingPlans.h"
#include "tests/model/PersonalityFixture.h"

namespace {

using namespace personality_test;

// Keeps the order of the list, which some tests rely on. Record members have no cells, so row and
// column must be -1. The checks are EXPECT because the ASSERT forms only compile in functions that
// return void.
std::vector<std::uint16_t> listedIds(const ErrorList& list) {
    std::vector<std::uint16_t> ids;
    for (const ErrorItem& item : list.items()) {
        EXPECT_EQ(item.row, -1);
        EXPECT_EQ(item.column, -1);
        ids.push_back(item.fieldId);
    }
    return ids;
}

class PersonalityRecordsTest : public PersonalityFixture {
protected:
    IdentityRecord& identity() { return radio.part.identity(); }
    OptionsRecord& options() { return radio.part.options(); }

    // Variant 0 is the default, and it leaves the power levels out.
    std::vector<std::uint16_t> identityFailures(std::uint16_t variant = 0) {
        ErrorList list;
        lastResult = identity().validate(variant, &list);
        return listedIds(list);
    }

    int lastResult = -1;
};

using Ids = std::vector<std::uint16_t>;

TEST_F(PersonalityRecordsTest, ValidPersonalityPassesBothRecords) {
    EXPECT_EQ(identityFailures(), Ids{});
    EXPECT_EQ(lastResult, 1);
    ErrorList list;
    EXPECT_EQ(options().validate(0, &list), 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(identity().state(0), ResultValid);
    EXPECT_EQ(options().state(0), ResultValid);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(PersonalityRecordsTest, MembersAreBuiltAsTheirRowsSay) {
    // The casts give both pointers one type, which the braced list needs for the loop to deduce
    // it.
    for (DescribedRecord* record : {static_cast<DescribedRecord*>(&identity()),
                                  static_cast<DescribedRecord*>(&options())})
        for (std::size_t i = 0; i < record->memberCount(); ++i) {
            const MemberDescriptor& row = record->descriptor(i);
            FieldCodec& member = record->member(i);
            EXPECT_EQ(member.offset(), row.offset) << i;
            EXPECT_EQ(member.fieldId(), row.id) << i;
            EXPECT_GE(row.offset, record->first()) << i;
            EXPECT_LT(row.offset, record->end()) << i;
            // The mask belongs to RangedCodec and not to the base type, so each member has to be
            // one. The assert stops the test before a null pointer is used.
            auto* ranged = dynamic_cast<RangedCodec*>(&member);
            ASSERT_NE(ranged, nullptr) << i;
            EXPECT_EQ(ranged->mask(), row.mask) << i;
        }
    // Two rows worth naming: the timer reports under its own field, the
    // CLIM member under its check box.
    EXPECT_EQ(identity().member(IdentityRecord::callInAbsenceTimer).fieldId(), CALL_IN_ABSENCE_TIMER);
    EXPECT_EQ(identity().member(IdentityRecord::clim).fieldId(), CLIM_ENABLE);
}

TEST_F(PersonalityRecordsTest, PlainIdentPlanReportsTheSecondFieldName) {
    radio.set(OWN_FLEET_INDIVIDUAL_NUMBER, 0);
    for (std::int32_t plan : {0, 3}) {
        radio.setPlan(plan);
        const Ids failures = identityFailures();
        // Calling front() on an empty vector is undefined, so this has to stop the test first.
        // Only the first item is compared, since a change of plan can make other members fail as
        // well.
        ASSERT_FALSE(failures.empty()) << plan;
        EXPECT_EQ(failures.front(), plan == kPlainIdentPlan ? MPT1327_OWN_IDENT : OWN_FLEET_INDIVIDUAL_NUMBER);
    }
}

TEST_F(PersonalityRecordsTest, FieldsSharingAValueFindOneMember) {
    struct Case {
        FieldId first;
        FieldId second;
    } cases[] = {
        {OWN_PREFIX, MPT1327_OWN_PREFIX},
        {OWN_FLEET_INDIVIDUAL_NUMBER, MPT1327_OWN_IDENT},
        {HIGHEST_UNIT_NUMB_IN_FLEET, HIGHEST_UNIT_NUMB_FLEET_27},
        {LOWEST_CALLABLE_UNIT_NUMB, LOWEST_CALLABLE_INDIV_NUMB},
        {HIGHEST_CALLABLE_UNIT_NUMB, HIGHEST_CALLABLE_INDIV_NUMB},
        {OWN_FLEET_GROUP_NUMBER, HIGHEST_CALLABLE_GROUP_NUMB},
        {CLIM, CLIM_ENABLE},
        {CLIME, CLIME_ENABLE},
        {CLIMP, CLIMP_ENABLE},
        {EXTERNAL_ALARM_ENABLE, EXTERNAL_ALARM_DURATION},
        {CONVENTIONAL_TIMEOUT_ENABLE, CONVENTIONAL_TIMEOUT_TIMER},
    };
    // Each pair must give the same object, so a write under one name is seen under the other.
    for (const Case& c : cases) {
        FieldCodec* first = radio.part.findCodec(c.first);
        ASSERT_NE(first, nullptr) << fieldName(c.first);
        EXPECT_EQ(radio.part.findCodec(c.second), first) << fieldName(c.second);
    }
    // One byte: the duration is the enable.
    radio.set(EXTERNAL_ALARM_DURATION, 30);
    // The enable has no bit of its own here: it reads back as the 30 written for the duration, so
    // don't treat it as 0 or 1.
    EXPECT_EQ(radio.value(EXTERNAL_ALARM_ENABLE), 30);
    EXPECT_EQ(radio.byte(438), 30);
    EXPECT_EQ(identity().findMember(NO_FIELD), nullptr);
}

TEST_F(PersonalityRecordsTest, RowCountsAreTheTablesOwnCodecs) {
    // The record and the table must share one count object. With two, a row count set through the
    // record could differ from the one the table goes by.
    EXPECT_EQ(&identity().member(IdentityRecord::ownGroupNumbersCount), radio.part.ownGroupNumbers().countField());
    EXPECT_EQ(&options().member(OptionsRecord::conventionalPersonalitiesCount),
              radio.part.conventionalPersonalities().countField());
    identity().member(IdentityRecord::ownGroupNumbersCount).setValue(3);
    EXPECT_EQ(radio.part.ownGroupNumbers().rowCount(), 3);
    // The count is the low nibble of the byte, so the upper bits are masked off before comparing.
    EXPECT_EQ(radio.byte(421) & 0x0F, 3);
}

TEST_F(PersonalityRecordsTest, TimerBelowItsMinimumIsListedUnderItsOwnField) {
    radio.set(CALL_IN_ABSENCE_TIMER, 3);
    EXPECT_EQ(identityFailures(), Ids{CALL_IN_ABSENCE_TIMER});
    EXPECT_EQ(lastResult, 0);
}

TEST_F(PersonalityRecordsTest, FailuresAreListedInValidationOrder) {
    radio.setModel(kLayout5Model);
    // The three bad values are set in the reverse of the order expected below, so the list can't
    // simply follow the order of writing. Layout version 5 is needed because CLIMP is not counted
    // in version 0.
    radio.set(CALL_IN_ABSENCE_TIMER, 61);
    radio.set(CLIMP, 781);
    radio.set(OWN_UNIT_NUMBER, 0);
    // Members 1-10, then CLIMP, then 11-33.
    EXPECT_EQ(identityFailures(), (Ids{OWN_UNIT_NUMBER, CLIMP, CALL_IN_ABSENCE_TIMER}));
}

TEST_F(PersonalityRecordsTest, CallLimitCountsInLayoutFiveButStateAlwaysReportsIt) {
    radio.set(CLIMP, 781);
    struct Case {
        std::uint16_t model;
        Ids listed;
    } cases[] = {{kLayout0Model, {}}, {kLayout5Model, {CLIMP}}};
    for (const Case& c : cases) {
        radio.setModel(c.model);
        EXPECT_EQ(identityFailures(), c.listed) << c.model;
        EXPECT_EQ(lastResult, c.listed.empty() ? 1 : 0) << c.model;
        // Cleared for each model so that the size below counts only the box of this one state
        // call. With layout version 0 validate passes the same value that state calls invalid, so
        // neither answer can stand in for the other.
        presenter.boxes.clear();
        EXPECT_EQ(identity().state(0), ResultInvalid) << c.model;
        EXPECT_EQ(presenter.boxes.size(), 1u) << c.model;
    }
}

TEST_F(PersonalityRecordsTest, BytesOfTheCallableGroupRangeCountInTheViewOfThePlan) {
    // Group numbers 0 and 0: no valid byte view, and a word 0 below its minimum.
    radio.byte(424) = 0;
    radio.byte(425) = 0;
    struct Case {
        std::int32_t plan;
        std::uint16_t model;
        Ids listed;
    } cases[] = {
        {0, kLayout0Model, {}},
        {0, kLayout5Model, {LOWEST_CALLABLE_GRP_NOT_27, HIGHEST_CALLABLE_GRP_NOT_27}},
        {kPlainIdentPlan, kLayout0Model, {LOWEST_CALLABLE_GROUP_NUMB}},
        {kPlainIdentPlan, kLayout5Model, {LOWEST_CALLABLE_GROUP_NUMB}},
    };
    for (const Case& c : cases) {
        radio.setPlan(c.plan);
        radio.setModel(c.model);
        ErrorList list;
        identity().validate(0, &list);
        Ids bytes424;
        // The other plan can make further members fail, so only the names that share bytes 424 and
        // 425 are kept. Plan 0 sees two separate bytes and lists both in layout version 5 and
        // neither in version 0. The plain ident plan sees one word and lists one name in either
        // version.
        for (std::uint16_t id : listedIds(list))
            if (id == LOWEST_CALLABLE_GROUP_NUMB || id == LOWEST_CALLABLE_GRP_NOT_27 ||
                id == HIGHEST_CALLABLE_GRP_NOT_27)
                bytes424.push_back(id);
        EXPECT_EQ(bytes424, c.listed) << c.plan << " " << c.model;
    }
}

TEST_F(PersonalityRecordsTest, StateTestsTheCallableGroupRangeInThePlansView) {
    // Valid group bytes 99 and 90 read as the word 25434, which plan 0 does not use.
    ASSERT_EQ(identity().state(0), ResultValid);
    radio.byte(425) = 0;  // LOWEST_CALLABLE_GRP_NOT_27 0
    // The model here has layout version 0, where validate leaves zero group bytes unlisted in plan
    // 0. State does not make that exception.
    EXPECT_EQ(identity().state(0), ResultInvalid);
}

TEST_F(PersonalityRecordsTest, PowerLevelsCountOnlyInVariantOne) {
    radio.byte(422) = 0;  // LOW_POWER_LEVEL 0, below 5
    // The same byte is tried in both variants, and validate and state have to agree on each: a low
    // level of 0 passes in variant 0 and fails in variant 1.
    EXPECT_EQ(identityFailures(0), Ids{});
    EXPECT_EQ(identity().state(0), ResultValid);
    EXPECT_EQ(identityFailures(1), Ids{LOW_POWER_LEVEL});
    EXPECT_EQ(identity().state(1), ResultInvalid);
}

TEST_F(PersonalityRecordsTest, ConflictFoldsToFourInState) {
    // The low level above the high one: each is in conflict with the other.
    radio.set(LOW_POWER_LEVEL, 20);
    radio.set(HIGH_POWER_LEVEL, 10);
    EXPECT_EQ(identity().state(1), ResultConflict);
    // Variant 0 ignores the power levels, so the same two values are no conflict there.
    EXPECT_EQ(identity().state(0), ResultValid);
}

TEST_F(PersonalityRecordsTest, UnnamedMembersFailWithoutAnItem) {
    radio.byte(442) = 17;  // CONVENTIONAL_PERSONALITIES count above 16
    ErrorList list;
    // The result is 0 although nothing is listed, so a caller must go by the result and not take
    // an empty list for success.
    EXPECT_EQ(options().validate(0, &list), 0);
    EXPECT_TRUE(list.empty());
    // The count is put right first, so that the next failure comes from byte 440 alone. Its value
    // 0x0D is 13 steps of 10, which makes 130.
    radio.byte(442) = 0;
    radio.byte(440) = 0x0D;  // HELP_CALL_AUTO_TX_DURATION 130
    EXPECT_EQ(options().validate(0, &list), 0);
    EXPECT_EQ(listedIds(list), Ids{HELP_CALL_AUTO_TX_DURATION});
}

TEST_F(PersonalityRecordsTest, RadioWriteMarkIsBitOneOfByte441) {
    // Bit one is clear in 0x1D and the bits around it are mixed, so the change to 0x1F and back
    // shows that only the mark moves.
    radio.byte(441) = 0x1D;
    options().setRadioWriteMark(1);
    EXPECT_EQ(radio.byte(441), 0x1F);
    EXPECT_EQ(options().radioWriteMarkValue(), 1);
    options().setRadioWriteMark(0);
    EXPECT_EQ(radio.byte(441), 0x1D);
    EXPECT_EQ(options().radioWriteMarkValue(), 0);
}

TEST_F(PersonalityRecordsTest, CopyKeepsGroupNumbersUnderTheirOwnFlag) {
    PersonalityPlug source;
    // The flag is set before the numbers because 950, 940 and 901 need three digits. The target
    // still has the flag at 0, so a copy that read or wrote the numbers under the target's old
    // flag would get them wrong.
    source.set(TWO_THREE_DIGIT_GROUP_DIAL, 1);
    source.set(HIGHEST_GROUP_NUMBER, 950);
    source.set(HIGHEST_CALLABLE_GRP_NOT_27, 940);
    source.set(LOWEST_CALLABLE_GRP_NOT_27, 901);
    source.byte(400) |= 0x80;  // a bit of no member
    ASSERT_EQ(radio.value(TWO_THREE_DIGIT_GROUP_DIAL), 0);

    identity().copyFrom(source.part.identity());
    EXPECT_EQ(radio.value(TWO_THREE_DIGIT_GROUP_DIAL), 1);
    for (FieldId id : {HIGHEST_GROUP_NUMBER, HIGHEST_CALLABLE_GRP_NOT_27, LOWEST_CALLABLE_GRP_NOT_27})
        EXPECT_EQ(radio.value(id), source.value(id)) << fieldName(id);
    // Comparing bytes as well as values catches the bit set above in byte 400, which no member
    // would carry over.
    for (std::uint16_t at = IdentityRecord::kFirstByte; at < IdentityRecord::kEnd; ++at)
        EXPECT_EQ(radio.byte(at), source.byte(at)) << at;
}

TEST_F(PersonalityRecordsTest, OptionsCopyMovesEveryStoredBit) {
    PersonalityPlug source;
    // The pattern changes from byte to byte, so a copy shifted by one place would not match.
    for (std::uint16_t at = OptionsRecord::kFirstByte; at < OptionsRecord::kEnd; ++at)
        source.byte(at) = static_cast<std::uint8_t>(0xA5 ^ at);
    // The target holds 0 at this place, so a copy that ran one byte too far would bring in 0x77
    // and fail the last check.
    source.byte(OptionsRecord::kEnd) = 0x77;  // the first table byte
    const std::uint8_t before = radio.byte(IdentityRecord::kEnd - 1);
    options().copyFrom(source.part.options());
    for (std::uint16_t at = OptionsRecord::kFirstByte; at < OptionsRecord::kEnd; ++at)
        EXPECT_EQ(radio.byte(at), source.byte(at)) << at;
    EXPECT_EQ(radio.byte(IdentityRecord::kEnd - 1), before);
    EXPECT_EQ(radio.byte(OptionsRecord::kEnd), 0);
}

}  // namespace
