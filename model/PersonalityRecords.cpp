#include "model/PersonalityRecords.h"

#include <algorithm>

#include "model/DerivedCodecs.h"
#include "model/ErrorList.h"
#include "model/LayoutVersion.h"
#include "model/LinkedFields.h"
#include "model/NetworkBlockRules.h"
#include "model/NumberingPlans.h"
#include "model/PersonalityTables.h"

namespace {

using enum PersonalityMemberCodec;
constexpr std::int32_t kAny = -1;
constexpr FieldId kNone = NO_FIELD;

// The layout version in which CLIMP and the two byte views of 424-425 count.
constexpr int kLayoutWithCallLimits = 5;

// offset, mask, codec, min, max, step, id, fields. The numbering-plan codecs
// (Prefix, FleetNumber, OwnFleetGroupNumber, GroupNumber) keep their own
// ranges; their rows give the widest.
constexpr PersonalityMemberDescriptor kIdentityMembers[] = {
    {400, 0x7F, Prefix, 0, 327, 1, OWN_PREFIX, {OWN_PREFIX, MPT1327_OWN_PREFIX}},
    {401, 0x1FFF, FleetNumber, 1, 65535, 1, OWN_FLEET_INDIVIDUAL_NUMBER,
     {OWN_FLEET_INDIVIDUAL_NUMBER, MPT1327_OWN_IDENT}},
    {403, 0xFFFF, FleetNumber, 1, 65535, 1, OWN_UNIT_NUMBER, {OWN_UNIT_NUMBER, kNone}},
    {405, 0xFFFF, FleetNumber, 1, 65535, 1, HIGHEST_UNIT_NUMB_IN_FLEET,
     {HIGHEST_UNIT_NUMB_IN_FLEET, HIGHEST_UNIT_NUMB_FLEET_27}},
    {407, 0xFFFF, FleetNumber, 1, 65535, 1, LOWEST_CALLABLE_UNIT_NUMB,
     {LOWEST_CALLABLE_UNIT_NUMB, LOWEST_CALLABLE_INDIV_NUMB}},
    {409, 0xFFFF, FleetNumber, 1, 65535, 1, HIGHEST_CALLABLE_UNIT_NUMB,
     {HIGHEST_CALLABLE_UNIT_NUMB, HIGHEST_CALLABLE_INDIV_NUMB}},
    {411, 0x1FFF, OwnFleetGroupNumber, 1, 8100, 1, OWN_FLEET_GROUP_NUMBER,
     {OWN_FLEET_GROUP_NUMBER, HIGHEST_CALLABLE_GROUP_NUMB}},
    {413, 0xFF, GroupNumber, 1, 255, 1, HIGHEST_GROUP_NUMBER, {HIGHEST_GROUP_NUMBER, kNone}},
    // The enable check box shares the limit: 0 is off.
    {414, 0xFFFF, WordBits, 0, 780, 1, CLIM_ENABLE, {CLIM, CLIM_ENABLE}},
    {416, 0xFFFF, WordBits, 0, 780, 1, CLIME, {CLIME, CLIME_ENABLE}},
    {418, 0x80, ByteBits, 0, 1, kAny, PABX_CALLS_ENABLED, {PABX_CALLS_ENABLED, kNone}},
    {418, 0x40, ByteBits, 0, 1, kAny, PSTN_CALLS_ENABLED, {PSTN_CALLS_ENABLED, kNone}},
    {418, 0x20, ByteBits, 0, 1, kAny, GROUP_CALLS_ENABLED, {GROUP_CALLS_ENABLED, kNone}},
    {418, 0x10, ByteBits, 0, 1, kAny, STATUS_CALLS_ENABLED, {STATUS_CALLS_ENABLED, kNone}},
    {418, 0x08, ByteBits, 0, 1, kAny, INTER_FLEET_CALLS_ENABLED, {INTER_FLEET_CALLS_ENABLED, kNone}},
    {418, 0x04, ByteBits, 0, 1, kAny, INTER_PREFIX_CALLS_ENABLED, {INTER_PREFIX_CALLS_ENABLED, kNone}},
    {418, 0x02, ByteBits, 0, 1, kAny, BROADCAST_CALLS_ENABLED, {BROADCAST_CALLS_ENABLED, kNone}},
    {418, 0x01, ByteBits, 0, 1, kAny, EMERGENCY_CALLS_ENABLED, {EMERGENCY_CALLS_ENABLED, kNone}},
    {419, 0x80, ByteBits, 0, 1, kAny, PRIORITY_CALLS_ENABLED, {PRIORITY_CALLS_ENABLED, kNone}},
    {419, 0x40, DigitDialFlag, 0, 1, 1, TWO_THREE_DIGIT_INDIV_DIAL, {TWO_THREE_DIGIT_INDIV_DIAL, kNone}},
    {419, 0x20, DigitDialFlag, 0, 1, 1, TWO_THREE_DIGIT_GROUP_DIAL, {TWO_THREE_DIGIT_GROUP_DIAL, kNone}},
    {419, 0x10, ByteBits, 0, 1, kAny, INTER_FLEET_GRP_CALL_ENABLE, {INTER_FLEET_GRP_CALL_ENABLE, kNone}},
    {419, 0x08, ByteBits, 0, 1, kAny, CALL_DIVERSION, {CALL_DIVERSION, kNone}},
    {419, 0x04, AlarmInterlock, 0, 1, kAny, CALL_IN_ABSENCE_ENABLE, {CALL_IN_ABSENCE_ENABLE, kNone}},
    {419, 0x02, ByteBits, 0, 1, kAny, MPT_POWER_LEVEL, {MPT_POWER_LEVEL, kNone}},
    {419, 0x01, ByteBits, 0, 1, kAny, NPD_CALLS, {NPD_CALLS, kNone}},
    {420, 0x80, ByteBits, 0, 1, kAny, DTMF_OVERDIALING, {DTMF_OVERDIALING, kNone}},
    {420, 0x40, ByteBits, 0, 1, kAny, CALL_DURATION_TIMER_MODE, {CALL_DURATION_TIMER_MODE, kNone}},
    {420, 0x3F, ByteBits, 5, 60, 1, CALL_IN_ABSENCE_TIMER, {CALL_IN_ABSENCE_TIMER, kNone}},
    {421, 0xC0, Oacsu, 0, 2, kAny, OACSU_IMITATE_ENABLE, {OACSU_IMITATE_ENABLE, kNone}},
    {421, 0x20, ByteBits, 0, 1, kAny, USERSEL_HOME_CHANNEL_ENABLE, {USERSEL_HOME_CHANNEL_ENABLE, kNone}},
    {421, 0x10, ByteBits, 0, 1, kAny, FORWARD_GROUP_TYPE, {FORWARD_GROUP_TYPE, kNone}},
    {421, 0x0F, RowCount, 0, 15, kAny, kNone, {kNone, kNone}},
    {422, 0xFF, LowPowerLevel, 5, 30, 1, LOW_POWER_LEVEL, {LOW_POWER_LEVEL, kNone}},
    {423, 0xFF, HighPowerLevel, 5, 30, 1, HIGH_POWER_LEVEL, {HIGH_POWER_LEVEL, kNone}},
    {424, 0xFFFF, FleetNumber, 1, 65535, 1, LOWEST_CALLABLE_GROUP_NUMB, {LOWEST_CALLABLE_GROUP_NUMB, kNone}},
    {424, 0xFF, GroupNumber, 1, 255, 1, HIGHEST_CALLABLE_GRP_NOT_27, {HIGHEST_CALLABLE_GRP_NOT_27, kNone}},
    {425, 0xFF, GroupNumber, 1, 255, 1, LOWEST_CALLABLE_GRP_NOT_27, {LOWEST_CALLABLE_GRP_NOT_27, kNone}},
    {426, 0x80, ByteBits, 0, 1, kAny, REMOTE_TRANSMIT_CONTROL, {REMOTE_TRANSMIT_CONTROL, kNone}},
    {426, 0x40, ByteBits, 0, 1, kAny, CALL_INCLUDE_ENABLED, {CALL_INCLUDE_ENABLED, kNone}},
    {427, 0x02, NetworkOperatorServices, 0, 1, kAny, NETWORK_OPERATOR_SERVICES, {NETWORK_OPERATOR_SERVICES, kNone}},
    {427, 0x04, ByteBits, 0, 1, kAny, NORMAL_SYSWD_CALL_ENABLED, {NORMAL_SYSWD_CALL_ENABLED, kNone}},
    {427, 0x08, ByteBits, 0, 1, kAny, PRIORITY_SYSWD_CALL_ENABLED, {PRIORITY_SYSWD_CALL_ENABLED, kNone}},
    {427, 0x10, ByteBits, 0, 1, kAny, EMERG_SYSWD_CALL_ENABLED, {EMERG_SYSWD_CALL_ENABLED, kNone}},
    {427, 0x01, ByteBits, 0, 1, kAny, GROUP_INITIATOR_ID_DISPLAY, {GROUP_INITIATOR_ID_DISPLAY, kNone}},
    {426, 0x20, ByteBits, 0, 1, kAny, TRAFFIC_CHANNEL_DISPLAY, {TRAFFIC_CHANNEL_DISPLAY, kNone}},
    {426, 0x10, ByteBits, 0, 1, kAny, DYNAMIC_REGROUP_ENABLE, {DYNAMIC_REGROUP_ENABLE, kNone}},
    {426, 0x08, IndividualCallRing, 0, 1, kAny, INDIVIDUAL_CALL_RING, {INDIVIDUAL_CALL_RING, kNone}},
    {426, 0x04, ByteBits, 0, 1, kAny, REMOTE_KILL_ENABLE, {REMOTE_KILL_ENABLE, kNone}},
    {426, 0x02, ByteBits, 0, 1, kAny, CONSOLE_CALL_ENABLE, {CONSOLE_CALL_ENABLE, kNone}},
    {426, 0x01, ByteBits, 0, 1, kAny, HELP_CALL_ENABLE, {HELP_CALL_ENABLE, kNone}},
    {428, 0xFFFF, WordBits, 0, 780, 1, CLIMP, {CLIMP, CLIMP_ENABLE}},
};
static_assert(std::size(kIdentityMembers) == IdentityRecord::kMemberCount);

constexpr PersonalityMemberDescriptor kOptionsMembers[] = {
    {430, 0xFF, ByteBits, 0, 255, 1, MINIMUM_DTMF_TONE_DURATION, {MINIMUM_DTMF_TONE_DURATION, kNone}},
    {431, 0xFF, ByteBits, 0, 255, 1, MIN_DTMF_INTERTONE_DURATION, {MIN_DTMF_INTERTONE_DURATION, kNone}},
    {432, 0xFF, ByteBits, 0, 255, 1, MAXIMUM_DTMF_TONE_DURATION, {MAXIMUM_DTMF_TONE_DURATION, kNone}},
    {433, 0x80, ByteBits, 0, 1, kAny, KEYPAD_LOCK, {KEYPAD_LOCK, kNone}},
    {433, 0x40, ByteBits, 0, 1, kAny, ACOUSTIC_FEEDBACK, {ACOUSTIC_FEEDBACK, kNone}},
    {433, 0x20, ByteBits, 0, 1, kAny, CONVENTIONAL_DTMF_ENABLE, {CONVENTIONAL_DTMF_ENABLE, kNone}},
    {433, 0x18, ByteBits, 0, 2, kAny, DISPLAY_BACKLIGHT_MODE, {DISPLAY_BACKLIGHT_MODE, kNone}},
    {442, 0x1F, RowCount, 0, 16, kAny, kNone, {kNone, kNone}},
    {434, 0xFF, ByteBits, 0, 255, 1, MINIMUM_AUDIO_VOLUME, {MINIMUM_AUDIO_VOLUME, kNone}},
    {435, 0xFF, SignedBits, -128, 127, 1, ALERT_TONE_VOLUME_OFFSET, {ALERT_TONE_VOLUME_OFFSET, kNone}},
    // ByteBitsCodec stores this id inverted.
    {436, 0x80, ByteBits, 0, 1, kAny, STANDARD_MPT1343_TONE, {STANDARD_MPT1343_TONE, kNone}},
    {436, 0x40, ByteBits, 0, 1, kAny, kNone, {kNone, kNone}},
    {436, 0x3F, ByteBits, 0, 20, 1, EMERGENCY_CALL_KEY_DELAY, {EMERGENCY_CALL_KEY_DELAY, kNone}},
    {437, 0x3F, ByteBits, 0, 20, 1, NORMAL_CALL_KEY_DELAY, {NORMAL_CALL_KEY_DELAY, kNone}},
    {438, 0xFF, AlarmInterlock, 0, 255, 1, EXTERNAL_ALARM_ENABLE, {EXTERNAL_ALARM_ENABLE, EXTERNAL_ALARM_DURATION}},
    {439, 0xFF, ByteBits, 0, 255, 1, CONVENTIONAL_TIMEOUT_ENABLE,
     {CONVENTIONAL_TIMEOUT_ENABLE, CONVENTIONAL_TIMEOUT_TIMER}},
    {440, 0x80, ByteBits, 0, 1, kAny, KORVELL_HANDSET, {KORVELL_HANDSET, kNone}},
    {440, 0x40, ByteBits, 0, 1, kAny, kNone, {kNone, kNone}},
    {440, 0x30, ByteBits, 0, 3, kAny, DEFAULT_CONV_TX_POWER_LEVEL, {DEFAULT_CONV_TX_POWER_LEVEL, kNone}},
    {440, 0x0F, StepScaled, 0, 120, 10, HELP_CALL_AUTO_TX_DURATION, {HELP_CALL_AUTO_TX_DURATION, kNone}},
    {441, 0x10, ByteBits, 0, 1, kAny, CONV_CHNL_DISPLAY_DIRECTION, {CONV_CHNL_DISPLAY_DIRECTION, kNone}},
    {441, 0x08, ByteBits, 0, 1, kAny, IDLE_ID_DISPLAY, {IDLE_ID_DISPLAY, kNone}},
    {441, 0x01, ByteBits, 0, 1, kAny, kNone, {kNone, kNone}},
    {441, 0x02, ByteBits, 0, 1, kAny, kNone, {kNone, kNone}},
    {441, 0x04, ByteBits, 0, 1, kAny, FOLLOW_RX_TALKGROUP, {FOLLOW_RX_TALKGROUP, kNone}},
    {443, 0xFF, SignedBits, -128, 127, 1, ACOUSTIC_VOLUME_OFFSET, {ACOUSTIC_VOLUME_OFFSET, kNone}},
};
static_assert(std::size(kOptionsMembers) == OptionsRecord::kMemberCount);

std::unique_ptr<FieldCodec> buildMember(CodePlug* owner, const PersonalityMemberDescriptor& row) {
    const std::uint16_t at = row.offset;
    switch (row.codec) {
    case ByteBits: return std::make_unique<ByteBitsCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case WordBits: return std::make_unique<WordBitsCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case SignedBits:
        return std::make_unique<SignedBitsCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case StepScaled:
        return std::make_unique<StepScaledCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case Prefix: return std::make_unique<PrefixCodec>(owner, at, row.id, row.mask);
    case FleetNumber: return std::make_unique<FleetNumberCodec>(owner, at, row.id, row.mask);
    case OwnFleetGroupNumber: return std::make_unique<OwnFleetGroupNumberCodec>(owner, at, row.mask);
    case GroupNumber: return std::make_unique<GroupNumberCodec>(owner, at, row.id);
    case DigitDialFlag:
        return std::make_unique<DigitDialFlagCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case AlarmInterlock:
        return std::make_unique<AlarmInterlockCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case Oacsu: return std::make_unique<OacsuCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case LowPowerLevel:
        return std::make_unique<LowPowerLevelCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case HighPowerLevel:
        return std::make_unique<HighPowerLevelCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case NetworkOperatorServices:
        return std::make_unique<NetworkOperatorServicesCodec>(owner, at, row.id, row.min, row.max, row.step,
                                                              row.mask);
    case IndividualCallRing:
        return std::make_unique<IndividualCallRingCodec>(owner, at, row.id, row.min, row.max, row.step, row.mask);
    case RowCount: break;  // borrowed from the table set
    }
    return nullptr;
}

// Member indices in the order validate and state ask them.
using I = IdentityRecord;
constexpr IdentityRecord::Member kIdentityOrder[] = {
    I::ownPrefix, I::ownFleetIndividualNumber, I::ownUnitNumber, I::highestUnitNumbInFleet,
    I::lowestCallableUnitNumb, I::highestCallableUnitNumb, I::ownFleetGroupNumber, I::highestGroupNumber,
    I::clim, I::clime,
    I::climp,
    I::pabxCallsEnabled, I::pstnCallsEnabled, I::groupCallsEnabled, I::statusCallsEnabled,
    I::interFleetCallsEnabled, I::interPrefixCallsEnabled, I::broadcastCallsEnabled, I::emergencyCallsEnabled,
    I::priorityCallsEnabled, I::twoThreeDigitIndivDial, I::twoThreeDigitGroupDial, I::interFleetGrpCallEnable,
    I::callDiversion, I::callInAbsenceEnable, I::mptPowerLevel, I::npdCalls, I::dtmfOverdialing,
    I::callDurationTimerMode, I::callInAbsenceTimer, I::oacsuImitateEnable, I::userselHomeChannelEnable,
    I::forwardGroupType, I::ownGroupNumbersCount,
    I::lowPowerLevel, I::highPowerLevel,
    I::remoteTransmitControl, I::callIncludeEnabled, I::networkOperatorServices, I::normalSyswdCallEnabled,
    I::prioritySyswdCallEnabled, I::emergSyswdCallEnabled, I::groupInitiatorIdDisplay,
    I::lowestCallableGroupNumb,
    I::lowestCallableGrpNot27, I::highestCallableGrpNot27,
    I::trafficChannelDisplay, I::dynamicRegroupEnable, I::individualCallRing, I::remoteKillEnable,
    I::consoleCallEnable, I::helpCallEnable,
};
static_assert(std::size(kIdentityOrder) == IdentityRecord::kMemberCount);

using O = OptionsRecord;
constexpr OptionsRecord::Member kOptionsOrder[] = {
    O::minimumDtmfToneDuration, O::minDtmfIntertoneDuration, O::maximumDtmfToneDuration, O::keypadLock,
    O::acousticFeedback, O::conventionalDtmfEnable, O::displayBacklightMode, O::conventionalPersonalitiesCount,
    O::minimumAudioVolume, O::alertToneVolumeOffset, O::standardMpt1343Tone, O::clearOfferFlag,
    O::emergencyCallKeyDelay, O::normalCallKeyDelay, O::externalAlarm, O::conventionalTimeout,
    O::korvellHandset, O::byte440Flag, O::defaultConvTxPowerLevel, O::helpCallAutoTxDuration,
    O::convChnlDisplayDirection, O::idleIdDisplay,
    O::followRxTalkgroup, O::byte441Flag, O::radioWriteMark, O::acousticVolumeOffset,
};
static_assert(std::size(kOptionsOrder) == OptionsRecord::kMemberCount);

bool isPowerLevel(std::size_t index) { return index == I::lowPowerLevel || index == I::highPowerLevel; }
bool isGroupRangeView(std::size_t index) {
    return index == I::lowestCallableGroupNumb || index == I::lowestCallableGrpNot27 ||
           index == I::highestCallableGrpNot27;
}

}  // namespace

// PersonalityRecord

PersonalityRecord::PersonalityRecord(CodePlug* owner, std::span<const PersonalityMemberDescriptor> descriptors,
                                     std::uint16_t first, std::uint16_t end, std::span<FieldCodec* const> counts)
    : CodePlugRecord(owner), descriptors_(descriptors), first_(first), end_(end) {
    members_.reserve(descriptors.size());
    std::size_t nextCount = 0;
    for (const PersonalityMemberDescriptor& row : descriptors) {
        if (row.codec == RowCount) {
            members_.push_back(counts[nextCount++]);
            continue;
        }
        owned_.push_back(buildMember(owner, row));
        members_.push_back(owned_.back().get());
    }
}

FieldCodec* PersonalityRecord::findMember(FieldId field) const {
    if (field == NO_FIELD) return nullptr;
    for (std::size_t i = 0; i < descriptors_.size(); ++i)
        if (std::ranges::find(descriptors_[i].fields, field) != descriptors_[i].fields.end()) return members_[i];
    return nullptr;
}

void PersonalityRecord::validateMember(std::size_t index, bool counts, ErrorList* list, int& result) {
    FieldCodec& codec = *members_[index];
    if (codec.isValid(0) || !counts) return;
    result = 0;
    addError(codec.fieldId(), 1, -1, -1, list);
}

void PersonalityRecord::foldMember(std::size_t index, ResultFold& fold) {
    FieldCodec& codec = *members_[index];
    std::int32_t value = 0;
    codec.getValue(value);
    fold.add(codec.checkValue(value, 1));
}

void PersonalityRecord::copyStretchFrom(const PersonalityRecord& source) {
    if (&source == this || source.first_ != first_ || source.end_ != end_) return;
    copyImageStretch(source.owner() ? source.owner()->image() : nullptr, owner() ? owner()->image() : nullptr,
                     first_, end_);
}

// IdentityRecord

std::span<const PersonalityMemberDescriptor, IdentityRecord::kMemberCount> IdentityRecord::descriptors() {
    return kIdentityMembers;
}

IdentityRecord::IdentityRecord(CodePlug* owner, PersonalityTables& tables)
    : PersonalityRecord(owner, kIdentityMembers, kFirstByte, kEnd,
                        std::array<FieldCodec* const, 1>{&tables.ownGroupNumbersCount}) {}

int IdentityRecord::validate(std::uint16_t variant, ErrorList* list) {
    int result = 1;
    CodePlug* plug = owner();
    const bool layoutWithLimits = plug && codePlugLayoutVersion(*plug) == kLayoutWithCallLimits;
    // Read once: the members asked before do not change it.
    const bool plainIdent = plug && fieldValue(*plug, NETWORK_DIALLING_PLAN) == kPlainIdentPlan;
    for (Member index : kIdentityOrder) {
        bool asked = true;
        bool counts = true;
        switch (index) {
        case climp: counts = layoutWithLimits; break;
        case lowPowerLevel:
        case highPowerLevel: asked = variant != 0; break;
        // Bytes 424-425 are one word in the plain ident plan and two bytes in the others.
        case lowestCallableGroupNumb: asked = plainIdent; break;
        case lowestCallableGrpNot27:
        case highestCallableGrpNot27: counts = !plainIdent && layoutWithLimits; break;
        default: break;
        }
        if (asked) validateMember(index, counts, list, result);
    }
    return result;
}

ValidationResult IdentityRecord::state(std::uint16_t variant) {
    CodePlug* plug = owner();
    const bool plainIdent = plug && fieldValue(*plug, NETWORK_DIALLING_PLAN) == kPlainIdentPlan;
    ResultFold fold;
    for (Member index : kIdentityOrder) {
        if (variant == 0 && isPowerLevel(index)) continue;
        // Only the view of bytes 424-425 that the plan uses: the other one
        // reads the same bits as a number they do not hold.
        if (isGroupRangeView(index) && plainIdent != (index == lowestCallableGroupNumb)) continue;
        foldMember(index, fold);
    }
    return fold.state();
}

// OptionsRecord

std::span<const PersonalityMemberDescriptor, OptionsRecord::kMemberCount> OptionsRecord::descriptors() {
    return kOptionsMembers;
}

OptionsRecord::OptionsRecord(CodePlug* owner, PersonalityTables& tables)
    : PersonalityRecord(owner, kOptionsMembers, kFirstByte, kEnd,
                        std::array<FieldCodec* const, 1>{&tables.conventionalPersonalitiesCount}) {}

int OptionsRecord::validate(std::uint16_t, ErrorList* list) {
    int result = 1;
    for (Member index : kOptionsOrder) validateMember(index, true, list, result);
    return result;
}

ValidationResult OptionsRecord::state(std::uint16_t) {
    ResultFold fold;
    for (Member index : kOptionsOrder) foldMember(index, fold);
    return fold.state();
}

std::int32_t OptionsRecord::radioWriteMarkValue() const {
    std::int32_t value = 0;
    member(radioWriteMark).getValue(value);
    return value;
}
