// The conversions between stored values and what an edit window shows and
// takes: each kind's shown and stored forms.

#include <gtest/gtest.h>

#include "shell/forms/FieldConversions.h"

namespace forms {
namespace {

// Checks the conversions in both directions: a typed entry becomes the stored integer or text, and
// a stored value becomes what the window shows. An entry that cannot be stored gives a marker
// instead of a value: kRejectedEntry from the numeric conversions, "!" from the help call one.
// Several conversions take a field id, because the same entry is stored differently in different
// fields. The functions are called directly, without a window or a code plug.
TEST(FieldConversionsTest, FrequenciesTravelAsMegahertz) {
    EXPECT_EQ(hertzOfEntry(403.00625), 403'006'250);
    // Decimals such as 403.0055 have no exact binary form, so the product with 1,000,000 can land
    // just beside the whole number. The exact result needs rounding; cutting off could lose one
    // Hz.
    EXPECT_EQ(hertzOfEntry(403.0055), 403'005'500);
    EXPECT_EQ(hertzOfEntry(455.0123), 455'012'300);
    // The text has three decimals, so the last 250 Hz are not shown and reading the text back
    // would not give the stored value.
    EXPECT_EQ(megahertzText(403'006'250), "403.006 MHz");
    // Values a signed 32-bit Hz cannot hold reach the range check as out of range.
    EXPECT_EQ(hertzOfEntry(2147.483648), kRejectedEntry);
    EXPECT_EQ(hertzOfEntry(-2148.0), kRejectedEntry);
    // The limit has to be tested while the value is still a double: converting one this large to
    // an integer is undefined in C++.
    EXPECT_EQ(hertzOfEntry(1e300), kRejectedEntry);
}

TEST(FieldConversionsTest, IntegersWithAnOffsetOrASwitchedOffZero) {
    struct Case {
        FieldId id;
        std::int32_t entry;
        std::int32_t stored;
    };
    // The two dial fields store the entry less 2 (3 becomes 1). A 0 in the alarm duration or the
    // timeout timer is stored as -1, while 5 stays 5 and TA keeps its 0.
    const Case cases[] = {
        {TWO_THREE_DIGIT_INDIV_DIAL, 3, 1}, {TWO_THREE_DIGIT_GROUP_DIAL, 2, 0}, {EXTERNAL_ALARM_DURATION, 0, -1},
        {CONVENTIONAL_TIMEOUT_TIMER, 0, -1}, {CONVENTIONAL_TIMEOUT_TIMER, 5, 5}, {TA, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(storedInteger(c.id, c.entry), c.stored) << c.id;
        // The way back is checked for stored values from 0 up; the switched-off -1 is left out.
        if (c.stored >= 0) {
            EXPECT_EQ(shownInteger(c.id, c.stored), c.entry) << c.id;
        }
    }
    EXPECT_TRUE(raisesZeroMinimum(CLIMP));
    EXPECT_TRUE(raisesZeroMinimum(EXTERNAL_ALARM_DURATION));
    EXPECT_FALSE(raisesZeroMinimum(TA));
}

TEST(FieldConversionsTest, MinutesAndSeconds) {
    EXPECT_EQ(minSecText(779), "12:59");
    EXPECT_EQ(minSecText(60), "01:00");
    EXPECT_EQ(storedMinSec(CLIM, 12, 59), 779);
    // 12 * 60 + 59 gives the 779 above, but zero minutes and seconds depend on the field: -1 in
    // CLIM, 0 in TA.
    EXPECT_EQ(storedMinSec(CLIM, 0, 0), -1);
    EXPECT_EQ(storedMinSec(TA, 0, 0), 0);
}

TEST(FieldConversionsTest, BinaryAndHexadecimalDigits) {
    struct Case {
        const char* text;
        int base;
        std::int32_t value;
    };
    // One character outside the base rejects the whole text, be it the 2 in "102" or a trailing
    // blank. Ten F digits are 40 bits, more than the 32-bit result holds.
    const Case cases[] = {
        {"1010101", 2, 0x55}, {"", 2, 0}, {"102", 2, kRejectedEntry}, {"ff", 16, 255}, {"A0", 16, 160},
        {"G1", 16, kRejectedEntry}, {"1 ", 16, kRejectedEntry}, {"FFFFFFFFFF", 16, kRejectedEntry},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDigits(c.text, c.base), c.value) << c.text;
    EXPECT_EQ(digitsText(5, 2, 7), "0000101");
    // 0x1FF has nine one bits; the width of 8 limits the text to eight digits.
    EXPECT_EQ(digitsText(0x1FF, 2, 8), "11111111");
    EXPECT_EQ(digitsText(0x0A, 16, 2), "0A");
    EXPECT_EQ(digitCount(NETWORK_OPERATOR_ID_B, 2), 7);
    EXPECT_EQ(digitCount(RADIO_CONFIG_BYTE_2_B, 2), 8);
    EXPECT_EQ(digitCount(RADIO_CONFIG_BYTE_1, 16), 2);
}

TEST(FieldConversionsTest, ScaledDurations) {
    struct Case {
        FieldId id;
        double entry;
        std::int32_t stored;
    };
    // The entry times the field's divisor must be a whole number. With divisor 4, 0.25 gives 1 but
    // 0.3 gives 1.2 and is rejected; with divisor 10, 0.35 gives 3.5 and is rejected too.
    const Case cases[] = {
        {EMERGENCY_CALL_KEY_DELAY, 0.3, kRejectedEntry}, {EMERGENCY_CALL_KEY_DELAY, 0.25, 1},
        {NORMAL_CALL_KEY_DELAY, 2.5, 10}, {MAXIMUM_DTMF_TONE_DURATION, 0.075, 3},
        {NDD_SAMPLE_DURATION, 0.3, 3}, {NDD_SAMPLE_DURATION, 0.35, kRejectedEntry},
        {NDD_SAMPLE_DURATION, 1e12, kRejectedEntry},
    };
    for (const Case& c : cases) EXPECT_EQ(storedDuration(c.entry, durationDivisor(c.id)), c.stored) << c.entry;
    EXPECT_EQ(durationText(shownDuration(9, 4), 4), "2.25");
    EXPECT_EQ(durationText(shownDuration(3, 40), 40), "0.075");
    EXPECT_EQ(durationText(shownDuration(3, 10), 10), "0.3");
}

TEST(FieldConversionsTest, HelpCallIdKeepsItsPrefixOutOfSight) {
    EXPECT_EQ(storedHelpCallId("123"), "*9*123");
    EXPECT_EQ(shownHelpCallId("*9*123"), "123");
    // Numbers run from 1 to 8191, so 0 and 8192 are the nearest refused ones. A typed prefix is
    // refused as well, since storing adds it.
    for (const char* refused : {"", "0", "8192", "12345", "12a", "*9*1"}) EXPECT_EQ(storedHelpCallId(refused), "!") << refused;
    EXPECT_EQ(storedHelpCallId("8191"), "*9*8191");
}

TEST(FieldConversionsTest, ComputedOwnIdentByPlanAndBlock) {
    struct Case {
        OwnIdentInputs in;
        std::int16_t ident;
    };
    // The expected values keep the terms of the calculation: 21 * 405 + 905 - 8604 is 806. In the
    // last two cases the fourth input alone changes the amount taken off from 20 to 200, so 202
    // becomes 22.
    const Case cases[] = {
        {{4, 20, 200, 0, 0, 0, 0}, 1},           // b = 6
        {{4, 20, 200, 0, 10, 10, 10}, 1},        // b = 1, even fleet
        {{4, 21, 905, 0, 10, 10, 10}, 21 * 405 + 905 - 8604},  // b = 1, odd fleet
        {{4, 21, 300, 0, 10, 10, 10}, 0},        // odd fleet, not a group
        {{4, 30, 905, 0, 5, 10, 10}, 405 * 10 + 354 + 905 - 899},  // b = 2 group
        {{3, 2001, 220, 0, 0, 0, 0}, 2 + 220 - 20},
        {{3, 2001, 220, 1, 0, 0, 0}, 2 + 220 - 200},
    };
    for (const Case& c : cases) EXPECT_EQ(computedOwnIdent(c.in), c.ident) << c.in.fleet << "/" << c.in.unit;
    EXPECT_EQ(computedOwnPrefix(327), 127);
}

}  // namespace
}  // namespace forms
