/*
 * Checks the records of the common part one at a time, with the view passed in as a variant
 * instead of being chosen by the model. A test overwrites bytes of the fixture's valid image and
 * asks validate for listed field ids or state for message boxes, or reads the bits back through
 * another member. Unlike the whole part, a record doesn't recompute checksums when it validates;
 * refresh does that. The copy tests add a second plug and compare raw bytes or decoded values.
 */
#include "model/CommonRecords.h"

#include <gtest/gtest.h>

#include <vector>

#include "model/CodePlugTable.h"
#include "model/DerivedCodecs.h"
#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"
#include "model/NetworkBlockRules.h"
#include "model/SevenPointTables.h"
#include "tests/model/CommonPartFixture.h"

using namespace common_part_test;

namespace {

// Keeps the order of the list, and also fails the test if an entry has a row or column other than
// -1.
std::vector<std::uint16_t> listedIds(const ErrorList& list) {
    std::vector<std::uint16_t> ids;
    for (const ErrorItem& item : list.items()) {
        ids.push_back(item.fieldId);
        EXPECT_EQ(item.row, -1);
        EXPECT_EQ(item.column, -1);
    }
    return ids;
}

// A frequency table whose columns never hold under a new base.
class FailingFrequencyTable : public FieldCodec {
public:
    explicit FailingFrequencyTable(CodePlug* owner) : FieldCodec(owner, 0, CHANNEL_FREQUENCY_PLAN) {}
    // Zero for whatever base is tried makes a good base clash with the linked table, which gives a
    // conflict rather than an invalid value.
    int isColumnValid(std::int32_t, std::uint16_t) override { return 0; }
};

using CommonRecords = CommonPartFixture;

}  // namespace

TEST_F(CommonRecords, ValidRadioDataPassesInBothViews) {
    for (std::uint16_t variant : {0, 1}) {
        ErrorList list;
        EXPECT_EQ(common.header().validate(variant, &list), 1);
        EXPECT_EQ(common.alignment().validate(variant, &list), 1);
        EXPECT_EQ(common.icDefaultData().validate(variant, &list), 1);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(common.header().state(variant), ResultValid);
        EXPECT_EQ(common.alignment().state(variant), ResultValid);
        EXPECT_EQ(common.icDefaultData().state(variant), ResultValid);
    }
    EXPECT_TRUE(presenter.boxes.empty());
}

// Alignment values fail silently (no field id) and only in the view that
// reads their bytes; bits that no member covers take any value.
TEST_F(CommonRecords, AlignmentBytesAreCheckedInTheirView) {
    struct Case {
        std::uint16_t at;
        std::uint8_t value;
        int validInView0;
        int validInView1;
    };
    // The two numbers are the expected answers in view 0 and view 1. Byte 34 with 65 passes as
    // 0..127 and fails as 0..64, while 128 fails both. Byte 56 with 0xC0 passes since its low six
    // bits are still 0.
    const Case cases[] = {
        {20, 200, 0, 1},   // TX_LOW_POWER 0..127; KCP 0..255
        {33, 128, 0, 1},   // TX_HIGH_POWER; MCP
        {34, 65, 1, 0},    // TX_LOW_POWER_COARSE 0..127; PA_VOLTAGE_LIMIT 0..64
        {34, 128, 0, 0},
        {35, 100, 1, 0},   // TX_HIGH_POWER_COARSE; PA_VOLTAGE_LIMIT point 1
        {40, 65, 1, 0},    // PA_VOLTAGE_LIMIT point 6 only
        {41, 64, 1, 0},    // PA_BIAS_VOLTAGE 0..63
        {64, 100, 1, 0},   // FRONT_END_FILTER 0..63
        {42, 64, 0, 0},    // SQUELCH_ATTENUATOR in both views
        {74, 128, 0, 0},   // REFERENCE_OSCILLATOR_WARP 0..127
        {79, 255, 1, 1},   // the battery threshold byte, either view
        {56, 0xC0, 1, 1},  // bits 6-7 of MODULATION_ATTENUATION's bytes
        {63, 0x80, 1, 1},  // bit 7 of REFERENCE_ATTENUATOR's byte
        {71, 0xFC, 1, 1},  // bits 2-7 of byte 71
        {80, 0xE0, 1, 1},  // bits 5-7 of MPT_DEVIATION's byte
        {84, 0xFF, 1, 1},
    };
    for (const Case& c : cases) {
        const std::uint8_t before = image()[c.at];
        image()[c.at] = c.value;
        for (std::uint16_t variant : {0, 1}) {
            ErrorList list;
            const int expected = variant ? c.validInView1 : c.validInView0;
            // The checksum at byte 146 isn't refreshed here; this record doesn't look at it, so
            // the byte's own value decides.
            EXPECT_EQ(common.alignment().validate(variant, &list), expected)
                << "byte " << c.at << " variant " << variant;
            EXPECT_TRUE(list.empty());
            EXPECT_EQ(common.alignment().state(variant), expected ? ResultValid : ResultInvalid)
                << "byte " << c.at << " variant " << variant;
        }
        image()[c.at] = before;
    }
}

TEST_F(CommonRecords, StateShowsAMessageForEveryFailingPoint) {
    // View 0 sees points 0, 2 and 6 of TX_LOW_POWER and byte 35, four messages in all, as state
    // goes on after a failure. View 1 accepts 200 as KCP but not at byte 35.
    for (std::uint16_t at : {20, 22, 26, 35}) image()[at] = 200;
    EXPECT_EQ(common.alignment().state(0), ResultInvalid);
    EXPECT_EQ(presenter.boxes.size(), 4u);
    presenter.boxes.clear();
    EXPECT_EQ(common.alignment().state(1), ResultInvalid);  // PA_VOLTAGE_LIMIT point 1 only
    EXPECT_EQ(presenter.boxes.size(), 1u);
}

TEST_F(CommonRecords, TwoViewsShareTheirBits) {
    AlignmentRecord& alignment = common.alignment();
    // Row 3 of the table at byte 20 is byte 23 in both views.
    alignment.pointTable(AlignmentRecord::kcp)->setValueAt(200, 3, 0);
    std::int32_t value = 0;
    alignment.pointTable(AlignmentRecord::txLowPower)->getValueAt(value, 3, 0);
    // Reading applies no range check: 200 comes back although TX_LOW_POWER accepts values up to
    // 127.
    EXPECT_EQ(value, 200);

    // Points 0 and 1 are bytes 34 and 35, which view 0 reads as two separate coarse values.
    alignment.pointTable(AlignmentRecord::paVoltageLimit)->setValueAt(17, 0, 0);
    alignment.pointTable(AlignmentRecord::paVoltageLimit)->setValueAt(42, 1, 0);
    alignment.member(AlignmentRecord::txLowPowerCoarse).getValue(value);
    EXPECT_EQ(value, 17);
    alignment.member(AlignmentRecord::txHighPowerCoarse).getValue(value);
    EXPECT_EQ(value, 42);

    alignment.member(AlignmentRecord::rxLowBatteryThreshold).setValue(99);
    alignment.member(AlignmentRecord::txHighBatteryThreshold).getValue(value);
    EXPECT_EQ(value, 99);
    alignment.member(AlignmentRecord::txHighBatteryThreshold).setValue(7);
    alignment.member(AlignmentRecord::rxLowBatteryThreshold).getValue(value);
    EXPECT_EQ(value, 7);
    EXPECT_EQ(image()[79], 7);

    // Null for a member that isn't a point table, so a caller must know the member or test the
    // pointer.
    EXPECT_EQ(alignment.pointTable(AlignmentRecord::ctdLinear), nullptr);
}

TEST_F(CommonRecords, HeaderListsEveryFailingNamedMember) {
    putWord(image(), 6, 0x1234);  // no such model
    image()[18] = 0x60;           // version 3
    image()[4] = 0x77;            // checksum byte 5 no longer matches
    ErrorList list;
    EXPECT_EQ(common.header().validate(0, &list), 0);
    // The wrong checksum leaves no entry. The unknown model doesn't end the pass here, as it does
    // in the whole part's validation.
    EXPECT_EQ(listedIds(list), (std::vector<std::uint16_t>{MODEL_NUMBER_IDENTIFIER, CP_VERSION_MAJOR}));
}

TEST_F(CommonRecords, WrongHeaderChecksumFailsSilently) {
    for (std::uint16_t at : {5, 19}) {
        // Flipping one bit of the checksum byte itself is certain to break the match.
        image()[at] ^= 0x01;
        ErrorList list;
        EXPECT_EQ(common.header().validate(0, &list), 0) << "byte " << at;
        EXPECT_TRUE(list.empty());
        // validate only compares, so the record stays wrong until refresh; this also leaves a good
        // image for the next round.
        common.header().refresh();
        EXPECT_EQ(common.header().validate(0, &list), 1) << "byte " << at;
    }
    EXPECT_EQ(image()[5], stretchChecksum(image(), 0, 5));
    EXPECT_EQ(image()[19], stretchChecksum(image(), 6, 19));
}

TEST_F(CommonRecords, HeaderStateReportsEachFailingCheck) {
    putWord(image(), 6, 0x1234);
    EXPECT_EQ(common.header().state(0), ResultInvalid);
    EXPECT_EQ(presenter.boxes.size(), 1u);
}

TEST_F(CommonRecords, ElectronicSerialNumberGroups) {
    image()[0] = 12;
    image()[1] = 0x5E;  // group 2 = 5, bits 2-3 outside every member, group 3 high = 2
    putWord(image(), 2, 0x0102);
    HeaderRecord& header = common.header();
    std::int32_t value = 0;
    header.member(HeaderRecord::esnGroup1).getValue(value);
    EXPECT_EQ(value, 12);
    header.member(HeaderRecord::esnGroup2).getValue(value);
    EXPECT_EQ(value, 5);
    EXPECT_EQ(header.esnGroup3(), 2 * 65536 + 0x0102);
    header.member(HeaderRecord::esnGroup3High).setValue(1);
    header.member(HeaderRecord::esnGroup2).setValue(0);
    // Writing 1 turns 0x5E into 0x5D, and writing 0 into the top four bits gives 0x0D. Bits 2-3
    // stay set, as a member write touches its own bits only.
    EXPECT_EQ(image()[1], 0x0D);
}

TEST_F(CommonRecords, IcDefaultDataListsUnderItsField) {
    struct Case {
        std::uint16_t at;
        std::uint8_t value;
        std::vector<std::uint16_t> listed;
    };
    // 0x31 raises the base word from 0x2A30 (10800 steps of 25 kHz, 270 MHz) to 0x2A31, or 270.025
    // MHz, which isn't an accepted base.
    const Case cases[] = {
        {113, 0x80, {IC_DEFAULT_DATA}},  // -128 outside -64..63
        {111, 0x80, {}},                 // -128 inside -128..127
        {86, 0x31, {RADIO_FREQUENCY_BASE, IC_DEFAULT_DATA}},  // base no longer accepted
        {106, 0x0F, {}},                 // no member of the narrow view covers it
        {116, 0xC0, {}},                 // bits 6-7 belong to no member
    };
    for (const Case& c : cases) {
        const std::uint8_t before = image()[c.at];
        image()[c.at] = c.value;
        for (std::uint16_t variant : {0, 1}) {
            ErrorList list;
            EXPECT_EQ(common.icDefaultData().validate(variant, &list), c.listed.empty() ? 1 : 0) << "byte " << c.at;
            EXPECT_EQ(listedIds(list), c.listed) << "byte " << c.at;
        }
        image()[c.at] = before;
    }
}

TEST_F(CommonRecords, NamedMembersHaveTheirCodecClasses) {
    HeaderRecord& header = common.header();
    EXPECT_NE(dynamic_cast<StringCodec*>(&header.member(HeaderRecord::serialNumberText)), nullptr);
    EXPECT_NE(dynamic_cast<ModelCodeCodec*>(&header.member(HeaderRecord::modelNumberIdentifier)), nullptr);
    EXPECT_NE(dynamic_cast<CodePlugVersionCodec*>(&header.member(HeaderRecord::cpVersionMajor)), nullptr);
    EXPECT_NE(dynamic_cast<ChecksumCodec*>(&header.member(HeaderRecord::esnChecksum)), nullptr);
    EXPECT_NE(dynamic_cast<ChecksumCodec*>(&header.member(HeaderRecord::modelChecksum)), nullptr);
    IcDefaultDataRecord& ic = common.icDefaultData();
    EXPECT_NE(dynamic_cast<FrequencyBaseCodec*>(&ic.member(IcDefaultDataRecord::radioFrequencyBase)), nullptr);
    EXPECT_NE(dynamic_cast<FrequencyListTable*>(&ic.member(IcDefaultDataRecord::tuningFrequencyList)), nullptr);
    EXPECT_NE(dynamic_cast<PowerLevelCodec*>(&ic.member(IcDefaultDataRecord::maximumPowerLevel)), nullptr);
    EXPECT_NE(dynamic_cast<SignedBitsCodec*>(&ic.member(IcDefaultDataRecord::icSigned113)), nullptr);
    for (AlignmentRecord::Member table : {AlignmentRecord::txLowPower, AlignmentRecord::kcp,
                                          AlignmentRecord::paVoltageLimit, AlignmentRecord::frontEndFilter})
        EXPECT_NE(dynamic_cast<ByteArrayTable*>(common.alignment().pointTable(table)), nullptr) << table;

    // The field holds ten bytes, 8 to 17, so the last three of these thirteen characters are cut
    // off.
    header.serialNumber().setText("K123456789XYZ");
    const char* text = nullptr;
    header.serialNumber().getText(text);
    EXPECT_STREQ(text, "K123456789");
    EXPECT_EQ(image()[8], 'K');
    EXPECT_EQ(image()[17], '9');
    std::int32_t power = 0;
    image()[115] = 255;
    ic.maximumPower().getValue(power);
    EXPECT_EQ(power, 163);
}

TEST_F(CommonRecords, TuningFrequenciesCountFromTheBase) {
    FrequencyListTable& points = common.icDefaultData().tuningFrequencies();
    std::int32_t hz = 0;
    points.getValueAt(hz, 2, 0);
    EXPECT_EQ(hz, 346'000'000);
    std::int32_t word = 0;
    ASSERT_TRUE(points.readWordElement(2, word));
    // Point 2 is 336 + 2 * 5 = 346 MHz, 76 MHz above the base, stored as 15200 steps of 5 kHz.
    EXPECT_EQ(word, (346'000'000 - kBase270MHz) / 5000);
    std::int32_t base = 0;
    common.icDefaultData().frequencyBase().getValue(base);
    EXPECT_EQ(base, kBase270MHz);
}

TEST_F(CommonRecords, BaseInConflictWithFrequencyTablesFoldsToConflict) {
    FailingFrequencyTable plan(&plug);
    // The base itself is good, but the linked table rejects it. state can tell this conflict from
    // an invalid value; validate has only 0 for both.
    common.icDefaultData().frequencyBase().linkFrequencyTables(&plan, nullptr);
    EXPECT_EQ(common.icDefaultData().state(0), ResultConflict);
    ErrorList list;
    EXPECT_EQ(common.icDefaultData().validate(0, &list), 0);
    EXPECT_EQ(listedIds(list), (std::vector<std::uint16_t>{RADIO_FREQUENCY_BASE}));
    // plan is a local object and is destroyed before the fixture's part, so the link to it must be
    // removed first.
    common.icDefaultData().frequencyBase().linkFrequencyTables(nullptr, nullptr);
}

class CommonRecordCopies : public CommonPartFixture {
protected:
    CommonRecordCopies() {
        other.attachParts(&otherCommon, nullptr, nullptr);
        writeValidRadioData(other);
    }
    CodePlug other;
    CommonPart otherCommon{&other};
};

TEST_F(CommonRecordCopies, FrequencyPointsKeepTheirHertzUnderTheNewBase) {
    // Under 375 MHz the points lie below the base: point 0 is -39 MHz or -7800 steps, stored as
    // 57736. Copying the base alone would leave 13200 steps, which read as 441 MHz.
    putFrequencies(*other.image(), kBase375MHz);
    // Raw 64 shows as power 10, which would store back as 63.
    (*other.image())[115] = 64;
    common.icDefaultData().copyFrom(otherCommon.icDefaultData());
    std::int32_t base = 0;
    common.icDefaultData().frequencyBase().getValue(base);
    EXPECT_EQ(base, kBase375MHz);
    for (std::int32_t point = 0; point < 7; ++point) {
        std::int32_t hz = 0;
        common.icDefaultData().tuningFrequencies().getValueAt(hz, point, 0);
        EXPECT_EQ(hz, 336'000'000 + point * 5'000'000);
    }
    // The unchanged raw 64 shows that the copy doesn't go through getValue and setValue.
    EXPECT_EQ(image()[115], 64);
}

TEST_F(CommonRecordCopies, RecordsCopyTheirStretchBitForBit) {
    // Since 7 is odd, the 120 values are all different, so a byte copied to the wrong place shows.
    for (std::uint16_t at = 0; at < 120; ++at) (*other.image())[at] = static_cast<std::uint8_t>(at * 7 + 3);
    const std::uint8_t checksum5 = image()[5];
    const std::uint8_t checksum19 = image()[19];
    const std::uint8_t byte120 = image()[120];
    (*other.image())[120] = 0x5A;

    common.header().copyFrom(otherCommon.header());
    common.alignment().copyFrom(otherCommon.alignment());
    common.icDefaultData().copyFrom(otherCommon.icDefaultData());

    for (std::uint16_t at = 0; at < 120; ++at) {
        if (at == 5 || at == 19) continue;
        EXPECT_EQ(image()[at], (*other.image())[at]) << "byte " << at;
    }
    // A record's copy leaves the destination's checksum bytes as they were; bringing them in line
    // with the new contents takes a refresh, and the whole part's copyFrom recomputes them itself.
    EXPECT_EQ(image()[5], checksum5);
    EXPECT_EQ(image()[19], checksum19);
    // Byte 120 is the first one past the copied stretch.
    EXPECT_EQ(image()[120], byte120);
}
