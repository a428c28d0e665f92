/*
 * Checks a whole CommonPart over a 970-byte image: what it validates, recomputes, copies and
 * erases, and which codecs it hands out. The fixture starts from valid data of a known model; a
 * test breaks chosen bytes and compares validate, which fills an ErrorList, with state, which can
 * also clear the valid word. Both look up the model and then recompute the four checksum bytes, so
 * checksums have to be spoilt again before the next call under test. Copying uses two random
 * images from a fixed seed.
 */
#include "model/CommonPart.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "tests/model/CommonPartFixture.h"

using namespace common_part_test;

namespace {

using CommonPartTest = CommonPartFixture;

// Where the part's four checksum bytes should stand.
struct ChecksumBytes {
    std::uint8_t esn, model, common, trailer;
};

// The second bound of a stretch is the position of its checksum byte, which directly follows the
// bytes it covers.
ChecksumBytes computedChecksums(const CodePlugImage& image) {
    return {stretchChecksum(image, 0, 5), stretchChecksum(image, 6, 19), stretchChecksum(image, 20, 146),
            stretchChecksum(image, 954, 965)};
}

ChecksumBytes storedChecksums(const CodePlugImage& image) { return {image[5], image[19], image[146], image[965]}; }

bool operator==(const ChecksumBytes& a, const ChecksumBytes& b) {
    return a.esn == b.esn && a.model == b.model && a.common == b.common && a.trailer == b.trailer;
}

// No checksum byte lies inside another one's stretch, so they can be spoilt one by one.
void spoilChecksums(CodePlugImage& image) {
    // Worked out before anything is written. XOR with a nonzero value always changes a byte, so a
    // spoilt checksum can't be right by chance; a right 0x5A becomes 0x00.
    const ChecksumBytes right = computedChecksums(image);
    image[5] = right.esn ^ 0x5A;
    image[19] = right.model ^ 0x5A;
    image[146] = right.common ^ 0x5A;
    image[965] = right.trailer ^ 0x5A;
}

// The generator is passed by reference, so two calls in a row give different images, while a fixed
// seed repeats them in the next run.
void fillRandom(CodePlugImage& image, std::mt19937& random) {
    for (std::uint8_t& byte : image.bytes) byte = static_cast<std::uint8_t>(random());
}

}  // namespace

TEST(CommonPartConstruction, StartsAbsentAndNotValid) {
    CodePlug plug;
    CommonPart common(&plug);
    EXPECT_EQ(common.present(), 0);
    EXPECT_EQ(common.valid(), 0);
    EXPECT_EQ(common.owner(), &plug);
    EXPECT_EQ(common.trailer().owner(), &plug);
}

TEST_F(CommonPartTest, ValidRadioDataOfAKnownModel) {
    ErrorList list;
    EXPECT_EQ(common.validate(&list), 1);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(common.state(), ResultValid);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(CommonPartTest, ModelOutsideTheTableFailsBeforeAnythingElse) {
    putWord(image(), 6, 0x1234);
    image()[18] = 0xE0;  // version 7 would be listed if the header were validated
    spoilChecksums(image());
    const ChecksumBytes before = storedChecksums(image());
    // Starts at 1 so that the two calls can be told apart: validate leaves the word alone, state
    // sets it to 0.
    common.setValid(1);

    ErrorList list;
    EXPECT_EQ(common.validate(&list), 0);
    EXPECT_TRUE(list.empty());
    EXPECT_EQ(common.valid(), 1);
    // An unknown model ends the check before the checksums are recomputed, so the spoilt bytes
    // stay.
    EXPECT_TRUE(storedChecksums(image()) == before);

    EXPECT_EQ(common.state(), ResultInvalid);
    EXPECT_EQ(common.valid(), 0);
    EXPECT_TRUE(storedChecksums(image()) == before);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(CommonPartTest, ValidationRecomputesEveryChecksumFirst) {
    spoilChecksums(image());
    EXPECT_EQ(common.validate(nullptr), 1);
    EXPECT_TRUE(storedChecksums(image()) == computedChecksums(image()));
    // validate has put the right bytes back, so they are spoilt again; otherwise state could pass
    // without recomputing anything.
    spoilChecksums(image());
    EXPECT_EQ(common.state(), ResultValid);
    EXPECT_TRUE(storedChecksums(image()) == computedChecksums(image()));
}

TEST_F(CommonPartTest, TheModelsFlagAChoosesTheView) {
    // Shares plug and image with common and differs only in the model lookup it is given, so one
    // byte can be judged under both views.
    CommonPart flagged(&plug, flagAModels);
    struct Case {
        std::uint16_t at;
        std::uint8_t value;
        int validForTableModel;
        int validForFlagAModel;
    };
    const Case cases[] = {
        {20, 200, 0, 1},  // TX_LOW_POWER against KCP
        {64, 100, 1, 0},  // FRONT_END_FILTER
        {40, 65, 1, 0},   // PA_VOLTAGE_LIMIT point 6
    };
    for (const Case& c : cases) {
        const std::uint8_t before = image()[c.at];
        // The byte lies in the stretch 20..145, whose checksum is recomputed first, so a case
        // fails for its value and not for a stale checksum.
        image()[c.at] = c.value;
        ErrorList list;
        EXPECT_EQ(common.validate(&list), c.validForTableModel) << "byte " << c.at;
        EXPECT_EQ(flagged.validate(&list), c.validForFlagAModel) << "byte " << c.at;
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(common.state(), c.validForTableModel ? ResultValid : ResultInvalid);
        EXPECT_EQ(flagged.state(), c.validForFlagAModel ? ResultValid : ResultInvalid);
        image()[c.at] = before;
    }
}

TEST_F(CommonPartTest, EveryRecordIsValidatedAfterAFailure) {
    image()[18] = 0x60;   // CP_VERSION_MAJOR 3
    image()[42] = 0xFF;   // SQUELCH_ATTENUATOR, silent
    image()[114] = 0x7F;  // 127 outside -64..63
    ErrorList list;
    EXPECT_EQ(common.validate(&list), 0);
    std::vector<std::uint16_t> ids;
    for (const ErrorItem& item : list.items()) ids.push_back(item.fieldId);
    // Ids stand in record order. IC_DEFAULT_DATA after CP_VERSION_MAJOR shows that neither the
    // failing header nor the silent alignment failure stopped the pass.
    EXPECT_EQ(ids, (std::vector<std::uint16_t>{CP_VERSION_MAJOR, IC_DEFAULT_DATA}));
    EXPECT_EQ(common.state(), ResultInvalid);
}

TEST_F(CommonPartTest, UnnamedBytesAndTrailerAreNotValidated) {
    image()[121] = 0x7F;       // member value 7 above 0..3
    putWord(image(), 955, 0);  // trailer word 0 below 1..1024
    image()[959] = 0xFF;
    EXPECT_EQ(common.validate(nullptr), 1);
    EXPECT_EQ(common.state(), ResultValid);
    // Asked directly, bytes120 and the trailer do fail, so the pass above means that the part
    // doesn't ask them. Byte 965 was just recomputed, so the trailer fails for its contents.
    EXPECT_EQ(common.bytes120().validate(0, nullptr), 0);
    EXPECT_EQ(common.bytes120().state(0), ResultInvalid);
    EXPECT_EQ(common.trailer().validate(0, nullptr), 0);
    EXPECT_EQ(common.bytes123().validate(0, nullptr), 1);
    EXPECT_EQ(common.trailerTail().validate(0, nullptr), 1);
}

TEST_F(CommonPartTest, ErasedTrailerNeedsARefresh) {
    // Gives 0xBA at 954 up to 0xC9 at 969, none of them 0xFF, so erased and untouched bytes can be
    // told apart.
    for (std::uint16_t at = 954; at < kImageSize; ++at) image()[at] = static_cast<std::uint8_t>(at);
    common.trailer().erase();
    for (std::uint16_t at = 954; at < 966; ++at) EXPECT_EQ(image()[at], 0xFF) << "byte " << at;
    for (std::uint16_t at = 966; at < kImageSize; ++at) EXPECT_EQ(image()[at], static_cast<std::uint8_t>(at));
    EXPECT_EQ(common.trailer().validate(0, nullptr), 0);
    // Erasing also wrote 0xFF over the checksum byte 965; refresh replaces it with the checksum of
    // the eleven 0xFF bytes 954..964.
    common.refresh();
    EXPECT_EQ(image()[965], 0xA0);
}

class CommonPartCopy : public CommonPartFixture {
protected:
    // Replaces the fixture's valid data with random bytes, so copying must work for values that
    // validation would reject. The snapshot comes last, once the destination is filled.
    CommonPartCopy() {
        source.attachParts(&sourceCommon, nullptr, nullptr);
        std::mt19937 random(7);
        fillRandom(*source.image(), random);
        fillRandom(image(), random);
        destinationBefore = image();
    }
    CodePlug source;
    CommonPart sourceCommon{&source};
    CodePlugImage destinationBefore{};
};

TEST_F(CommonPartCopy, MovesCommonBytesKeepsTheTrailerThenRecomputesChecksums) {
    // The words differ on the two sides, 3 and 1 against 1 and 0, so a copied one would show.
    setPartPresent(3, &common);
    common.setValid(1);
    setPartPresent(1, &sourceCommon);
    sourceCommon.setValid(0);
    const CodePlugImage sourceBefore = *source.image();

    common.copyFrom(sourceCommon);

    const CodePlugImage& copied = image();
    for (std::uint16_t at = 0; at < kImageSize; ++at) {
        // Checksum bytes depend on the contents after the copy, so they are compared with a fresh
        // computation below.
        if (at == 5 || at == 19 || at == 146 || at == 965) continue;
        // The trailer 954..964 and its tail 966..969 stay the destination's.
        const bool copiedByte = at < 146;
        EXPECT_EQ(copied[at], copiedByte ? sourceBefore[at] : destinationBefore[at]) << "byte " << at;
    }
    EXPECT_TRUE(storedChecksums(copied) == computedChecksums(copied));
    // The trailer's checksum is recomputed over the destination's own bytes, although the copy
    // changed nothing in 954..964.
    EXPECT_EQ(copied[965], stretchChecksum(destinationBefore, 954, 965));
    EXPECT_EQ(common.present(), 3);
    EXPECT_EQ(common.valid(), 1);
    EXPECT_EQ(0, std::memcmp(source.image()->bytes, sourceBefore.bytes, kImageSize));
}

TEST_F(CommonPartCopy, CopiesNothingFromAnotherKindOfPart) {
    class OtherPart : public CodePlugPart {
    public:
        using CodePlugPart::CodePlugPart;
        void refresh() override {}
        int validate(ErrorList*) override { return 1; }
        ValidationResult state() override { return ResultValid; }
        void copyFrom(const CodePlugPart&) override {}
        void encode() override {}
        void decode() override {}
    } other(&source);
    // The whole image is compared, so for a part of another class not even a checksum may be
    // recomputed.
    common.copyFrom(other);
    EXPECT_EQ(0, std::memcmp(image().bytes, destinationBefore.bytes, kImageSize));
}

TEST_F(CommonPartCopy, ThroughTheCodePlug) {
    // Both plugs have null for the other two parts, which the copy has to pass over. Bytes 20..145
    // are 126 bytes.
    plug.copyFrom(source);
    EXPECT_EQ(0, std::memcmp(image().bytes + 20, source.image()->bytes + 20, 126));
    EXPECT_EQ(image()[146], stretchChecksum(image(), 20, 146));
}

TEST_F(CommonPartTest, FindsTheCodecOfEachFieldItHolds) {
    struct Case {
        FieldId id;
        std::uint16_t offset;
        bool table;
    };
    const Case cases[] = {
        {MODEL_NUMBER_IDENTIFIER, 6, false},   {CP_VERSION_MAJOR, 18, false},
        {TX_LOW_POWER, 20, true},              {TX_HIGH_POWER, 27, true},
        {TX_LOW_POWER_COARSE, 34, false},      {TX_HIGH_POWER_COARSE, 35, false},
        {KCP, 20, true},                       {MCP, 27, true},
        {PA_VOLTAGE_LIMIT, 34, true},          {PA_BIAS_VOLTAGE, 41, false},
        {SQUELCH_ATTENUATOR, 42, true},        {VCO_ATTENUATION, 49, true},
        {MODULATION_ATTENUATION, 56, true},    {REFERENCE_ATTENUATOR, 63, false},
        {FRONT_END_FILTER, 64, true},          {CTD_INFLECTION, 71, false},
        {CTD_HOT_TEMPERATURE, 72, false},      {CTD_COLD_TEMPERATURE, 73, false},
        {CTD_LINEAR, 73, false},               {REFERENCE_OSCILLATOR_WARP, 74, false},
        {RSSI_THRESHOLD_L0, 75, false},        {RSSI_THRESHOLD_L1, 76, false},
        {RSSI_THRESHOLD_L2, 77, false},        {TX_LOW_BATTERY_THRESHOLD, 78, false},
        {TX_HIGH_BATTERY_THRESHOLD, 79, false}, {RX_LOW_BATTERY_THRESHOLD, 79, false},
        {MPT_DEVIATION, 80, false},            {DTMF_DEVIATION, 81, false},
        {RATED_AUDIO_VOLUME, 82, false},       {RADIO_FREQUENCY_BASE, 85, false},
    };
    // Several ids share an offset, such as KCP and TX_LOW_POWER at 20; this set proves that each
    // still has a codec of its own.
    std::set<FieldCodec*> seen;
    std::set<std::uint16_t> held;
    for (const Case& c : cases) {
        FieldCodec* codec = common.findCodec(c.id);
        ASSERT_NE(codec, nullptr) << fieldName(c.id);
        EXPECT_EQ(codec->offset(), c.offset) << fieldName(c.id);
        EXPECT_EQ(dynamic_cast<CodePlugTable*>(codec) != nullptr, c.table) << fieldName(c.id);
        EXPECT_TRUE(seen.insert(codec).second) << fieldName(c.id);
        held.insert(c.id);
    }
    EXPECT_EQ(common.findCodec(RADIO_FREQUENCY_BASE)->fieldId(), RADIO_FREQUENCY_BASE);
    // KCP's codec carries NO_FIELD, so a codec's own field id isn't enough to find it, and its
    // failures have no id to be listed under.
    EXPECT_EQ(common.findCodec(KCP)->fieldId(), NO_FIELD);
    for (std::uint16_t id = 0; id <= kNamedFieldCount; ++id) {
        if (held.count(id)) continue;
        EXPECT_EQ(common.findCodec(static_cast<FieldId>(id)), nullptr) << id;
    }
}

// Whatever the 970 bytes hold, every check answers and nothing ends the program.
TEST(CommonPartRobustness, AnyImageGivesAnAnswer) {
    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap trap;
    CodePlug plug;
    CommonPart common(&plug);
    CommonPart flagged(&plug, flagAModels);
    plug.attachParts(&common, nullptr, nullptr);
    std::mt19937 random(1327);

    const std::set<std::uint16_t> reportable = {MODEL_NUMBER_IDENTIFIER, CP_VERSION_MAJOR, RADIO_FREQUENCY_BASE,
                                                IC_DEFAULT_DATA};
    const std::uint16_t modelCodes[] = {0x0000, kTableModelCode, 0x0066, 0xFFFF, 0x1234};
    for (int round = 0; round < 400; ++round) {
        CodePlugImage& image = *plug.image();
        if (round == 0)
            std::fill(std::begin(image.bytes), std::end(image.bytes), 0x00);
        else if (round == 1)
            std::fill(std::begin(image.bytes), std::end(image.bytes), 0xFF);
        else
            fillRandom(image, random);
        // Even rounds walk through the five codes: round 2 gets 0x0400, round 4 gets 0x0066, round
        // 10 starts over. A random word would rarely be a known model, and an unknown one stops a
        // part before its records.
        if (round % 2 == 0) putWord(image, 6, modelCodes[(round / 2) % std::size(modelCodes)]);

        ErrorList list;
        DescribedRecord* records[] = {&common.header(),    &common.alignment(), &common.icDefaultData(),
                                      &common.bytes120(),  &common.bytes123(),  &common.trailer(),
                                      &common.trailerTail()};
        for (DescribedRecord* record : records) {
            // 0xFFFF is neither of the two views used elsewhere, and the records must still
            // answer.
            for (std::uint16_t variant : {0, 1, 0xFFFF}) {
                const int valid = record->validate(variant, &list);
                EXPECT_TRUE(valid == 0 || valid == 1);
                const ValidationResult state = record->state(variant);
                EXPECT_TRUE(state == ResultInvalid || state == ResultValid || state == ResultConflict);
            }
        }
        // The parts come after the single records: for a known model they rewrite the checksum
        // bytes, which would hide wrong checksums from the records.
        for (CommonPart* part : {&common, &flagged}) {
            const int valid = part->validate(&list);
            EXPECT_TRUE(valid == 0 || valid == 1);
            const ValidationResult state = part->state();
            EXPECT_TRUE(state == ResultInvalid || state == ResultValid || state == ResultConflict);
        }
        for (const ErrorItem& item : list.items()) EXPECT_TRUE(reportable.count(item.fieldId)) << item.fieldId;
    }
    EXPECT_TRUE(presenter.fatalInfos.empty());
}
