/*
 * Builds one-column tables of seven cells over consecutive image bytes or words, each cell with
 * its own codec but the same field id and limits. Callers can also read a list word raw, past the
 * scaling codec.
 */
#include "model/SevenPointTables.h"

#include "model/CodePlug.h"
#include "model/FrequencyCodecs.h"

ByteArrayTable::ByteArrayTable(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min,
                               std::int32_t max, std::int32_t step, std::uint16_t mask)
    : CodePlugTable(owner, offset, id, kPoints, 1) {
    for (std::int32_t point = 0; point < kPoints; ++point)
        setElement(point, 0,
                   std::make_unique<ByteBitsCodec>(owner, static_cast<std::uint16_t>(offset + point), id, min, max,
                                                   step, mask));
}

FrequencyListTable::FrequencyListTable(CodePlug* owner, std::uint16_t offset, FieldId id, std::int32_t min,
                                       std::int32_t max, std::int32_t step)
    : CodePlugTable(owner, offset, id, kPoints, 1) {
    // Words are two bytes apart, so the list covers 14 bytes from offset.
    for (std::int32_t point = 0; point < kPoints; ++point)
        setElement(point, 0,
                   std::make_unique<BaseScaledWordCodec>(owner, static_cast<std::uint16_t>(offset + 2 * point), id,
                                                         min, max, step));
}

bool FrequencyListTable::readWordElement(std::int32_t n, std::int32_t& value) const {
    const CodePlugImage* bytes = owner() ? owner()->image() : nullptr;
    const std::int32_t at = offset() + 2 * n;
    // On failure value stays untouched. The index is tested before any byte is read; bytes 0x12,
    // 0x34 then give 4660.
    if (!bytes || n < 0 || n >= kPoints || at + 1 >= kImageSize) return false;
    value = (*bytes)[static_cast<std::uint16_t>(at)] * 256 + (*bytes)[static_cast<std::uint16_t>(at + 1)];
    return true;
}
