/*
 * Describes the parameters in image bytes 147 to 210 as one table row per member and builds the
 * record from those rows. Members are reached by index, so the rows must stand in the order of the
 * Member enum; compile-time checks guard the number of rows, the places of the row counts and the
 * names. The row counts are codecs borrowed from the table set, and the two length members are
 * tied to its ACCESS_AUTHORISATION table. Folding the state walks the rows one by one, while
 * copying moves the bytes as a whole and then puts back the members marked Unchecked.
 */
#include "model/NetworkRecords.h"

#include <array>
#include <iterator>

#include "model/DerivedCodecs.h"
#include "model/NetworkTables.h"

namespace {

using enum MemberCodec;
using enum MemberView;
using Record = NetworkParamsRecord;
constexpr std::int32_t kAny = kAnyStep;
// Rows with this id have no field of their own in the field table. The four row counts and the
// words at 184 and 209 are such rows and are still checked; only the Unchecked view takes a row
// out of the checks.
constexpr FieldId kNone = NO_FIELD;

// offset, mask, codec, min, max, step, id, names, view, range while
// NETWORK_TYPE is 0. The two unnamed bit groups of bytes 207 and 208 are
// neither validated nor copied.
constexpr MemberDescriptor kMembers[] = {
    {147, 0x80, NetworkType, 0, 1, kAny, NETWORK_TYPE, {NETWORK_TYPE}},
    {147, 0x7F, NetworkTypeRangeByte, 0, 3, 1, NETWORK_OPERATOR_ID_H, {NETWORK_OPERATOR_ID_H, NETWORK_OPERATOR_ID_B},
     Both, 0, 127},
    {148, 0xF0, AreaZoneLength, 0, 9, 1, LENGTH_OF_AREA, {LENGTH_OF_AREA}, Both, 0, 4},
    {148, 0x0F, AreaZoneLength, 0, 9, 1, LENGTH_OF_ZONE, {LENGTH_OF_ZONE}, Both, 0, 4},
    {149, 0xFF, ByteBits, 0, 255, 1, NC1_CONTINUOUS, {NC1_CONTINUOUS}},
    {150, 0xFF, ByteBits, 0, 255, 1, NC1_TIME_SHARED, {NC1_TIME_SHARED}},
    {151, 0xFF, ByteBits, 0, 255, 1, NC2_CONTINUOUS, {NC2_CONTINUOUS}},
    {152, 0xFF, ByteBits, 0, 255, 1, NC2_TIME_SHARED, {NC2_TIME_SHARED}},
    {153, 0xFF, ByteBits, 1, 16, 1, NV_CONTINUOUS, {NV_CONTINUOUS}},
    {154, 0xFF, ByteBits, 1, 16, 1, NV_TIME_SHARED, {NV_TIME_SHARED}},
    {155, 0xFF, ByteBits, 0, 255, 1, NX1_CONTINUOUS, {NX1_CONTINUOUS}},
    {156, 0xFF, ByteBits, 0, 255, 1, NX1_TIME_SHARED, {NX1_TIME_SHARED}},
    {157, 0xFF, ByteBits, 0, 255, 1, NX2_CONTINUOUS, {NX2_CONTINUOUS}},
    {158, 0xFF, ByteBits, 0, 255, 1, NX2_TIME_SHARED, {NX2_TIME_SHARED}},
    {159, 0xFF, ByteBits, 1, 255, 1, NZ1, {NZ1}},
    {160, 0xFF, ByteBits, 1, 255, 1, NZ2, {NZ2}},
    {161, 0xFF, ByteBits, 0, 31, 1, ND1, {ND1}},
    {162, 0xFF, ByteBits, 0, 31, 1, ND2, {ND2}},
    {163, 0xFF, ByteBits, 0, 31, 1, NE, {NE}},
    {164, 0xFF, ByteBits, 0, 31, 1, NI, {NI}},
    {165, 0xFF, ByteBits, 0, 31, 1, NR, {NR}},
    {166, 0xFFFF, WordBits, 103, 1236, 103, NT, {NT}},
    {168, 0xFF, ByteBits, 0, 60, 1, NW, {NW}},
    {169, 0xFF, ByteBits, 10, 120, 10, TA, {TA}},
    {170, 0xFF, ByteBits, 0, 60, 1, TB, {TB}},
    {171, 0xFF, ByteBits, 0, 120, 10, TC, {TC}},
    {172, 0xFF, ByteBits, 0, 70, 5, TD, {TD}},
    {173, 0xFF, ByteBits, 0, 60, 1, TI, {TI}},
    {174, 0xFF, ByteBits, 0, 60, 10, TJ, {TJ}},
    {175, 0xF0, ByteBits, 0, 10, 1, TN, {TN}},
    {175, 0x0F, ByteBits, 0, 10, 1, TS, {TS}},
    {176, 0xFF, ByteBits, 0, 60, 1, TP, {TP}},
    {177, 0xFF, ByteBits, 0, 60, 10, TT, {TT}},
    {178, 0xFF, ByteBits, 10, 120, 10, TW, {TW}},
    {179, 0x0F, ByteBits, 1, 10, 1, NS, {NS}},
    {180, 0xFF, StepScaled, 10, 320, 10, TL, {TL}},
    {181, 0xFF, ByteBits, 1, 100, 1, TH, {TH}},
    {182, 0xFF, ByteBits, 1, 100, 1, NDD_SAMPLE_DURATION, {NDD_SAMPLE_DURATION}},
    {183, 0x60, ByteBits, 0, 3, 1, TRUNKED_CHANNEL_SPACING, {TRUNKED_CHANNEL_SPACING}},
    {183, 0x10, ByteBits, 0, 1, 1, SCAN_LAST_CTRL_CHAN, {SCAN_LAST_CTRL_CHAN}},
    {183, 0x0F, DiallingPlan, 0, 4, 1, NETWORK_DIALLING_PLAN, {NETWORK_DIALLING_PLAN}},
    {184, 0xFFFF, WordBits, 0, 1023, 1, kNone},
    {186, 0xFFFF, ChannelBound, 1, 1023, 1, LOWEST_CHANNEL_NUMBER, {LOWEST_CHANNEL_NUMBER}},
    {188, 0xFFFF, ChannelBound, 1, 1023, 1, HIGHEST_CHANNEL_NUMBER, {HIGHEST_CHANNEL_NUMBER}},
    {190, 0xF0, RowCount, 0, 8, 1, kNone},
    {190, 0x0F, RowCount, 1, 15, 1, kNone},
    {191, 0xE0, RowCount, 0, 6, 1, kNone},
    {191, 0x1F, RowCount, 1, 32, 1, kNone},
    {192, 0x80, ByteBits, 0, 1, kAny, REGISTRATION_ON_POWERUP, {REGISTRATION_ON_POWERUP}},
    {192, 0x60, ByteBits, 0, 1, kAny, SYNCH_PATTERN_TYPE, {SYNCH_PATTERN_TYPE}},
    {192, 0x10, ByteBits, 0, 1, kAny, AUDIO_PATH, {AUDIO_PATH}},
    {192, 0x0F, StepScaled, 0, 42, 6, RSSI_MARGIN_LEVEL_LM1, {RSSI_MARGIN_LEVEL_LM1}},
    {193, 0x80, ByteBits, 0, 1, kAny, SHORT_ADDRESSING_PABX_CALLS, {SHORT_ADDRESSING_PABX_CALLS}},
    {193, 0x60, ConventionalModeInhibit, 0, 3, kAny, CONVENTIONAL_MODE_INHIBIT, {CONVENTIONAL_MODE_INHIBIT}},
    {193, 0x10, ByteBits, 0, 1, kAny, CALL_TX_TIMEOUT_OPERATION, {CALL_TX_TIMEOUT_OPERATION}},
    {193, 0x0F, StepScaled, 0, 42, 6, RSSI_MARGIN_LEVEL_LM2, {RSSI_MARGIN_LEVEL_LM2}},
    {194, 0xF0, StepScaled, 0, 42, 6, RSSI_MARGIN_LEVEL_LM4, {RSSI_MARGIN_LEVEL_LM4}},
    {194, 0x0F, StepScaled, 0, 42, 6, RSSI_MARGIN_LEVEL_LM3, {RSSI_MARGIN_LEVEL_LM3}},
    {195, 0xFFFF, WordBits, 0, 32767, 1, REGISTRATION_INFO, {REGISTRATION_INFO}},
    // Bits 1 and 2 of byte 197 belong to no member.
    {197, 0x80, InvertedBit, 0, 1, kAny, SUPPRESS_COMPREHENSIVE_HUNT, {SUPPRESS_COMPREHENSIVE_HUNT}},
    {197, 0x60, ByteBits, 0, 2, kAny, BACKGROUND_HUNT, {BACKGROUND_HUNT}},
    {197, 0x18, HuntOption, 0, 2, kAny, HUNT_OPTION, {HUNT_OPTION}},
    {197, 0x01FF, NetworkTypeRangeWord, 0, 511, 1, HOME_ZONE, {HOME_ZONE}, Both, 0, 15},
    {199, 0xFC, ByteBits, 1, 60, 1, CHANNEL_VOTING_TIMER, {CHANNEL_VOTING_TIMER}},
    {199, 0x03, ByteBits, 0, 3, kAny, CONTROL_CHANNEL_CATEGORY, {CONTROL_CHANNEL_CATEGORY}},
    {200, 0xFFFF, WordBits, 1, 8191, 1, CONSOLE_CALL_ID, {CONSOLE_CALL_ID}},
    {202, 0xFF, ByteBits, 0, 255, 1, RADIO_CONFIG_BYTE_1, {RADIO_CONFIG_BYTE_1, RADIO_CONFIG_BYTE_1_B}},
    {203, 0xFF, ByteBits, 0, 255, 1, RADIO_CONFIG_BYTE_2, {RADIO_CONFIG_BYTE_2, RADIO_CONFIG_BYTE_2_B}},
    {204, 0x0F, BlockSize, 0, 10, 1, BLOCK_L_SIZE, {BLOCK_L_SIZE}},
    {205, 0x0F, BlockSize, 0, 10, 1, BLOCK_M_SIZE, {BLOCK_M_SIZE}},
    {206, 0x0F, BlockSize, 0, 10, 1, BLOCK_S_SIZE, {BLOCK_S_SIZE}},
    {207, 0x80, ByteBits, 0, 1, kAny, RESCAN_LAST_CHANNEL, {RESCAN_LAST_CHANNEL}},
    {207, 0x40, ByteBits, 0, 1, kAny, LONG_SHORT_LOOP, {LONG_SHORT_LOOP}},
    {207, 0x20, ByteBits, 0, 1, kAny, L2_PARAMETER, {L2_PARAMETER}},
    {207, 0x0F, ByteBits, 0, 15, 1, kNone, {}, Unchecked},
    {208, 0xE0, ByteBits, 0, 7, 1, kNone, {}, Unchecked},
    {208, 0x1F, ByteBits, 0, 31, 1, RSSI_MARGIN_LEVEL_LM5, {RSSI_MARGIN_LEVEL_LM5}},
    {209, 0xFFFF, WordBits, 0, 65535, 1, kNone},
};

// The row counts stand where the record's member order expects them.
constexpr bool rowCountsInPlace() {
    // The comparison works both ways: a count position with another codec fails, and so does a
    // RowCount codec at any other position. This matters because the constructor hands over the
    // borrowed count codecs by order alone, without naming the member each belongs to.
    for (std::size_t i = 0; i < std::size(kMembers); ++i) {
        const bool count = i == Record::accessAuthorisationCount || i == Record::channelFrequencyPlanCount ||
                           i == Record::preferentialNddCount || i == Record::controlChannelListCount;
        if (count != (kMembers[i].codec == RowCount)) return false;
    }
    return true;
}
// A row added without its enum entry, or the reverse, stops the build here. A new member needs
// both at the same position, since the enum value is used directly as the index into the rows.
static_assert(std::size(kMembers) == Record::kMemberCount);
static_assert(rowCountsInPlace());
static_assert(rowCountMembers(kMembers) == 4);

// Every named member is found under its own id first.
constexpr bool namedUnderTheirIds() {
    // An unnamed row passes as well, because its empty names must give NO_FIELD as the first name,
    // equal to its id. A second name, as the operator id has, is not compared.
    for (const MemberDescriptor& row : kMembers)
        if (row.names.first != row.id) return false;
    return true;
}
static_assert(namedUnderTheirIds());

}  // namespace

// The span views a constant table that lives as long as the program, so callers may keep it. Its
// fixed length ties the return type to kMemberCount.
std::span<const MemberDescriptor, NetworkParamsRecord::kMemberCount> NetworkParamsRecord::descriptors() {
    return kMembers;
}

NetworkParamsRecord::NetworkParamsRecord(CodePlug* owner, NetworkTables& tables)
    : DescribedRecord(owner, kMembers, kFirstByte, kEnd, {},
                      // In the order of the RowCount rows.
                      std::array<FieldCodec* const, 4>{&tables.accessAuthorisationCount,
                                                       &tables.channelFrequencyPlanCount,
                                                       &tables.preferentialNddCount, &tables.controlChannelListCount}) {
    // The tables must already be constructed and must outlive the record, which keeps working with
    // their codecs. The rows are picked by codec kind, not by index, so both lengths of byte 148
    // are linked and a further AreaZoneLength row would be too. The cast relies on that kind being
    // built as an AreaZoneLengthCodec.
    for (std::size_t i = 0; i < kMemberCount; ++i)
        if (kMembers[i].codec == AreaZoneLength)
            static_cast<AreaZoneLengthCodec&>(member(i)).linkAccessAuthorisation(&tables.accessAuthorisation);
}

ValidationResult NetworkParamsRecord::state(std::uint16_t variant) {
    ResultFold fold;
    // No result ends the loop early, so every selected member adds to the fold, in the order of
    // the rows. The operator id still counts there, although it is checked without a report.
    for (std::size_t i = 0; i < kMemberCount; ++i) {
        if (!selected(i, variant)) continue;
        // The operator id is folded without a box of its own.
        foldMember(i, fold, i == networkOperatorId ? 0 : 1);
    }
    return fold.state();
}

void NetworkParamsRecord::copyFrom(const NetworkParamsRecord& source) {
    if (&source == this) return;
    // The values are saved before the bytes are overwritten and written back afterwards; after the
    // copy this record's own bits would be gone. For example, if byte 207 is 0x23 here and 0xE5 in
    // the source, the copy makes it 0xE5 and the restored low four bits make it 0xE3: the three
    // flags come from the source, the unnamed group stays.
    std::array<std::int32_t, kMemberCount> kept{};
    for (std::size_t i = 0; i < kMemberCount; ++i)
        if (kMembers[i].view == Unchecked) member(i).getValue(kept[i]);
    // Copying the stored bytes, not member by member, also carries over bits without a member and
    // values that would fail their checks.
    copyStretchFrom(source);
    for (std::size_t i = 0; i < kMemberCount; ++i)
        if (kMembers[i].view == Unchecked) member(i).setValue(kept[i]);
}
