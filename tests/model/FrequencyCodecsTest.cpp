/*
 * Checks how frequencies are snapped to a raster, packed into 16-bit words of a code plug image,
 * and judged valid or not. The fixture writes raw words for the model, the frequency base and a
 * channel straight into the image, and the codecs under test then read or change that same image.
 * FrequencyCodec keeps a cached value that reaches the image only through encode, while the base
 * and base-scaled codecs work on the image directly. A stored frequency is a step count from the
 * base, so a test sets the base before it encodes, decodes or checks against it. Checking a new
 * base puts it in force for a moment, asks the linked tables about their frequency columns, and
 * then restores the old one.
 */
#include "model/FrequencyCodecs.h"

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

// A frequency table column: answers as told and remembers the frequency
// base in force when it was asked.
class StubTable : public FieldCodec {
public:
    StubTable(CodePlug* owner, FieldId id) : FieldCodec(owner, 0, id) {}
    int isColumnValid(std::int32_t column, std::uint16_t report) override
    {
        // The four records are made before the answer is chosen, so a column that fails is logged
        // just like one that passes. Entry n of each list belongs to the same call.
        asked.push_back(column);
        // Read during the call, because the base under trial is in force only while the tables are
        // being asked. Afterwards the image holds the old base again.
        basesSeen.push_back(frequencyBaseOf(owner()));
        reports.push_back(report);
        // Captures whether causes are being collected at this moment. The base check switches
        // collecting off around its questions, and only a look from inside the call can show that.
        collecting.push_back(DependencyList.isCollecting());
        for (std::int32_t bad : failing)
            if (bad == column)
                return 0;
        return 1;
    }
    // Columns that answer 0. Empty by default, so a fresh stub accepts whatever column it is asked
    // about.
    std::vector<std::int32_t> failing;
    std::vector<std::int32_t> asked;
    std::vector<std::int32_t> basesSeen;
    std::vector<std::uint16_t> reports;
    std::vector<std::uint16_t> collecting;
};

class FrequencyFixture : public ConflictBoxFixture {
protected:
    // Words are stored high byte first. The codecs read the same order, so 0x8010 puts 0x80 at the
    // given address and 0x10 after it.
    void setWord(std::uint16_t at, std::uint16_t word)
    {
        (*plug.image())[at] = static_cast<std::uint8_t>(word >> 8);
        (*plug.image())[static_cast<std::uint16_t>(at + 1)] = static_cast<std::uint8_t>(word);
    }
    std::uint16_t word(std::uint16_t at) const
    {
        return static_cast<std::uint16_t>((*plug.image())[at] << 8 | (*plug.image())[static_cast<std::uint16_t>(at + 1)]);
    }
    void setModel(std::uint16_t code) { setWord(6, code); }
    // The base is kept in steps of 25 kHz, so 375 MHz becomes word 15000. The division truncates:
    // pass whole multiples of 25 kHz, or the base in force will be lower than the one written in
    // the test.
    void setBase(std::int32_t hz) { setWord(85, static_cast<std::uint16_t>(hz / 25000)); }
    void setConventionalMode(int mode)
    {
        std::uint8_t& byte = (*plug.image())[193];
        // The mode occupies bits 5 and 6, and the other bits of the byte are kept. Mode 3 sets
        // 0x60 and mode 2 sets 0x40; a mode above 3 would spill into bit 7, since it is not
        // masked.
        byte = static_cast<std::uint8_t>((byte & ~0x60) | (mode << 5));
    }
    CommonPart& common = parts.common();
    // Address of the channel word used by most tests. The word takes this byte and the next one.
    static constexpr std::uint16_t kWordAt = 309;
};

// ---------------------------------------------------------------------------
// Rasters and channel words

TEST(FrequencyRaster, SnapsToTheNearerRaster)
{
    struct Case {
        std::int32_t entered, snapped;
    };
    const Case cases[] = {
        {403'006'000, 403'006'250},  // 250 Hz from 6.25 kHz, 1000 Hz from 5 kHz
        {403'005'625, 403'005'000},  // a tie goes to 5 kHz
        {403'002'500, 403'005'000},  // halves go up
        {403'000'000, 403'000'000},  // on both rasters
        {403'012'000, 403'012'500},
        {0, 0},
        {-2'500, 0},
        {-5'900, -6'250},
        {2'147'483'647, 2'147'481'250},  // the 5 kHz multiple would not fit
        {-2'147'483'647 - 1, -2'147'481'250},
    };
    // The entered value is printed on failure, since the loop would otherwise not show which row
    // broke.
    for (const Case& c : cases)
        EXPECT_EQ(snapToRaster(c.entered), c.snapped) << c.entered;
}

TEST(FrequencyRaster, ChannelWordsFitOrAreRefused)
{
    // A starting pattern that no successful call below produces, so a word left untouched can be
    // told from one that was written.
    std::uint16_t word = 0xABCD;
    // The top bit of the word selects the raster and the low 15 bits count steps. 100 kHz above
    // the base is 20 steps of 5 kHz or 16 of 6.25 kHz; the 5 kHz form wins, giving 0x0014 rather
    // than 0x8010.
    EXPECT_TRUE(channelWordFor(375'100'000, 375'000'000, word));
    EXPECT_EQ(word, 0x0014);
    // 6250 Hz is not a multiple of 5 kHz, so the top bit is set and the count is 1.
    EXPECT_TRUE(channelWordFor(375'006'250, 375'000'000, word));
    EXPECT_EQ(word, 0x8001);
    EXPECT_TRUE(channelWordFor(375'000'000 + 32767 * 5000, 375'000'000, word));
    EXPECT_EQ(word, 0x7FFF);
    EXPECT_TRUE(channelWordFor(375'000'000 + 32767 * 6250, 375'000'000, word));
    EXPECT_EQ(word, 0xFFFF);

    word = 0xABCD;
    // 32768 steps need a sixteenth bit, which is the raster flag. The offset of 163'840'000 Hz is
    // not a multiple of 6.25 kHz either, so neither form can hold it.
    EXPECT_FALSE(channelWordFor(375'000'000 + 32768 * 5000, 375'000'000, word));
    EXPECT_FALSE(channelWordFor(374'995'000, 375'000'000, word));
    // From a base of 0 the count would be 80600 steps of 5 kHz or 64480 of 6.25 kHz, both above
    // 32767.
    EXPECT_FALSE(channelWordFor(403'000'000, 0, word));
    // The three refusals must leave the output argument as it was.
    EXPECT_EQ(word, 0xABCD);

    EXPECT_EQ(frequencyOfChannelWord(0x8010, 375'000'000), 375'100'000);
    EXPECT_EQ(frequencyOfChannelWord(0x0010, 375'000'000), 375'080'000);
    // The highest base combined with the highest count gives 1'023'968'750 Hz, which still fits a
    // signed 32-bit value.
    EXPECT_EQ(frequencyOfChannelWord(0xFFFF, 819'175'000), 819'175'000 + 32767 * 6250);
}

// ---------------------------------------------------------------------------
// FrequencyCodec

TEST_F(FrequencyFixture, DecodeAndEncodeGoThroughTheBase)
{
    setBase(375'000'000);
    FrequencyCodec codec(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);

    // Top bit set and count 16: 16 * 6250 = 100 kHz above the base. The same count without the top
    // bit, used next, gives 16 * 5000 = 80 kHz.
    setWord(kWordAt, 0x8010);
    codec.decode();
    std::int32_t value = 0;
    codec.getValue(value);
    EXPECT_EQ(value, 375'100'000);

    setWord(kWordAt, 0x0010);
    codec.decode();
    codec.getValue(value);
    EXPECT_EQ(value, 375'080'000);

    // On both rasters, so stored on the 5 kHz one.
    codec.setValue(375'100'000);
    codec.encode();
    EXPECT_EQ(word(kWordAt), 0x0014);

    // 106'250 Hz above the base is 17 steps of 6.25 kHz and 21.25 of 5 kHz, so only the 6.25 kHz
    // form is exact.
    codec.setValue(375'106'250);
    codec.encode();
    EXPECT_EQ(word(kWordAt), 0x8011);

    // setValue snaps into the cache only.
    setWord(kWordAt, 0x1234);
    codec.setValue(403'006'000);
    EXPECT_EQ(word(kWordAt), 0x1234);
    codec.getValue(value);
    EXPECT_EQ(value, 403'006'250);

    // clear zeroes the word and keeps the cache.
    codec.clear();
    EXPECT_EQ(word(kWordAt), 0);
    codec.getValue(value);
    EXPECT_EQ(value, 403'006'250);
}

TEST_F(FrequencyFixture, EncodeNeverWrapsAFrequencyIntoTheWord)
{
    setBase(375'000'000);
    FrequencyCodec codec(&plug, kWordAt, CHANNEL_FREQ_TX, FrequencyCodec::Transmit);
    // One step below the base, one step above the 15-bit count, and far beyond it. Stored
    // unchecked, the second would become 0x8000, which reads back as zero steps of 6.25 kHz, that
    // is, the base itself.
    for (std::int32_t unstorable : {374'995'000, 375'000'000 + 32768 * 5000, 901'000'000}) {
        setWord(kWordAt, 0x0123);
        codec.setValue(unstorable);
        codec.encode();
        EXPECT_EQ(word(kWordAt), 0x0123) << unstorable;
    }
}

TEST_F(FrequencyFixture, CheckWithoutAKnownModelAcceptsTheWholeBand)
{
    FrequencyCodec codec(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    setModel(0x0430);
    // Outside 63 to 901 MHz the result is ResultInvalid, whatever the model. ResultConflict is
    // kept for values that another setting, such as model or base, rules out.
    EXPECT_EQ(codec.checkValue(63'000'000, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(901'000'000, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(62'995'000, 0), ResultInvalid);
    EXPECT_EQ(codec.checkValue(901'005'000, 0), ResultInvalid);
    EXPECT_EQ(codec.checkValue(403'001'000, 0), ResultOffRaster);
    std::int32_t low = 0, high = 0, step = 0;
    // The return value -1 goes with limits that are filled in all the same, so low and high are
    // usable here.
    EXPECT_EQ(codec.getLimits(low, high, step, 0), -1);
    EXPECT_EQ(low, 63'000'000);
    EXPECT_EQ(high, 901'000'000);
}

TEST_F(FrequencyFixture, ModelBandsLimitReceiveAndTransmit)
{
    setModel(0x0418);
    FrequencyCodec receive(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    FrequencyCodec transmit(&plug, kWordAt + 2, CHANNEL_FREQ_TX, FrequencyCodec::Transmit);
    // For this model the receive band is 440 to 447 MHz with both ends included, while transmit
    // reaches 470 MHz. One 5 kHz step past an end is enough for a conflict.
    EXPECT_EQ(receive.checkValue(447'000'000, 0), ResultValid);
    EXPECT_EQ(receive.checkValue(447'005'000, 0), ResultConflict);
    EXPECT_EQ(receive.checkValue(440'000'000, 0), ResultValid);
    EXPECT_EQ(receive.checkValue(439'995'000, 0), ResultConflict);
    EXPECT_EQ(transmit.checkValue(447'005'000, 0), ResultValid);
    EXPECT_EQ(transmit.checkValue(470'000'000, 0), ResultValid);
    EXPECT_EQ(transmit.checkValue(470'005'000, 0), ResultConflict);

    // With report the model is named as the cause.
    EXPECT_EQ(receive.checkValue(447'005'000, 1), ResultConflict);
    EXPECT_EQ(notedFields("CHANNEL_FREQ_RX"), "MODEL_NUMBER_IDENTIFIER\n");
    EXPECT_TRUE(DependencyList.empty());
}

TEST_F(FrequencyFixture, FixedBandIgnoresTheModel)
{
    setModel(0x0418);
    FixedBandFrequencyCodec codec(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    // 150 MHz is far outside the 440 to 447 MHz that FrequencyCodec allows for receiving with this
    // same model word.
    EXPECT_EQ(codec.checkValue(150'000'000, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(901'000'000, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(901'005'000, 0), ResultInvalid);
}

TEST_F(FrequencyFixture, ConventionalModeThreeAllowsOnly420MHz)
{
    setModel(0x0420);
    setConventionalMode(3);
    FrequencyCodec convTx(&plug, 730, CONV_PERS_TX, FrequencyCodec::Transmit);
    FrequencyCodec convRx(&plug, 728, CONV_PERS_RX, FrequencyCodec::Receive);
    FrequencyCodec planTx(&plug, kWordAt, CHANNEL_FREQ_TX, FrequencyCodec::Transmit);
    EXPECT_EQ(convTx.checkValue(420'000'000, 0), ResultValid);
    EXPECT_EQ(convTx.checkValue(421'000'000, 0), ResultConflict);
    EXPECT_EQ(convRx.checkValue(419'995'000, 0), ResultConflict);
    // Same model, mode and direction as convTx; only the field id and the address differ. The mode
    // restricts the conventional fields and leaves the channel plan alone.
    EXPECT_EQ(planTx.checkValue(421'000'000, 0), ResultValid);
    setConventionalMode(2);
    EXPECT_EQ(convTx.checkValue(421'000'000, 0), ResultValid);
}

TEST_F(FrequencyFixture, RasterCountsFromTheBaseOnlyWhileTheCommonPartIsValid)
{
    // 375 MHz is itself a multiple of both 5 kHz and 6.25 kHz, so these values get the same
    // answers whether steps are counted from 0 or from the base.
    setBase(375'000'000);
    FrequencyCodec codec(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    EXPECT_EQ(codec.checkValue(403'006'250, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(403'006'000, 0), ResultOffRaster);
    common.setValid(1);
    EXPECT_EQ(codec.checkValue(403'006'250, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(403'003'000, 0), ResultOffRaster);
}

TEST_F(FrequencyFixture, AFrequencyTheChannelWordCannotHoldIsRefused)
{
    setBase(375'000'000);
    // FrequencyCodec takes the base into account only while the common part is valid. Without this
    // call the values below the base or beyond the count would not be refused on its account.
    common.setValid(1);
    FrequencyCodec codec(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    EXPECT_EQ(codec.checkValue(375'000'000, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(375'000'000 + 32767 * 5000, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(375'000'000 + 32767 * 6250, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(374'995'000, 0), ResultConflict);           // below the base
    EXPECT_EQ(codec.checkValue(375'000'000 + 32768 * 5000, 0), ResultConflict);  // count too big

    EXPECT_EQ(codec.checkValue(374'995'000, 1), ResultConflict);
    // The conflict is blamed on the base, not the model, because a different base could make the
    // value storable.
    EXPECT_EQ(notedFields("CHANNEL_FREQ_RX"), "RADIO_FREQUENCY_BASE\n");
}

TEST_F(FrequencyFixture, CopyMovesTheWordAndTheCache)
{
    CodePlug other;
    FrequencyCodec source(&other, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    FrequencyCodec target(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    (*other.image())[kWordAt] = 0x80;
    (*other.image())[kWordAt + 1] = 0x10;
    // The cached 420 MHz is deliberately not encoded and does not match the word 0x8010. The
    // target must receive both as they are; a copy that derived one from the other would fail one
    // of the two checks below.
    source.setValue(420'000'000);
    target.copyFrom(source);
    EXPECT_EQ(word(kWordAt), 0x8010);
    std::int32_t value = 0;
    target.getValue(value);
    EXPECT_EQ(value, 420'000'000);
}

TEST_F(FrequencyFixture, CodecsOutsideTheImageDoNothing)
{
    // The word would need one byte past the end of the image. Decode, encode and clear then leave
    // both the image and the cache alone, rather than touching the single byte that does exist.
    FrequencyCodec codec(&plug, kImageSize - 1, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    codec.setValue(403'000'000);
    codec.decode();
    codec.encode();
    codec.clear();
    std::int32_t value = 0;
    codec.getValue(value);
    EXPECT_EQ(value, 403'000'000);
    EXPECT_EQ((*plug.image())[kImageSize - 1], 0);

    // With no owner there is no image, model or base to consult, so only the fixed band and the
    // raster decide.
    FrequencyCodec orphan(nullptr, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    orphan.decode();
    orphan.encode();
    EXPECT_EQ(orphan.checkValue(403'000'000, 0), ResultValid);
}

TEST_F(FrequencyFixture, ExtremeValuesAreHandledWithoutHarm)
{
    const std::int32_t extremes[] = {INT32_MIN, INT32_MIN + 1, -1, 0, 62'999'999, 901'000'001, INT32_MAX};
    // Read as signed words these include -32768, a base of -819'200'000 Hz. Subtracting that from
    // INT32_MAX leaves the 32-bit range, so the codecs' arithmetic has to cope with such
    // distances.
    const std::uint16_t bases[] = {0x0000, 0x7FFF, 0x8000, 0xFFFF, 15000};
    FrequencyCodec frequency(&plug, kWordAt, CONV_PERS_TX, FrequencyCodec::Transmit);
    FrequencyBaseCodec base(&plug);
    BaseScaledWordCodec fixed(&plug, 90, IC_DEFAULT_DATA, 63'000'000, 901'000'000, 5000);
    common.setValid(1);
    setModel(0x0420);
    for (std::uint16_t baseWord : bases) {
        for (std::int32_t value : extremes) {
            // Set again for every value, because base.setValue at the end of the previous pass may
            // have replaced it: 62'999'999 rounds to word 2520, for example.
            setWord(85, baseWord);
            frequency.setValue(value);
            frequency.encode();
            frequency.decode();
            // The raw value is checked, not the snapped one. 62'999'999 would snap to the valid 63
            // MHz but must still be refused.
            EXPECT_NE(frequency.checkValue(value, 0), ResultValid) << value;
            fixed.setValue(value);
            EXPECT_NE(fixed.checkValue(value, 0), ResultValid) << value;
            base.setValue(value);
            EXPECT_EQ(base.checkValue(value, 0), ResultInvalid) << value;
        }
    }
}

// ---------------------------------------------------------------------------
// FrequencyBaseCodec

TEST_F(FrequencyFixture, BaseIsTheWordTimes25kHz)
{
    FrequencyBaseCodec base(&plug);
    setWord(85, 15000);
    std::int32_t value = 0;
    // There is no decode before this, since the base has no cached copy: getValue reads the image
    // each time.
    base.getValue(value);
    EXPECT_EQ(value, 375'000'000);
    setWord(85, 0xFFFF);  // a signed word
    base.getValue(value);
    EXPECT_EQ(value, -25000);

    // Rounds to the nearest 25 kHz step with halves going up: 10800.49996 steps gives 10800, and
    // exactly 10800.5 gives 10801.
    base.setValue(270'012'499);
    EXPECT_EQ(word(85), 10800);
    base.setValue(270'012'500);
    EXPECT_EQ(word(85), 10801);
    base.setValue(2'000'000'000);  // no word holds it: nothing stored
    EXPECT_EQ(word(85), 10801);
    base.clear();
    EXPECT_EQ(word(85), 0);
    EXPECT_EQ(frequencyBaseOf(&plug), 0);
    EXPECT_EQ(frequencyBaseOf(nullptr), 0);
}

TEST_F(FrequencyFixture, ABaseIsStoredOnlyAsAWordOf0To32767)
{
    struct Case {
        std::int32_t value;
        std::uint16_t word;  // kKept: the word stays as it was
    };
    // Differs from every word the rows expect to be stored, so an unchanged word cannot be
    // mistaken for a written one.
    constexpr std::uint16_t kKept = 0x1111;
    const Case cases[] = {
        {-12'500, 0},             // half a step below 0 rounds up to word 0
        {-12'501, kKept},         // just over half a step below would be word -1
        {-25'000, kKept},         // one whole step below
        {INT32_MIN, kKept},
        {819'175'000, 0x7FFF},    // the top of the word
        {819'187'499, 0x7FFF},
        {819'187'500, kKept},     // would be word 32768
        {INT32_MAX, kKept},
    };
    FrequencyBaseCodec base(&plug);
    for (const Case& c : cases) {
        setWord(85, kKept);
        base.setValue(c.value);
        EXPECT_EQ(word(85), c.word) << c.value;
    }
}

TEST_F(FrequencyFixture, OnlyFiveBasesAreAccepted)
{
    FrequencyBaseCodec base(&plug);
    for (std::int32_t accepted : {63'000'000, 103'000'000, 270'000'000, 375'000'000, 801'000'000})
        EXPECT_EQ(base.checkValue(accepted, 0), ResultValid) << accepted;
    // The match is exact. 100 MHz and 375'025'000 fit the word as whole steps and are refused all
    // the same, and 801'000'001 is not rounded to its neighbour.
    for (std::int32_t refused : {100'000'000, 0, 62'975'000, 375'025'000, 801'000'001})
        EXPECT_EQ(base.checkValue(refused, 0), ResultInvalid) << refused;
    setBase(103'000'000);
    EXPECT_EQ(base.isValid(0), 1);
    setBase(100'000'000);
    EXPECT_EQ(base.isValid(0), 0);
}

TEST_F(FrequencyFixture, ANewBaseIsTriedOnEveryFrequencyColumn)
{
    setBase(375'000'000);
    FrequencyBaseCodec base(&plug);
    StubTable plan(&plug, CHANNEL_FREQUENCY_PLAN);
    StubTable conventional(&plug, CONVENTIONAL_PERSONALITIES);
    // The check asks the linked tables in turn; until this call it has none to ask.
    base.linkFrequencyTables(&plan, &conventional);

    EXPECT_EQ(base.checkValue(270'000'000, 0), ResultValid);
    EXPECT_EQ(plan.asked, (std::vector<std::int32_t>{1, 2}));
    EXPECT_EQ(conventional.asked, (std::vector<std::int32_t>{0, 1}));
    EXPECT_EQ(plan.basesSeen, (std::vector<std::int32_t>{270'000'000, 270'000'000}));
    EXPECT_EQ(plan.reports, (std::vector<std::uint16_t>{0, 0}));
    EXPECT_EQ(conventional.collecting, (std::vector<std::uint16_t>{0, 0}));
    // Collecting is off while the tables answer and must be on again afterwards, or later checks
    // would lose their causes.
    EXPECT_EQ(DependencyList.isCollecting(), 1);
    EXPECT_EQ(frequencyBaseOf(&plug), 375'000'000);  // the old base is back

    // Every column is asked even after a failure; each failure is named.
    plan.failing = {2};
    conventional.failing = {0};
    plan.asked.clear();
    conventional.asked.clear();
    EXPECT_EQ(base.checkValue(103'000'000, 1), ResultConflict);
    EXPECT_EQ(plan.asked.size(), 2u);
    EXPECT_EQ(conventional.asked.size(), 2u);
    // The failed columns are reported by field: plan column 2 is CHANNEL_FREQ_TX and conventional
    // column 0 is CONV_PERS_RX.
    EXPECT_EQ(notedFields("RADIO_FREQUENCY_BASE"), "CHANNEL_FREQ_TX\nCONV_PERS_RX\n");
    EXPECT_EQ(frequencyBaseOf(&plug), 375'000'000);

    // A refused base tries nothing.
    plan.asked.clear();
    EXPECT_EQ(base.checkValue(100'000'000, 0), ResultInvalid);
    EXPECT_TRUE(plan.asked.empty());
}

TEST_F(FrequencyFixture, ANewBaseThatLeavesFrequenciesUnstorableIsRefused)
{
    // The real frequency codecs as the columns' cells: 270 MHz is storable
    // from 270 MHz but not from 375 MHz.
    class OneCellColumn : public FieldCodec {
    public:
        OneCellColumn(CodePlug* owner, FrequencyCodec& cell) : FieldCodec(owner, 0, CHANNEL_FREQUENCY_PLAN), cell_(cell) {}
        int isColumnValid(std::int32_t, std::uint16_t) override
        {
            // The column number is ignored, so the one cell answers for both plan columns. It is
            // judged while the new base is in force, which is what makes its answer depend on that
            // base.
            std::int32_t value = 0;
            cell_.getValue(value);
            return cell_.checkValue(value, 0) == ResultValid;
        }
    private:
        FrequencyCodec& cell_;
    };
    setBase(270'000'000);
    // Needed because the cell ignores the base until the common part is valid, and would then
    // accept 300 MHz from either base.
    common.setValid(1);
    FrequencyCodec cell(&plug, kWordAt, CHANNEL_FREQ_RX, FrequencyCodec::Receive);
    cell.setValue(300'000'000);
    OneCellColumn column(&plug, cell);
    FrequencyBaseCodec base(&plug);
    // A null table is allowed and simply not asked.
    base.linkFrequencyTables(&column, nullptr);
    // From 270 MHz the cell's 300 MHz is 6000 steps of 5 kHz. From 375 MHz it lies below the base,
    // where no count can reach.
    EXPECT_EQ(base.checkValue(270'000'000, 0), ResultValid);
    EXPECT_EQ(base.checkValue(375'000'000, 0), ResultConflict);
}

// ---------------------------------------------------------------------------
// BaseScaledWordCodec

class DefaultFrequencyFixture : public FrequencyFixture {
protected:
    // Built on the word at 90, with outer limits of 63 and 901 MHz and a 5 kHz step. Unlike a
    // channel word it has a single raster, and its top bit is a sign.
    BaseScaledWordCodec codec{&plug, 90, IC_DEFAULT_DATA, 63'000'000, 901'000'000, 5000};
};

TEST_F(DefaultFrequencyFixture, StoresSteppedOffsetsFromTheBase)
{
    setBase(375'000'000);
    setWord(90, 0xFFFE);  // a signed word: two steps below the base
    std::int32_t value = 0;
    codec.getValue(value);
    EXPECT_EQ(value, 374'990'000);

    // 102'499 Hz is 20.4998 steps and rounds to 20; one hertz more is exactly 20.5 and rounds up
    // to 21.
    codec.setValue(375'102'499);
    EXPECT_EQ(word(90), 20);
    codec.setValue(375'102'500);
    EXPECT_EQ(word(90), 21);
    EXPECT_EQ(codec.isValid(0), 1);
    codec.clear();
    EXPECT_EQ(word(90), 0);
}

TEST_F(DefaultFrequencyFixture, NothingBelowTheBaseOrAboveTheWordIsStored)
{
    struct Case {
        std::int32_t value;
        std::uint16_t word;  // kKept: the word stays as it was
    };
    constexpr std::uint16_t kKept = 0x1111;
    constexpr std::int32_t kBase = 375'000'000;
    constexpr std::int32_t kTop = kBase + 32767 * 5000;
    const Case cases[] = {
        {kBase, 0},
        {kBase - 2'500, 0},        // exactly half a step below rounds up to the base
        {kBase - 2'501, kKept},    // just over half a step below would be word -1
        {374'997'400, kKept},
        {kBase - 5'000, kKept},    // one whole step below
        {370'000'000, kKept},
        {INT32_MIN, kKept},
        {kTop, 0x7FFF},            // the top of the word
        {kTop + 2'499, 0x7FFF},
        {kTop + 2'500, kKept},     // would be word 32768
        {INT32_MAX, kKept},
    };
    setBase(kBase);
    for (const Case& c : cases) {
        setWord(90, kKept);
        codec.setValue(c.value);
        EXPECT_EQ(word(90), c.word) << c.value;
    }
    // The check refuses what is not stored, naming the base.
    EXPECT_EQ(codec.checkValue(kBase, 0), ResultValid);
    // Still within 63 to 901 MHz, so this is a conflict with the base and not an invalid value.
    // The base counts here without the test first marking the common part valid, unlike in the
    // FrequencyCodec tests.
    EXPECT_EQ(codec.checkValue(kBase - 5'000, 1), ResultConflict);
    EXPECT_EQ(notedFields("IC_DEFAULT_DATA"), "RADIO_FREQUENCY_BASE\n");
    EXPECT_EQ(codec.checkValue(kTop, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(kTop + 5'000, 0), ResultConflict);
}

TEST_F(DefaultFrequencyFixture, WithoutAnAcceptedBaseThereIsNoValue)
{
    // 100 MHz fits the base word but is not one of the five accepted bases, so offsets from it are
    // given no meaning.
    setBase(100'000'000);
    setWord(90, 20);
    std::int32_t value = 12345;
    codec.getValue(value);
    EXPECT_EQ(value, 0);  // defined, and invalid
    EXPECT_EQ(codec.isValid(0), 0);
    codec.setValue(100'100'000);
    EXPECT_EQ(word(90), 20);
    EXPECT_EQ(codec.checkValue(100'100'000, 0), ResultConflict);
    // Below the outer limit of 63 MHz, so it is invalid under any base, whereas the value before
    // it is refused only because of this one.
    EXPECT_EQ(codec.checkValue(1'000, 0), ResultInvalid);
}

TEST_F(DefaultFrequencyFixture, AValueTheWordCannotHoldIsRefused)
{
    setBase(63'000'000);
    const std::int32_t highest = 63'000'000 + 32767 * 5000;
    std::int32_t low = 0, high = 0, step = 0;
    // The limits are the outer band cut down to what the word can reach from the base: here
    // 63'000'000 up to 226'835'000 Hz.
    codec.getLimits(low, high, step, 0);
    EXPECT_EQ(low, 63'000'000);
    EXPECT_EQ(high, highest);
    EXPECT_EQ(codec.checkValue(highest, 0), ResultValid);
    EXPECT_EQ(codec.checkValue(highest + 5000, 0), ResultConflict);
    EXPECT_EQ(codec.checkValue(100'002'000, 0), ResultInvalid);  // off the step

    setWord(90, 0x1111);
    codec.setValue(highest + 5000);
    EXPECT_EQ(word(90), 0x1111);

    EXPECT_EQ(codec.checkValue(highest + 5000, 1), ResultConflict);
    EXPECT_EQ(notedFields("IC_DEFAULT_DATA"), "RADIO_FREQUENCY_BASE\n");

    // From a high base the lower end is the base itself: nothing below it
    // can be stored.
    setBase(801'000'000);
    codec.getLimits(low, high, step, 0);
    EXPECT_EQ(low, 801'000'000);
    // The word could reach 964'835'000 Hz from this base, so now the outer limit is what caps the
    // range.
    EXPECT_EQ(high, 901'000'000);
    setWord(90, 0x1111);
    codec.setDefault();
    // Word 0 stands for the base itself, which is also the lowest value allowed here.
    EXPECT_EQ(word(90), 0);
    EXPECT_EQ(codec.checkValue(800'995'000, 0), ResultConflict);
}

}  // namespace
