/*
 * Checks how header bytes of a code plug choose a layout number, and how that number joins the
 * edition mode and the model's flags in a 32-bit restriction mask. setHeader writes the bytes that
 * codePlugLayoutVersion reads. restrictionMaskFor is tried on values given directly, then
 * computeRestrictionMask on a whole code plug, where the model counts only while the personality
 * part is both present and valid. The last test works on the global WorkingCopy and
 * RestrictionMask, so it saves the image and the part's flags first and puts them back at the end.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/LayoutVersion.h"
#include "model/ModelTable.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// Packs the model code high byte first into bytes 6 and 7, and the version into byte 18 with the
// major number in the top three bits and the minor in the low five: version 2.1 becomes 0x41. A
// minor above 31 would spill into the major number. The image must exist, which the tests assert
// beforehand.
void setHeader(CodePlug& plug, std::uint16_t modelCode, int major, int minor) {
    CodePlugImage& image = *plug.image();
    image[6] = static_cast<std::uint8_t>(modelCode >> 8);
    image[7] = static_cast<std::uint8_t>(modelCode & 0xFF);
    image[18] = static_cast<std::uint8_t>((major << 5) | minor);
}

struct LayoutCase {
    std::uint16_t modelCode;
    int major;
    int minor;
    int layout;
};

class LayoutVersion : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(LayoutVersion, FollowsFamilyAndVersionBytes) {
    CodePlug plug;
    CodePlugParts parts(plug);
    ASSERT_NE(plug.image(), nullptr);
    const LayoutCase& c = GetParam();
    setHeader(plug, c.modelCode, c.major, c.minor);
    EXPECT_EQ(codePlugLayoutVersion(plug), c.layout);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutVersion,
    ::testing::Values(
        // Family 4: bit 1 of the low byte alone decides, whatever the version byte.
        LayoutCase{0x0401, 0, 0, 0}, LayoutCase{0x0400, 7, 31, 0}, LayoutCase{0x0402, 0, 0, 1},
        LayoutCase{0x04FF, 2, 1, 1}, LayoutCase{0x04FD, 1, 0, 0},
        // Family 5 by major and minor version.
        LayoutCase{0x0504, 1, 0, 2}, LayoutCase{0x0504, 1, 31, 2}, LayoutCase{0x0504, 2, 0, 3},
        LayoutCase{0x0504, 2, 1, 4}, LayoutCase{0x0504, 2, 2, 5}, LayoutCase{0x0504, 2, 31, 5},
        LayoutCase{0x0504, 0, 0, 6}, LayoutCase{0x0504, 3, 0, 6}, LayoutCase{0x0504, 7, 2, 6},
        // Everything else.
        LayoutCase{0x0600, 1, 0, 6}, LayoutCase{0x0602, 2, 1, 6}, LayoutCase{0x0000, 2, 1, 6},
        LayoutCase{0xFFFF, 1, 0, 6}, LayoutCase{0x0304, 2, 0, 6}));

// Starts from a copy of the default record, so only the code and the three flags can influence the
// mask. The record need not be in the model table, which lets flag A be tried although the table's
// records have it clear.
ModelRecord modelWithFlags(std::uint16_t code, std::uint16_t a, std::uint16_t b, std::uint16_t c) {
    ModelRecord model = DefaultModelRecord;
    model.modelCode = code;
    model.flagA = a;
    model.flagB = b;
    model.flagC = c;
    return model;
}

TEST(RestrictionMaskBits, EditionModelAndLayoutBitsInTheHighWord) {
    struct Case {
        EditionMode mode;
        ModelRecord model;
        int layout;
        std::uint32_t mask;
    };
    // Each mask is a sum of independent bits. For 0x042D with flags B and C in layout 1, Dealer
    // gives 0x80000000, a clear flag A 0x08000000, flag B 0x02000000, flag C 0x04000000, the model
    // code 0x00400000 and the layout 0x00080000, together 0x8E480000. A set flag A gives
    // 0x10000000 in place of 0x08000000. Layouts 3 and 5 add nothing, and layout 6 adds the bits
    // of layouts 0, 1 and 2 together.
    const Case cases[] = {
        {EditionMode::Dealer, DefaultModelRecord, 3, 0x88000000u},
        {EditionMode::Radio, DefaultModelRecord, 5, 0x88000000u},
        {EditionMode::Network, DefaultModelRecord, 0, 0x28200000u},
        {EditionMode::CustomerRadio, DefaultModelRecord, 1, 0x48080000u},
        {EditionMode::Dealer, modelWithFlags(0x0504, 1, 0, 0), 2, 0x90100000u},
        {EditionMode::Dealer, modelWithFlags(0x0505, 0, 1, 0), 4, 0x8A040000u},
        {EditionMode::Dealer, modelWithFlags(0x0505, 0, 0, 1), 6, 0x8C380000u},
        {EditionMode::Dealer, modelWithFlags(0x042C, 0, 0, 0), 0, 0x88600000u},
        {EditionMode::Dealer, modelWithFlags(0x042D, 0, 1, 1), 1, 0x8E480000u},
        {EditionMode::Dealer, modelWithFlags(0x0436, 0, 0, 0), 6, 0x88780000u},
        {EditionMode::Dealer, modelWithFlags(0x0437, 0, 0, 0), 3, 0x88400000u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model.modelCode);
        SCOPED_TRACE(c.layout);
        std::uint32_t mask = restrictionMaskFor(c.mode, c.model, c.layout);
        EXPECT_EQ(mask, c.mask) << std::hex << mask;
        EXPECT_EQ(mask & 0xFFFF, 0u);
    }
}

// The trap turns the fatal error into an exception, so FAIL is reached only if the call returns.
// Module and line are compared literally and must stay as they are when the reporting code moves.
TEST(RestrictionMaskBits, AnUnknownEditionModeIsFatal) {
    FatalErrorTrap trap;
    try {
        restrictionMaskFor(static_cast<EditionMode>(4), DefaultModelRecord, 0);
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.module, "c_main");
        EXPECT_EQ(raised.line, 1469);
    }
}

class RestrictionOfACodePlug : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_NE(plug.image(), nullptr); }
    void personalityState(std::uint16_t present, std::uint16_t valid) {
        setPartPresent(present, &personality, EditionMode::Dealer);
        personality.setValid(valid);
    }

    // Declaration order matters: parts is built on plug and attaches itself there, and personality
    // refers into parts.
    CodePlug plug;
    CodePlugParts parts{plug};
    PersonalityPart& personality = parts.personality();
};

TEST_F(RestrictionOfACodePlug, AValidPersonalityBringsItsModelsFlags) {
    const ModelRecord& model = findModelByCode(0x042D);
    ASSERT_TRUE(isKnownModel(model));
    ASSERT_TRUE(model.flagB && model.flagC && !model.flagA);
    setHeader(plug, 0x042D, 0, 0);  // family 4, bit 1 clear: layout 0
    personalityState(1, 1);
    EXPECT_EQ(&restrictionModelRecord(plug), &model);
    EXPECT_EQ(computeRestrictionMask(EditionMode::Dealer, plug), 0x8E600000u);
    EXPECT_EQ(computeRestrictionMask(EditionMode::Network, plug), 0x2E600000u);
}

TEST_F(RestrictionOfACodePlug, AnAbsentOrInvalidPersonalityTakesTheDefaultRecord) {
    setHeader(plug, 0x042D, 0, 0);
    // The two flags are independent, and one alone is not enough. The header still says 0x042D,
    // which gives layout 0 and its bit 0x00200000, but the bits for flags B and C and the
    // 0x00400000 of that model code are gone.
    for (auto [present, valid] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}}) {
        personalityState(static_cast<std::uint16_t>(present), static_cast<std::uint16_t>(valid));
        EXPECT_EQ(&restrictionModelRecord(plug), &findModelByCode(0xFFFF));
        // Flag A clear and nothing else of the model; the layout bits still apply.
        EXPECT_EQ(computeRestrictionMask(EditionMode::Dealer, plug), 0x88200000u);
    }
    // A detached part counts like an invalid one here and raises no fatal error.
    plug.attachParts(&parts.common(), &parts.network(), nullptr);
    EXPECT_EQ(computeRestrictionMask(EditionMode::Dealer, plug), 0x88200000u);
}

TEST_F(RestrictionOfACodePlug, LayoutFiveSetsNoLayoutBitAndMajorThreeIsLayoutSix) {
    personalityState(1, 1);
    setHeader(plug, 0x0504, 2, 2);
    // 0x003F0000 covers the layout bits and leaves out 0x00400000, which comes from the model
    // code.
    EXPECT_EQ(computeRestrictionMask(EditionMode::Dealer, plug) & 0x003F0000u, 0u);
    setHeader(plug, 0x0504, 3, 0);
    EXPECT_EQ(computeRestrictionMask(EditionMode::Dealer, plug) & 0x003F0000u, 0x00380000u);
}

// The program's own mask follows the working copy in the edition the tests link (dealer).
TEST(ProgramRestrictionMask, IsRecomputedFromTheWorkingCopy) {
    ASSERT_NE(WorkingCopy.image(), nullptr);
    attachProgramCodePlugParts();
    CodePlugImage saved = *WorkingCopy.image();
    CodePlugPart& personality = *WorkingCopy.personalityPart();
    // setPartPresent hands back the former flag, which is needed for the restore below.
    const std::uint16_t savedPresent = setPartPresent(1, &personality, EditionMode::Dealer);
    const std::uint16_t savedValid = personality.valid();
    personality.setValid(1);

    setHeader(WorkingCopy, 0x0505, 2, 1);
    EXPECT_EQ(codePlugLayoutVersion(), 4);
    // RestrictionMask is a stored result, so it is recomputed after each header change before it
    // is compared.
    recomputeRestrictionMask();
    EXPECT_EQ(RestrictionMask, 0x8E040000u);
    setHeader(WorkingCopy, 0x0402, 0, 0);
    EXPECT_EQ(codePlugLayoutVersion(), 1);
    recomputeRestrictionMask();
    EXPECT_EQ(RestrictionMask, 0x88080000u);

    setPartPresent(savedPresent, &personality, EditionMode::Dealer);
    personality.setValid(savedValid);
    *WorkingCopy.image() = saved;
}

}  // namespace
