#include "model/NetworkRecords.h"

#include <algorithm>
#include <iterator>

#include "model/DerivedCodecs.h"
#include "model/ErrorList.h"
#include "model/NetworkBlockRules.h"
#include "model/NetworkTables.h"
#include "model/NumberingPlans.h"

namespace {

using enum NetworkMemberCodec;
using Record = NetworkParamsRecord;
constexpr std::int32_t kAny = -1;
constexpr FieldId kNone = NO_FIELD;

// id, offset, mask, codec, min, max, step, range while NETWORK_TYPE is 0, checked
constexpr NetworkMemberDescriptor kMembers[] = {
    {NETWORK_TYPE, 147, 0x80, NetworkType, 0, 1, kAny, 0, 0, true},
    {NETWORK_OPERATOR_ID_H, 147, 0x7F, NetworkTypeRangeByte, 0, 3, 1, 0, 127, true},
    {LENGTH_OF_AREA, 148, 0xF0, AreaZoneLength, 0, 9, 1, 0, 4, true},
    {LENGTH_OF_ZONE, 148, 0x0F, AreaZoneLength, 0, 9, 1, 0, 4, true},
    {NC1_CONTINUOUS, 149, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NC1_TIME_SHARED, 150, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NC2_CONTINUOUS, 151, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NC2_TIME_SHARED, 152, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NV_CONTINUOUS, 153, 0xFF, ByteBits, 1, 16, 1, 0, 0, true},
    {NV_TIME_SHARED, 154, 0xFF, ByteBits, 1, 16, 1, 0, 0, true},
    {NX1_CONTINUOUS, 155, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NX1_TIME_SHARED, 156, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NX2_CONTINUOUS, 157, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NX2_TIME_SHARED, 158, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {NZ1, 159, 0xFF, ByteBits, 1, 255, 1, 0, 0, true},
    {NZ2, 160, 0xFF, ByteBits, 1, 255, 1, 0, 0, true},
    {ND1, 161, 0xFF, ByteBits, 0, 31, 1, 0, 0, true},
    {ND2, 162, 0xFF, ByteBits, 0, 31, 1, 0, 0, true},
    {NE, 163, 0xFF, ByteBits, 0, 31, 1, 0, 0, true},
    {NI, 164, 0xFF, ByteBits, 0, 31, 1, 0, 0, true},
    {NR, 165, 0xFF, ByteBits, 0, 31, 1, 0, 0, true},
    {NT, 166, 0xFFFF, WordBits, 103, 1236, 103, 0, 0, true},
    {NW, 168, 0xFF, ByteBits, 0, 60, 1, 0, 0, true},
    {TA, 169, 0xFF, ByteBits, 10, 120, 10, 0, 0, true},
    {TB, 170, 0xFF, ByteBits, 0, 60, 1, 0, 0, true},
    {TC, 171, 0xFF, ByteBits, 0, 120, 10, 0, 0, true},
    {TD, 172, 0xFF, ByteBits, 0, 70, 5, 0, 0, true},
    {TI, 173, 0xFF, ByteBits, 0, 60, 1, 0, 0, true},
    {TJ, 174, 0xFF, ByteBits, 0, 60, 10, 0, 0, true},
    {TN, 175, 0xF0, ByteBits, 0, 10, 1, 0, 0, true},
    {TS, 175, 0x0F, ByteBits, 0, 10, 1, 0, 0, true},
    {TP, 176, 0xFF, ByteBits, 0, 60, 1, 0, 0, true},
    {TT, 177, 0xFF, ByteBits, 0, 60, 10, 0, 0, true},
    {TW, 178, 0xFF, ByteBits, 10, 120, 10, 0, 0, true},
    {NS, 179, 0x0F, ByteBits, 1, 10, 1, 0, 0, true},
    {TL, 180, 0xFF, StepScaled, 10, 320, 10, 0, 0, true},
    {TH, 181, 0xFF, ByteBits, 1, 100, 1, 0, 0, true},
    {NDD_SAMPLE_DURATION, 182, 0xFF, ByteBits, 1, 100, 1, 0, 0, true},
    {TRUNKED_CHANNEL_SPACING, 183, 0x60, ByteBits, 0, 3, 1, 0, 0, true},
    {SCAN_LAST_CTRL_CHAN, 183, 0x10, ByteBits, 0, 1, 1, 0, 0, true},
    {NETWORK_DIALLING_PLAN, 183, 0x0F, DiallingPlan, 0, 4, 1, 0, 0, true},
    {kNone, 184, 0xFFFF, WordBits, 0, 1023, 1, 0, 0, true},
    {LOWEST_CHANNEL_NUMBER, 186, 0xFFFF, ChannelBound, 1, 1023, 1, 0, 0, true},
    {HIGHEST_CHANNEL_NUMBER, 188, 0xFFFF, ChannelBound, 1, 1023, 1, 0, 0, true},
    {kNone, 190, 0xF0, RowCount, 0, 8, 1, 0, 0, true},
    {kNone, 190, 0x0F, RowCount, 1, 15, 1, 0, 0, true},
    {kNone, 191, 0xE0, RowCount, 0, 6, 1, 0, 0, true},
    {kNone, 191, 0x1F, RowCount, 1, 32, 1, 0, 0, true},
    {REGISTRATION_ON_POWERUP, 192, 0x80, ByteBits, 0, 1, kAny, 0, 0, true},
    {SYNCH_PATTERN_TYPE, 192, 0x60, ByteBits, 0, 1, kAny, 0, 0, true},
    {AUDIO_PATH, 192, 0x10, ByteBits, 0, 1, kAny, 0, 0, true},
    {RSSI_MARGIN_LEVEL_LM1, 192, 0x0F, StepScaled, 0, 42, 6, 0, 0, true},
    {SHORT_ADDRESSING_PABX_CALLS, 193, 0x80, ByteBits, 0, 1, kAny, 0, 0, true},
    {CONVENTIONAL_MODE_INHIBIT, 193, 0x60, ConventionalModeInhibit, 0, 3, kAny, 0, 0, true},
    {CALL_TX_TIMEOUT_OPERATION, 193, 0x10, ByteBits, 0, 1, kAny, 0, 0, true},
    {RSSI_MARGIN_LEVEL_LM2, 193, 0x0F, StepScaled, 0, 42, 6, 0, 0, true},
    {RSSI_MARGIN_LEVEL_LM4, 194, 0xF0, StepScaled, 0, 42, 6, 0, 0, true},
    {RSSI_MARGIN_LEVEL_LM3, 194, 0x0F, StepScaled, 0, 42, 6, 0, 0, true},
    {REGISTRATION_INFO, 195, 0xFFFF, WordBits, 0, 32767, 1, 0, 0, true},
    // Bits 1 and 2 of byte 197 belong to no member.
    {SUPPRESS_COMPREHENSIVE_HUNT, 197, 0x80, InvertedBit, 0, 1, kAny, 0, 0, true},
    {BACKGROUND_HUNT, 197, 0x60, ByteBits, 0, 2, kAny, 0, 0, true},
    {HUNT_OPTION, 197, 0x18, HuntOption, 0, 2, kAny, 0, 0, true},
    {HOME_ZONE, 197, 0x01FF, NetworkTypeRangeWord, 0, 511, 1, 0, 15, true},
    {CHANNEL_VOTING_TIMER, 199, 0xFC, ByteBits, 1, 60, 1, 0, 0, true},
    {CONTROL_CHANNEL_CATEGORY, 199, 0x03, ByteBits, 0, 3, kAny, 0, 0, true},
    {CONSOLE_CALL_ID, 200, 0xFFFF, WordBits, 1, 8191, 1, 0, 0, true},
    {RADIO_CONFIG_BYTE_1, 202, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {RADIO_CONFIG_BYTE_2, 203, 0xFF, ByteBits, 0, 255, 1, 0, 0, true},
    {BLOCK_L_SIZE, 204, 0x0F, BlockSize, 0, 10, 1, 0, 0, true},
    {BLOCK_M_SIZE, 205, 0x0F, BlockSize, 0, 10, 1, 0, 0, true},
    {BLOCK_S_SIZE, 206, 0x0F, BlockSize, 0, 10, 1, 0, 0, true},
    {RESCAN_LAST_CHANNEL, 207, 0x80, ByteBits, 0, 1, kAny, 0, 0, true},
    {LONG_SHORT_LOOP, 207, 0x40, ByteBits, 0, 1, kAny, 0, 0, true},
    {L2_PARAMETER, 207, 0x20, ByteBits, 0, 1, kAny, 0, 0, true},
    {kNone, 207, 0x0F, ByteBits, 0, 15, 1, 0, 0, false},
    {kNone, 208, 0xE0, ByteBits, 0, 7, 1, 0, 0, false},
    {RSSI_MARGIN_LEVEL_LM5, 208, 0x1F, ByteBits, 0, 31, 1, 0, 0, true},
    {kNone, 209, 0xFFFF, WordBits, 0, 65535, 1, 0, 0, true},
};

// The row counts stand where the record's member order expects them.
constexpr bool rowCountsInPlace() {
    for (std::size_t i = 0; i < std::size(kMembers); ++i) {
        const bool count = i == Record::accessAuthorisationCount || i == Record::channelFrequencyPlanCount ||
                           i == Record::preferentialNddCount || i == Record::controlChannelListCount;
        if (count != (kMembers[i].codec == RowCount)) return false;
    }
    return true;
}
static_assert(std::size(kMembers) == Record::kMemberCount);
static_assert(rowCountsInPlace());

// The second names under which the field table shows a member.
struct MemberAlias {
    FieldId id;
    Record::Member member;
};
constexpr MemberAlias kAliases[] = {
    {NETWORK_OPERATOR_ID_B, Record::networkOperatorId},
    {RADIO_CONFIG_BYTE_1_B, Record::radioConfigByte1},
    {RADIO_CONFIG_BYTE_2_B, Record::radioConfigByte2},
};

FieldCodec* sharedRowCount(std::size_t index, NetworkTables& tables) {
    switch (index) {
    case Record::accessAuthorisationCount: return &tables.accessAuthorisationCount;
    case Record::channelFrequencyPlanCount: return &tables.channelFrequencyPlanCount;
    case Record::preferentialNddCount: return &tables.preferentialNddCount;
    default: return &tables.controlChannelListCount;
    }
}

std::unique_ptr<FieldCodec> buildMember(CodePlug* owner, const NetworkMemberDescriptor& row, NetworkTables& tables) {
    const std::uint16_t at = row.offset;
    const FieldId id = row.id;
    switch (row.codec) {
    case ByteBits: return std::make_unique<ByteBitsCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case WordBits: return std::make_unique<WordBitsCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case StepScaled: return std::make_unique<StepScaledCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case InvertedBit: return std::make_unique<InvertedBitCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case NetworkType: return std::make_unique<NetworkTypeCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case NetworkTypeRangeByte:
        return std::make_unique<NetworkTypeRangeByteCodec>(owner, at, id, row.min, row.max, row.typeZeroMin,
                                                           row.typeZeroMax, row.step, row.mask);
    case NetworkTypeRangeWord:
        return std::make_unique<NetworkTypeRangeWordCodec>(owner, at, id, row.min, row.max, row.typeZeroMin,
                                                           row.typeZeroMax, row.step, row.mask);
    case AreaZoneLength: {
        auto codec = std::make_unique<AreaZoneLengthCodec>(owner, at, id, row.min, row.max, row.typeZeroMin,
                                                           row.typeZeroMax, row.step, row.mask);
        codec->linkAccessAuthorisation(&tables.accessAuthorisation);
        return codec;
    }
    case DiallingPlan: return std::make_unique<DiallingPlanCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case ChannelBound: return std::make_unique<ChannelBoundCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case HuntOption: return std::make_unique<HuntOptionCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case ConventionalModeInhibit:
        return std::make_unique<ConventionalModeInhibitCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case BlockSize: return std::make_unique<BlockSizeCodec>(owner, at, id, row.min, row.max, row.step, row.mask);
    case RowCount: break;
    }
    return nullptr;
}

}  // namespace

std::span<const NetworkMemberDescriptor, NetworkParamsRecord::kMemberCount> NetworkParamsRecord::descriptors() {
    return kMembers;
}

NetworkParamsRecord::NetworkParamsRecord(CodePlug* owner, NetworkTables& tables) : CodePlugRecord(owner) {
    owned_.reserve(kMemberCount);
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        if (kMembers[i].codec == RowCount) {
            members_[i] = sharedRowCount(i, tables);
        } else {
            owned_.push_back(buildMember(owner, kMembers[i], tables));
            members_[i] = owned_.back().get();
        }
    }
}

int NetworkParamsRecord::validate(std::uint16_t, ErrorList* list) {
    int result = 1;
    for (std::size_t i = 0; i < kMemberCount; ++i)
        if (kMembers[i].checked && !validateField(*members_[i], list)) result = 0;
    return result;
}

ValidationResult NetworkParamsRecord::state(std::uint16_t) {
    ResultFold fold;
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        if (!kMembers[i].checked) continue;
        FieldCodec& codec = *members_[i];
        std::int32_t value = 0;
        codec.getValue(value);
        // The operator id is folded without a box of its own.
        fold.add(codec.checkValue(value, i == networkOperatorId ? 0 : 1));
    }
    return fold.state();
}

void NetworkParamsRecord::copyFrom(const NetworkParamsRecord& source) {
    if (&source == this) return;
    const CodePlugImage* from = source.owner() ? source.owner()->image() : nullptr;
    CodePlugImage* to = owner() ? owner()->image() : nullptr;
    if (!from || !to || from == to) return;
    std::array<std::int32_t, kMemberCount> kept{};
    for (std::size_t i = 0; i < kMemberCount; ++i)
        if (!kMembers[i].checked) members_[i]->getValue(kept[i]);
    std::copy(from->bytes + kFirstByte, from->bytes + kEnd, to->bytes + kFirstByte);
    for (std::size_t i = 0; i < kMemberCount; ++i)
        if (!kMembers[i].checked) members_[i]->setValue(kept[i]);
}

FieldCodec* NetworkParamsRecord::findMember(FieldId id) const {
    if (id == NO_FIELD) return nullptr;
    for (const MemberAlias& alias : kAliases)
        if (alias.id == id) return members_[alias.member];
    for (std::size_t i = 0; i < kMemberCount; ++i)
        if (kMembers[i].id == id) return members_[i];
    return nullptr;
}
