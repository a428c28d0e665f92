#pragma once
// The record of the network part: the MPT1327 system parameters of the
// trunked network in image bytes 147..210 (network type and operator, area
// and zone lengths, the protocol counters and timers, channel limits,
// hunting options, RSSI margins, the numbering plan, the HQLD block sizes)
// and the row counts of the four network tables.
//
// Every member is a row of one descriptor table, in the order in which the
// record validates, folds and copies them and in which the network file
// layouts store them.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "model/CodePlug.h"
#include "model/FieldCodec.h"

class NetworkTables;

// The codec class a member row builds.
enum class NetworkMemberCodec : std::uint8_t {
    ByteBits,                 // ByteBitsCodec
    WordBits,                 // WordBitsCodec
    StepScaled,               // StepScaledCodec: shown = stored * step
    InvertedBit,              // InvertedBitCodec (SUPPRESS_COMPREHENSIVE_HUNT)
    NetworkType,              // NetworkTypeCodec
    NetworkTypeRangeByte,     // NetworkTypeRangeByteCodec (NETWORK_OPERATOR_ID_H)
    NetworkTypeRangeWord,     // NetworkTypeRangeWordCodec (HOME_ZONE)
    AreaZoneLength,           // AreaZoneLengthCodec, tried on ACCESS_AUTHORISATION
    DiallingPlan,             // DiallingPlanCodec (NETWORK_DIALLING_PLAN)
    ChannelBound,             // ChannelBoundCodec
    HuntOption,               // HuntOptionCodec
    ConventionalModeInhibit,  // ConventionalModeInhibitCodec
    BlockSize,                // BlockSizeCodec
    RowCount,                 // the row count codec of a network table, shared with the table set
};

struct NetworkMemberDescriptor {
    FieldId id;  // the id the codec carries and reports; NO_FIELD for unnamed members
    std::uint16_t offset;
    std::uint16_t mask;
    NetworkMemberCodec codec;
    std::int32_t min;  // the own range; for the network-type codecs the range while NETWORK_TYPE is 1
    std::int32_t max;
    std::int32_t step;  // -1 accepts every value of the range
    // The range of the network-type codecs while NETWORK_TYPE is 0.
    std::int32_t typeZeroMin;
    std::int32_t typeZeroMax;
    // False for the two unnamed bit groups of bytes 207 and 208, which are
    // neither validated nor copied.
    bool checked;
};

class NetworkParamsRecord : public CodePlugRecord {
public:
    enum Member : std::size_t {
        networkType,
        networkOperatorId,  // NETWORK_OPERATOR_ID_H, also shown as NETWORK_OPERATOR_ID_B
        lengthOfArea,
        lengthOfZone,
        nc1Continuous,
        nc1TimeShared,
        nc2Continuous,
        nc2TimeShared,
        nvContinuous,
        nvTimeShared,
        nx1Continuous,
        nx1TimeShared,
        nx2Continuous,
        nx2TimeShared,
        nz1,
        nz2,
        nd1,
        nd2,
        ne,
        ni,
        nr,
        nt,
        nw,
        ta,
        tb,
        tc,
        td,
        ti,
        tj,
        tn,
        ts,
        tp,
        tt,
        tw,
        ns,
        tl,
        th,
        nddSampleDuration,
        trunkedChannelSpacing,
        scanLastCtrlChan,
        networkDiallingPlan,
        networkWord184,
        lowestChannelNumber,
        highestChannelNumber,
        accessAuthorisationCount,
        channelFrequencyPlanCount,
        preferentialNddCount,
        controlChannelListCount,  // shown as the stored count plus one
        registrationOnPowerup,
        synchPatternType,
        audioPath,
        rssiMarginLevelLm1,
        shortAddressingPabxCalls,
        conventionalModeInhibit,
        callTxTimeoutOperation,
        rssiMarginLevelLm2,
        rssiMarginLevelLm4,
        rssiMarginLevelLm3,
        registrationInfo,
        suppressComprehensiveHunt,
        backgroundHunt,
        huntOption,
        homeZone,
        channelVotingTimer,
        controlChannelCategory,
        consoleCallId,
        radioConfigByte1,  // also shown as RADIO_CONFIG_BYTE_1_B
        radioConfigByte2,  // also shown as RADIO_CONFIG_BYTE_2_B
        blockLSize,
        blockMSize,
        blockSSize,
        rescanLastChannel,
        longShortLoop,
        l2Parameter,
        networkBits207,
        networkBits208,
        rssiMarginLevelLm5,
        networkWord209,
        kMemberCount,
    };

    static constexpr std::uint16_t kFirstByte = 147;
    static constexpr std::uint16_t kEnd = 211;  // the tables start here

    // The descriptor table, one row per member in member order.
    static std::span<const NetworkMemberDescriptor, kMemberCount> descriptors();

    // The row counts are the count codecs of the table set, so that the
    // record and the tables read one codec; the area and zone lengths are
    // tried on its ACCESS_AUTHORISATION.
    NetworkParamsRecord(CodePlug* owner, NetworkTables& tables);

    // The record owns no checksum.
    void refresh() override {}
    // isValid without report of every checked member; each failure makes the
    // result 0 and adds {field id, -1, -1} to the list. The variant is not used.
    int validate(std::uint16_t variant, ErrorList* list) override;
    // Every checked member's value through its check, with report except for
    // NETWORK_OPERATOR_ID_H; folded. The variant is not used.
    ValidationResult state(std::uint16_t variant) override;

    // The stored bits of bytes 147..210 of the source, bits that no member
    // covers included; the unnamed groups of bytes 207 and 208 keep this
    // record's bits.
    void copyFrom(const NetworkParamsRecord& source);

    std::size_t memberCount() const { return members_.size(); }
    FieldCodec& member(std::size_t index) const { return *members_[index]; }
    const NetworkMemberDescriptor& descriptor(std::size_t index) const { return descriptors()[index]; }
    // The member that shows a field (the second views of the operator id
    // and the radio configuration bytes included), or null.
    FieldCodec* findMember(FieldId id) const;

private:
    std::array<FieldCodec*, kMemberCount> members_{};
    std::vector<std::unique_ptr<FieldCodec>> owned_;
};
