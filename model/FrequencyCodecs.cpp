/*
 * Converts frequencies between Hz and the words of the code plug image, and checks them against
 * the model's band, the two rasters and the frequency base. Channel frequencies live in a cache in
 * Hz: decode fills it from the image, setValue changes it and encode writes it back. The other
 * codecs work on their image word directly. The state they share is the base, looked up through
 * the owning code plug at each use, so it must be in place before a channel word is decoded or
 * encoded. A change of base therefore alters what the stored words mean, which is why a candidate
 * base is first tried against the frequency tables.
 */
#include "model/FrequencyCodecs.h"

#include <cstdlib>
#include <iterator>
#include <limits>

#include "model/CodePlug.h"
#include "model/CodePlugTable.h"
#include "model/ErrorList.h"
#include "model/LinkedFields.h"
#include "model/ModelTable.h"

namespace {

// Columns of the frequency tables a new base is tried against.
constexpr std::int32_t kPlanReceiveColumn = 1;
constexpr std::int32_t kPlanTransmitColumn = 2;
constexpr std::int32_t kPersonalityReceiveColumn = 0;
constexpr std::int32_t kPersonalityTransmitColumn = 1;

// Each is a whole number of 25 kHz steps, so it lies on both rasters (25,000 is 5 x 5,000 and 4 x
// 6,250). Rounding from 0 Hz and counting from the base agree only because of this. The highest,
// 801 MHz, is word 32,040 and still fits the signed word.
constexpr std::int32_t kAcceptedBases[] = {63'000'000, 103'000'000, 270'000'000, 375'000'000, 801'000'000};

// C++ division truncates towards zero, which would turn slightly negative results into 0. For
// example, -1 / 25,000 gives 0 there but -1 here, so the setters can tell a value below word 0 and
// refuse it.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor)
{
    std::int64_t quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return quotient;
}

std::int64_t nearestMultiple(std::int64_t value, std::int64_t raster)
{
    // Half a raster is added before flooring, in 64 bits so that the sum cannot overflow near the
    // ends of the 32-bit range.
    return floorDivide(value + raster / 2, raster) * raster;
}

// The words a base or a base-scaled frequency may be stored as: 0 up to the
// top of the signed word. A negative word would read back as a value below
// the base, which no stored frequency may be.
constexpr std::int64_t kLowestStoredWord = 0;
constexpr std::int64_t kHighestStoredWord = std::numeric_limits<std::int16_t>::max();

bool storableWord(std::int64_t word)
{
    return word >= kLowestStoredWord && word <= kHighestStoredWord;
}

bool fitsInt32(std::int64_t value)
{
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// The model rule of MODEL_NUMBER_IDENTIFIER: valid when its code has a record.
const ModelRecord& modelOf(CodePlug* owner)
{
    return findModelByCode(static_cast<std::uint16_t>(ownerFieldValue(owner, MODEL_NUMBER_IDENTIFIER)));
}

// Checks the owner and its common part for null first, so it can be asked of a codec with no code
// plug behind it.
bool commonPartValid(CodePlug* owner)
{
    return owner && owner->commonPart() && owner->commonPart()->valid();
}

}  // namespace

std::int32_t snapToRaster(std::int32_t frequency)
{
    const std::int64_t m5 = nearestMultiple(frequency, kRaster5k);
    const std::int64_t m6 = nearestMultiple(frequency, kRaster6k25);
    // Near the ends of the 32-bit range the 5 kHz multiple may not fit; the
    // 6.25 kHz one always does.
    if (!fitsInt32(m5))
        return static_cast<std::int32_t>(m6);
    // For 63,006,000 the candidates are 63,005,000 (1,000 away) and 63,006,250 (250 away), so the
    // 6.25 kHz multiple wins. At 5,625 both are 625 away and the result is 5,000.
    return static_cast<std::int32_t>(std::llabs(frequency - m5) <= std::llabs(frequency - m6) ? m5 : m6);
}

std::int32_t rasterOf(std::int32_t frequency)
{
    const std::int64_t m5 = nearestMultiple(frequency, kRaster5k);
    const std::int64_t m6 = nearestMultiple(frequency, kRaster6k25);
    // Must use the same comparison and tie rule as snapToRaster; otherwise a snapped value could
    // be counted on the raster it does not lie on.
    return std::llabs(frequency - m5) <= std::llabs(frequency - m6) ? kRaster5k : kRaster6k25;
}

// With a base of 63 MHz, 63,010,000 becomes 0x0002 and 63,012,500 becomes 0x8002. On failure word
// is left as the caller set it.
bool channelWordFor(std::int32_t frequency, std::int32_t base, std::uint16_t& word)
{
    const std::int32_t raster = rasterOf(frequency);
    const std::int64_t above = static_cast<std::int64_t>(frequency) - base;
    if (above < 0)
        return false;
    // Truncates, so a frequency off its raster loses the remainder here without an error; callers
    // need a snapped or checked value.
    const std::int64_t count = above / raster;
    if (count > kChannelCountMask)
        return false;
    word = static_cast<std::uint16_t>(count | (raster == kRaster6k25 ? kRaster6k25Bit : 0));
    return true;
}

// Undoes channelWordFor as to the frequency, but not always as to the word: 0x8004 lies 25 kHz
// above the base, which is on both rasters, and is encoded again as 0x0005.
std::int32_t frequencyOfChannelWord(std::uint16_t word, std::int32_t base)
{
    const std::int32_t raster = (word & kRaster6k25Bit) ? kRaster6k25 : kRaster5k;
    return static_cast<std::int32_t>(static_cast<std::int64_t>(base) + (word & kChannelCountMask) * raster);
}

std::int32_t frequencyBaseOf(CodePlug* owner)
{
    return ownerFieldValue(owner, RADIO_FREQUENCY_BASE);
}

// ---------------------------------------------------------------------------

FrequencyCodec::FrequencyCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t selector)
    : RangedCodec(owner, offset, id, 0, 255, 1, 0xFF), selector_(selector)
{
}

void FrequencyCodec::getValue(std::int32_t& value)
{
    value = cached_;
}

void FrequencyCodec::setValue(std::int32_t value)
{
    cached_ = snapToRaster(value);
}

ValidationResult FrequencyCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    const ValidationResult result = checkFrequency(value, report);
    if (report)
        reportValidation(result, fieldId());
    return result;
}

// The order of the tests decides the result: absolute band, then limits, then raster, then whether
// the word can hold it. getLimits is virtual, so a derived codec changes the band while the other
// tests stay.
ValidationResult FrequencyCodec::checkFrequency(std::int32_t value, std::uint16_t report)
{
    if (value < kLowestFrequency || value > kHighestFrequency)
        return ResultInvalid;
    std::int32_t low = kLowestFrequency, high = kHighestFrequency, step = -1;
    getLimits(low, high, step, report);
    if (value < low || value > high) {
        addError(MODEL_NUMBER_IDENTIFIER, report, -1, -1, &DependencyList);
        return ResultConflict;
    }
    // The base counts only while the common part is known to be valid;
    // without it (the network edition) there is no base to store against.
    const bool baseKnown = commonPartValid(owner_);
    // With base 0 the raster test below counts from 0 Hz, which gives the same answer as any
    // accepted base.
    const std::int32_t base = baseKnown ? frequencyBaseOf(owner_) : 0;
    const std::int64_t above = static_cast<std::int64_t>(value) - base;
    if (above % kRaster5k != 0 && above % kRaster6k25 != 0)
        return ResultOffRaster;
    std::uint16_t word = 0;
    // Catches both ends: 100 MHz lies below a base of 103 MHz, and 230 MHz is 33,400 steps of 5
    // kHz above a base of 63 MHz, beyond the 32,767 that fit.
    if (baseKnown && !channelWordFor(value, base, word)) {
        // Stored, it would wrap into another channel.
        addError(RADIO_FREQUENCY_BASE, report, -1, -1, &DependencyList);
        return ResultConflict;
    }
    return ResultValid;
}

std::int32_t FrequencyCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step, std::uint16_t)
{
    // No single step describes two rasters; checkFrequency tests them itself and ignores this
    // value.
    step = -1;
    const ModelRecord& model = modelOf(owner_);
    if (!isKnownModel(model)) {
        min = kLowestFrequency;
        max = kHighestFrequency;
    } else if ((id_ == CONV_PERS_RX || id_ == CONV_PERS_TX) &&
               ownerFieldValue(owner_, CONVENTIONAL_MODE_INHIBIT) == kConventionalModeFixed) {
        // Equal limits turn any other frequency into a conflict. This branch comes before the
        // selector because it holds for both directions, but an unknown model has already taken
        // the full band above.
        min = max = kConventionalFixedFrequency;
    } else if (selector_ == Transmit) {
        min = model.transmitLow;
        max = model.transmitHigh;
    } else {
        min = model.receiveLow;
        max = model.receiveHigh;
    }
    return step;
}

void FrequencyCodec::decode()
{
    const std::uint8_t* word = imageBytes(offset_, 2);
    if (!word)
        return;
    // The word is stored high byte first. The cache keeps the Hz worked out from the base of this
    // moment; if the base changes later, encode recounts the same frequency from the new one.
    cached_ = frequencyOfChannelWord(static_cast<std::uint16_t>(word[0] << 8 | word[1]), frequencyBaseOf(owner_));
}

void FrequencyCodec::encode()
{
    std::uint8_t* bytes = imageBytes(offset_, 2);
    std::uint16_t word = 0;
    if (!bytes || !channelWordFor(cached_, frequencyBaseOf(owner_), word))
        return;
    bytes[0] = static_cast<std::uint8_t>(word >> 8);
    bytes[1] = static_cast<std::uint8_t>(word);
}

// Since the cache survives, a later encode writes the old frequency back. Only decode brings the
// cache in line, and word 0 then reads as the base itself.
void FrequencyCodec::clear()
{
    if (std::uint8_t* bytes = imageBytes(offset_, 2)) {
        bytes[0] = 0;
        bytes[1] = 0;
    }
}

// The word is copied raw, not recounted, so it stands for the same frequency only if both code
// plugs have the same base. The cache is copied even when either image is absent.
void FrequencyCodec::copyFrom(const FrequencyCodec& source)
{
    const std::uint8_t* from = source.imageBytes(source.offset_, 2);
    std::uint8_t* to = imageBytes(offset_, 2);
    if (from && to) {
        to[0] = from[0];
        to[1] = from[1];
    }
    cached_ = source.cached_;
}

void copyFrequencyColumns(CodePlugTable& to, const CodePlugTable& from, std::span<const std::int32_t> columns)
{
    for (std::int32_t row = 0; row < from.rows(); ++row)
        for (std::int32_t column : columns) {
            // A missing cell or one of another codec type casts to null and is skipped; fixed-band
            // cells derive from FrequencyCodec and are copied too.
            auto* target = dynamic_cast<FrequencyCodec*>(to.element(row, column));
            auto* cached = dynamic_cast<const FrequencyCodec*>(from.element(row, column));
            if (target && cached) target->copyFrom(*cached);
        }
}

std::int32_t FixedBandFrequencyCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                                std::uint16_t)
{
    min = kLowestFrequency;
    max = kHighestFrequency;
    step = -1;
    return step;
}

// ---------------------------------------------------------------------------

FrequencyBaseCodec::FrequencyBaseCodec(CodePlug* owner, std::uint16_t offset, FieldId id)
    : WordBitsCodec(owner, offset, id, 63'000'000, 375'000'000, kStep, 0xFFFF)
{
}

bool FrequencyBaseCodec::isAcceptedBase(std::int32_t base)
{
    for (std::int32_t accepted : kAcceptedBases) {
        if (base == accepted)
            return true;
    }
    return false;
}

void FrequencyBaseCodec::linkFrequencyTables(FieldCodec* channelFrequencyPlan, FieldCodec* conventionalPersonalities)
{
    channelFrequencyPlan_ = channelFrequencyPlan;
    conventionalPersonalities_ = conventionalPersonalities;
}

void FrequencyBaseCodec::getValue(std::int32_t& value)
{
    // When the word cannot be read, value keeps what the caller put in it, unlike
    // BaseScaledWordCodec::getValue, which gives 0.
    std::uint32_t bits = 0;
    if (readBits(bits))
        value = static_cast<std::int16_t>(bits) * kStep;
}

void FrequencyBaseCodec::setValue(std::int32_t value)
{
    // 63,012,500 rounds up to word 2,521, which is 63,025,000. Only the word's range is tested
    // here; whether the base is accepted is for checkValue.
    const std::int64_t word = floorDivide(static_cast<std::int64_t>(value) + kStep / 2, kStep);
    if (!storableWord(word))
        return;
    writeBits(static_cast<std::uint16_t>(word));
}

int FrequencyBaseCodec::isValid(std::uint16_t report)
{
    return RangedCodec::isValid(report);
}

ValidationResult FrequencyBaseCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    ValidationResult result = ResultInvalid;
    if (isAcceptedBase(value)) {
        result = ResultValid;
        std::uint32_t remembered = 0;
        const bool hadWord = readBits(remembered);
        // The candidate is written into the image for the trial because the cells look the base up
        // through the code plug. This is temporary: the old word goes back below whatever the
        // outcome, and storing the base takes a separate setValue.
        setValue(value);
        struct Column {
            FieldCodec* table;
            std::int32_t column;
            FieldId id;
        };
        const Column columns[] = {
            {channelFrequencyPlan_, kPlanReceiveColumn, CHANNEL_FREQ_RX},
            {channelFrequencyPlan_, kPlanTransmitColumn, CHANNEL_FREQ_TX},
            {conventionalPersonalities_, kPersonalityReceiveColumn, CONV_PERS_RX},
            {conventionalPersonalities_, kPersonalityTransmitColumn, CONV_PERS_TX},
        };
        // The cells' own checks must not report into the list meanwhile.
        const std::uint16_t collecting = DependencyList.isCollecting();
        bool failed[std::size(columns)] = {};
        DependencyList.setCollecting(0);
        for (std::size_t i = 0; i < std::size(columns); ++i)
            failed[i] = columns[i].table && !columns[i].table->isColumnValid(columns[i].column, 0);
        // Restored before the failures are noted, so that the addError calls below meet the list
        // in the caller's collecting state. This is why the results are gathered in failed first.
        DependencyList.setCollecting(collecting);
        for (std::size_t i = 0; i < std::size(columns); ++i) {
            if (failed[i]) {
                addError(columns[i].id, report, -1, -1, &DependencyList);
                result = ResultConflict;
            }
        }
        if (hadWord)
            writeBits(remembered);
    }
    if (report)
        reportValidation(result, RADIO_FREQUENCY_BASE);
    return result;
}

// Word 0 reads as 0 Hz, which is not an accepted base, so the base-scaled frequencies have no
// value until a base is set again.
void FrequencyBaseCodec::clear()
{
    writeBits(0);
}

// ---------------------------------------------------------------------------

BaseScaledWordCodec::BaseScaledWordCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min,
                                         std::int32_t max, std::int32_t step)
    : WordBitsCodec(owner, offset, id, min, max, step, 0xFFFF)
{
}

bool BaseScaledWordCodec::acceptedBase(std::int32_t& base) const
{
    base = frequencyBaseOf(owner_);
    return FrequencyBaseCodec::isAcceptedBase(base);
}

void BaseScaledWordCodec::getValue(std::int32_t& value)
{
    std::int32_t base = 0;
    std::uint32_t bits = 0;
    if (!acceptedBase(base) || !readBits(bits)) {
        value = 0;
        return;
    }
    // With a base of 63 MHz and a step of 12,500, word 100 reads as 64,250,000.
    value = static_cast<std::int32_t>(base + static_cast<std::int64_t>(static_cast<std::int16_t>(bits)) * step_);
}

void BaseScaledWordCodec::setValue(std::int32_t value)
{
    std::int32_t base = 0;
    if (!acceptedBase(base) || step_ <= 0)
        return;
    // Rounded to the nearest step: up to half a step below the base is the
    // base itself; further below, the word would wrap, so nothing is stored.
    const std::int64_t word = floorDivide(static_cast<std::int64_t>(value) + step_ / 2 - base, step_);
    if (!storableWord(word))
        return;
    writeBits(static_cast<std::uint16_t>(word));
}

int BaseScaledWordCodec::isValid(std::uint16_t)
{
    std::int32_t base = 0;
    if (!acceptedBase(base))
        return 0;
    std::int32_t value = 0, low = min_, high = max_, step = step_;
    getValue(value);
    getLimits(low, high, step, 0);
    // A negative stored word reads below the base and fails the lower limit. The step is tested on
    // the frequency itself, not on its distance from the base.
    return value >= low && value <= high && (step <= 0 || value % step == 0) ? 1 : 0;
}

ValidationResult BaseScaledWordCodec::checkValue(std::int32_t value, std::uint16_t report)
{
    std::int32_t base = 0;
    // Called with report 0 so that the result is reported once, at the end, after the base has
    // been considered.
    ValidationResult result = RangedCodec::checkValue(value, 0);
    if (result == ResultValid && !acceptedBase(base))
        result = ResultConflict;
    if (result == ResultConflict)
        addError(RADIO_FREQUENCY_BASE, report, -1, -1, &DependencyList);
    if (report)
        reportValidation(result, fieldId());
    return result;
}

std::int32_t BaseScaledWordCodec::getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                                            std::uint16_t)
{
    min = min_;
    max = max_;
    step = step_;
    std::int32_t base = 0;
    // With a base of 63 MHz and a step of 12,500 the top is 472,587,500. The limits only ever
    // narrow; a base above max_ leaves min above max, so no value passes.
    if (acceptedBase(base) && step_ > 0) {
        const std::int64_t lowest = base + kLowestStoredWord * step_;
        const std::int64_t highest = base + kHighestStoredWord * step_;
        if (lowest > min)
            min = static_cast<std::int32_t>(lowest);
        if (highest < max)
            max = static_cast<std::int32_t>(highest);
    }
    return step;
}

// Under an accepted base the cleared word reads as the base, not as 0.
void BaseScaledWordCodec::clear()
{
    writeBits(0);
}
