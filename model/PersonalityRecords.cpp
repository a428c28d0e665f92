/*
 * Describes the identity and options members as rows of offset, mask, codec and range, and decides
 * in which order and under which conditions they are checked. A member's enum value is the index
 * of its row, while separate order arrays set the sequence of checks. The options record leaves
 * its checks to DescribedRecord, but the identity record runs its own loops, since some of its
 * members depend on the model variant, the dialling plan or the layout version. Row counts are
 * shared with the personality tables through codecs that the tables own.
 */
#include "model/PersonalityRecords.h"

#include <array>

#include "model/LayoutVersion.h"
#include "model/LinkedFields.h"
#include "model/NumberingPlans.h"
#include "model/PersonalityTables.h"

namespace {

using enum MemberCodec;
constexpr std::int32_t kAny = kAnyStep;
constexpr FieldId kNone = NO_FIELD;

// The layout version in which CLIMP and the two byte views of 424-425 count.
constexpr int kLayoutWithCallLimits = 5;

// offset, mask, codec, min, max, step, id, names. The numbering-plan codecs
// (Prefix, FleetNumber, OwnFleetGroupNumber, GroupNumber) keep their own
// ranges; their rows give the widest.
constexpr MemberDescriptor kIdentityMembers[] = {
    {400, 0x7F, Prefix, 0, 327, 1, OWN_PREFIX, {OWN_PREFIX, MPT1327_OWN_PREFIX}},
    {401, 0x1FFF, FleetNumber, 1, 65535, 1, OWN_FLEET_INDIVIDUAL_NUMBER,
     {OWN_FLEET_INDIVIDUAL_NUMBER, MPT1327_OWN_IDENT}},
    {403, 0xFFFF, FleetNumber, 1, 65535, 1, OWN_UNIT_NUMBER, {OWN_UNIT_NUMBER}},
    {405, 0xFFFF, FleetNumber, 1, 65535, 1, HIGHEST_UNIT_NUMB_IN_FLEET,
     {HIGHEST_UNIT_NUMB_IN_FLEET, HIGHEST_UNIT_NUMB_FLEET_27}},
    {407, 0xFFFF, FleetNumber, 1, 65535, 1, LOWEST_CALLABLE_UNIT_NUMB,
     {LOWEST_CALLABLE_UNIT_NUMB, LOWEST_CALLABLE_INDIV_NUMB}},
    {409, 0xFFFF, FleetNumber, 1, 65535, 1, HIGHEST_CALLABLE_UNIT_NUMB,
     {HIGHEST_CALLABLE_UNIT_NUMB, HIGHEST_CALLABLE_INDIV_NUMB}},
    {411, 0x1FFF, OwnFleetGroupNumber, 1, 8100, 1, OWN_FLEET_GROUP_NUMBER,
     {OWN_FLEET_GROUP_NUMBER, HIGHEST_CALLABLE_GROUP_NUMB}},
    {413, 0xFF, GroupNumber, 1, 255, 1, HIGHEST_GROUP_NUMBER, {HIGHEST_GROUP_NUMBER}},
    // The enable check box shares the limit: 0 is off.
    {414, 0xFFFF, WordBits, 0, 780, 1, CLIM_ENABLE, {CLIM, CLIM_ENABLE}},
    {416, 0xFFFF, WordBits, 0, 780, 1, CLIME, {CLIME, CLIME_ENABLE}},
    {418, 0x80, ByteBits, 0, 1, kAny, PABX_CALLS_ENABLED, {PABX_CALLS_ENABLED}},
    {418, 0x40, ByteBits, 0, 1, kAny, PSTN_CALLS_ENABLED, {PSTN_CALLS_ENABLED}},
    {418, 0x20, ByteBits, 0, 1, kAny, GROUP_CALLS_ENABLED, {GROUP_CALLS_ENABLED}},
    {418, 0x10, ByteBits, 0, 1, kAny, STATUS_CALLS_ENABLED, {STATUS_CALLS_ENABLED}},
    {418, 0x08, ByteBits, 0, 1, kAny, INTER_FLEET_CALLS_ENABLED, {INTER_FLEET_CALLS_ENABLED}},
    {418, 0x04, ByteBits, 0, 1, kAny, INTER_PREFIX_CALLS_ENABLED, {INTER_PREFIX_CALLS_ENABLED}},
    {418, 0x02, ByteBits, 0, 1, kAny, BROADCAST_CALLS_ENABLED, {BROADCAST_CALLS_ENABLED}},
    {418, 0x01, ByteBits, 0, 1, kAny, EMERGENCY_CALLS_ENABLED, {EMERGENCY_CALLS_ENABLED}},
    {419, 0x80, ByteBits, 0, 1, kAny, PRIORITY_CALLS_ENABLED, {PRIORITY_CALLS_ENABLED}},
    {419, 0x40, DigitDialFlag, 0, 1, 1, TWO_THREE_DIGIT_INDIV_DIAL, {TWO_THREE_DIGIT_INDIV_DIAL}},
    {419, 0x20, DigitDialFlag, 0, 1, 1, TWO_THREE_DIGIT_GROUP_DIAL, {TWO_THREE_DIGIT_GROUP_DIAL}},
    {419, 0x10, ByteBits, 0, 1, kAny, INTER_FLEET_GRP_CALL_ENABLE, {INTER_FLEET_GRP_CALL_ENABLE}},
    {419, 0x08, ByteBits, 0, 1, kAny, CALL_DIVERSION, {CALL_DIVERSION}},
    {419, 0x04, AlarmInterlock, 0, 1, kAny, CALL_IN_ABSENCE_ENABLE, {CALL_IN_ABSENCE_ENABLE}},
    {419, 0x02, ByteBits, 0, 1, kAny, MPT_POWER_LEVEL, {MPT_POWER_LEVEL}},
    {419, 0x01, ByteBits, 0, 1, kAny, NPD_CALLS, {NPD_CALLS}},
    {420, 0x80, ByteBits, 0, 1, kAny, DTMF_OVERDIALING, {DTMF_OVERDIALING}},
    {420, 0x40, ByteBits, 0, 1, kAny, CALL_DURATION_TIMER_MODE, {CALL_DURATION_TIMER_MODE}},
    {420, 0x3F, ByteBits, 5, 60, 1, CALL_IN_ABSENCE_TIMER, {CALL_IN_ABSENCE_TIMER}},
    {421, 0xC0, Oacsu, 0, 2, kAny, OACSU_IMITATE_ENABLE, {OACSU_IMITATE_ENABLE}},
    {421, 0x20, ByteBits, 0, 1, kAny, USERSEL_HOME_CHANNEL_ENABLE, {USERSEL_HOME_CHANNEL_ENABLE}},
    {421, 0x10, ByteBits, 0, 1, kAny, FORWARD_GROUP_TYPE, {FORWARD_GROUP_TYPE}},
    {421, 0x0F, RowCount, 0, 15, kAny, kNone},
    {422, 0xFF, LowPowerLevel, 5, 30, 1, LOW_POWER_LEVEL, {LOW_POWER_LEVEL}},
    {423, 0xFF, HighPowerLevel, 5, 30, 1, HIGH_POWER_LEVEL, {HIGH_POWER_LEVEL}},
    {424, 0xFFFF, FleetNumber, 1, 65535, 1, LOWEST_CALLABLE_GROUP_NUMB, {LOWEST_CALLABLE_GROUP_NUMB}},
    {424, 0xFF, GroupNumber, 1, 255, 1, HIGHEST_CALLABLE_GRP_NOT_27, {HIGHEST_CALLABLE_GRP_NOT_27}},
    {425, 0xFF, GroupNumber, 1, 255, 1, LOWEST_CALLABLE_GRP_NOT_27, {LOWEST_CALLABLE_GRP_NOT_27}},
    {426, 0x80, ByteBits, 0, 1, kAny, REMOTE_TRANSMIT_CONTROL, {REMOTE_TRANSMIT_CONTROL}},
    {426, 0x40, ByteBits, 0, 1, kAny, CALL_INCLUDE_ENABLED, {CALL_INCLUDE_ENABLED}},
    {427, 0x02, NetworkOperatorServices, 0, 1, kAny, NETWORK_OPERATOR_SERVICES, {NETWORK_OPERATOR_SERVICES}},
    {427, 0x04, ByteBits, 0, 1, kAny, NORMAL_SYSWD_CALL_ENABLED, {NORMAL_SYSWD_CALL_ENABLED}},
    {427, 0x08, ByteBits, 0, 1, kAny, PRIORITY_SYSWD_CALL_ENABLED, {PRIORITY_SYSWD_CALL_ENABLED}},
    {427, 0x10, ByteBits, 0, 1, kAny, EMERG_SYSWD_CALL_ENABLED, {EMERG_SYSWD_CALL_ENABLED}},
    {427, 0x01, ByteBits, 0, 1, kAny, GROUP_INITIATOR_ID_DISPLAY, {GROUP_INITIATOR_ID_DISPLAY}},
    {426, 0x20, ByteBits, 0, 1, kAny, TRAFFIC_CHANNEL_DISPLAY, {TRAFFIC_CHANNEL_DISPLAY}},
    {426, 0x10, ByteBits, 0, 1, kAny, DYNAMIC_REGROUP_ENABLE, {DYNAMIC_REGROUP_ENABLE}},
    {426, 0x08, IndividualCallRing, 0, 1, kAny, INDIVIDUAL_CALL_RING, {INDIVIDUAL_CALL_RING}},
    {426, 0x04, ByteBits, 0, 1, kAny, REMOTE_KILL_ENABLE, {REMOTE_KILL_ENABLE}},
    {426, 0x02, ByteBits, 0, 1, kAny, CONSOLE_CALL_ENABLE, {CONSOLE_CALL_ENABLE}},
    {426, 0x01, ByteBits, 0, 1, kAny, HELP_CALL_ENABLE, {HELP_CALL_ENABLE}},
    {428, 0xFFFF, WordBits, 0, 780, 1, CLIMP, {CLIMP, CLIMP_ENABLE}},
};
// Rows must stand in the order of the Member enum, not of their addresses: climp is at byte 428
// and comes last in both. The assertion compares only the lengths, so two swapped rows would
// compile and give both members the wrong bytes.
static_assert(std::size(kIdentityMembers) == IdentityRecord::kMemberCount);
// The constructor hands over exactly one shared codec, the OWN_GROUP_NUMBERS count, so exactly one
// row may be of the RowCount kind.
static_assert(rowCountMembers(kIdentityMembers) == 1);

// Masks split a byte between members: in byte 433 three flags take 0x80, 0x40 and 0x20, and the
// backlight mode takes the two bits of 0x18, of which it uses 0..2. The mask must also hold the
// largest stored value. The personality count reaches 16 and so needs the five bits of 0x1F, while
// the help call duration of up to 120 fits in four bits because it is stored divided by 10, as 12.
constexpr MemberDescriptor kOptionsMembers[] = {
    {430, 0xFF, ByteBits, 0, 255, 1, MINIMUM_DTMF_TONE_DURATION, {MINIMUM_DTMF_TONE_DURATION}},
    {431, 0xFF, ByteBits, 0, 255, 1, MIN_DTMF_INTERTONE_DURATION, {MIN_DTMF_INTERTONE_DURATION}},
    {432, 0xFF, ByteBits, 0, 255, 1, MAXIMUM_DTMF_TONE_DURATION, {MAXIMUM_DTMF_TONE_DURATION}},
    {433, 0x80, ByteBits, 0, 1, kAny, KEYPAD_LOCK, {KEYPAD_LOCK}},
    {433, 0x40, ByteBits, 0, 1, kAny, ACOUSTIC_FEEDBACK, {ACOUSTIC_FEEDBACK}},
    {433, 0x20, ByteBits, 0, 1, kAny, CONVENTIONAL_DTMF_ENABLE, {CONVENTIONAL_DTMF_ENABLE}},
    {433, 0x18, ByteBits, 0, 2, kAny, DISPLAY_BACKLIGHT_MODE, {DISPLAY_BACKLIGHT_MODE}},
    {442, 0x1F, RowCount, 0, 16, kAny, kNone},
    {434, 0xFF, ByteBits, 0, 255, 1, MINIMUM_AUDIO_VOLUME, {MINIMUM_AUDIO_VOLUME}},
    {435, 0xFF, SignedBits, -128, 127, 1, ALERT_TONE_VOLUME_OFFSET, {ALERT_TONE_VOLUME_OFFSET}},
    // ByteBitsCodec stores this id inverted.
    {436, 0x80, ByteBits, 0, 1, kAny, STANDARD_MPT1343_TONE, {STANDARD_MPT1343_TONE}},
    {436, 0x40, ByteBits, 0, 1, kAny, kNone},
    {436, 0x3F, ByteBits, 0, 20, 1, EMERGENCY_CALL_KEY_DELAY, {EMERGENCY_CALL_KEY_DELAY}},
    {437, 0x3F, ByteBits, 0, 20, 1, NORMAL_CALL_KEY_DELAY, {NORMAL_CALL_KEY_DELAY}},
    {438, 0xFF, AlarmInterlock, 0, 255, 1, EXTERNAL_ALARM_ENABLE, {EXTERNAL_ALARM_ENABLE, EXTERNAL_ALARM_DURATION}},
    {439, 0xFF, ByteBits, 0, 255, 1, CONVENTIONAL_TIMEOUT_ENABLE,
     {CONVENTIONAL_TIMEOUT_ENABLE, CONVENTIONAL_TIMEOUT_TIMER}},
    {440, 0x80, ByteBits, 0, 1, kAny, KORVELL_HANDSET, {KORVELL_HANDSET}},
    {440, 0x40, ByteBits, 0, 1, kAny, kNone},
    {440, 0x30, ByteBits, 0, 3, kAny, DEFAULT_CONV_TX_POWER_LEVEL, {DEFAULT_CONV_TX_POWER_LEVEL}},
    {440, 0x0F, StepScaled, 0, 120, 10, HELP_CALL_AUTO_TX_DURATION, {HELP_CALL_AUTO_TX_DURATION}},
    {441, 0x10, ByteBits, 0, 1, kAny, CONV_CHNL_DISPLAY_DIRECTION, {CONV_CHNL_DISPLAY_DIRECTION}},
    {441, 0x08, ByteBits, 0, 1, kAny, IDLE_ID_DISPLAY, {IDLE_ID_DISPLAY}},
    {441, 0x01, ByteBits, 0, 1, kAny, kNone},
    {441, 0x02, ByteBits, 0, 1, kAny, kNone},
    {441, 0x04, ByteBits, 0, 1, kAny, FOLLOW_RX_TALKGROUP, {FOLLOW_RX_TALKGROUP}},
    {443, 0xFF, SignedBits, -128, 127, 1, ACOUSTIC_VOLUME_OFFSET, {ACOUSTIC_VOLUME_OFFSET}},
};
// As with the identity rows, a new member needs its row at the same position as its enum entry;
// byte 442 therefore stands between bytes 433 and 434.
static_assert(std::size(kOptionsMembers) == OptionsRecord::kMemberCount);
// This one row belongs to the CONVENTIONAL_PERSONALITIES count, whose codec the constructor passes
// in.
static_assert(rowCountMembers(kOptionsMembers) == 1);

// Member indices in the order validate and state ask them.
using I = IdentityRecord;
// The order differs from the enum in two places: climp is asked right after clime, and the views
// of bytes 424-425 come after groupInitiatorIdDisplay, with the lowest group byte before the
// highest. Errors are listed in this order, so moving an entry changes the sequence the user sees.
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
// A new member must be added to the order as well, or the build stops here. Only the length is
// compared, so a member entered twice in place of another has to be noticed by eye.
static_assert(std::size(kIdentityOrder) == IdentityRecord::kMemberCount);

using O = OptionsRecord;
// Handed to DescribedRecord, which takes the order as plain indices. It follows the enum except
// that followRxTalkgroup is asked before byte441Flag and radioWriteMark.
constexpr std::uint8_t kOptionsOrder[] = {
    O::minimumDtmfToneDuration, O::minDtmfIntertoneDuration, O::maximumDtmfToneDuration, O::keypadLock,
    O::acousticFeedback, O::conventionalDtmfEnable, O::displayBacklightMode, O::conventionalPersonalitiesCount,
    O::minimumAudioVolume, O::alertToneVolumeOffset, O::standardMpt1343Tone, O::clearOfferFlag,
    O::emergencyCallKeyDelay, O::normalCallKeyDelay, O::externalAlarm, O::conventionalTimeout,
    O::korvellHandset, O::byte440Flag, O::defaultConvTxPowerLevel, O::helpCallAutoTxDuration,
    O::convChnlDisplayDirection, O::idleIdDisplay,
    O::followRxTalkgroup, O::byte441Flag, O::radioWriteMark, O::acousticVolumeOffset,
};
static_assert(std::size(kOptionsOrder) == OptionsRecord::kMemberCount);

// Bytes 422 and 423, which are checked only for a variant other than 0.
bool isPowerLevel(std::size_t index) { return index == I::lowPowerLevel || index == I::highPowerLevel; }
// The three members that overlap on bytes 424-425: one 16-bit word, and two single bytes. Writing
// through one view changes what the others read, and the dialling plan tells which view is
// meaningful.
bool isGroupRangeView(std::size_t index) {
    return index == I::lowestCallableGroupNumb || index == I::lowestCallableGrpNot27 ||
           index == I::highestCallableGrpNot27;
}

}  // namespace

// IdentityRecord

std::span<const MemberDescriptor, IdentityRecord::kMemberCount> IdentityRecord::descriptors() {
    // The span has a fixed extent, so this converts only while the array has kMemberCount rows.
    // The rows are constants with static storage, so the span stays usable for the whole run.
    return kIdentityMembers;
}

// The order argument is empty because validate and state are overridden here and walk
// kIdentityOrder themselves. The record keeps a pointer to the count codec inside tables, so
// tables must outlive it.
IdentityRecord::IdentityRecord(CodePlug* owner, PersonalityTables& tables)
    : DescribedRecord(owner, kIdentityMembers, kFirstByte, kEnd, {},
                      std::array<FieldCodec* const, 1>{&tables.ownGroupNumbersCount}) {}

// Two switches steer each member: asked false skips it altogether, while counts false still passes
// it to validateMember but marked as not counting. In plan 3 with layout version 5, the word of
// bytes 424-425 is asked and counts, and the two byte views are asked without counting. In plan 0
// with another layout version the word is skipped and the byte views do not count either.
int IdentityRecord::validate(std::uint16_t variant, ErrorList* list) {
    int result = 1;
    CodePlug* plug = owner();
    // Without an owner both conditions are false, and the null pointer is never dereferenced.
    const bool layoutWithLimits = plug && codePlugLayoutVersion(*plug) == kLayoutWithCallLimits;
    // Read once: the members asked before do not change it.
    const bool plainIdent = plug && fieldValue(*plug, NETWORK_DIALLING_PLAN) == kPlainIdentPlan;
    // The loop goes on after a failure, so later members still get their own entries in the list.
    for (Member index : kIdentityOrder) {
        bool asked = true;
        bool counts = true;
        switch (index) {
        case climp: counts = layoutWithLimits; break;
        // The variant is the model's flag A as passed by the part; at 0 the two power levels are
        // left out.
        case lowPowerLevel:
        case highPowerLevel: asked = variant != 0; break;
        // Bytes 424-425 are one word in the plain ident plan and two bytes in the others.
        case lowestCallableGroupNumb: asked = plainIdent; break;
        // Both conditions are needed: in plan 3 these bytes are halves of one ident, and outside
        // layout version 5 they do not count in any plan.
        case lowestCallableGrpNot27:
        case highestCallableGrpNot27: counts = !plainIdent && layoutWithLimits; break;
        default: break;
        }
        if (asked && !validateMember(index, list, counts)) result = 0;
    }
    return result;
}

// Unlike validate, this skips the unused view of bytes 424-425 entirely and never consults the
// layout version, so climp is folded whatever that version is. In plan 3 the word is folded and
// both bytes are passed over; in plan 0 it is the other way round. The two functions can therefore
// judge the same image differently.
ValidationResult IdentityRecord::state(std::uint16_t variant) {
    CodePlug* plug = owner();
    const bool plainIdent = plug && fieldValue(*plug, NETWORK_DIALLING_PLAN) == kPlainIdentPlan;
    // Collects the single results; the combined state is read only after the last member has been
    // added.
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

std::span<const MemberDescriptor, OptionsRecord::kMemberCount> OptionsRecord::descriptors() {
    return kOptionsMembers;
}

// validate and state are not overridden, so the order given here is the one the base class
// follows. The count codec is borrowed from tables, which must outlive this record.
OptionsRecord::OptionsRecord(CodePlug* owner, PersonalityTables& tables)
    : DescribedRecord(owner, kOptionsMembers, kFirstByte, kEnd, kOptionsOrder,
                      std::array<FieldCodec* const, 1>{&tables.conventionalPersonalitiesCount}) {}

// The mask of this member is the single bit 0x02 of byte 441, so the result is 0 or 1.
std::int32_t OptionsRecord::radioWriteMarkValue() const {
    std::int32_t value = 0;
    member(radioWriteMark).getValue(value);
    return value;
}
