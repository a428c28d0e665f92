/*
 * Drives each codec class directly against the bytes of a code plug image: a test plants bytes and
 * reads them through a codec, or stores a value and inspects the bytes. The fixture owns the
 * CodePlug and the codecs are locals that hold a pointer to it, so both sides see one image.
 * Checks return a ValidationResult, and reported failures arrive as boxes in a RecordingPresenter.
 * FatalErrorTrap turns a fatal error into an exception that a test can catch.
 */
#include "model/FieldCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "model/CodePlug.h"
#include "model/ErrorList.h"
#include "tests/support/RecordingPresenter.h"

namespace {

// googletest builds a new fixture for each test, so tests can reuse offsets such as 30 without
// seeing each other's bytes.
class FieldCodecTest : public ::testing::Test {
protected:
    CodePlugImage& image() { return *plug.image(); }
    CodePlug plug;
};

// A codec whose limits come from elsewhere, as the rule codecs' do.
class NarrowedCodec : public ByteBitsCodec {
public:
    using ByteBitsCodec::ByteBitsCodec;
    // Replaces the limits in force but leaves the range given to the constructor alone, so a codec
    // can have 0..100 as its own range and 10..20 here.
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step, std::uint16_t) override {
        min = 10;
        max = 20;
        step = 2;
        return step;
    }
};

// The start value marks a getValue that wrote nothing: a test that expects -12345 proves that the
// output was left alone.
std::int32_t valueOf(FieldCodec& codec) {
    std::int32_t value = -12345;
    codec.getValue(value);
    return value;
}

}  // namespace

TEST_F(FieldCodecTest, RangeAndStepChecks) {
    ByteBitsCodec ranged(&plug, 30, TA, 5, 60, 1, 0xFF);
    // A step of -1 switches the step check off but keeps the range: 37 passes, 61 still fails.
    ByteBitsCodec anyValue(&plug, 30, TA, 5, 60, -1, 0xFF);
    ByteBitsCodec stepped(&plug, 30, TL, 10, 100, 10, 0xFF);
    struct Case {
        FieldCodec& codec;
        std::int32_t value;
        ValidationResult expected;
    };
    const Case cases[] = {
        {ranged, 4, ResultInvalid},    {ranged, 5, ResultValid},    {ranged, 60, ResultValid},
        {ranged, 61, ResultInvalid},   {ranged, -1, ResultInvalid}, {anyValue, 37, ResultValid},
        {anyValue, 61, ResultInvalid}, {stepped, 40, ResultValid},  {stepped, 45, ResultInvalid},
        {stepped, 100, ResultValid},
    };
    for (const Case& c : cases) EXPECT_EQ(c.codec.checkValue(c.value, 0), c.expected) << c.value;
}

// The order of the checks decides the result. 101 breaks both ranges and gives Invalid, while 9
// and 21 break just the narrowed one and give Conflict.
TEST_F(FieldCodecTest, LimitsFromElsewhereGiveConflict) {
    NarrowedCodec codec(&plug, 30, TA, 0, 100, 1, 0xFF);
    EXPECT_EQ(codec.checkValue(101, 0), ResultInvalid);  // own range first
    EXPECT_EQ(codec.checkValue(9, 0), ResultConflict);
    EXPECT_EQ(codec.checkValue(21, 0), ResultConflict);
    EXPECT_EQ(codec.checkValue(13, 0), ResultInvalid);  // off the step of the limits in force
    EXPECT_EQ(codec.checkValue(14, 0), ResultValid);
    // The default is the lower limit in force.
    codec.setDefault();
    EXPECT_EQ(image()[30], 10);
    EXPECT_EQ(codec.isValid(0), 1);
    // 11 lies within 10..20 but off the step of 2, so isValid applies the overridden limits to the
    // stored byte as well.
    image()[30] = 11;
    EXPECT_EQ(codec.isValid(0), 0);
}

TEST_F(FieldCodecTest, PlainLimitsAreTheOwnRange) {
    ByteBitsCodec codec(&plug, 30, TA, 5, 60, 3, 0xFF);
    std::int32_t min = 0, max = 0, step = 0;
    EXPECT_EQ(codec.getLimits(min, max, step, 0), 3);
    EXPECT_EQ(min, 5);
    EXPECT_EQ(max, 60);
    EXPECT_EQ(step, 3);
    codec.setDefault();
    EXPECT_EQ(image()[30], 5);
}

// The trap must exist before the constructor runs, as the constructor itself raises the error.
// ADD_FAILURE is reached just when no error came.
TEST_F(FieldCodecTest, MaskZeroIsFatal) {
    FatalErrorTrap trap;
    try {
        ByteBitsCodec codec(&plug, 30, TA, 0, 1, 1, 0);
        ADD_FAILURE();
    } catch (const FatalErrorRaised& e) {
        EXPECT_EQ(e.module, "c_code");
        EXPECT_EQ(e.line, 439);
    }
}

TEST_F(FieldCodecTest, ByteBitGroups) {
    // Mask 0x60 covers bits 5 and 6, so values move by 5: 0xFF reads as 0x60 >> 5 = 3, and 1 is
    // stored as 0x20.
    ByteBitsCodec codec(&plug, 30, TA, 0, 3, 1, 0x60);
    EXPECT_EQ(codec.shift(), 5);
    image()[30] = 0xFF;
    EXPECT_EQ(valueOf(codec), 3);
    image()[30] = 0x00;
    codec.setValue(1);
    EXPECT_EQ(image()[30], 0x20);
    codec.setValue(4);  // bits beyond the mask are dropped
    EXPECT_EQ(image()[30], 0x00);
    // 0x9F sets the bits outside the mask. Storing 2 adds 0x40 and gives 0xDF, so the neighbours
    // sharing the byte survive, as they do in clear().
    image()[30] = 0x9F;
    codec.setValue(2);
    EXPECT_EQ(image()[30], 0xDF);
    codec.clear();
    EXPECT_EQ(image()[30], 0x9F);
}

// For this field a set bit reads as 0. Clearing therefore sets the bit, 0x15 becoming 0x95, and
// storing 1 takes it away again.
TEST_F(FieldCodecTest, StandardToneIsStoredInverted) {
    ByteBitsCodec tone(&plug, 31, STANDARD_MPT1343_TONE, 0, 1, 1, 0x80);
    image()[31] = 0x00;
    EXPECT_EQ(valueOf(tone), 1);
    image()[31] = 0x80;
    EXPECT_EQ(valueOf(tone), 0);
    image()[31] = 0x15;
    tone.clear();
    EXPECT_EQ(image()[31], 0x95);
    tone.setValue(1);
    EXPECT_EQ(image()[31], 0x15);
}

TEST_F(FieldCodecTest, WordBitGroups) {
    WordBitsCodec whole(&plug, 40, TA, 0, 65535, 1, 0xFFFF);
    // The high byte comes first: 0x80, 0x01 is 0x8001 = 32769.
    image()[40] = 0x80;
    image()[41] = 0x01;
    EXPECT_EQ(valueOf(whole), 32769);

    WordBitsCodec low(&plug, 42, TA, 0, 1023, 1, 0x03FF);
    image()[42] = 0xFC;
    image()[43] = 0x05;
    EXPECT_EQ(valueOf(low), 5);
    // The top six bits belong to someone else and stay: 0xFC00 with 0x02AA gives 0xFEAA across the
    // two bytes.
    low.setValue(0x2AA);
    EXPECT_EQ(image()[42], 0xFE);
    EXPECT_EQ(image()[43], 0xAA);
    low.clear();
    EXPECT_EQ(image()[42], 0xFC);
    EXPECT_EQ(image()[43], 0x00);
}

// Reads leave the output as it was, writes are dropped, a text reads as empty and a checksum
// counts as wrong. The text at 965 starts inside the image, but its ten characters do not fit.
TEST_F(FieldCodecTest, PlacesOutsideTheImageAreNeverTouched) {
    // A word at the last byte would reach past the image.
    WordBitsCodec word(&plug, 969, TA, 0, 65535, 1, 0xFFFF);
    StringCodec text(&plug, 965, TA);
    ByteBitsCodec byte(&plug, 970, TA, 0, 255, 1, 0xFF);
    ChecksumCodec sum(&plug, 970, NO_FIELD, 900, 2000);
    EXPECT_EQ(valueOf(word), -12345);
    EXPECT_EQ(valueOf(byte), -12345);
    word.setValue(7);
    byte.setValue(7);
    text.setText("ABCDEFGHIJ");
    sum.update();
    // Byte 969 itself is inside, yet stays 0: a word that fits only in part is not half written.
    EXPECT_EQ(image()[969], 0x00);
    const char* shown = nullptr;
    text.getText(shown);
    EXPECT_STREQ(shown, "");
    EXPECT_EQ(sum.isValid(0), 0);

    // A codec without a code plug behaves the same.
    ByteBitsCodec orphan(nullptr, 30, TA, 0, 255, 1, 0xFF);
    EXPECT_EQ(valueOf(orphan), -12345);
    orphan.setValue(3);
}

TEST_F(FieldCodecTest, ChecksumOverAStretch) {
    ChecksumCodec sum(&plug, kNetworkChecksum);
    EXPECT_EQ(sum.fieldId(), NO_FIELD);
    EXPECT_EQ(sum.compute(), 0xAB);
    EXPECT_EQ(sum.isValid(0), 0);
    // The stored byte is not part of the summed stretch; otherwise writing it would change the sum
    // and the next isValid would fail.
    sum.update();
    EXPECT_EQ(image()[399], 0xAB);
    EXPECT_EQ(sum.isValid(0), 1);
    // The sum wraps at eight bits: 0xAB + 0x55 = 0x100, which leaves 0x00.
    image()[200] = 0x55;
    EXPECT_EQ(sum.compute(), 0x00);
    EXPECT_EQ(sum.isValid(0), 0);
    // checkValue and getValue go by the stored byte, still 0xAB, and not by the sum that compute()
    // now gives.
    EXPECT_EQ(sum.checkValue(0xAB, 0), ResultValid);
    EXPECT_EQ(sum.checkValue(0x00, 0), ResultInvalid);
    EXPECT_EQ(valueOf(sum), 0xAB);
}

TEST_F(FieldCodecTest, ChecksumValidityShowsNoMessage) {
    NumberedMessageTable table;
    RecordingPresenter presenter;
    ChecksumCodec sum(&plug, kCommonChecksum);
    EXPECT_EQ(sum.isValid(1), 0);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(FieldCodecTest, TenCharacterText) {
    StringCodec serial(&plug, 8, TA);
    for (unsigned i = 8; i < 18; ++i) image()[i] = 'x';
    serial.setText("AB");
    EXPECT_EQ(image()[8], 0x41);
    EXPECT_EQ(image()[9], 0x42);
    for (unsigned i = 10; i < 18; ++i) EXPECT_EQ(image()[i], 0x00);

    // Byte 18 follows the field. It must survive an overlong text, and it leaves no terminator
    // behind the tenth character, yet getText has to end there.
    image()[18] = 0x77;
    serial.setText("123456789012");
    EXPECT_EQ(std::memcmp(image().bytes + 8, "1234567890", 10), 0);
    EXPECT_EQ(image()[18], 0x77);
    const char* text = nullptr;
    serial.getText(text);
    EXPECT_STREQ(text, "1234567890");

    serial.setText(nullptr);
    serial.getText(text);
    EXPECT_STREQ(text, "");
    EXPECT_EQ(serial.checkText("any text at all", 0), ResultValid);
    EXPECT_EQ(serial.isValid(0), 1);
}

TEST_F(FieldCodecTest, ElevenMinus) {
    ElevenMinusCodec priority(&plug, 211, PREF_NDD_PRIORITY, 1, 8, 1, 0x0F);
    // The low four bits hold 11 minus the value: 3 reads as 8, and 1 is stored as 10, so 0xF3
    // becomes 0xFA.
    image()[211] = 0xF3;
    EXPECT_EQ(valueOf(priority), 8);
    priority.setValue(1);
    EXPECT_EQ(image()[211], 0xFA);
    EXPECT_EQ(valueOf(priority), 1);
    EXPECT_EQ(priority.isValid(0), 1);
    image()[211] = 0x00;  // shows 11
    EXPECT_EQ(priority.isValid(0), 0);
}

// The outputs start with distinct values, so a base method that wrote to one of them would show
// up.
TEST_F(FieldCodecTest, BareInterfaceAnswersInvalidAndLeavesOutputs) {
    FieldCodec bare(&plug, 0, TA);
    EXPECT_EQ(bare.fieldId(), TA);
    std::int32_t value = 99, min = 1, max = 2, step = 3;
    const char* text = "keep";
    bare.getValue(value);
    bare.getValueAt(value, 0, 0);
    bare.getText(text);
    bare.getTextAt(0, 0, text);
    bare.getLimitsAt(0, 0, min, max, step, 0);
    EXPECT_EQ(bare.getLimits(min, max, step, 0), 0);
    EXPECT_EQ(value, 99);
    EXPECT_STREQ(text, "keep");
    EXPECT_EQ(min + max + step, 6);
    EXPECT_EQ(bare.isValid(0), 0);
    EXPECT_EQ(bare.isValidAt(0, 0, 0), 0);
    EXPECT_EQ(bare.isColumnValid(0, 0), 0);
    EXPECT_EQ(bare.checkValue(0, 0), ResultInvalid);
    EXPECT_EQ(bare.checkValueAt(0, 0, 0, 0), ResultInvalid);
    EXPECT_EQ(bare.checkText("", 0), ResultInvalid);
    EXPECT_EQ(bare.checkTextAt("", 0, 0, 0), ResultInvalid);
    EXPECT_EQ(bare.checkPair(0, 0, 0), ResultInvalid);
}

TEST_F(FieldCodecTest, ReportFlagShowsTheResult) {
    NumberedMessageTable table;
    RecordingPresenter presenter;
    ByteBitsCodec codec(&plug, 30, TA, 5, 60, 1, 0xFF);
    EXPECT_EQ(codec.checkValue(30, 1), ResultValid);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(codec.checkValue(61, 0), ResultInvalid);
    EXPECT_TRUE(presenter.boxes.empty());
    EXPECT_EQ(codec.checkValue(61, 1), ResultInvalid);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "message 27");
    EXPECT_EQ(codec.isValid(1), 0);  // the stored 0 is out of range
    EXPECT_EQ(presenter.boxes.size(), 2u);
}
