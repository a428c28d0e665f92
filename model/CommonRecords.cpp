/*
 * Lays out the image bytes 0..119 as three tables of member descriptors and builds the header,
 * alignment and IC default data records on them. Each constructor hands its table and its stretch,
 * with an exclusive end, to DescribedRecord, which supplies the codec of a member by its index.
 * The enum values in the class are these indexes, so a table row and its enumerator must keep the
 * same position. Rows marked Variant0 or Variant1 belong to one view only and may describe the
 * same bytes as rows of the other view.
 */
#include "model/CommonRecords.h"

#include "model/FrequencyCodecs.h"
#include "model/NetworkBlockRules.h"
#include "model/SevenPointTables.h"

namespace {

using enum MemberCodec;
using enum MemberView;
constexpr std::int32_t kAny = kAnyStep;
constexpr FieldId kNone = NO_FIELD;

// offset, mask, codec, min, max, step, id, names, view
constexpr MemberDescriptor kHeaderMembers[] = {
    {0, 0xFF, ByteBits, 0, 255, 1, kNone},        // esnGroup1
    {1, 0x03, ByteBits, 0, 3, kAny, kNone},       // esnGroup3High
    {1, 0xF0, ByteBits, 0, 15, kAny, kNone},      // esnGroup2
    {2, 0xFFFF, WordBits, 0, 65535, 1, kNone},    // esnGroup3Low
    {4, 0xFF, ByteBits, 0, 255, 1, kNone},        // unnamed byte
    // esnChecksum over 0..4
    {kHeaderChecksum1.checksumByte, 0xFF, Checksum, kHeaderChecksum1.first, kHeaderChecksum1.end, 1, kNone},
    {6, 0xFFFF, ModelCode, 0, 65535, 1, MODEL_NUMBER_IDENTIFIER, {MODEL_NUMBER_IDENTIFIER}},
    {8, 0, Text, 0, 0, 0, kNone},                 // serial number, ten characters
    {18, 0xE0, CodePlugVersion, 0, 7, kAny, CP_VERSION_MAJOR, {CP_VERSION_MAJOR}},
    {18, 0x1F, ByteBits, 0, 31, kAny, kNone},     // cpVersionMinor
    // modelChecksum over 6..18
    {kHeaderChecksum2.checksumByte, 0xFF, Checksum, kHeaderChecksum2.first, kHeaderChecksum2.end, 1, kNone},
};
// This catches a missing or extra row but not two swapped ones, which would make an enumerator
// reach the wrong bytes. In the Checksum rows the min and max columns hold the bounds of the
// summed bytes, not value limits.
static_assert(std::size(kHeaderMembers) == HeaderRecord::kMemberCount);

// Rows without a view apply to both. Bytes 20..33 hold two seven-byte tables in either view, with
// the upper limit 127 in Variant0 and 255 in Variant1. Bytes 34..41 are two single values in
// Variant0, which leaves 36..41 without a member, but a third table and a bias byte in Variant1.
// The word at 71 shares byte 72 with the next row: bytes 0x02 0x5A give 0x025A, whose bits under
// 0x03F0 are 37, while the low nibble 10 belongs to CTD_HOT_TEMPERATURE.
constexpr MemberDescriptor kAlignmentMembers[] = {
    {20, 0xFF, ByteArray, 0, 127, 1, kNone, {TX_LOW_POWER}, Variant0},
    {27, 0xFF, ByteArray, 0, 127, 1, kNone, {TX_HIGH_POWER}, Variant0},
    {34, 0xFF, ByteBits, 0, 127, 1, kNone, {TX_LOW_POWER_COARSE}, Variant0},
    {35, 0xFF, ByteBits, 0, 127, 1, kNone, {TX_HIGH_POWER_COARSE}, Variant0},
    {20, 0xFF, ByteArray, 0, 255, 1, kNone, {KCP}, Variant1},
    {27, 0xFF, ByteArray, 0, 255, 1, kNone, {MCP}, Variant1},
    {34, 0xFF, ByteArray, 0, 64, 1, kNone, {PA_VOLTAGE_LIMIT}, Variant1},
    {41, 0xFF, ByteBits, 0, 63, 1, kNone, {PA_BIAS_VOLTAGE}, Variant1},
    {42, 0xFF, ByteArray, 0, 63, 1, kNone, {SQUELCH_ATTENUATOR}},
    {49, 0xFF, ByteArray, 0, 255, 1, kNone, {VCO_ATTENUATION}},
    {56, 0x3F, ByteArray, 0, 63, kAny, kNone, {MODULATION_ATTENUATION}},
    {63, 0x7F, ByteBits, 0, 127, kAny, kNone, {REFERENCE_ATTENUATOR}},
    {64, 0xFF, ByteArray, 0, 63, 1, kNone, {FRONT_END_FILTER}, Variant1},
    {71, 0x03F0, WordBits, 0, 63, kAny, kNone, {CTD_INFLECTION}},
    {72, 0x0F, ByteBits, 0, 15, kAny, kNone, {CTD_HOT_TEMPERATURE}},
    {73, 0xF0, ByteBits, 0, 15, kAny, kNone, {CTD_COLD_TEMPERATURE}},
    {73, 0x0F, ByteBits, 0, 15, kAny, kNone, {CTD_LINEAR}},
    {74, 0xFF, ByteBits, 0, 127, 1, kNone, {REFERENCE_OSCILLATOR_WARP}},
    {75, 0xFF, ByteBits, 0, 255, 1, kNone, {RSSI_THRESHOLD_L0}},
    {76, 0xFF, ByteBits, 0, 255, 1, kNone, {RSSI_THRESHOLD_L1}},
    {77, 0xFF, ByteBits, 0, 255, 1, kNone, {RSSI_THRESHOLD_L2}},
    {78, 0xFF, ByteBits, 0, 255, 1, kNone, {TX_LOW_BATTERY_THRESHOLD}},
    {79, 0xFF, ByteBits, 0, 255, 1, kNone, {TX_HIGH_BATTERY_THRESHOLD}, Variant1},
    {79, 0xFF, ByteBits, 0, 255, 1, kNone, {RX_LOW_BATTERY_THRESHOLD}, Variant0},
    {80, 0x1F, ByteBits, 0, 31, kAny, kNone, {MPT_DEVIATION}},
    {81, 0x1F, ByteBits, 0, 31, kAny, kNone, {DTMF_DEVIATION}},
    {82, 0xFF, ByteBits, 0, 255, 1, kNone, {RATED_AUDIO_VOLUME}},
    {83, 0x1F, ByteBits, 0, 31, kAny, kNone},
    {84, 0x1F, ByteBits, 0, 31, kAny, kNone},
};
static_assert(std::size(kAlignmentMembers) == AlignmentRecord::kMemberCount);

// Every member but the base reports under IC_DEFAULT_DATA, a field without a
// codec of its own.
constexpr FieldId kIc = IC_DEFAULT_DATA;
// The field id stands apart from the names in braces: rows with kIc have no names, so a search for
// IC_DEFAULT_DATA finds no codec. The list at 90 takes seven words, up to byte 103. The low
// nibbles of 106 and 107 and the bytes 115..118 are members in Variant1 only. Byte 119 splits into
// four groups: 0xD5 reads as 1, 2, 2 and 5.
constexpr MemberDescriptor kIcDefaultDataMembers[] = {
    {85, 0xFFFF, FrequencyBase, 63'000'000, 375'000'000, FrequencyBaseCodec::kStep, RADIO_FREQUENCY_BASE,
     {RADIO_FREQUENCY_BASE}},
    {87, 0xFFFF, WordBits, 0, 65535, 1, kIc},
    {89, 0xF0, ByteBits, 0, 15, kAny, kIc},
    {89, 0x0F, ByteBits, 0, 15, kAny, kIc},
    {90, 0xFFFF, FrequencyList, kLowestFrequency, kHighestFrequency, kRaster5k, kIc},
    {104, 0xFFFF, WordBits, 0, 65535, 1, kIc},
    {106, 0xF0, ByteBits, 0, 15, kAny, kIc},
    {107, 0xF0, ByteBits, 0, 15, kAny, kIc},
    {106, 0xF0, ByteBits, 0, 15, kAny, kIc, {}, Variant1},
    {106, 0x0F, ByteBits, 0, 15, kAny, kIc, {}, Variant1},
    {107, 0xF0, ByteBits, 0, 15, kAny, kIc, {}, Variant1},
    {107, 0x0F, ByteBits, 0, 15, kAny, kIc, {}, Variant1},
    {108, 0xFF, ByteBits, 0, 255, 1, kIc},     // rssiLevel0
    {109, 0xFF, ByteBits, 0, 255, 1, kIc},     // rssiLevel1
    {110, 0xFF, ByteBits, 0, 255, 1, kIc},     // rssiLevel2
    {111, 0xFF, SignedBits, -128, 127, 1, kIc},
    {112, 0xFF, SignedBits, -128, 127, 1, kIc},
    {113, 0xFF, SignedBits, -64, 63, 1, kIc},
    {114, 0xFF, SignedBits, -64, 63, 1, kIc},
    {115, 0xFF, PowerLevel, 0, 255, 1, kIc, {}, Variant1},  // maximumPower
    {116, 0x3F, ByteBits, 0, 63, kAny, kIc, {}, Variant1},
    {117, 0x3F, ByteBits, 0, 63, kAny, kIc, {}, Variant1},
    {118, 0xFF, ByteBits, 0, 255, 1, kIc, {}, Variant1},
    {119, 0x80, ByteBits, 0, 1, kAny, kIc},
    {119, 0x60, ByteBits, 0, 3, kAny, kIc},
    {119, 0x18, ByteBits, 0, 3, kAny, kIc},
    {119, 0x07, ByteBits, 0, 7, kAny, kIc},
};
static_assert(std::size(kIcDefaultDataMembers) == IcDefaultDataRecord::kMemberCount);

// The wide view's nibbles of bytes 106 and 107 are asked before the two
// nibbles both views share.
constexpr std::uint8_t kIcDefaultDataCheckOrder[] = {0,  1,  2,  3,  4,  5,  8,  9,  10, 11, 6,  7,  12, 13,
                                                     14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
// Only the length is tested here. Each index must also appear exactly once, since a repeated one
// would push another member out of the checks.
static_assert(std::size(kIcDefaultDataCheckOrder) == IcDefaultDataRecord::kMemberCount);

}  // namespace

HeaderRecord::HeaderRecord(CodePlug* owner) : DescribedRecord(owner, kHeaderMembers, 0, 20) {}

// Joins two separate members: high 2 and low 5 give 131077, and the largest result is 3 * 65536 +
// 65535 = 262143.
std::int32_t HeaderRecord::esnGroup3() const {
    std::int32_t high = 0, low = 0;
    member(esnGroup3High).getValue(high);
    member(esnGroup3Low).getValue(low);
    return high * 65536 + low;
}

// The stretch is the same for both views, so a copy carries bytes 20..84 whatever the model,
// including bits that no row describes.
AlignmentRecord::AlignmentRecord(CodePlug* owner) : DescribedRecord(owner, kAlignmentMembers, 20, 85) {}

ByteArrayTable* AlignmentRecord::pointTable(Member which) const {
    // The bound is tested first because descriptor() needs a valid index. The codec column then
    // decides, which is what makes the cast below valid.
    if (which >= kMemberCount || descriptor(which).codec != MemberCodec::ByteArray) return nullptr;
    // The view is not considered: txLowPower and kcp both return a table over bytes 20..26, and
    // the caller must choose the one that fits the model. The record keeps ownership.
    return static_cast<ByteArrayTable*>(&member(which));
}

IcDefaultDataRecord::IcDefaultDataRecord(CodePlug* owner)
    : DescribedRecord(owner, kIcDefaultDataMembers, 85, 120, kIcDefaultDataCheckOrder) {}

FrequencyBaseCodec& IcDefaultDataRecord::frequencyBase() const {
    // The cast is unchecked and holds only while this row names the FrequencyBase codec; the two
    // accessors below depend on their rows in the same way.
    return static_cast<FrequencyBaseCodec&>(member(radioFrequencyBase));
}

FrequencyListTable& IcDefaultDataRecord::tuningFrequencies() const {
    // The words count from the frequency base, so changing the base alone shifts all seven
    // frequencies.
    return static_cast<FrequencyListTable&>(member(tuningFrequencyList));
}

PowerLevelCodec& IcDefaultDataRecord::maximumPower() const {
    // The member belongs to Variant1, but the accessor returns it for any model.
    return static_cast<PowerLevelCodec&>(member(maximumPowerLevel));
}
