#pragma once
// The record of the network part: the MPT1327 system parameters of the
// trunked network in image bytes 147..210 (network type and operator, area
// and zone lengths, the protocol counters and timers, channel limits,
// hunting options, RSSI margins, the numbering plan, the HQLD block sizes)
// and the row counts of the four network tables.
//
// Every member is a row of one descriptor table (model/DescribedRecord.h), in
// the order in which the record validates, folds and copies them and in which
// the network file layouts store them. The field table finds the operator id
// and the two radio configuration bytes under a second name as well.

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/DescribedRecord.h"

class NetworkTables;

class NetworkParamsRecord : public DescribedRecord {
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
    static std::span<const MemberDescriptor, kMemberCount> descriptors();

    // The row counts are the count codecs of the table set, so that the
    // record and the tables read one codec; the area and zone lengths are
    // tried on its ACCESS_AUTHORISATION.
    NetworkParamsRecord(CodePlug* owner, NetworkTables& tables);

    // validate (the one of every described record) asks every member but
    // the two unnamed groups of bytes 207 and 208, isValid without report;
    // each failure makes the result 0 and adds {field id, -1, -1} to the
    // list. The record owns no checksum; the variant is not used.

    // Every checked member's value through its check, with report except for
    // NETWORK_OPERATOR_ID_H; folded. The variant is not used.
    ValidationResult state(std::uint16_t variant) override;

    // The stored bits of bytes 147..210 of the source, bits that no member
    // covers included; the unnamed groups of bytes 207 and 208 keep this
    // record's bits.
    void copyFrom(const NetworkParamsRecord& source);
};
