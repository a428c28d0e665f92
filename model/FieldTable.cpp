/*
 * Keeps one record per code plug field and finds it by control name or by id. The constructor
 * joins the built-in rows with the field names, bindCodecs then ties the records to their codecs
 * in two code plugs, and harvestCaptions walks the command table, loads windows and fills in
 * captions and window command ids. A harvest wipes the results of the one before it but leaves the
 * codecs bound. A lookup that misses returns a shared blank record. The free functions at the end
 * work on a single instance, built and bound on first use.
 */
#include "model/FieldTable.h"

#include <cstring>

#include "base/CommandTable.h"
#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"

namespace {

// Fatal-error line of the harvest: a 21st tuning window.
constexpr int kTooManyTuningWindowsLine = 627;

// The prefix of the control that holds a field's value. findFieldRecord accepts only names that
// start with it and searches for what follows.
constexpr char kFieldPrefix[] = "WFI_";
constexpr char kPromptPrefix[] = "WFP_";
// Both prefixes must stay this long, because the code cuts four characters off a name whichever of
// the two it carries.
constexpr std::size_t kPrefixLength = 4;

// The flag bits as the rows below write them.
constexpr std::uint16_t kNoFlags = 0;
// A row with this bit keeps the id of another field in linkOrColumn. The six rows that have it are
// check boxes, and viewedField follows the link when it needs a codec.
constexpr std::uint16_t kEnables = fieldflag::enablesLinked;
// A row with this bit is a column of a table field and keeps its column position in linkOrColumn.
// Such rows get no codec of their own in bindCodecs and take their window from the table they
// belong to.
constexpr std::uint16_t kColumn = fieldflag::tableColumn;
constexpr std::uint16_t kRoDealer = fieldflag::readOnlyDealer;
constexpr std::uint16_t kRoCustomer = fieldflag::readOnlyCustomer;
// IC_DEFAULT_DATA is the single row that uses this bit, next to the dealer and customer bits.
// bindCodecs treats that same field apart by leaving it without a codec.
constexpr std::uint16_t kRoNetwork = fieldflag::readOnlyNetwork;
// Used by the three rows that choose a transmit power level: CONV_PERS_TX_POWER,
// DEFAULT_CONV_TX_POWER_LEVEL and MPT_POWER_LEVEL.
constexpr std::uint16_t kRoSinglePower = fieldflag::readOnlySinglePower;
constexpr std::uint16_t kRoLayout0 = fieldflag::readOnlyLayout0;
constexpr std::uint16_t kRoLayout1 = fieldflag::readOnlyLayout1;
constexpr std::uint16_t kRoLayout2 = fieldflag::readOnlyLayout2;
constexpr std::uint16_t kRoLayout4 = fieldflag::readOnlyLayout4;
// Layout 6 carries the bits of layouts 0 to 2, so these fields are read-only there too.
constexpr std::uint16_t kRoLayouts012 = kRoLayout0 | kRoLayout1 | kRoLayout2;
// Four rows carry this wider set: CLIMP, its check box CLIMP_ENABLE, and the highest and lowest
// callable group fields ending in NOT_27. A check box and the timer it enables should change sets
// together.
constexpr std::uint16_t kRoLayouts0124 = kRoLayouts012 | kRoLayout4;
// No row carries more than one of these three bits. That matters when adding one, because
// isFieldApplicable asks for any one of the required bits, not for all of them.
constexpr std::uint16_t kNeedsFlagA = fieldflag::needsFlagA;
constexpr std::uint16_t kNeedsFlagB = fieldflag::needsFlagB;
constexpr std::uint16_t kNeedsFlagC = fieldflag::needsFlagC;

// The built-in part of a named record.
struct NamedField {
    // Must equal the row's position in kNamedFields; the static_assert below stops the build
    // otherwise.
    FieldId id;
    // Besides describing the value, the kind decides where harvestEditWindow takes the caption
    // from: the control itself, the window title or a separate prompt.
    FieldKind kind;
    std::uint16_t flags;
    // Read in two ways, depending on the flags: a field id when kEnables is set, a column position
    // when kColumn is set. No row sets both, and rows with neither hold 0. Two columns of one
    // table may share a position, as ACCESS_AUTH_BIN and ACCESS_AUTH_IDENT do at 0.
    std::uint16_t linkOrColumn;
    // Related rows name the same handler, for instance the binary and hexadecimal forms of one
    // byte, which both use BinHexTwins.
    FieldHandlerId handler;
};

// In field id order, which is the byte order of the names. One row a line.
// clang-format off
constexpr NamedField kNamedFields[kNamedFieldCount] = {
    {ACCESS_AUTHORISATION, FieldKind::Table, kRoDealer | kRoCustomer, 0, FieldHandlerId::None},
    {ACCESS_AUTH_BIN, FieldKind::BinaryByte, kColumn, 0, FieldHandlerId::AccessAuth},
    {ACCESS_AUTH_CLASS, FieldKind::OptionList, kColumn, 1, FieldHandlerId::None},
    {ACCESS_AUTH_IDENT, FieldKind::Integer, kColumn, 0, FieldHandlerId::AccessAuth},
    {ACOUSTIC_FEEDBACK, FieldKind::CheckBox, kNeedsFlagB, 0, FieldHandlerId::AcousticFeedback},
    {ACOUSTIC_VOLUME_OFFSET, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {ALERT_TONE_VOLUME_OFFSET, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {ANNOUNCE_ENABLE, FieldKind::OptionList, kColumn, 1, FieldHandlerId::None},
    {AUDIO_PATH, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::None},
    {BACKGROUND_HUNT, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::BackgroundHunt},
    {BASE_CALL_STR, FieldKind::Text, kNoFlags, 0, FieldHandlerId::ShortformSpace},
    {BASE_IDENT, FieldKind::Integer, kColumn, 3, FieldHandlerId::None},
    {BLOCK_L_SIZE, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {BLOCK_M_SIZE, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {BLOCK_S_SIZE, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {BROADCAST_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {CALLED_UNITS_PREFIX, FieldKind::Integer, kColumn, 2, FieldHandlerId::None},
    {CALL_DIVERSION, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {CALL_DURATION_TIMER_MODE, FieldKind::OptionList, kRoCustomer, 0, FieldHandlerId::None},
    {CALL_INCLUDE_ENABLED, FieldKind::CheckBox, kRoCustomer | kRoLayouts012, 0, FieldHandlerId::None},
    {CALL_IN_ABSENCE_ENABLE, FieldKind::CheckBox, kNeedsFlagC | kEnables, CALL_IN_ABSENCE_TIMER, FieldHandlerId::AlarmEnables},
    {CALL_IN_ABSENCE_TIMER, FieldKind::Integer, kNeedsFlagC, 0, FieldHandlerId::None},
    {CALL_TX_TIMEOUT_OPERATION, FieldKind::CheckBox, kRoDealer, 0, FieldHandlerId::None},
    {CHANNEL_FREQUENCY_PLAN, FieldKind::Table, kRoDealer, 0, FieldHandlerId::None},
    {CHANNEL_FREQ_CHANNEL, FieldKind::Integer, kColumn, 0, FieldHandlerId::None},
    {CHANNEL_FREQ_RX, FieldKind::Frequency, kColumn, 1, FieldHandlerId::None},
    {CHANNEL_FREQ_TX, FieldKind::Frequency, kColumn, 2, FieldHandlerId::None},
    {CHANNEL_VOTING_TIMER, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {CLIM, FieldKind::MinSec, kRoCustomer, 0, FieldHandlerId::None},
    {CLIME, FieldKind::MinSec, kRoCustomer, 0, FieldHandlerId::None},
    {CLIME_ENABLE, FieldKind::CheckBox, kRoCustomer | kEnables, CLIME, FieldHandlerId::CallTimerEnables},
    {CLIMP, FieldKind::MinSec, kRoCustomer | kRoLayouts0124, 0, FieldHandlerId::None},
    {CLIMP_ENABLE, FieldKind::CheckBox, kRoCustomer | kRoLayouts0124 | kEnables, CLIMP, FieldHandlerId::CallTimerEnables},
    {CLIM_ENABLE, FieldKind::CheckBox, kRoCustomer | kEnables, CLIM, FieldHandlerId::CallTimerEnables},
    {CONSOLE_CALL_ENABLE, FieldKind::OptionList, kRoCustomer, 0, FieldHandlerId::None},
    {CONSOLE_CALL_ID, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_CATEGORY, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_CONTROL, FieldKind::Integer, kColumn, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_HOME, FieldKind::OptionList, kColumn, 2, FieldHandlerId::None},
    {CONTROL_CHANNEL_LIST, FieldKind::Table, kRoDealer, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_SHARED, FieldKind::OptionList, kColumn, 1, FieldHandlerId::None},
    {CONVENTIONAL_DTMF_ENABLE, FieldKind::CheckBox, kRoCustomer | kNeedsFlagB, 0, FieldHandlerId::DtmfEnables},
    {CONVENTIONAL_MODE_INHIBIT, FieldKind::OptionList, kNoFlags, 0, FieldHandlerId::None},
    {CONVENTIONAL_PERSONALITIES, FieldKind::Table, kNoFlags, 0, FieldHandlerId::None},
    {CONVENTIONAL_TIMEOUT_ENABLE, FieldKind::CheckBox, kEnables, CONVENTIONAL_TIMEOUT_TIMER, FieldHandlerId::None},
    {CONVENTIONAL_TIMEOUT_TIMER, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {CONV_CHNL_DISPLAY_DIRECTION, FieldKind::OptionList, kRoLayouts012, 0, FieldHandlerId::None},
    {CONV_PERS_MONITOR, FieldKind::OptionList, kColumn, 6, FieldHandlerId::None},
    {CONV_PERS_RX, FieldKind::Frequency, kColumn, 0, FieldHandlerId::None},
    {CONV_PERS_RX_PL, FieldKind::OptionList, kColumn, 4, FieldHandlerId::None},
    {CONV_PERS_TX, FieldKind::Frequency, kColumn, 1, FieldHandlerId::None},
    {CONV_PERS_TX_INHIBIT, FieldKind::OptionList, kColumn, 3, FieldHandlerId::None},
    {CONV_PERS_TX_PL, FieldKind::OptionList, kColumn, 5, FieldHandlerId::None},
    {CONV_PERS_TX_POWER, FieldKind::OptionList, kColumn | kRoSinglePower, 2, FieldHandlerId::None},
    {CP_VERSION_MAJOR, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {CTD_COLD_TEMPERATURE, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {CTD_HOT_TEMPERATURE, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {CTD_INFLECTION, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {CTD_LINEAR, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {DEFAULT_CONV_TX_POWER_LEVEL, FieldKind::OptionList, kRoSinglePower, 0, FieldHandlerId::None},
    {DISPLAY_BACKLIGHT_MODE, FieldKind::OptionList, kNeedsFlagC, 0, FieldHandlerId::None},
    {DTMF_DEVIATION, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {DTMF_OVERDIALING, FieldKind::CheckBox, kRoCustomer | kNeedsFlagB, 0, FieldHandlerId::DtmfEnables},
    {DYNAMIC_REGROUP_ENABLE, FieldKind::OptionList, kRoCustomer | kRoLayout0 | kRoLayout1, 0, FieldHandlerId::None},
    {EMERGENCY_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {EMERGENCY_CALL_KEY_DELAY, FieldKind::Duration, kNoFlags, 0, FieldHandlerId::None},
    {EMERG_SYSWD_CALL_ENABLED, FieldKind::CheckBox, kRoCustomer | kRoLayouts012, 0, FieldHandlerId::None},
    {EXTERNAL_ALARM_DURATION, FieldKind::Integer, kNeedsFlagA, 0, FieldHandlerId::None},
    {EXTERNAL_ALARM_ENABLE, FieldKind::CheckBox, kNeedsFlagA | kEnables, EXTERNAL_ALARM_DURATION, FieldHandlerId::AlarmEnables},
    {FIVE_DIGIT_LOOKUP, FieldKind::Table, kNoFlags, 0, FieldHandlerId::None},
    {FOLLOW_RX_TALKGROUP, FieldKind::OptionList, kRoLayout0 | kRoLayout1, 0, FieldHandlerId::FollowRxTalkgroup},
    {FORWARD_GROUP_TYPE, FieldKind::OptionList, kRoCustomer, 0, FieldHandlerId::None},
    {FRONT_END_FILTER, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {GROUP_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {GROUP_INITIATOR_ID_DISPLAY, FieldKind::CheckBox, kRoCustomer | kNeedsFlagB | kRoLayouts012, 0, FieldHandlerId::None},
    {HELP_CALL_AUTO_TX_DURATION, FieldKind::Integer, kRoCustomer | kRoLayout0 | kRoLayout2, 0, FieldHandlerId::None},
    {HELP_CALL_ENABLE, FieldKind::OptionList, kRoCustomer | kRoLayout0, 0, FieldHandlerId::HelpCallEnable},
    {HELP_CALL_ID, FieldKind::Text, kRoCustomer, 0, FieldHandlerId::None},
    {HIGHEST_CALLABLE_GROUP_NUMB, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::OwnIdentChange},
    {HIGHEST_CALLABLE_GRP_NOT_27, FieldKind::Integer, kRoCustomer | kRoLayouts0124, 0, FieldHandlerId::None},
    {HIGHEST_CALLABLE_INDIV_NUMB, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {HIGHEST_CALLABLE_UNIT_NUMB, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {HIGHEST_CHANNEL_NUMBER, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {HIGHEST_GROUP_NUMBER, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {HIGHEST_UNIT_NUMB_FLEET_27, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {HIGHEST_UNIT_NUMB_IN_FLEET, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {HIGH_POWER_LEVEL, FieldKind::Integer, kRoCustomer | kNeedsFlagA, 0, FieldHandlerId::None},
    {HOME_ZONE, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {HUNT_OPTION, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::None},
    {IC_DEFAULT_DATA, FieldKind::Integer, kRoDealer | kRoCustomer | kRoNetwork, 0, FieldHandlerId::None},
    {IDLE_ID_DISPLAY, FieldKind::OptionList, kNeedsFlagB | kRoLayouts012, 0, FieldHandlerId::None},
    {INDIVIDUAL_CALL_RING, FieldKind::OptionList, kRoCustomer | kRoLayout0 | kRoLayout2, 0, FieldHandlerId::None},
    {INTER_FLEET_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {INTER_FLEET_GRP_CALL_ENABLE, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {INTER_PREFIX_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {KCP, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {KEYPAD_LOCK, FieldKind::CheckBox, kNeedsFlagB, 0, FieldHandlerId::None},
    {KORVELL_HANDSET, FieldKind::CheckBox, kNoFlags, 0, FieldHandlerId::None},
    {L2_PARAMETER, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::None},
    {LENGTH_OF_AREA, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {LENGTH_OF_ZONE, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {LONG_SHORT_LOOP, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_GROUP_NUMB, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_GRP_NOT_27, FieldKind::Integer, kRoCustomer | kRoLayouts0124, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_INDIV_NUMB, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_UNIT_NUMB, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {LOWEST_CHANNEL_NUMBER, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {LOW_POWER_LEVEL, FieldKind::Integer, kRoCustomer | kNeedsFlagA, 0, FieldHandlerId::None},
    {MAXIMUM_DTMF_TONE_DURATION, FieldKind::Duration, kRoCustomer | kNeedsFlagB, 0, FieldHandlerId::None},
    {MCP, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {MINIMUM_AUDIO_VOLUME, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {MINIMUM_DTMF_TONE_DURATION, FieldKind::Duration, kRoCustomer | kNeedsFlagB, 0, FieldHandlerId::None},
    {MIN_DTMF_INTERTONE_DURATION, FieldKind::Duration, kRoCustomer | kNeedsFlagB, 0, FieldHandlerId::None},
    {MODEL_NUMBER_IDENTIFIER, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {MODULATION_ATTENUATION, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {MPT1327_GROUP_IDENT, FieldKind::Ident, kNoFlags, 0, FieldHandlerId::None},
    {MPT1327_GROUP_PREFIX, FieldKind::Ident, kNoFlags, 0, FieldHandlerId::None},
    {MPT1327_OWN_IDENT, FieldKind::Ident, kRoCustomer, 0, FieldHandlerId::OwnIdentChange},
    {MPT1327_OWN_PREFIX, FieldKind::Ident, kRoCustomer, 0, FieldHandlerId::None},
    {MPT_DEVIATION, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {MPT_POWER_LEVEL, FieldKind::OptionList, kRoCustomer | kRoSinglePower, 0, FieldHandlerId::None},
    {NC1_CONTINUOUS, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NC1_TIME_SHARED, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NC2_CONTINUOUS, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NC2_TIME_SHARED, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {ND1, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {ND2, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NDD_SAMPLE_DURATION, FieldKind::Duration, kRoDealer, 0, FieldHandlerId::None},
    {NE, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NETWORK_DIALLING_PLAN, FieldKind::RadioGroup, kRoDealer, 0, FieldHandlerId::DiallingPlan},
    {NETWORK_OPERATOR_ID_B, FieldKind::BinaryByte, kRoDealer, 0, FieldHandlerId::BinHexTwins},
    {NETWORK_OPERATOR_ID_H, FieldKind::HexByte, kRoDealer, 0, FieldHandlerId::BinHexTwins},
    {NETWORK_OPERATOR_SERVICES, FieldKind::CheckBox, kRoCustomer | kRoLayouts012, 0, FieldHandlerId::None},
    {NETWORK_TYPE, FieldKind::RadioGroup, kRoDealer, 0, FieldHandlerId::None},
    {NI, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NORMAL_CALL_KEY_DELAY, FieldKind::Duration, kNoFlags, 0, FieldHandlerId::None},
    {NORMAL_SYSWD_CALL_ENABLED, FieldKind::CheckBox, kRoCustomer | kRoLayouts012, 0, FieldHandlerId::None},
    {NPD_CALLS, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {NR, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NS, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NT, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NV_CONTINUOUS, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NV_TIME_SHARED, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NW, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NX1_CONTINUOUS, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NX1_TIME_SHARED, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NX2_CONTINUOUS, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NX2_TIME_SHARED, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NZ1, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {NZ2, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {OACSU_IMITATE_ENABLE, FieldKind::OptionList, kRoCustomer, 0, FieldHandlerId::None},
    {OWN_FLEET_GROUP_NUMBER, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {OWN_FLEET_INDIVIDUAL_NUMBER, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::OwnIdentChange},
    {OWN_GROUP_FLEET, FieldKind::Integer, kRoCustomer | kColumn, 1, FieldHandlerId::None},
    {OWN_GROUP_GROUP, FieldKind::Integer, kColumn, 2, FieldHandlerId::None},
    {OWN_GROUP_GROUP27, FieldKind::Integer, kColumn, 1, FieldHandlerId::None},
    {OWN_GROUP_NUMBERS, FieldKind::Table, kNoFlags, 0, FieldHandlerId::OwnGroupNumbers},
    {OWN_GROUP_PREFIX, FieldKind::Integer, kRoCustomer | kColumn, 0, FieldHandlerId::None},
    {OWN_PREFIX, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::OwnIdentChange},
    {OWN_UNIT_NUMBER, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::OwnIdentChange},
    {PABX_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {PA_BIAS_VOLTAGE, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {PA_VOLTAGE_LIMIT, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {PREFERENTIAL_NDD, FieldKind::Table, kRoDealer, 0, FieldHandlerId::PreferentialNdd},
    {PREF_NDD_FIELD_LENGTH, FieldKind::Integer, kColumn, 1, FieldHandlerId::None},
    {PREF_NDD_PRIORITY, FieldKind::Integer, kColumn, 0, FieldHandlerId::None},
    {PREF_NDD_SUB_FIELD, FieldKind::Integer, kColumn, 2, FieldHandlerId::None},
    {PRIORITY_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {PRIORITY_SYSWD_CALL_ENABLED, FieldKind::CheckBox, kRoCustomer | kRoLayouts012, 0, FieldHandlerId::None},
    {PSTN_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {RADIO_CONFIG_BYTE_1, FieldKind::HexByte, kRoDealer, 0, FieldHandlerId::BinHexTwins},
    {RADIO_CONFIG_BYTE_1_B, FieldKind::BinaryByte, kRoDealer, 0, FieldHandlerId::BinHexTwins},
    {RADIO_CONFIG_BYTE_2, FieldKind::HexByte, kRoDealer, 0, FieldHandlerId::BinHexTwins},
    {RADIO_CONFIG_BYTE_2_B, FieldKind::BinaryByte, kRoDealer, 0, FieldHandlerId::BinHexTwins},
    {RADIO_FREQUENCY_BASE, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {RATED_AUDIO_VOLUME, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {REFERENCE_ATTENUATOR, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {REFERENCE_OSCILLATOR_WARP, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {REGISTRATION_INFO, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {REGISTRATION_ON_POWERUP, FieldKind::CheckBox, kRoDealer, 0, FieldHandlerId::None},
    {REMOTE_KILL_ENABLE, FieldKind::OptionList, kRoCustomer | kRoLayout0, 0, FieldHandlerId::None},
    {REMOTE_TRANSMIT_CONTROL, FieldKind::OptionList, kRoLayouts012, 0, FieldHandlerId::None},
    {RESCAN_LAST_CHANNEL, FieldKind::CheckBox, kRoDealer, 0, FieldHandlerId::None},
    {ROUTING_ADDRESS, FieldKind::OptionList, kColumn, 1, FieldHandlerId::None},
    {ROUTING_CODE, FieldKind::Integer, kColumn, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM1, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM2, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM3, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM4, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM5, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {RSSI_THRESHOLD_L0, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {RSSI_THRESHOLD_L1, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {RSSI_THRESHOLD_L2, FieldKind::Integer, kRoLayout0 | kRoLayout1, 0, FieldHandlerId::None},
    {RX_LOW_BATTERY_THRESHOLD, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {SCAN_LAST_CTRL_CHAN, FieldKind::CheckBox, kRoDealer, 0, FieldHandlerId::None},
    {SHORTFORM_DIALLING, FieldKind::Table, kNoFlags, 0, FieldHandlerId::ShortformSpace},
    {SHORTFORM_NUMBER, FieldKind::DigitString, kColumn, 0, FieldHandlerId::None},
    {SHORT_ADDRESSING_PABX_CALLS, FieldKind::CheckBox, kRoDealer, 0, FieldHandlerId::None},
    {SQUELCH_ATTENUATOR, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {STANDARD_MPT1343_TONE, FieldKind::CheckBox, kNoFlags, 0, FieldHandlerId::None},
    {STATUS_CALLS_ENABLED, FieldKind::CheckBox, kRoCustomer, 0, FieldHandlerId::None},
    {SUPPRESS_COMPREHENSIVE_HUNT, FieldKind::CheckBox, kRoDealer, 0, FieldHandlerId::None},
    {SYNCH_PATTERN_TYPE, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::None},
    {TA, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TALKGROUP, FieldKind::DigitString, kColumn, 2, FieldHandlerId::None},
    {TB, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TC, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TD, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TH, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::BackgroundHunt},
    {TI, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TJ, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TL, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::BackgroundHunt},
    {TN, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TP, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TRAFFIC_CHANNEL_DISPLAY, FieldKind::OptionList, kRoCustomer | kNeedsFlagB | kRoLayout0 | kRoLayout1, 0, FieldHandlerId::None},
    {TRUNKED_CHANNEL_SPACING, FieldKind::OptionList, kRoDealer, 0, FieldHandlerId::None},
    {TS, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TT, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TW, FieldKind::Integer, kRoDealer, 0, FieldHandlerId::None},
    {TWO_THREE_DIGIT_GROUP_DIAL, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {TWO_THREE_DIGIT_INDIV_DIAL, FieldKind::Integer, kRoCustomer, 0, FieldHandlerId::None},
    {TX_HIGH_BATTERY_THRESHOLD, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {TX_HIGH_POWER, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {TX_HIGH_POWER_COARSE, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {TX_LOW_BATTERY_THRESHOLD, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {TX_LOW_POWER, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
    {TX_LOW_POWER_COARSE, FieldKind::Integer, kNoFlags, 0, FieldHandlerId::None},
    {USERSEL_HOME_CHANNEL_ENABLE, FieldKind::OptionList, kRoCustomer, 0, FieldHandlerId::None},
    {VCO_ATTENUATION, FieldKind::TuningValue, kNoFlags, 0, FieldHandlerId::None},
};
// clang-format on

constexpr bool namedFieldsInIdOrder() {
    // The array has exactly kNamedFieldCount elements, so a row left out shifts the later ones and
    // leaves a zero-filled element at the end. Its id 0 does not match its index, and the check
    // fails.
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id)
        if (kNamedFields[id].id != id) return false;
    return true;
}
// This covers ids and positions only. Whoever adds a row must also keep the names in byte order,
// since findFieldRecord runs a binary search over them.
static_assert(namedFieldsInIdOrder(), "the named records stand at the index of their field id");

// The name of a field's prompt: "WFP_" in place of "WFI_".
std::string promptNameFor(const std::string& controlName) {
    // "WFI_HOME_ZONE" becomes "WFP_HOME_ZONE". The name must have at least four characters, or
    // substr throws; harvestEditWindow calls this only after the name has matched a field, so the
    // prefix is known to be there.
    return std::string(kPromptPrefix) + controlName.substr(kPrefixLength);
}

// The field whose codec a field shows when its part keeps none of its own:
// a check box that enables a timer is a view of the timer's value, and the
// base call string and the help call id both show dial string 0 of the
// short-form table.
FieldId viewedField(const FieldRecord& record) {
    // The link is a field id here only because the enabling flag is set. CLIME_ENABLE, for
    // example, yields CLIME, while a column's position must not be cast this way.
    if (record.enablesLinkedField()) return static_cast<FieldId>(record.linkOrColumn);
    if (record.fieldId == BASE_CALL_STR || record.fieldId == HELP_CALL_ID) return SHORTFORM_DIALLING;
    return NO_FIELD;
}

// A name shorter than the prefix compares as unequal, so the substr calls that follow a successful
// test cannot run past the end of the name.
bool hasPrefix(const std::string& name, const char* prefix) { return name.compare(0, kPrefixLength, prefix) == 0; }

}  // namespace

// Pairs a table field with each of its columns: 30 pairs and an end marker. ACCESS_AUTHORISATION
// has field id 0, so its three rows also have a zero in the first member; only a row with zeros in
// both members ends the table. A new pair goes before that marker, and the array size must grow
// with it.
const ColumnLink kColumnLinkTable[31] = {
    {PREFERENTIAL_NDD, PREF_NDD_PRIORITY},
    {PREFERENTIAL_NDD, PREF_NDD_FIELD_LENGTH},
    {PREFERENTIAL_NDD, PREF_NDD_SUB_FIELD},
    {ACCESS_AUTHORISATION, ACCESS_AUTH_IDENT},
    {ACCESS_AUTHORISATION, ACCESS_AUTH_BIN},
    {ACCESS_AUTHORISATION, ACCESS_AUTH_CLASS},
    {CONTROL_CHANNEL_LIST, CONTROL_CHANNEL_CONTROL},
    {CONTROL_CHANNEL_LIST, CONTROL_CHANNEL_SHARED},
    {CONTROL_CHANNEL_LIST, CONTROL_CHANNEL_HOME},
    {CHANNEL_FREQUENCY_PLAN, CHANNEL_FREQ_CHANNEL},
    {CHANNEL_FREQUENCY_PLAN, CHANNEL_FREQ_RX},
    {CHANNEL_FREQUENCY_PLAN, CHANNEL_FREQ_TX},
    {OWN_GROUP_NUMBERS, OWN_GROUP_PREFIX},
    {OWN_GROUP_NUMBERS, OWN_GROUP_FLEET},
    {OWN_GROUP_NUMBERS, OWN_GROUP_GROUP27},
    {OWN_GROUP_NUMBERS, OWN_GROUP_GROUP},
    {FIVE_DIGIT_LOOKUP, ROUTING_CODE},
    {FIVE_DIGIT_LOOKUP, ROUTING_ADDRESS},
    {FIVE_DIGIT_LOOKUP, CALLED_UNITS_PREFIX},
    {FIVE_DIGIT_LOOKUP, BASE_IDENT},
    {SHORTFORM_DIALLING, SHORTFORM_NUMBER},
    {SHORTFORM_DIALLING, ANNOUNCE_ENABLE},
    {SHORTFORM_DIALLING, TALKGROUP},
    {CONVENTIONAL_PERSONALITIES, CONV_PERS_RX},
    {CONVENTIONAL_PERSONALITIES, CONV_PERS_TX},
    {CONVENTIONAL_PERSONALITIES, CONV_PERS_TX_POWER},
    {CONVENTIONAL_PERSONALITIES, CONV_PERS_TX_INHIBIT},
    {CONVENTIONAL_PERSONALITIES, CONV_PERS_RX_PL},
    {CONVENTIONAL_PERSONALITIES, CONV_PERS_TX_PL},
    {CONVENTIONAL_PERSONALITIES, CONV_PERS_MONITOR},
    {0, 0},
};

// Returns the first control whose name matches exactly, case included, or null if there is none.
// The pointer leads into controls, so it holds only as long as the window lives and its list is
// unchanged.
const CaptionControl* CaptionWindow::find(std::string_view name) const {
    for (const CaptionControl& control : controls)
        if (control.name == name) return &control;
    return nullptr;
}

// Sets up what stays fixed: ids, names, kinds, flags, links and handlers. Captions and window ids
// come later from harvestCaptions, and codecs from bindCodecs.
FieldTable::FieldTable() {
    // The id equals the index for the whole static range, not just for the named rows, so
    // fieldRecordById can index directly and harvest code can use the id as an index into its held
    // flags.
    for (std::uint16_t id = 0; id < kStaticRecords; ++id) records_[id].fieldId = id;
    for (const NamedField& named : kNamedFields) {
        FieldRecord& record = records_[named.id];
        // Names are stored at the index of their id, which puts the records in the order that the
        // binary search in findFieldRecord expects.
        record.name = kFieldNames[named.id];
        record.kind = named.kind;
        record.linkOrColumn = named.linkOrColumn;
        record.flags = named.flags;
        record.handlerId = named.handler;
    }
    // Runtime ids count up from FIRST_RUNTIME_FIELD in slot order, and fieldRecordById subtracts
    // that base to get back to the slot. These ids stay fixed while the contents of the slots
    // change with each harvest.
    for (std::uint16_t i = 0; i < kMaxRuntimeRecords; ++i) runtime_[i].fieldId = FIRST_RUNTIME_FIELD + i;
    resetNotFound();
}

// A caller gets the blank record by plain reference and may write to it, so it is restored before
// it is handed out again. All misses share this one object: a reference kept from an earlier miss
// sees the next reset too.
void FieldTable::resetNotFound() { notFound_ = FieldRecord{}; }

// Takes the full control name, prefix included, and cuts the prefix off before a binary search
// over the named records. It does not return null: a null pointer, a foreign prefix and an unknown
// name all end at the blank record, which callers can tell by its kind.
FieldRecord& FieldTable::findFieldRecord(const char* controlName) {
    if (controlName && std::strncmp(controlName, kFieldPrefix, kPrefixLength) == 0) {
        const char* name = controlName + kPrefixLength;
        // strcmp compares as unsigned bytes, the terminating NUL included.
        std::size_t low = 0;
        // The search range is half open, from low up to but not including high, and is empty when
        // both meet. It stops at the named records, since only those were given a name to compare
        // with.
        std::size_t high = kNamedFieldCount;
        while (low < high) {
            std::size_t middle = low + (high - low) / 2;
            // Byte order puts the underscore after the capital letters, which is why CLIMP_ENABLE
            // stands before CLIM_ENABLE in the rows: 'P' is 0x50 and '_' is 0x5F. A list sorted by
            // dictionary rules would make this search miss names.
            int order = std::strcmp(name, records_[middle].name);
            if (order == 0) return records_[middle];
            if (order < 0)
                high = middle;
            else
                low = middle + 1;
        }
    }
    resetNotFound();
    return notFound_;
}

// Takes a signed id so that a negative value is simply a miss. Static ids index records_, ids in
// the runtime range index runtime_, and everything else gets the blank record. A runtime id is
// answered even when no tuning window fills its slot; the record's kind is None then, once a
// harvest has run.
FieldRecord& FieldTable::fieldRecordById(std::int32_t id) {
    if (id >= 0 && id < kStaticRecords) return records_[static_cast<std::size_t>(id)];
    if (id >= FIRST_RUNTIME_FIELD && id <= LAST_RUNTIME_FIELD)
        return runtime_[static_cast<std::size_t>(id - FIRST_RUNTIME_FIELD)];
    resetNotFound();
    return notFound_;
}

// Gives the named records one codec for each of the two code plugs. The records keep bare
// pointers, so the codecs must stay where they are until the next call binds new ones.
void FieldTable::bindCodecs(const CodePlug& working, const CodePlug& document) {
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        FieldRecord& record = records_[id];
        // Both pointers are cleared before the skip below, so a field without a codec reads as
        // null and nothing is left from an earlier binding.
        record.workingCodec = nullptr;
        record.documentCodec = nullptr;
        if (record.isColumn() || id == IC_DEFAULT_DATA) continue;
        const FieldId viewed = viewedField(record);
        auto codecOf = [&](const CodePlug& plug) {
            FieldCodec* codec = findFieldCodec(plug, static_cast<FieldId>(id));
            // The field's own codec comes first and the viewed field's is only the fallback. A
            // check box such as CLIM_ENABLE thus ends up with the codec of CLIM when the plug has
            // none for the box itself. If neither is found the pointer stays null.
            if (!codec && viewed != NO_FIELD) codec = findFieldCodec(plug, viewed);
            return codec;
        };
        record.workingCodec = codecOf(working);
        record.documentCodec = codecOf(document);
    }
}

// Undoes a harvest but not the construction: ids, names, flags and codec pointers are left alone.
void FieldTable::clearCaptions() {
    for (FieldRecord& record : records_) {
        record.caption.clear();
        record.windowCommandId = 0;
    }
    for (FieldRecord& record : runtime_) {
        // A runtime record gets its kind from the harvest, so it has to go as well. A static
        // record's kind comes from the built-in rows and is kept above.
        record.kind = FieldKind::None;
        record.caption.clear();
        record.windowCommandId = 0;
    }
    runtimeCount_ = 0;
}

// Goes through the commands in table order, and that order counts: the first edit window to show a
// field wins it, and tuning windows take runtime ids in the order they are met. It also writes the
// window titles back into the command entries, so the table passed in is changed.
void FieldTable::harvestCaptions(CommandTable& commands, CaptionSource& source) {
    clearCaptions();
    // The fields an edit window of this pass has named already. A field
    // shown in several windows that never open together keeps the first
    // one, and the data window names the fields no edit window names.
    HeldFields held{};
    for (CommandEntry& entry : commands.records()) {
        // Cleared before any of the skips, so an entry of another kind, one without a window name
        // and one whose window fails to load all end with an empty title and not with that of an
        // earlier harvest.
        entry.windowTitle.clear();
        if (entry.kind != CommandKind::NetworkEdit && entry.kind != CommandKind::PersonalityEdit &&
            entry.kind != CommandKind::Tuning && entry.kind != CommandKind::NamedOnly)
            continue;
        if (!entry.windowName) continue;
        CaptionWindow window;
        // A window that does not load is passed over without an error. A tuning window skipped
        // here takes no runtime record, so those after it move down by one id.
        if (!source.loadWindow(entry.windowName, window)) continue;
        entry.windowTitle = window.title;
        switch (entry.kind) {
        case CommandKind::NetworkEdit:
        case CommandKind::PersonalityEdit:
            harvestEditWindow(entry, window, held);
            break;
        case CommandKind::Tuning:
            addTuningWindow(entry, window);
            break;
        default:
            // Only NamedOnly reaches the default branch, because the filter above has already
            // dropped the other kinds. The held flags are passed for reading only.
            harvestNamedWindow(window, held);
            break;
        }
    }
    // Runs after all windows are done, since a table's own command id may be set by any of them.
    // TALKGROUP, for example, takes the id of SHORTFORM_DIALLING. If no edit window showed the
    // table, its columns get 0. Both members are tested because a valid row can have table id 0.
    for (const ColumnLink* link = kColumnLinkTable; link->table != 0 || link->column != 0; ++link)
        records_[link->column].windowCommandId = records_[link->table].windowCommandId;
}

// Claims for this window the fields that no earlier edit window has shown, then gives each its
// caption and the command that opens the window.
void FieldTable::harvestEditWindow(const CommandEntry& entry, const CaptionWindow& window, HeldFields& held) {
    for (const CaptionControl& control : window.controls) {
        FieldRecord& record = findFieldRecord(control.name.c_str());
        // The range test must come before held is read, because the field id is its index. Unknown
        // controls, such as prompts and buttons, stop at the blank record.
        if (record.kind == FieldKind::None || record.fieldId >= kStaticRecords || held[record.fieldId]) continue;
        // Set even if no caption is found below. The field belongs to this window from now on, and
        // harvestNamedWindow may only supply a missing caption.
        held[record.fieldId] = true;
        const std::string* text = nullptr;
        if (record.kind == FieldKind::CheckBox || record.kind == FieldKind::RadioGroup) {
            // These kinds carry their label on the control itself, so no prompt is looked up for
            // them.
            text = &control.text;
        } else if (record.kind == FieldKind::Table) {
            // A table is labelled by the window it stands in.
            text = &window.title;
        } else if (const CaptionControl* prompt = window.find(promptNameFor(control.name))) {
            // The pointer is still good after this branch, because the text belongs to the window
            // and not to the local variable.
            text = &prompt->text;
        }
        if (text) {
            // If there was no prompt, text is null and the caption stays as it is: empty, or
            // filled by a named window earlier in the pass. For the counters only the second
            // character is tested, and the size check guards that access. A prompt "NC1" gets a
            // space and the parent's text added, which keeps NC1_CONTINUOUS and NC1_TIME_SHARED
            // apart; a prompt "NR" stays unchanged.
            record.caption = *text;
            // The counters share their prompts between groups ("NC1", "NV", "NX1"...).
            if (entry.commandId == kCountersCommand && text->size() > 1 &&
                ((*text)[1] == 'C' || (*text)[1] == 'V' || (*text)[1] == 'X'))
                record.caption += " " + control.parentText;
        }
        // Overwrites the 0 a named window may have set earlier, so the edit window's command
        // stands whichever of the two came first.
        record.windowCommandId = entry.commandId;
    }
}

// A tuning window becomes one record as a whole, with its title as the caption; its controls are
// not looked at.
void FieldTable::addTuningWindow(const CommandEntry& entry, const CaptionWindow& window) {
    // Checked before the slot is taken, as the next line would otherwise index past the end of
    // runtime_.
    if (runtimeCount_ >= kMaxRuntimeRecords) fatalError("c_field", kTooManyTuningWindowsLine);
    // The slot already has its field id from the constructor, so only the parts that clearCaptions
    // resets are filled in.
    FieldRecord& record = runtime_[runtimeCount_++];
    record.kind = FieldKind::TuningWindow;
    record.caption = window.title;
    record.windowCommandId = entry.commandId;
}

// Works from the prompts back to the fields, the reverse of harvestEditWindow: "WFP_HOME_ZONE"
// leads to "WFI_HOME_ZONE" and so to its record. The value control itself need not be in the
// window.
void FieldTable::harvestNamedWindow(const CaptionWindow& window, const HeldFields& held) {
    for (const CaptionControl& control : window.controls) {
        // Both tests are needed: the flag picks out the prompts, and the prefix makes sure that
        // the substr below cuts off the right four characters.
        if (!control.isPrompt || !hasPrefix(control.name, kPromptPrefix)) continue;
        std::string fieldName = std::string(kFieldPrefix) + control.name.substr(kPrefixLength);
        FieldRecord& record = findFieldRecord(fieldName.c_str());
        if (record.kind == FieldKind::None || record.fieldId >= kStaticRecords) continue;
        // A field an edit window shows keeps that window; its caption comes
        // from here only where the window gave it none.
        if (held[record.fieldId]) {
            if (record.caption.empty()) record.caption = control.text;
            continue;
        }
        // Nothing is marked as held here, so if two named windows label the same field, the later
        // one wins. That is the opposite of the rule for edit windows.
        record.caption = control.text;
        // No command opens an edit window for such a field, so it carries 0, as after
        // clearCaptions.
        record.windowCommandId = 0;
    }
}

// Decides from the record's flags and the conditions in the upper half of the mask whether a field
// applies. A read-only condition that is met rules it out, and it does so even when the required
// model property is present.
bool isFieldApplicable(const FieldRecord& record, std::uint32_t mask) {
    // The conditions sit in the upper 16 bits at the same positions as in the record's flags; the
    // lower half is ignored. A mask of 0x00050000 gives 0x0005, which is then matched bit by bit.
    const std::uint16_t high = static_cast<std::uint16_t>(mask >> 16);
    const std::uint16_t m = record.flags & high;
    if ((m & fieldflag::readOnlyBits) != 0) return false;
    // A record that asks for no model property passes here whatever the mask holds. One that does
    // ask needs at least one of its bits in the mask, so with an upper half of 0 it is refused.
    if ((record.flags & fieldflag::modelPropertyBits) != 0 && (m & fieldflag::modelPropertyBits) == 0) return false;
    return true;
}

// Returns the one table of the program. Its captions are empty until harvestCaptions has run; the
// codecs are bound before the first caller gets the reference.
FieldTable& fieldTable() {
    // The initialiser of a local static runs once, and other threads wait for it, so nobody sees a
    // table that is built but not yet bound. Code called from inside the lambda must not call
    // fieldTable() itself, because entering the same initialisation again is undefined behaviour.
    static FieldTable& table = []() -> FieldTable& {
        static FieldTable built;
        // The parts are attached ahead of bindCodecs, which asks both copies for their codecs just
        // once; a codec that could not be found at that moment would stay null in the table.
        attachProgramCodePlugParts();
        built.bindCodecs(WorkingCopy, DocumentCopy);
        return built;
    }();
    return table;
}

// Inside the class the same name means the member function, so a separate FieldTable searches its
// own records. Callers outside reach the shared table through this one.
FieldRecord& findFieldRecord(const char* controlName) { return fieldTable().findFieldRecord(controlName); }
FieldRecord& fieldRecordById(std::int32_t id) { return fieldTable().fieldRecordById(id); }
// Can be called again, for instance with another source: the records are refilled in place, so a
// reference to one stays good but its caption and command id may change.
void harvestCaptions(CaptionSource& source) { fieldTable().harvestCaptions(commandTable(), source); }

