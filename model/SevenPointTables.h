#pragma once
// The seven-point arrays of the common part: one value per tuning frequency
// point, always seven rows.

#include "model/CodePlugTable.h"

class ByteArrayTable : public CodePlugTable {
public:
    static constexpr std::int32_t kPoints = 7;
    ByteArrayTable(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min, std::int32_t max,
                   std::int32_t step, std::uint16_t mask);
    std::int32_t rowCount() override { return kPoints; }
};

class FrequencyListTable : public CodePlugTable {
public:
    static constexpr std::int32_t kPoints = 7;
    FrequencyListTable(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min, std::int32_t max,
                       std::int32_t step);
    std::int32_t rowCount() override { return kPoints; }

    // The raw big-endian word n of the list (0..65535); false for n outside 0..6.
    bool readWordElement(std::int32_t n, std::int32_t& value) const;
};
