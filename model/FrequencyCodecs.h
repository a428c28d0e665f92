#pragma once
// Frequencies in Hz over the radio's 16-bit channel words, the frequency base
// they count from, and the fixed default frequencies stored from that base.
//
// Channel word: bit 15 chooses the 6.25 kHz raster (else 5 kHz), bits 0-14
// count channels above the frequency base (RADIO_FREQUENCY_BASE, image word
// 85-86 in units of 25 kHz). A frequency codec keeps a cached value in Hz;
// decode and encode move it between the cache and the image.

#include <cstdint>
#include <span>

#include "model/FieldCodec.h"

inline constexpr std::int32_t kLowestFrequency = 63'000'000;
inline constexpr std::int32_t kHighestFrequency = 901'000'000;
inline constexpr std::int32_t kRaster5k = 5000;
inline constexpr std::int32_t kRaster6k25 = 6250;
inline constexpr std::uint16_t kRaster6k25Bit = 0x8000;
inline constexpr std::uint16_t kChannelCountMask = 0x7FFF;
// The one frequency conventional personalities may use while
// CONVENTIONAL_MODE_INHIBIT holds kConventionalModeFixed.
inline constexpr std::int32_t kConventionalFixedFrequency = 420'000'000;
inline constexpr std::int32_t kConventionalModeFixed = 3;

// The nearer of the two rasters' multiples (counted from 0 Hz; every
// accepted base is a multiple of both). Halves go up; a tie goes to 5 kHz.
std::int32_t snapToRaster(std::int32_t frequency);
// The raster encode stores a frequency on: 5 kHz unless it lies nearer a
// multiple of 6.25 kHz.
std::int32_t rasterOf(std::int32_t frequency);
// The channel word of a frequency above base, or false when it does not fit
// (below the base, or more than 32767 raster steps above it).
bool channelWordFor(std::int32_t frequency, std::int32_t base, std::uint16_t& word);
// The frequency a channel word stands for.
std::int32_t frequencyOfChannelWord(std::uint16_t word, std::int32_t base);

// The value of RADIO_FREQUENCY_BASE of a code plug, in Hz (0 without an image).
std::int32_t frequencyBaseOf(CodePlug* owner);

// A transmit or receive frequency over a channel word.
class FrequencyCodec : public RangedCodec {
public:
    enum Selector : std::uint16_t { Receive = 0, Transmit = 1 };

    FrequencyCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::uint16_t selector);

    // The cached value; the image is not touched.
    void getValue(std::int32_t& value) override;
    // Snaps onto the nearer raster into the cache; the image is not touched.
    void setValue(std::int32_t value) override;
    // 0 outside 63..901 MHz; 4 outside the limits (MODEL_NUMBER_IDENTIFIER
    // noted); 2 off both rasters; 4 when the channel word cannot hold it
    // from the base of a valid common part (RADIO_FREQUENCY_BASE noted);
    // else 1.
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    // The model's band for the selector; always step -1.
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
    void decode() override;
    // A cached value that the channel word cannot hold leaves the word as it
    // was; checkValue refuses such a value.
    void encode() override;
    // Channel word 0; the cache stays.
    void clear() override;

    std::uint16_t selector() const { return selector_; }
    // The stored channel word and the cached value of another codec.
    void copyFrom(const FrequencyCodec& source);

protected:
    // checkValue without its report.
    ValidationResult checkFrequency(std::int32_t value, std::uint16_t report);

    std::uint16_t selector_;
    std::int32_t cached_ = 0;
};

class CodePlugTable;

// FrequencyCodec::copyFrom for every row of the frequency columns of two
// tables of one kind: the source's stored words and cached values.
void copyFrequencyColumns(CodePlugTable& to, const CodePlugTable& from, std::span<const std::int32_t> columns);

// Row 0 of CHANNEL_FREQUENCY_PLAN: 63..901 MHz whatever the model.
class FixedBandFrequencyCodec : public FrequencyCodec {
public:
    using FrequencyCodec::FrequencyCodec;

    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
};

// RADIO_FREQUENCY_BASE: the image word times 25 kHz. Only five bases are
// accepted, and a new base must keep every stored frequency on a raster.
class FrequencyBaseCodec : public WordBitsCodec {
public:
    static constexpr std::uint16_t kOffset = 85;
    static constexpr std::int32_t kStep = 25000;

    explicit FrequencyBaseCodec(CodePlug* owner, std::uint16_t offset = kOffset,
                                FieldId id = RADIO_FREQUENCY_BASE);

    static bool isAcceptedBase(std::int32_t base);

    // The frequency tables whose columns a new base is tried against; the
    // code plug links them once its parts exist. Unlinked tables are skipped.
    void linkFrequencyTables(FieldCodec* channelFrequencyPlan, FieldCodec* conventionalPersonalities);

    void getValue(std::int32_t& value) override;
    // The nearest word (halves go up); a base below 0 or above the top of
    // the signed word (32767 steps) is not stored, the word stays.
    void setValue(std::int32_t value) override;
    int isValid(std::uint16_t report) override;
    // 0 unless one of the five bases; 4 when a frequency column leaves both
    // rasters under the new base (the columns are noted); else 1.
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    void clear() override;

private:
    FieldCodec* channelFrequencyPlan_ = nullptr;
    FieldCodec* conventionalPersonalities_ = nullptr;
};

// A frequency stored as a word of steps above the frequency base (the seven
// default frequencies). The word reads as a signed number, but only 0..32767
// is stored: nothing below the base wraps into the image. Without an accepted
// base there is no value: it reads as 0, is not valid and cannot be set.
class BaseScaledWordCodec : public WordBitsCodec {
public:
    BaseScaledWordCodec(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min, std::int32_t max,
                        std::int32_t step);

    void getValue(std::int32_t& value) override;
    // The nearest step from the base (halves go up). Not stored when the base
    // is not accepted or the word comes out below 0 or above 32767.
    void setValue(std::int32_t value) override;
    int isValid(std::uint16_t report) override;
    // As the ranged check, and 4 (RADIO_FREQUENCY_BASE noted) for a value the
    // word cannot hold from the current base.
    ValidationResult checkValue(std::int32_t value, std::uint16_t report) override;
    // The own range narrowed to what the word can hold from an accepted base:
    // the base itself up to 32767 steps above it.
    std::int32_t getLimits(std::int32_t& min, std::int32_t& max, std::int32_t& step,
                           std::uint16_t report) override;
    void clear() override;

private:
    // The base when it is one of the accepted ones.
    bool acceptedBase(std::int32_t& base) const;
};
