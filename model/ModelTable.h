#pragma once
// The radio models the tool supports: band limits, channel spacing, power
// range and three model flags, looked up by the 16-bit model code of a code
// plug (MODEL_NUMBER_IDENTIFIER) or by the model number text a radio reports.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

struct ModelRecord {
    const char* modelNumber;        // as the radio reports it; "" in the default record
    std::uint16_t modelCode;        // high byte: radio family 4, 5 or 6
    std::uint16_t flagA;
    std::int32_t transmitLow;       // Hz, both ends included
    std::int32_t transmitHigh;
    std::int32_t receiveLow;
    std::int32_t receiveHigh;
    std::uint16_t channelSpacing;   // Hz: 12500 or 25000
    std::uint16_t powerLow;
    std::uint16_t powerHigh;
    std::uint16_t flagB;
    std::uint16_t flagC;
};

inline constexpr std::size_t kModelCount = 69;

// The record every failed look-up returns: empty text, code 0, all zero.
extern const ModelRecord DefaultModelRecord;

// The supported models in table order (without the default record).
std::span<const ModelRecord, kModelCount> modelRecords();

// A look-up found a model when the record's code is not 0.
inline bool isKnownModel(const ModelRecord& record) { return record.modelCode != 0; }

const ModelRecord& findModelByCode(std::uint16_t code);

// Matches the first 10 characters, and unless the record's flag A is set the
// first 12; a shorter text matches only up to its own end. The first record
// in table order wins, so a family 4 text finds the family 4 record.
const ModelRecord& findModelByNumber(std::string_view text);

// Walk over the table: rewindModels, then nextModel until the returned
// record's model number is empty (the default record, returned from then on).
void rewindModels();
const ModelRecord& nextModel();

// The model's template personality file in the program directory, named by
// the code in four upper-case hexadecimal digits ("0420.per"); nothing for a
// code without a record.
std::optional<std::string> modelTemplatePath(std::uint16_t code);
