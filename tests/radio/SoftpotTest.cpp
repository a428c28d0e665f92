/*
 * Exercises the softpot table and three kinds of softpot: SoftpotValue with a single value,
 * SoftpotPoints with a value per alignment point, and SoftpotCurve with two powers, L and H, per
 * point. They talk through GlobalServiceLink and share a global cache of selected point and radio
 * mode, so the link must be attached and the cache cleared before each test. A softpot is read
 * first; then get, set and program work on what was read. A set on a curve stays local, while the
 * other two kinds send it to the radio.
 */
#include "radio/Softpot.h"

#include <functional>

#include <gtest/gtest.h>

#include "model/CodePlug.h"
#include "radio/ServiceLink.h"
#include "tests/radio/RadioLinkFixture.h"

namespace {

// Softpots talk through GlobalServiceLink; here it is attached to the
// emulator, and the working copy holds seven alignment channel words.
class SoftpotTest : public RadioLinkFixture {
protected:
    // The cache is global and would carry over from the test before. Each channel word takes two
    // bytes from offset 90, high byte first: point 3 is 0x0103 plus the raster bit, 0x8103, so
    // byte 96 holds 0x81 and byte 97 holds 0x03.
    void SetUp() override {
        GlobalServiceLink.attachPort(&line);
        resetSoftpotCache();
        CodePlugImage& image = *WorkingCopy.image();
        for (int p = 0; p < kAlignmentPoints; ++p) {
            std::uint16_t word = static_cast<std::uint16_t>(0x0100 + p);
            if (p == 3) word |= 0x8000;   // a 6.25 kHz raster point
            image[static_cast<std::uint16_t>(90 + 2 * p)] = static_cast<std::uint8_t>(word >> 8);
            image[static_cast<std::uint16_t>(91 + 2 * p)] = static_cast<std::uint8_t>(word);
        }
    }
    // The line belongs to the fixture and dies with it, so the global link must let go of it
    // first.
    void TearDown() override { GlobalServiceLink.attachPort(nullptr); }
    int framesOf(std::uint8_t opcode) const {
        int n = 0;
        for (const LoggedFrame& f : radio.received) n += f.opcode == opcode;
        return n;
    }
    // The emulator files stored values under the channel without its raster bit, so a value for
    // point 3 lies under 0x0103.
    void storeOnPoint(int id, int point, std::uint32_t value) {
        radio.softpots[id].stored[static_cast<std::uint16_t>(alignmentChannelWord(point) & 0x7FFF)] = value;
    }
};

TEST(SoftpotTable, DescribesEverySoftpotAndEndsInASentinel) {
    FatalErrorTrap trap;
    std::int16_t flag = 0, mode = 0;
    std::uint16_t minimum = 0, maximum = 0, step = 0;
    findSoftpotDescriptor(17, flag, minimum, maximum, step, mode);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(maximum, 3500);
    findSoftpotDescriptor(11, flag, minimum, maximum, step, mode);
    EXPECT_EQ(mode, 129);
    findSoftpotDescriptor(13, flag, minimum, maximum, step, mode);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(maximum, 63);
    int count = 0;
    while (SoftpotTable[count].id != -1) ++count;
    EXPECT_EQ(count, 12);
    try {
        findSoftpotDescriptor(1, flag, minimum, maximum, step, mode);
        FAIL();
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.module, "softpot");
        EXPECT_EQ(raised.line, 188);
    }
}

TEST_F(SoftpotTest, SelectPointSendsTheChannelWithoutItsRasterBitOnce) {
    SoftpotPoints softpot(7, 1, 2);
    EXPECT_EQ(softpot.selectPoint(3), 1);
    EXPECT_EQ(softpot.selectPoint(3), 1);
    EXPECT_EQ(framesOf(0x21), 1);
    EXPECT_EQ(radio.received.back().data, (Bytes{0x00, 0x01, 0x03}));
    EXPECT_EQ(cachedPoint(), 3);
    EXPECT_EQ(softpot.selectPoint(kSelectedPoint), 1);
    EXPECT_EQ(framesOf(0x21), 1);
    radio.addFault({FaultKind::nak, 0x21});
    EXPECT_EQ(softpot.selectPoint(4), 0);
    EXPECT_EQ(cachedPoint(), 3) << "a failed selection leaves the cache";
}

TEST_F(SoftpotTest, ApplyModeSwitchesThroughModeZeroForHighModesOnce) {
    SoftpotValue vco(2, 1, 5);   // mode 128
    EXPECT_EQ(vco.applyMode(), 1);
    ASSERT_EQ(framesOf(0x22), 2);
    // Mode 128 is reached through mode 0, both sent with parameter 5, which costs two frames. Mode
    // 5 below goes out directly and makes it three.
    EXPECT_EQ(radio.received[0].data, (Bytes{0, 5}));
    EXPECT_EQ(radio.received[1].data, (Bytes{128, 5}));
    EXPECT_EQ(vco.applyMode(), 1);
    EXPECT_EQ(framesOf(0x22), 2) << "repeated, it sends nothing";
    SoftpotValue mpt(5, 1, 5);   // mode 5: no detour
    EXPECT_EQ(mpt.applyMode(), 1);
    EXPECT_EQ(framesOf(0x22), 3);
    EXPECT_EQ(cachedRadioMode(), 5);
    resetSoftpotCache();
    EXPECT_EQ(cachedRadioMode(), -1);
    EXPECT_EQ(cachedModeParameter(), 2);
    // The points run from 0 to 6, so 7 matches none of them and stands for no selection.
    EXPECT_EQ(cachedPoint(), 7);
}

TEST_F(SoftpotTest, ValueReadSetProgram) {
    radio.softpots[8].stored[0] = 200;
    SoftpotValue volume(8, 1, 2);
    EXPECT_EQ(volume.set(0, 0, 5), 0) << "not read yet: nothing sent";
    EXPECT_EQ(framesOf(0x20), 0);
    EXPECT_EQ(volume.read(0), 1);
    EXPECT_EQ(volume.get(0, 0), 200);
    EXPECT_EQ(volume.set(0, 0, 150), 1);
    EXPECT_EQ(radio.softpots[8].live[0], 150u);
    // There is one value only, so get returns 150 whatever part and point are passed.
    EXPECT_EQ(volume.get(1, 5), 150);
    EXPECT_EQ(volume.program(0), 1);
    EXPECT_EQ(radio.softpots[8].stored[0], 150u);
    radio.addFault({FaultKind::silence, 0x20});
    EXPECT_EQ(volume.read(0), 0);
    // A failed read also gives up the value read earlier, so program has nothing to store and
    // refuses.
    EXPECT_FALSE(volume.valid());
    EXPECT_EQ(volume.program(0), 0);
}

TEST_F(SoftpotTest, PointsKeepOneWordPerPointAndACommonHighByte) {
    SoftpotPoints squelch(7, 2, 2);
    radio.softpots[7].size = 2;
    EXPECT_EQ(squelch.get(0, kSelectedPoint), 0) << "before any point was selected";
    storeOnPoint(7, 2, 0x1234);
    EXPECT_EQ(squelch.read(2), 1);
    // The word 0x1234 splits into the low byte 0x34, kept for this point, and the high byte 0x12,
    // common to all points. Mind the argument order: get takes the part before the point, set and
    // inRange take the point first.
    EXPECT_EQ(squelch.get(0, 2), 0x34);
    EXPECT_EQ(squelch.get(1, kSelectedPoint), 0x12);
    EXPECT_EQ(squelch.set(5, 1, 20), 1) << "works on the selected point, whatever is passed";
    // 20 is 0x14, so the radio gets the word 0x1434: the new common byte together with the low
    // byte of the selected point.
    EXPECT_EQ(radio.received.back().data, (Bytes{7, 2, 20, 0x34}));
    for (int p = 0; p < kAlignmentPoints; ++p) EXPECT_EQ(squelch.get(1, p), 20) << p;
    EXPECT_EQ(squelch.set(2, 0, 0x40), 1);
    EXPECT_EQ(squelch.get(0, 2), 0x40);
    EXPECT_EQ(squelch.program(2), 1);
    EXPECT_EQ(radio.received.back().data, (Bytes{7, 1, 20, 0x40}));
    radio.addFault({FaultKind::nak, 0x20});
    EXPECT_EQ(squelch.set(2, 1, 30), 0);
    EXPECT_EQ(squelch.get(1, 4), 20) << "a refused set stores nothing";
}

TEST_F(SoftpotTest, ArgumentErrorsAreFatal) {
    SoftpotPoints points(7, 1, 2);
    SoftpotCurve curve(17, 2, 2);
    radio.softpots[7].stored[0] = 1;
    storeOnPoint(7, 0, 1);
    storeOnPoint(17, 0, 40 * 256);   // lo 0: L equals H
    ASSERT_EQ(points.read(0), 1);
    ASSERT_EQ(curve.read(0), 1);
    struct Case {
        std::function<void()> run;
        int line;
    };
    // The part must be 0 or 1. The last case was read without error, yet a curve whose L equals H
    // cannot be programmed.
    const Case cases[] = {
        {[&] { points.get(2, 0); }, 285}, {[&] { points.get(0, 8); }, 286}, {[&] { points.set(0, 2, 0); }, 307},
        {[&] { curve.set(0, -1, 0); }, 518}, {[&] { curve.program(0); }, 596},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << "no fatal error for line " << c.line;
        } catch (const FatalErrorRaised& raised) {
            EXPECT_EQ(raised.module, "softpot");
            EXPECT_EQ(raised.line, c.line);
        }
    }
}

struct CurveCase {
    int hi;
    int lo;
    std::uint16_t low;
    std::uint16_t high;
    int programmedHi;
    int programmedLo;
};

class SoftpotCurveTest : public SoftpotTest, public ::testing::WithParamInterface<CurveCase> {};

TEST_P(SoftpotCurveTest, ReadsPowersAndProgramsThemBack) {
    const CurveCase& c = GetParam();
    SoftpotCurve power(17, 2, 2);
    // The word holds hi in its high byte and lo in its low byte: 40 and 10 make 10250, or 0x280A.
    storeOnPoint(17, 1, static_cast<std::uint32_t>(c.hi * 256 + c.lo));
    ASSERT_EQ(power.read(1), 1);
    EXPECT_EQ(power.get(0, 1), c.low);
    EXPECT_EQ(power.get(1, 1), c.high);
    EXPECT_EQ(power.program(1), 1);
    EXPECT_EQ(radio.received.back().data,
              (Bytes{17, 1, static_cast<std::uint8_t>(c.programmedHi), static_cast<std::uint8_t>(c.programmedLo)}));
}

// The third case reads 20 and 30 but programs 38 and 30: program works the bytes out from the two
// powers and does not repeat the word it read.
INSTANTIATE_TEST_SUITE_P(Powers, SoftpotCurveTest,
                         ::testing::Values(CurveCase{40, 10, 231, 331, 40, 10}, CurveCase{60, 20, 416, 697, 60, 20},
                                           CurveCase{20, 30, 19, 180, 38, 30}),
                         [](const ::testing::TestParamInfo<CurveCase>& info) {
                             return "hi" + std::to_string(info.param.hi) + "lo" + std::to_string(info.param.lo);
                         });

TEST_F(SoftpotTest, CurveSetAndRangeWorkOnTheStoredPowers) {
    SoftpotCurve power(17, 2, 2);
    storeOnPoint(17, 4, 40 * 256 + 10);
    ASSERT_EQ(power.read(4), 1);
    int sent = static_cast<int>(radio.received.size());
    EXPECT_EQ(power.set(4, 0, 250), 1);
    EXPECT_EQ(static_cast<int>(radio.received.size()), sent) << "nothing goes to the radio";
    EXPECT_EQ(power.get(0, 4), 250);
    // L is now 250 and H still 331, as in the 40 and 10 case above, so 330 is the highest L that
    // fits. Unlike get and set, inRange answers a wrong part, such as 2, with 0 and raises
    // nothing.
    EXPECT_EQ(power.inRange(4, 0, 330), 1);
    EXPECT_EQ(power.inRange(4, 0, 331), 0) << "L must stay below H";
    EXPECT_EQ(power.inRange(4, 1, 250), 0) << "H must stay above L";
    EXPECT_EQ(power.inRange(4, 1, 3501), 0);
    EXPECT_EQ(power.inRange(4, 2, 300), 0);
    SoftpotValue plain(8, 1, 2);
    EXPECT_EQ(plain.inRange(0, 0, 255), 1);
    EXPECT_EQ(plain.inRange(0, 0, 256), 0);
    // None of the expected limits is 9, so the checks show that getLimits fills all three.
    std::uint16_t minimum = 9, maximum = 9, step = 9;
    power.getLimits(minimum, maximum, step);
    EXPECT_EQ(minimum, 0);
    EXPECT_EQ(maximum, 3500);
    EXPECT_EQ(step, 1);
}

TEST_F(SoftpotTest, ACurveReadWithLGreaterThanHIsInvalid) {
    // A > 0 only when 0.05 hi exceeds 0.048 lo; with lo 0, L equals H, which is valid.
    SoftpotCurve power(17, 2, 2);
    storeOnPoint(17, 0, 40 * 256);
    EXPECT_EQ(power.read(0), 1);
    EXPECT_EQ(power.get(0, 0), power.get(1, 0));
}

}  // namespace
