#include "model/CommonRecords.h"

#include "model/FrequencyCodecs.h"
#include "model/NetworkBlockRules.h"
#include "model/SevenPointTables.h"

namespace {

using enum MemberCodec;
using enum MemberView;
constexpr std::int32_t kAny = kAnyStep;
constexpr FieldId kNone = NO_FIELD;

// offset, mask, codec, min, max, step, codec id, field, view
constexpr MemberDescriptor kHeaderMembers[] = {
    {0, 0xFF, ByteBits, 0, 255, 1, kNone, kNone, Both},        // esnGroup1
    {1, 0x03, ByteBits, 0, 3, kAny, kNone, kNone, Both},       // esnGroup3High
    {1, 0xF0, ByteBits, 0, 15, kAny, kNone, kNone, Both},      // esnGroup2
    {2, 0xFFFF, WordBits, 0, 65535, 1, kNone, kNone, Both},    // esnGroup3Low
    {4, 0xFF, ByteBits, 0, 255, 1, kNone, kNone, Both},        // unnamed byte
    {kHeaderChecksum1.checksumByte, 0xFF, Checksum, kHeaderChecksum1.first, kHeaderChecksum1.end, 1, kNone, kNone,
     Both},  // esnChecksum over 0..4
    {6, 0xFFFF, ModelCode, 0, 65535, 1, MODEL_NUMBER_IDENTIFIER, MODEL_NUMBER_IDENTIFIER, Both},
    {8, 0, Text, 0, 0, 0, kNone, kNone, Both},                 // serial number, ten characters
    {18, 0xE0, CodePlugVersion, 0, 7, kAny, CP_VERSION_MAJOR, CP_VERSION_MAJOR, Both},
    {18, 0x1F, ByteBits, 0, 31, kAny, kNone, kNone, Both},     // cpVersionMinor
    {kHeaderChecksum2.checksumByte, 0xFF, Checksum, kHeaderChecksum2.first, kHeaderChecksum2.end, 1, kNone, kNone,
     Both},  // modelChecksum over 6..18
};
static_assert(std::size(kHeaderMembers) == HeaderRecord::kMemberCount);

constexpr MemberDescriptor kAlignmentMembers[] = {
    {20, 0xFF, ByteArray, 0, 127, 1, kNone, TX_LOW_POWER, Variant0},
    {27, 0xFF, ByteArray, 0, 127, 1, kNone, TX_HIGH_POWER, Variant0},
    {34, 0xFF, ByteBits, 0, 127, 1, kNone, TX_LOW_POWER_COARSE, Variant0},
    {35, 0xFF, ByteBits, 0, 127, 1, kNone, TX_HIGH_POWER_COARSE, Variant0},
    {20, 0xFF, ByteArray, 0, 255, 1, kNone, KCP, Variant1},
    {27, 0xFF, ByteArray, 0, 255, 1, kNone, MCP, Variant1},
    {34, 0xFF, ByteArray, 0, 64, 1, kNone, PA_VOLTAGE_LIMIT, Variant1},
    {41, 0xFF, ByteBits, 0, 63, 1, kNone, PA_BIAS_VOLTAGE, Variant1},
    {42, 0xFF, ByteArray, 0, 63, 1, kNone, SQUELCH_ATTENUATOR, Both},
    {49, 0xFF, ByteArray, 0, 255, 1, kNone, VCO_ATTENUATION, Both},
    {56, 0x3F, ByteArray, 0, 63, kAny, kNone, MODULATION_ATTENUATION, Both},
    {63, 0x7F, ByteBits, 0, 127, kAny, kNone, REFERENCE_ATTENUATOR, Both},
    {64, 0xFF, ByteArray, 0, 63, 1, kNone, FRONT_END_FILTER, Variant1},
    {71, 0x03F0, WordBits, 0, 63, kAny, kNone, CTD_INFLECTION, Both},
    {72, 0x0F, ByteBits, 0, 15, kAny, kNone, CTD_HOT_TEMPERATURE, Both},
    {73, 0xF0, ByteBits, 0, 15, kAny, kNone, CTD_COLD_TEMPERATURE, Both},
    {73, 0x0F, ByteBits, 0, 15, kAny, kNone, CTD_LINEAR, Both},
    {74, 0xFF, ByteBits, 0, 127, 1, kNone, REFERENCE_OSCILLATOR_WARP, Both},
    {75, 0xFF, ByteBits, 0, 255, 1, kNone, RSSI_THRESHOLD_L0, Both},
    {76, 0xFF, ByteBits, 0, 255, 1, kNone, RSSI_THRESHOLD_L1, Both},
    {77, 0xFF, ByteBits, 0, 255, 1, kNone, RSSI_THRESHOLD_L2, Both},
    {78, 0xFF, ByteBits, 0, 255, 1, kNone, TX_LOW_BATTERY_THRESHOLD, Both},
    {79, 0xFF, ByteBits, 0, 255, 1, kNone, TX_HIGH_BATTERY_THRESHOLD, Variant1},
    {79, 0xFF, ByteBits, 0, 255, 1, kNone, RX_LOW_BATTERY_THRESHOLD, Variant0},
    {80, 0x1F, ByteBits, 0, 31, kAny, kNone, MPT_DEVIATION, Both},
    {81, 0x1F, ByteBits, 0, 31, kAny, kNone, DTMF_DEVIATION, Both},
    {82, 0xFF, ByteBits, 0, 255, 1, kNone, RATED_AUDIO_VOLUME, Both},
    {83, 0x1F, ByteBits, 0, 31, kAny, kNone, kNone, Both},
    {84, 0x1F, ByteBits, 0, 31, kAny, kNone, kNone, Both},
};
static_assert(std::size(kAlignmentMembers) == AlignmentRecord::kMemberCount);

// Every member but the base reports under IC_DEFAULT_DATA, a field without a
// codec of its own.
constexpr FieldId kIc = IC_DEFAULT_DATA;
constexpr MemberDescriptor kIcDefaultDataMembers[] = {
    {85, 0xFFFF, FrequencyBase, 63'000'000, 375'000'000, FrequencyBaseCodec::kStep, RADIO_FREQUENCY_BASE,
     RADIO_FREQUENCY_BASE, Both},
    {87, 0xFFFF, WordBits, 0, 65535, 1, kIc, kNone, Both},
    {89, 0xF0, ByteBits, 0, 15, kAny, kIc, kNone, Both},
    {89, 0x0F, ByteBits, 0, 15, kAny, kIc, kNone, Both},
    {90, 0xFFFF, FrequencyList, kLowestFrequency, kHighestFrequency, kRaster5k, kIc, kNone, Both},
    {104, 0xFFFF, WordBits, 0, 65535, 1, kIc, kNone, Both},
    {106, 0xF0, ByteBits, 0, 15, kAny, kIc, kNone, Both},
    {107, 0xF0, ByteBits, 0, 15, kAny, kIc, kNone, Both},
    {106, 0xF0, ByteBits, 0, 15, kAny, kIc, kNone, Variant1},
    {106, 0x0F, ByteBits, 0, 15, kAny, kIc, kNone, Variant1},
    {107, 0xF0, ByteBits, 0, 15, kAny, kIc, kNone, Variant1},
    {107, 0x0F, ByteBits, 0, 15, kAny, kIc, kNone, Variant1},
    {108, 0xFF, ByteBits, 0, 255, 1, kIc, kNone, Both},     // rssiLevel0
    {109, 0xFF, ByteBits, 0, 255, 1, kIc, kNone, Both},     // rssiLevel1
    {110, 0xFF, ByteBits, 0, 255, 1, kIc, kNone, Both},     // rssiLevel2
    {111, 0xFF, SignedBits, -128, 127, 1, kIc, kNone, Both},
    {112, 0xFF, SignedBits, -128, 127, 1, kIc, kNone, Both},
    {113, 0xFF, SignedBits, -64, 63, 1, kIc, kNone, Both},
    {114, 0xFF, SignedBits, -64, 63, 1, kIc, kNone, Both},
    {115, 0xFF, PowerLevel, 0, 255, 1, kIc, kNone, Variant1},  // maximumPower
    {116, 0x3F, ByteBits, 0, 63, kAny, kIc, kNone, Variant1},
    {117, 0x3F, ByteBits, 0, 63, kAny, kIc, kNone, Variant1},
    {118, 0xFF, ByteBits, 0, 255, 1, kIc, kNone, Variant1},
    {119, 0x80, ByteBits, 0, 1, kAny, kIc, kNone, Both},
    {119, 0x60, ByteBits, 0, 3, kAny, kIc, kNone, Both},
    {119, 0x18, ByteBits, 0, 3, kAny, kIc, kNone, Both},
    {119, 0x07, ByteBits, 0, 7, kAny, kIc, kNone, Both},
};
static_assert(std::size(kIcDefaultDataMembers) == IcDefaultDataRecord::kMemberCount);

// The wide view's nibbles of bytes 106 and 107 are asked before the two
// nibbles both views share.
constexpr std::uint8_t kIcDefaultDataCheckOrder[] = {0,  1,  2,  3,  4,  5,  8,  9,  10, 11, 6,  7,  12, 13,
                                                     14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26};
static_assert(std::size(kIcDefaultDataCheckOrder) == IcDefaultDataRecord::kMemberCount);

}  // namespace

HeaderRecord::HeaderRecord(CodePlug* owner) : DescribedRecord(owner, kHeaderMembers, 0, 20) {}

std::int32_t HeaderRecord::esnGroup3() const {
    std::int32_t high = 0, low = 0;
    member(esnGroup3High).getValue(high);
    member(esnGroup3Low).getValue(low);
    return high * 65536 + low;
}

AlignmentRecord::AlignmentRecord(CodePlug* owner) : DescribedRecord(owner, kAlignmentMembers, 20, 85) {}

ByteArrayTable* AlignmentRecord::pointTable(Member which) const {
    if (which >= kMemberCount || descriptor(which).codec != MemberCodec::ByteArray) return nullptr;
    return static_cast<ByteArrayTable*>(&member(which));
}

IcDefaultDataRecord::IcDefaultDataRecord(CodePlug* owner)
    : DescribedRecord(owner, kIcDefaultDataMembers, 85, 120, kIcDefaultDataCheckOrder) {}

FrequencyBaseCodec& IcDefaultDataRecord::frequencyBase() const {
    return static_cast<FrequencyBaseCodec&>(member(radioFrequencyBase));
}

FrequencyListTable& IcDefaultDataRecord::tuningFrequencies() const {
    return static_cast<FrequencyListTable&>(member(tuningFrequencyList));
}

PowerLevelCodec& IcDefaultDataRecord::maximumPower() const {
    return static_cast<PowerLevelCodec&>(member(maximumPowerLevel));
}
