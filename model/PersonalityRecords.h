#pragma once
// The two blocks of plain values at the start of the personality part: the
// radio's own numbers, the numbers it may call and its call enables
// (IdentityRecord, image 400..429), and the user options (OptionsRecord,
// image 430..443). Both also hold the row counts of two personality tables.
//
// Every member is a row of a descriptor table (model/DescribedRecord.h); the
// records hold no data of their own. Several members are shown by two fields
// of the field table (a check box that enables a timer and the timer itself,
// or one number under the names of two dialling plans): one codec holds the
// value for both.

#include <cstddef>
#include <cstdint>
#include <span>

#include "model/DescribedRecord.h"

class PersonalityTables;

class IdentityRecord : public DescribedRecord {
public:
    enum Member : std::size_t {
        ownPrefix,                      // OWN_PREFIX, MPT1327_OWN_PREFIX
        ownFleetIndividualNumber,       // OWN_FLEET_INDIVIDUAL_NUMBER, MPT1327_OWN_IDENT
        ownUnitNumber,
        highestUnitNumbInFleet,         // also HIGHEST_UNIT_NUMB_FLEET_27
        lowestCallableUnitNumb,         // also LOWEST_CALLABLE_INDIV_NUMB
        highestCallableUnitNumb,        // also HIGHEST_CALLABLE_INDIV_NUMB
        ownFleetGroupNumber,            // also HIGHEST_CALLABLE_GROUP_NUMB
        highestGroupNumber,
        clim,                           // CLIM, CLIM_ENABLE
        clime,                          // CLIME, CLIME_ENABLE
        pabxCallsEnabled,
        pstnCallsEnabled,
        groupCallsEnabled,
        statusCallsEnabled,
        interFleetCallsEnabled,
        interPrefixCallsEnabled,
        broadcastCallsEnabled,
        emergencyCallsEnabled,
        priorityCallsEnabled,
        twoThreeDigitIndivDial,
        twoThreeDigitGroupDial,
        interFleetGrpCallEnable,
        callDiversion,
        callInAbsenceEnable,
        mptPowerLevel,
        npdCalls,
        dtmfOverdialing,
        callDurationTimerMode,
        callInAbsenceTimer,
        oacsuImitateEnable,
        userselHomeChannelEnable,
        forwardGroupType,
        ownGroupNumbersCount,           // the row count of OWN_GROUP_NUMBERS
        lowPowerLevel,
        highPowerLevel,
        lowestCallableGroupNumb,        // bytes 424-425 as one word (plain ident plan)
        highestCallableGrpNot27,        // byte 424 (the other plans)
        lowestCallableGrpNot27,         // byte 425 (the other plans)
        remoteTransmitControl,
        callIncludeEnabled,
        networkOperatorServices,
        normalSyswdCallEnabled,
        prioritySyswdCallEnabled,
        emergSyswdCallEnabled,
        groupInitiatorIdDisplay,
        trafficChannelDisplay,
        dynamicRegroupEnable,
        individualCallRing,
        remoteKillEnable,
        consoleCallEnable,
        helpCallEnable,
        climp,                          // CLIMP, CLIMP_ENABLE
        kMemberCount,
    };

    static constexpr std::uint16_t kFirstByte = 400;
    static constexpr std::uint16_t kEnd = 430;

    static std::span<const MemberDescriptor, kMemberCount> descriptors();

    // The OWN_GROUP_NUMBERS count is the table set's codec, so that the
    // record and the table read one codec.
    IdentityRecord(CodePlug* owner, PersonalityTables& tables);

    // Members 1-10, CLIMP (counted in layout version 5 only), 11-33, the
    // power levels (variant not 0), 39-45, the word of bytes 424-425 (plain
    // ident plan only), the two bytes of 424-425 (counted only outside the
    // plain ident plan in layout version 5), 46-51. The plan and the layout
    // version are those of the owning code plug.
    int validate(std::uint16_t variant, ErrorList* list) override;
    // The members in the order of validate, each through its check with
    // report: the power levels only when the variant is not 0, bytes 424-425
    // in the view of the plan (as validate), CLIMP and the byte view in
    // every layout version.
    ValidationResult state(std::uint16_t variant) override;
    // Bytes 400..429 of the source: the group numbers arrive together with
    // the 2/3-digit flag they are stored under.
    void copyFrom(const IdentityRecord& source) { copyStretchFrom(source); }
};

class OptionsRecord : public DescribedRecord {
public:
    enum Member : std::size_t {
        minimumDtmfToneDuration,
        minDtmfIntertoneDuration,
        maximumDtmfToneDuration,
        keypadLock,
        acousticFeedback,
        conventionalDtmfEnable,
        displayBacklightMode,
        conventionalPersonalitiesCount,  // the row count of CONVENTIONAL_PERSONALITIES
        minimumAudioVolume,
        alertToneVolumeOffset,
        standardMpt1343Tone,             // stored inverted
        clearOfferFlag,                  // byte 436 bit 6: the main window offers to clear it
        emergencyCallKeyDelay,
        normalCallKeyDelay,
        externalAlarm,                   // EXTERNAL_ALARM_ENABLE, EXTERNAL_ALARM_DURATION
        conventionalTimeout,             // CONVENTIONAL_TIMEOUT_ENABLE, CONVENTIONAL_TIMEOUT_TIMER
        korvellHandset,
        byte440Flag,                     // byte 440 bit 6, unnamed
        defaultConvTxPowerLevel,
        helpCallAutoTxDuration,          // stored divided by 10
        convChnlDisplayDirection,
        idleIdDisplay,
        byte441Flag,                     // byte 441 bit 0, unnamed
        radioWriteMark,                  // byte 441 bit 1
        followRxTalkgroup,
        acousticVolumeOffset,
        kMemberCount,
    };

    static constexpr std::uint16_t kFirstByte = 430;
    static constexpr std::uint16_t kEnd = 444;

    static std::span<const MemberDescriptor, kMemberCount> descriptors();

    // The CONVENTIONAL_PERSONALITIES count is the table set's codec.
    // validate and state ask every member in the order 1-22, 25, 23, 24, 26;
    // the variant is not used.
    OptionsRecord(CodePlug* owner, PersonalityTables& tables);

    // Bytes 430..443 of the source.
    void copyFrom(const OptionsRecord& source) { copyStretchFrom(source); }

    // radioWriteMark is 1 in an image about to be sent to the radio and 0
    // in one read from a personality file. The personality checksum is not
    // recomputed here; the part's refresh (pack, validate) does that.
    void setRadioWriteMark(std::int32_t value) { member(radioWriteMark).setValue(value != 0 ? 1 : 0); }
    std::int32_t radioWriteMarkValue() const;
};
