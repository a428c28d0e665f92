/*
 * Checks how the derived field codecs turn bytes of a code plug image into shown values and back,
 * and how they judge a new value. The tests plant raw bits and the settings that ranges depend on
 * straight in the image, then call a codec built over the same bytes. For codecs with several
 * ranges, a value outside them all is invalid, while one that only the limits in force refuse is a
 * conflict. The settings behind a conflict pass through the shared DependencyList into a box,
 * whose text the fixture reads back.
 */
#include "model/DerivedCodecs.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "tests/model/ConflictBoxFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace {

class DerivedFixture : public ConflictBoxFixture {
protected:
    std::uint8_t& byte(std::uint16_t at) { return (*plug.image())[at]; }
    void setNetworkPresent(bool present) { setPartPresent(present ? 1 : 0, &network); }
    // The type is bit 7 of byte 147 and the low seven bits are kept: type 1 over 0x03 gives 0x83.
    // Pass only 0 or 1, as the cast drops whatever is shifted past bit 7.
    void setNetworkType(int type) { byte(147) = static_cast<std::uint8_t>((byte(147) & 0x7F) | (type << 7)); }
    void setDiallingPlan(int plan) { byte(183) = static_cast<std::uint8_t>((byte(183) & 0xF0) | plan); }
    void setBlockSizes(int l, int m, int s)
    {
        byte(204) = static_cast<std::uint8_t>(l);
        byte(205) = static_cast<std::uint8_t>(m);
        byte(206) = static_cast<std::uint8_t>(s);
    }
    // The start value lies outside what these codecs can show, so getting -9999 back means that
    // getValue wrote nothing.
    std::int32_t valueOf(FieldCodec& codec)
    {
        std::int32_t value = -9999;
        codec.getValue(value);
        return value;
    }
    // The fields noted in the last conflict box of a field.
    std::string notedFields(FieldId id) const { return ConflictBoxFixture::notedFields(fieldName(id)); }

    NetworkPart& network = parts.network();
};

// ---------------------------------------------------------------------------
// Transforming codecs

TEST_F(DerivedFixture, AddOneShowsTheCountPlusOne)
{
    // Shown 1 is stored as 0, so five bits hold 1 to 32: 32 goes in as 31 (0x1F) and, with the
    // three foreign bits 0xE0 kept, the byte reads 0xFF.
    AddOneCodec count(&plug, 191, NO_FIELD, 1, 32, 1, 0x1F);
    byte(191) = 0xE0;
    EXPECT_EQ(valueOf(count), 1);
    count.setValue(32);
    EXPECT_EQ(byte(191), 0xFF);
    EXPECT_EQ(valueOf(count), 32);
    EXPECT_EQ(count.checkValue(33, 0), ResultInvalid);
    count.setDefault();
    EXPECT_EQ(byte(191), 0xE0);
}

TEST_F(DerivedFixture, StepScaledShowsStoredTimesStep)
{
    // The byte counts steps of 10, so 32 shows as 320. Writing divides and drops the remainder:
    // 125 is stored as 12 and reads back as 120.
    StepScaledCodec tl(&plug, 180, TL, 10, 320, 10, 0xFF);
    byte(180) = 32;
    EXPECT_EQ(valueOf(tl), 320);
    tl.setValue(125);
    EXPECT_EQ(byte(180), 12);
    EXPECT_EQ(valueOf(tl), 120);
    EXPECT_EQ(tl.checkValue(125, 0), ResultInvalid);  // off the step

    StepScaledCodec margin(&plug, 192, RSSI_MARGIN_LEVEL_LM1, 0, 42, 6, 0x0F);
    byte(192) = 0xA7;
    EXPECT_EQ(valueOf(margin), 42);
    margin.setValue(12);
    EXPECT_EQ(byte(192), 0xA2);
}

TEST_F(DerivedFixture, SignedBitsReadTheGroupAsSigned)
{
    // The top bit of the masked group is its sign, so 0xFE shows as 254 - 256 = -2 and -128 is
    // stored as 0x80.
    SignedBitsCodec offset(&plug, 430, ACOUSTIC_VOLUME_OFFSET, -128, 127, 1, 0xFF);
    byte(430) = 0xFE;
    EXPECT_EQ(valueOf(offset), -2);
    offset.setValue(-128);
    EXPECT_EQ(byte(430), 0x80);
    offset.setValue(127);
    EXPECT_EQ(valueOf(offset), 127);
    offset.setValue(-2);
    EXPECT_EQ(byte(430), 0xFE);
    EXPECT_EQ(offset.checkValue(-128, 0), ResultValid);
    EXPECT_EQ(offset.checkValue(-129, 0), ResultInvalid);
}

TEST_F(DerivedFixture, BaseIdentShowsTheHalvedOffset)
{
    // The ident spans two bytes, high byte first, and is shown as half the stored number plus
    // 2000: 2 gives 2001, and 6050 is stored as (6050 - 2000) * 2 = 8100.
    BaseIdentCodec ident(&plug, 410, BASE_IDENT, 2001, 6050, 1, 0xFFFF);
    byte(410) = 0;
    byte(411) = 2;
    EXPECT_EQ(valueOf(ident), 2001);
    ident.setValue(6050);
    EXPECT_EQ(byte(410) << 8 | byte(411), 8100);
    EXPECT_EQ(valueOf(ident), 6050);
}

TEST_F(DerivedFixture, TransformsLeaveBitsOutsideTheMaskAlone)
{
    AddOneCodec count(&plug, 191, NO_FIELD, 1, 32, 1, 0x1F);
    StepScaledCodec margin(&plug, 192, RSSI_MARGIN_LEVEL_LM1, 0, 42, 6, 0x0F);
    byte(191) = 0xA0;
    byte(192) = 0x50;
    count.setValue(5);
    margin.setValue(42);
    EXPECT_EQ(byte(191), 0xA4);
    EXPECT_EQ(byte(192), 0x57);
}

// ---------------------------------------------------------------------------
// Prefixes

TEST_F(DerivedFixture, PrefixIsShownPlus200UnlessPlanThreeOrNoNetwork)
{
    PrefixCodec prefix(&plug, 400, OWN_PREFIX, 0x7F);
    byte(400) = 5;

    EXPECT_EQ(valueOf(prefix), 5);  // no network part
    setNetworkPresent(true);
    setDiallingPlan(0);
    EXPECT_EQ(valueOf(prefix), 205);
    setDiallingPlan(3);
    EXPECT_EQ(valueOf(prefix), 5);

    // Plan 3 is still in force, yet 205 is stored as 5. The 200 comes off because of the value
    // itself; masking alone would leave 205 & 0x7F = 77.
    prefix.setValue(205);
    EXPECT_EQ(byte(400), 5);
    prefix.setValue(127);
    EXPECT_EQ(byte(400), 127);
}

TEST_F(DerivedFixture, PrefixLimitsFollowThePlan)
{
    // One range ends at 127 and the other runs from 200 to 327; the network part and the plan
    // choose between them. A value in the range not chosen is a conflict, and one in neither, such
    // as 128, 199 or 328, is invalid.
    PrefixCodec prefix(&plug, 400, OWN_PREFIX, 0x7F);
    struct Case {
        bool network;
        int plan;
        std::int32_t value;
        ValidationResult expected;
    };
    const Case cases[] = {
        {false, 0, 5, ResultValid},      {false, 0, 205, ResultConflict}, {false, 0, 128, ResultInvalid},
        {true, 0, 205, ResultValid},     {true, 0, 5, ResultConflict},    {true, 0, 327, ResultValid},
        {true, 0, 328, ResultInvalid},   {true, 3, 5, ResultValid},       {true, 3, 205, ResultConflict},
        {true, 4, 200, ResultValid},     {true, 2, 199, ResultInvalid},
    };
    for (const Case& c : cases) {
        setNetworkPresent(c.network);
        setDiallingPlan(c.plan);
        EXPECT_EQ(prefix.checkValue(c.value, 0), c.expected)
            << "network " << c.network << " plan " << c.plan << " value " << c.value;
    }

    setNetworkPresent(true);
    setDiallingPlan(0);
    EXPECT_EQ(prefix.checkValue(5, 1), ResultConflict);
    EXPECT_EQ(notedFields(OWN_PREFIX), "NETWORK_DIALLING_PLAN\n");
}

// ---------------------------------------------------------------------------
// Multi-range codecs

TEST_F(DerivedFixture, MultiRangeChecksTakeAnyOfTheirRanges)
{
    // A value in a later range passes the test against all ranges and then fails the limits, which
    // makes it a conflict. The first range of the four-range codec is the single value 0, so 1 is
    // already invalid.
    TwoRangeByteCodec two(&plug, 500, NO_FIELD, 20, 29, 90, 99, 1, 0xFF);
    ThreeRangeByteCodec three(&plug, 501, NO_FIELD, 1, 2, 10, 12, 100, 100, 1, 0xFF);
    FourRangeWordCodec four(&plug, 502, NO_FIELD, 0, 0, 1000, 1999, 3000, 3000, 60000, 65535, 1, 0xFFFF);
    struct Case {
        FieldCodec* codec;
        std::int32_t value;
        ValidationResult expected;
    };
    const Case cases[] = {
        {&two, 30, ResultInvalid},     {&two, 19, ResultInvalid},     {&two, 100, ResultInvalid},
        {&two, 25, ResultValid},       {&two, 20, ResultValid},       {&two, 29, ResultValid},
        // The second range is outside the limits in force (the first range).
        {&two, 95, ResultConflict},
        {&three, 3, ResultInvalid},    {&three, 2, ResultValid},      {&three, 11, ResultConflict},
        {&three, 100, ResultConflict}, {&three, 101, ResultInvalid},
        {&four, 0, ResultValid},       {&four, 1, ResultInvalid},     {&four, 1500, ResultConflict},
        {&four, 65535, ResultConflict}, {&four, 2999, ResultInvalid},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.codec->checkValue(c.value, 0), c.expected) << c.value;
}

TEST_F(DerivedFixture, OffStepInARangeIsAConflictNotInvalid)
{
    // With a step of 5, 25 is on the step and 27 is not. The test against the ranges ignores the
    // step, so only the limits refuse 27, unlike the off-step 125 of StepScaledCodec, which is
    // invalid.
    TwoRangeByteCodec stepped(&plug, 500, NO_FIELD, 20, 40, 90, 99, 5, 0xFF);
    EXPECT_EQ(stepped.checkValue(25, 0), ResultValid);
    EXPECT_EQ(stepped.checkValue(27, 0), ResultConflict);
}

// ---------------------------------------------------------------------------
// Ranges chosen by NETWORK_TYPE

TEST_F(DerivedFixture, NetworkTypeChoosesTheRange)
{
    // The first pair of limits applies for type 1 and the second for type 0, whichever is wider:
    // the operator ident is narrow under type 1 (0 to 3), the home zone under type 0 (0 to 15). A
    // value that neither type admits, such as 128 or 512, is invalid.
    NetworkTypeRangeByteCodec operatorId(&plug, 147, NETWORK_OPERATOR_ID_H, 0, 3, 0, 127, 1, 0x7F);
    NetworkTypeRangeWordCodec homeZone(&plug, 197, HOME_ZONE, 0, 511, 0, 15, 1, 0x01FF);
    setNetworkType(1);
    EXPECT_EQ(operatorId.checkValue(3, 0), ResultValid);
    EXPECT_EQ(operatorId.checkValue(4, 0), ResultConflict);
    EXPECT_EQ(operatorId.checkValue(128, 0), ResultInvalid);
    EXPECT_EQ(homeZone.checkValue(511, 0), ResultValid);
    EXPECT_EQ(homeZone.checkValue(512, 0), ResultInvalid);
    setNetworkType(0);
    EXPECT_EQ(operatorId.checkValue(127, 0), ResultValid);
    EXPECT_EQ(homeZone.checkValue(15, 0), ResultValid);
    EXPECT_EQ(homeZone.checkValue(16, 0), ResultConflict);

    // The byte form names NETWORK_TYPE only when it fails...
    setNetworkType(1);
    EXPECT_EQ(operatorId.checkValue(100, 1), ResultConflict);
    EXPECT_EQ(notedFields(NETWORK_OPERATOR_ID_H), "NETWORK_TYPE\n");
    std::int32_t low = 0, high = 0, step = 0;
    // The empty list below also shows that the box just raised left no entries behind.
    EXPECT_EQ(operatorId.getLimits(low, high, step, 1), 1);
    EXPECT_TRUE(DependencyList.empty());
    EXPECT_EQ(high, 3);
    // ...the word form every time it gives its limits.
    homeZone.getLimits(low, high, step, 1);
    ASSERT_EQ(DependencyList.size(), 1u);
    EXPECT_EQ(DependencyList.items()[0].fieldId, NETWORK_TYPE);
    EXPECT_EQ(low, 0);
    EXPECT_EQ(high, 511);
}

// An ACCESS_AUTHORISATION stand-in: its ident column is valid only while
// the area length is at most `longestArea`; it notes what it saw.
class StubAccessAuthorisation : public FieldCodec {
public:
    StubAccessAuthorisation(CodePlug* owner) : FieldCodec(owner, 0, ACCESS_AUTHORISATION) {}
    // Takes the length from the image, because the codec writes its trial value there before
    // asking. The collecting switch is recorded during the call, as it is back on by the time the
    // test can look.
    int isColumnValid(std::int32_t column, std::uint16_t report) override
    {
        columns.push_back(column);
        reports.push_back(report);
        collecting.push_back(DependencyList.isCollecting());
        const std::int32_t area = ((*owner()->image())[148] >> 4) & 0x0F;
        areas.push_back(area);
        return area <= longestArea;
    }
    std::int32_t longestArea = 9;
    std::vector<std::int32_t> columns, areas;
    std::vector<std::uint16_t> reports, collecting;
};

TEST_F(DerivedFixture, AreaLengthIsTriedOnTheAuthorisationIdents)
{
    AreaZoneLengthCodec area(&plug, 148, LENGTH_OF_AREA, 0, 9, 0, 4, 1, 0xF0);
    StubAccessAuthorisation access(&plug);
    area.linkAccessAuthorisation(&access);
    setNetworkType(1);
    byte(148) = 0x35;

    // The codec puts 7 in the image, asks the linked table about column 0 with reporting and
    // collecting off, then restores both. Without that, a mere check would alter the plug or
    // silence later notes.
    EXPECT_EQ(area.checkValue(7, 0), ResultValid);
    EXPECT_EQ(access.columns, (std::vector<std::int32_t>{0}));
    EXPECT_EQ(access.areas, (std::vector<std::int32_t>{7}));
    EXPECT_EQ(access.reports, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(access.collecting, (std::vector<std::uint16_t>{0}));
    EXPECT_EQ(DependencyList.isCollecting(), 1);
    EXPECT_EQ(byte(148), 0x35);  // the old length is back

    // Length 7 now exceeds 6, so the table refuses. The stub notes no field itself;
    // ACCESS_AUTH_IDENT comes from the area codec.
    access.longestArea = 6;
    EXPECT_EQ(area.checkValue(7, 1), ResultConflict);
    EXPECT_EQ(notedFields(LENGTH_OF_AREA), "ACCESS_AUTH_IDENT\n");
    EXPECT_EQ(byte(148), 0x35);

    // Outside the range in force no trial is made.
    access.columns.clear();
    setNetworkType(0);
    EXPECT_EQ(area.checkValue(7, 1), ResultConflict);
    EXPECT_EQ(notedFields(LENGTH_OF_AREA), "NETWORK_TYPE\n");
    EXPECT_EQ(area.checkValue(10, 0), ResultInvalid);
    EXPECT_TRUE(access.columns.empty());

    // Without a linked table the ranges alone decide.
    AreaZoneLengthCodec zone(&plug, 148, LENGTH_OF_ZONE, 0, 9, 0, 4, 1, 0x0F);
    EXPECT_EQ(zone.checkValue(4, 0), ResultValid);
    EXPECT_EQ(zone.checkValue(5, 0), ResultConflict);
}

// ---------------------------------------------------------------------------
// Fleet and group pairs of the block plan

TEST(BlockGroups, HighestGroupFollowsTheBlockSizes)
{
    // With all sizes 0, fleet 19 gets 909 and 20 already 916, so the bands for 950 and 933 are
    // empty. With 2, 4, 6, a fleet below 23 gets 999, 23 itself 909, then up to 27 950, up to 37
    // 933, and beyond that 916.
    struct Case {
        std::int32_t fleet, l, m, s, highest;
    };
    const Case cases[] = {
        {19, 0, 0, 0, 909}, {20, 0, 0, 0, 916}, {18, 0, 0, 0, 999},
        // L, M, S = 2, 4, 6: thresholds 23 (L), 27 (M), 37 (S).
        {23, 2, 4, 6, 909}, {22, 2, 4, 6, 999}, {24, 2, 4, 6, 950}, {27, 2, 4, 6, 950},
        {28, 2, 4, 6, 933}, {37, 2, 4, 6, 933}, {38, 2, 4, 6, 916}, {79, 2, 4, 6, 916},
    };
    for (const Case& c : cases)
        EXPECT_EQ(highestBlockGroup(c.fleet, c.l, c.m, c.s), c.highest) << c.fleet;
}

TEST_F(DerivedFixture, CheckPairTestsTheGroupAgainstTheFleet)
{
    // Groups start at 900 and end at the fleet's highest, which checkPair works out from the block
    // sizes in the image. A bad group is a conflict, but a fleet outside the limits makes the pair
    // invalid.
    TwoRangeWordCodec fleet(&plug, 420, NO_FIELD, 1, 99, 2001, 6050, 1, 0xFFFF);
    setBlockSizes(0, 0, 0);
    EXPECT_EQ(fleet.checkPair(19, 909, 0), ResultValid);
    EXPECT_EQ(fleet.checkPair(19, 910, 0), ResultConflict);
    EXPECT_EQ(fleet.checkPair(20, 916, 0), ResultValid);
    EXPECT_EQ(fleet.checkPair(20, 917, 0), ResultConflict);
    EXPECT_EQ(fleet.checkPair(20, 899, 0), ResultConflict);
    EXPECT_EQ(fleet.checkPair(19, 899, 0), ResultConflict);
    EXPECT_EQ(fleet.checkPair(100, 900, 0), ResultInvalid);  // fleet outside the limits
    setBlockSizes(2, 4, 6);
    EXPECT_EQ(fleet.checkPair(24, 950, 0), ResultValid);
    EXPECT_EQ(fleet.checkPair(24, 951, 0), ResultConflict);

    // The fleet is held to the limits in force: 60 is above the 50 of type 0, so the pair is
    // invalid even though type 1 admits it.
    NetworkTypeRangeWordCodec typed(&plug, 420, NO_FIELD, 1, 99, 1, 50, 1, 0xFFFF);
    setNetworkType(0);
    EXPECT_EQ(typed.checkPair(60, 900, 0), ResultInvalid);
    setNetworkType(1);
    EXPECT_EQ(typed.checkPair(60, 900, 0), ResultValid);
}

TEST_F(DerivedFixture, CodecsWithoutAnImageDoNothing)
{
    // Without an image getValue leaves its argument as it was, setValue has to return quietly, and
    // both checks answer ResultValid.
    PrefixCodec prefix(nullptr, 400, OWN_PREFIX, 0x7F);
    AddOneCodec count(nullptr, 191, NO_FIELD, 1, 32, 1, 0x1F);
    TwoRangeWordCodec fleet(nullptr, 420, NO_FIELD, 1, 99, 2001, 6050, 1, 0xFFFF);
    EXPECT_EQ(valueOf(prefix), -9999);
    EXPECT_EQ(valueOf(count), -9999);
    prefix.setValue(205);
    EXPECT_EQ(prefix.checkValue(5, 0), ResultValid);
    EXPECT_EQ(fleet.checkPair(19, 909, 0), ResultValid);
}

TEST_F(DerivedFixture, ExtremeValuesAreStoredOrRefusedWithoutHarm)
{
    AddOneCodec count(&plug, 191, NO_FIELD, 1, 32, 1, 0x1F);
    StepScaledCodec tl(&plug, 180, TL, 10, 320, 10, 0xFF);
    SignedBitsCodec offset(&plug, 430, ACOUSTIC_VOLUME_OFFSET, -128, 127, 1, 0xFF);
    BaseIdentCodec ident(&plug, 410, BASE_IDENT, 2001, 6050, 1, 0xFFFF);
    PrefixCodec prefix(&plug, 400, OWN_PREFIX, 0x7F);
    TwoRangeWordCodec fleet(&plug, 420, NO_FIELD, 1, 99, 2001, 6050, 1, 0xFFFF);
    FourRangeWordCodec four(&plug, 502, NO_FIELD, 0, 0, 1000, 1999, 3000, 3000, 60000, 65535, 1, 0xFFFF);
    FieldCodec* codecs[] = {&count, &tl, &offset, &ident, &prefix, &fleet, &four};
    const std::int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 1, 255, 256, 65535, 65536, INT32_MAX};
    setNetworkPresent(true);
    for (FieldCodec* codec : codecs) {
        for (std::int32_t value : extremes) {
            // Byte 399 lies just below the prefix byte at 400 and belongs to none of the seven
            // codecs.
            const std::uint8_t before = byte(399);
            codec->setValue(value);
            EXPECT_LE(codec->checkValue(value, 0), ResultConflict);
            EXPECT_LE(codec->checkPair(value, value, 0), ResultConflict);
            EXPECT_EQ(byte(399), before);  // nothing written outside the codec
        }
    }
}

}  // namespace
