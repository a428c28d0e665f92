#include "model/FieldTable.h"

#include <cstring>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "shell/CommandTable.h"
#include "shell/FormWindow.h"
#include "shell/LayoutVersion.h"
#include "shell/Messages.h"
#include "shell/ProgramEvents.h"
#include "ui/Application.h"
#include "ui/EventManager.h"
#include "ui/Object.h"

namespace {

// Fatal-error line of the harvest: a 21st tuning window.
constexpr int kTooManyTuningWindowsLine = 627;

constexpr char kFieldPrefix[] = "WFI_";
constexpr char kPromptPrefix[] = "WFP_";
constexpr std::size_t kPrefixLength = 4;

// The built-in part of a named record.
struct NamedField {
    FieldId id;
    FieldKind kind;
    std::uint16_t flags;
    std::uint16_t linkOrColumn;
    FieldHandlerId handler;
};

// In field id order, which is the byte order of the names.
constexpr NamedField kNamedFields[kNamedFieldCount] = {
    {ACCESS_AUTHORISATION, FieldKind::Table, 0xC000, 0, FieldHandlerId::None},
    {ACCESS_AUTH_BIN, FieldKind::BinaryByte, 0x0100, 0, FieldHandlerId::AccessAuth},
    {ACCESS_AUTH_CLASS, FieldKind::OptionList, 0x0100, 1, FieldHandlerId::None},
    {ACCESS_AUTH_IDENT, FieldKind::Integer, 0x0100, 0, FieldHandlerId::AccessAuth},
    {ACOUSTIC_FEEDBACK, FieldKind::CheckBox, 0x0200, 0, FieldHandlerId::AcousticFeedback},
    {ACOUSTIC_VOLUME_OFFSET, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {ALERT_TONE_VOLUME_OFFSET, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {ANNOUNCE_ENABLE, FieldKind::OptionList, 0x0100, 1, FieldHandlerId::None},
    {AUDIO_PATH, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::None},
    {BACKGROUND_HUNT, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::BackgroundHunt},
    {BASE_CALL_STR, FieldKind::Text, 0x0000, 0, FieldHandlerId::ShortformSpace},
    {BASE_IDENT, FieldKind::Integer, 0x0100, 3, FieldHandlerId::None},
    {BLOCK_L_SIZE, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {BLOCK_M_SIZE, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {BLOCK_S_SIZE, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {BROADCAST_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {CALLED_UNITS_PREFIX, FieldKind::Integer, 0x0100, 2, FieldHandlerId::None},
    {CALL_DIVERSION, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {CALL_DURATION_TIMER_MODE, FieldKind::OptionList, 0x4000, 0, FieldHandlerId::None},
    {CALL_INCLUDE_ENABLED, FieldKind::CheckBox, 0x4038, 0, FieldHandlerId::None},
    {CALL_IN_ABSENCE_ENABLE, FieldKind::CheckBox, 0x0401, CALL_IN_ABSENCE_TIMER, FieldHandlerId::AlarmEnables},
    {CALL_IN_ABSENCE_TIMER, FieldKind::Integer, 0x0400, 0, FieldHandlerId::None},
    {CALL_TX_TIMEOUT_OPERATION, FieldKind::CheckBox, 0x8000, 0, FieldHandlerId::None},
    {CHANNEL_FREQUENCY_PLAN, FieldKind::Table, 0x8000, 0, FieldHandlerId::None},
    {CHANNEL_FREQ_CHANNEL, FieldKind::Integer, 0x0100, 0, FieldHandlerId::None},
    {CHANNEL_FREQ_RX, FieldKind::Frequency, 0x0100, 1, FieldHandlerId::None},
    {CHANNEL_FREQ_TX, FieldKind::Frequency, 0x0100, 2, FieldHandlerId::None},
    {CHANNEL_VOTING_TIMER, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {CLIM, FieldKind::MinSec, 0x4000, 0, FieldHandlerId::None},
    {CLIME, FieldKind::MinSec, 0x4000, 0, FieldHandlerId::None},
    {CLIME_ENABLE, FieldKind::CheckBox, 0x4001, CLIME, FieldHandlerId::CallTimerEnables},
    {CLIMP, FieldKind::MinSec, 0x403C, 0, FieldHandlerId::None},
    {CLIMP_ENABLE, FieldKind::CheckBox, 0x403D, CLIMP, FieldHandlerId::CallTimerEnables},
    {CLIM_ENABLE, FieldKind::CheckBox, 0x4001, CLIM, FieldHandlerId::CallTimerEnables},
    {CONSOLE_CALL_ENABLE, FieldKind::OptionList, 0x4000, 0, FieldHandlerId::None},
    {CONSOLE_CALL_ID, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_CATEGORY, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_CONTROL, FieldKind::Integer, 0x0100, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_HOME, FieldKind::OptionList, 0x0100, 2, FieldHandlerId::None},
    {CONTROL_CHANNEL_LIST, FieldKind::Table, 0x8000, 0, FieldHandlerId::None},
    {CONTROL_CHANNEL_SHARED, FieldKind::OptionList, 0x0100, 1, FieldHandlerId::None},
    {CONVENTIONAL_DTMF_ENABLE, FieldKind::CheckBox, 0x4200, 0, FieldHandlerId::DtmfEnables},
    {CONVENTIONAL_MODE_INHIBIT, FieldKind::OptionList, 0x0000, 0, FieldHandlerId::None},
    {CONVENTIONAL_PERSONALITIES, FieldKind::Table, 0x0000, 0, FieldHandlerId::None},
    {CONVENTIONAL_TIMEOUT_ENABLE, FieldKind::CheckBox, 0x0001, CONVENTIONAL_TIMEOUT_TIMER, FieldHandlerId::None},
    {CONVENTIONAL_TIMEOUT_TIMER, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {CONV_CHNL_DISPLAY_DIRECTION, FieldKind::OptionList, 0x0038, 0, FieldHandlerId::None},
    {CONV_PERS_MONITOR, FieldKind::OptionList, 0x0100, 6, FieldHandlerId::None},
    {CONV_PERS_RX, FieldKind::Frequency, 0x0100, 0, FieldHandlerId::None},
    {CONV_PERS_RX_PL, FieldKind::OptionList, 0x0100, 4, FieldHandlerId::None},
    {CONV_PERS_TX, FieldKind::Frequency, 0x0100, 1, FieldHandlerId::None},
    {CONV_PERS_TX_INHIBIT, FieldKind::OptionList, 0x0100, 3, FieldHandlerId::None},
    {CONV_PERS_TX_PL, FieldKind::OptionList, 0x0100, 5, FieldHandlerId::None},
    {CONV_PERS_TX_POWER, FieldKind::OptionList, 0x0140, 2, FieldHandlerId::None},
    {CP_VERSION_MAJOR, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {CTD_COLD_TEMPERATURE, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {CTD_HOT_TEMPERATURE, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {CTD_INFLECTION, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {CTD_LINEAR, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {DEFAULT_CONV_TX_POWER_LEVEL, FieldKind::OptionList, 0x0040, 0, FieldHandlerId::None},
    {DISPLAY_BACKLIGHT_MODE, FieldKind::OptionList, 0x0400, 0, FieldHandlerId::None},
    {DTMF_DEVIATION, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {DTMF_OVERDIALING, FieldKind::CheckBox, 0x4200, 0, FieldHandlerId::DtmfEnables},
    {DYNAMIC_REGROUP_ENABLE, FieldKind::OptionList, 0x4028, 0, FieldHandlerId::None},
    {EMERGENCY_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {EMERGENCY_CALL_KEY_DELAY, FieldKind::Duration, 0x0000, 0, FieldHandlerId::None},
    {EMERG_SYSWD_CALL_ENABLED, FieldKind::CheckBox, 0x4038, 0, FieldHandlerId::None},
    {EXTERNAL_ALARM_DURATION, FieldKind::Integer, 0x1000, 0, FieldHandlerId::None},
    {EXTERNAL_ALARM_ENABLE, FieldKind::CheckBox, 0x1001, EXTERNAL_ALARM_DURATION, FieldHandlerId::AlarmEnables},
    {FIVE_DIGIT_LOOKUP, FieldKind::Table, 0x0000, 0, FieldHandlerId::None},
    {FOLLOW_RX_TALKGROUP, FieldKind::OptionList, 0x0028, 0, FieldHandlerId::FollowRxTalkgroup},
    {FORWARD_GROUP_TYPE, FieldKind::OptionList, 0x4000, 0, FieldHandlerId::None},
    {FRONT_END_FILTER, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {GROUP_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {GROUP_INITIATOR_ID_DISPLAY, FieldKind::CheckBox, 0x4238, 0, FieldHandlerId::None},
    {HELP_CALL_AUTO_TX_DURATION, FieldKind::Integer, 0x4030, 0, FieldHandlerId::None},
    {HELP_CALL_ENABLE, FieldKind::OptionList, 0x4020, 0, FieldHandlerId::HelpCallEnable},
    {HELP_CALL_ID, FieldKind::Text, 0x4000, 0, FieldHandlerId::None},
    {HIGHEST_CALLABLE_GROUP_NUMB, FieldKind::Integer, 0x4000, 0, FieldHandlerId::OwnIdentChange},
    {HIGHEST_CALLABLE_GRP_NOT_27, FieldKind::Integer, 0x403C, 0, FieldHandlerId::None},
    {HIGHEST_CALLABLE_INDIV_NUMB, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {HIGHEST_CALLABLE_UNIT_NUMB, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {HIGHEST_CHANNEL_NUMBER, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {HIGHEST_GROUP_NUMBER, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {HIGHEST_UNIT_NUMB_FLEET_27, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {HIGHEST_UNIT_NUMB_IN_FLEET, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {HIGH_POWER_LEVEL, FieldKind::Integer, 0x5000, 0, FieldHandlerId::None},
    {HOME_ZONE, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {HUNT_OPTION, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::None},
    {IC_DEFAULT_DATA, FieldKind::Integer, 0xE000, 0, FieldHandlerId::None},
    {IDLE_ID_DISPLAY, FieldKind::OptionList, 0x0238, 0, FieldHandlerId::None},
    {INDIVIDUAL_CALL_RING, FieldKind::OptionList, 0x4030, 0, FieldHandlerId::None},
    {INTER_FLEET_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {INTER_FLEET_GRP_CALL_ENABLE, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {INTER_PREFIX_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {KCP, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {KEYPAD_LOCK, FieldKind::CheckBox, 0x0200, 0, FieldHandlerId::None},
    {KORVELL_HANDSET, FieldKind::CheckBox, 0x0000, 0, FieldHandlerId::None},
    {L2_PARAMETER, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::None},
    {LENGTH_OF_AREA, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {LENGTH_OF_ZONE, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {LONG_SHORT_LOOP, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_GROUP_NUMB, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_GRP_NOT_27, FieldKind::Integer, 0x403C, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_INDIV_NUMB, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {LOWEST_CALLABLE_UNIT_NUMB, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {LOWEST_CHANNEL_NUMBER, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {LOW_POWER_LEVEL, FieldKind::Integer, 0x5000, 0, FieldHandlerId::None},
    {MAXIMUM_DTMF_TONE_DURATION, FieldKind::Duration, 0x4200, 0, FieldHandlerId::None},
    {MCP, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {MINIMUM_AUDIO_VOLUME, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {MINIMUM_DTMF_TONE_DURATION, FieldKind::Duration, 0x4200, 0, FieldHandlerId::None},
    {MIN_DTMF_INTERTONE_DURATION, FieldKind::Duration, 0x4200, 0, FieldHandlerId::None},
    {MODEL_NUMBER_IDENTIFIER, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {MODULATION_ATTENUATION, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {MPT1327_GROUP_IDENT, FieldKind::Ident, 0x0000, 0, FieldHandlerId::None},
    {MPT1327_GROUP_PREFIX, FieldKind::Ident, 0x0000, 0, FieldHandlerId::None},
    {MPT1327_OWN_IDENT, FieldKind::Ident, 0x4000, 0, FieldHandlerId::OwnIdentChange},
    {MPT1327_OWN_PREFIX, FieldKind::Ident, 0x4000, 0, FieldHandlerId::None},
    {MPT_DEVIATION, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {MPT_POWER_LEVEL, FieldKind::OptionList, 0x4040, 0, FieldHandlerId::None},
    {NC1_CONTINUOUS, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NC1_TIME_SHARED, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NC2_CONTINUOUS, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NC2_TIME_SHARED, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {ND1, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {ND2, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NDD_SAMPLE_DURATION, FieldKind::Duration, 0x8000, 0, FieldHandlerId::None},
    {NE, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NETWORK_DIALLING_PLAN, FieldKind::RadioGroup, 0x8000, 0, FieldHandlerId::DiallingPlan},
    {NETWORK_OPERATOR_ID_B, FieldKind::BinaryByte, 0x8000, 0, FieldHandlerId::BinHexTwins},
    {NETWORK_OPERATOR_ID_H, FieldKind::HexByte, 0x8000, 0, FieldHandlerId::BinHexTwins},
    {NETWORK_OPERATOR_SERVICES, FieldKind::CheckBox, 0x4038, 0, FieldHandlerId::None},
    {NETWORK_TYPE, FieldKind::RadioGroup, 0x8000, 0, FieldHandlerId::None},
    {NI, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NORMAL_CALL_KEY_DELAY, FieldKind::Duration, 0x0000, 0, FieldHandlerId::None},
    {NORMAL_SYSWD_CALL_ENABLED, FieldKind::CheckBox, 0x4038, 0, FieldHandlerId::None},
    {NPD_CALLS, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {NR, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NS, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NT, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NV_CONTINUOUS, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NV_TIME_SHARED, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NW, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NX1_CONTINUOUS, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NX1_TIME_SHARED, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NX2_CONTINUOUS, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NX2_TIME_SHARED, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NZ1, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {NZ2, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {OACSU_IMITATE_ENABLE, FieldKind::OptionList, 0x4000, 0, FieldHandlerId::None},
    {OWN_FLEET_GROUP_NUMBER, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {OWN_FLEET_INDIVIDUAL_NUMBER, FieldKind::Integer, 0x4000, 0, FieldHandlerId::OwnIdentChange},
    {OWN_GROUP_FLEET, FieldKind::Integer, 0x4100, 1, FieldHandlerId::None},
    {OWN_GROUP_GROUP, FieldKind::Integer, 0x0100, 2, FieldHandlerId::None},
    {OWN_GROUP_GROUP27, FieldKind::Integer, 0x0100, 1, FieldHandlerId::None},
    {OWN_GROUP_NUMBERS, FieldKind::Table, 0x0000, 0, FieldHandlerId::OwnGroupNumbers},
    {OWN_GROUP_PREFIX, FieldKind::Integer, 0x4100, 0, FieldHandlerId::None},
    {OWN_PREFIX, FieldKind::Integer, 0x4000, 0, FieldHandlerId::OwnIdentChange},
    {OWN_UNIT_NUMBER, FieldKind::Integer, 0x4000, 0, FieldHandlerId::OwnIdentChange},
    {PABX_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {PA_BIAS_VOLTAGE, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {PA_VOLTAGE_LIMIT, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {PREFERENTIAL_NDD, FieldKind::Table, 0x8000, 0, FieldHandlerId::PreferentialNdd},
    {PREF_NDD_FIELD_LENGTH, FieldKind::Integer, 0x0100, 1, FieldHandlerId::None},
    {PREF_NDD_PRIORITY, FieldKind::Integer, 0x0100, 0, FieldHandlerId::None},
    {PREF_NDD_SUB_FIELD, FieldKind::Integer, 0x0100, 2, FieldHandlerId::None},
    {PRIORITY_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {PRIORITY_SYSWD_CALL_ENABLED, FieldKind::CheckBox, 0x4038, 0, FieldHandlerId::None},
    {PSTN_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {RADIO_CONFIG_BYTE_1, FieldKind::HexByte, 0x8000, 0, FieldHandlerId::BinHexTwins},
    {RADIO_CONFIG_BYTE_1_B, FieldKind::BinaryByte, 0x8000, 0, FieldHandlerId::BinHexTwins},
    {RADIO_CONFIG_BYTE_2, FieldKind::HexByte, 0x8000, 0, FieldHandlerId::BinHexTwins},
    {RADIO_CONFIG_BYTE_2_B, FieldKind::BinaryByte, 0x8000, 0, FieldHandlerId::BinHexTwins},
    {RADIO_FREQUENCY_BASE, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {RATED_AUDIO_VOLUME, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {REFERENCE_ATTENUATOR, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {REFERENCE_OSCILLATOR_WARP, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {REGISTRATION_INFO, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {REGISTRATION_ON_POWERUP, FieldKind::CheckBox, 0x8000, 0, FieldHandlerId::None},
    {REMOTE_KILL_ENABLE, FieldKind::OptionList, 0x4020, 0, FieldHandlerId::None},
    {REMOTE_TRANSMIT_CONTROL, FieldKind::OptionList, 0x0038, 0, FieldHandlerId::None},
    {RESCAN_LAST_CHANNEL, FieldKind::CheckBox, 0x8000, 0, FieldHandlerId::None},
    {ROUTING_ADDRESS, FieldKind::OptionList, 0x0100, 1, FieldHandlerId::None},
    {ROUTING_CODE, FieldKind::Integer, 0x0100, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM1, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM2, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM3, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM4, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {RSSI_MARGIN_LEVEL_LM5, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {RSSI_THRESHOLD_L0, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {RSSI_THRESHOLD_L1, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {RSSI_THRESHOLD_L2, FieldKind::Integer, 0x0028, 0, FieldHandlerId::None},
    {RX_LOW_BATTERY_THRESHOLD, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {SCAN_LAST_CTRL_CHAN, FieldKind::CheckBox, 0x8000, 0, FieldHandlerId::None},
    {SHORTFORM_DIALLING, FieldKind::Table, 0x0000, 0, FieldHandlerId::ShortformSpace},
    {SHORTFORM_NUMBER, FieldKind::DigitString, 0x0100, 0, FieldHandlerId::None},
    {SHORT_ADDRESSING_PABX_CALLS, FieldKind::CheckBox, 0x8000, 0, FieldHandlerId::None},
    {SQUELCH_ATTENUATOR, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {STANDARD_MPT1343_TONE, FieldKind::CheckBox, 0x0000, 0, FieldHandlerId::None},
    {STATUS_CALLS_ENABLED, FieldKind::CheckBox, 0x4000, 0, FieldHandlerId::None},
    {SUPPRESS_COMPREHENSIVE_HUNT, FieldKind::CheckBox, 0x8000, 0, FieldHandlerId::None},
    {SYNCH_PATTERN_TYPE, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::None},
    {TA, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TALKGROUP, FieldKind::DigitString, 0x0100, 2, FieldHandlerId::None},
    {TB, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TC, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TD, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TH, FieldKind::Integer, 0x8000, 0, FieldHandlerId::BackgroundHunt},
    {TI, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TJ, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TL, FieldKind::Integer, 0x8000, 0, FieldHandlerId::BackgroundHunt},
    {TN, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TP, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TRAFFIC_CHANNEL_DISPLAY, FieldKind::OptionList, 0x4228, 0, FieldHandlerId::None},
    {TRUNKED_CHANNEL_SPACING, FieldKind::OptionList, 0x8000, 0, FieldHandlerId::None},
    {TS, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TT, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TW, FieldKind::Integer, 0x8000, 0, FieldHandlerId::None},
    {TWO_THREE_DIGIT_GROUP_DIAL, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {TWO_THREE_DIGIT_INDIV_DIAL, FieldKind::Integer, 0x4000, 0, FieldHandlerId::None},
    {TX_HIGH_BATTERY_THRESHOLD, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {TX_HIGH_POWER, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {TX_HIGH_POWER_COARSE, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {TX_LOW_BATTERY_THRESHOLD, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {TX_LOW_POWER, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
    {TX_LOW_POWER_COARSE, FieldKind::Integer, 0x0000, 0, FieldHandlerId::None},
    {USERSEL_HOME_CHANNEL_ENABLE, FieldKind::OptionList, 0x4000, 0, FieldHandlerId::None},
    {VCO_ATTENUATION, FieldKind::TuningValue, 0x0000, 0, FieldHandlerId::None},
};

constexpr bool namedFieldsInIdOrder() {
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id)
        if (kNamedFields[id].id != id) return false;
    return true;
}
static_assert(namedFieldsInIdOrder(), "the named records stand at the index of their field id");

// The name of a field's prompt: "WFP_" in place of "WFI_".
std::string promptNameFor(const std::string& controlName) {
    return std::string(kPromptPrefix) + controlName.substr(kPrefixLength);
}

// The field whose codec a field shows when its part keeps none of its own:
// a check box that enables a timer is a view of the timer's value, and the
// base call string and the help call id both show dial string 0 of the
// short-form table.
FieldId viewedField(const FieldRecord& record) {
    if (record.enablesLinkedField()) return static_cast<FieldId>(record.linkOrColumn);
    if (record.fieldId == BASE_CALL_STR || record.fieldId == HELP_CALL_ID) return SHORTFORM_DIALLING;
    return NO_FIELD;
}

bool hasPrefix(const std::string& name, const char* prefix) { return name.compare(0, kPrefixLength, prefix) == 0; }

}  // namespace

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

const CaptionControl* CaptionWindow::find(std::string_view name) const {
    for (const CaptionControl& control : controls)
        if (control.name == name) return &control;
    return nullptr;
}

FieldTable::FieldTable() {
    for (std::uint16_t id = 0; id < kStaticRecords; ++id) records_[id].fieldId = id;
    for (const NamedField& named : kNamedFields) {
        FieldRecord& record = records_[named.id];
        record.name = kFieldNames[named.id];
        record.kind = named.kind;
        record.linkOrColumn = named.linkOrColumn;
        record.flags = named.flags;
        record.handlerId = named.handler;
    }
    for (std::uint16_t i = 0; i < kMaxRuntimeRecords; ++i) runtime_[i].fieldId = FIRST_RUNTIME_FIELD + i;
    resetNotFound();
}

void FieldTable::resetNotFound() { notFound_ = FieldRecord{}; }

FieldRecord& FieldTable::findFieldRecord(const char* controlName) {
    if (controlName && std::strncmp(controlName, kFieldPrefix, kPrefixLength) == 0) {
        const char* name = controlName + kPrefixLength;
        // strcmp compares as unsigned bytes, the terminating NUL included.
        std::size_t low = 0;
        std::size_t high = kNamedFieldCount;
        while (low < high) {
            std::size_t middle = low + (high - low) / 2;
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

FieldRecord& FieldTable::fieldRecordById(std::int32_t id) {
    if (id >= 0 && id < kStaticRecords) return records_[static_cast<std::size_t>(id)];
    if (id >= FIRST_RUNTIME_FIELD && id <= LAST_RUNTIME_FIELD)
        return runtime_[static_cast<std::size_t>(id - FIRST_RUNTIME_FIELD)];
    resetNotFound();
    return notFound_;
}

void FieldTable::bindCodecs(const CodePlug& working, const CodePlug& document) {
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        FieldRecord& record = records_[id];
        record.workingCodec = nullptr;
        record.documentCodec = nullptr;
        if (record.isColumn() || id == IC_DEFAULT_DATA) continue;
        const FieldId viewed = viewedField(record);
        auto codecOf = [&](const CodePlug& plug) {
            FieldCodec* codec = findFieldCodec(plug, static_cast<FieldId>(id));
            if (!codec && viewed != NO_FIELD) codec = findFieldCodec(plug, viewed);
            return codec;
        };
        record.workingCodec = codecOf(working);
        record.documentCodec = codecOf(document);
    }
}

void FieldTable::installHandler(FieldHandlerId id, FieldHandler handler) {
    if (id == FieldHandlerId::None) return;
    for (FieldRecord& record : records_)
        if (record.handlerId == id) record.handler = handler;
}

void FieldTable::clearCaptions() {
    for (FieldRecord& record : records_) record.caption.clear();
    for (FieldRecord& record : runtime_) {
        record.kind = FieldKind::None;
        record.caption.clear();
        record.windowCommandId = 0;
    }
    runtimeCount_ = 0;
}

void FieldTable::harvestCaptions(CommandTable& commands, CaptionSource& source) {
    clearCaptions();
    for (CommandEntry& entry : commands.records()) {
        entry.windowTitle.clear();
        if (entry.kind != CommandKind::NetworkEdit && entry.kind != CommandKind::PersonalityEdit &&
            entry.kind != CommandKind::Tuning && entry.kind != CommandKind::NamedOnly)
            continue;
        if (!entry.windowName) continue;
        CaptionWindow window;
        if (!source.loadWindow(entry.windowName, window)) continue;
        entry.windowTitle = window.title;
        switch (entry.kind) {
        case CommandKind::NetworkEdit:
        case CommandKind::PersonalityEdit:
            harvestEditWindow(entry, window);
            break;
        case CommandKind::Tuning:
            addTuningWindow(entry, window);
            break;
        default:
            harvestNamedWindow(window);
            break;
        }
    }
    for (const ColumnLink* link = kColumnLinkTable; link->table != 0 || link->column != 0; ++link)
        records_[link->column].windowCommandId = records_[link->table].windowCommandId;
}

void FieldTable::harvestEditWindow(const CommandEntry& entry, const CaptionWindow& window) {
    for (const CaptionControl& control : window.controls) {
        FieldRecord& record = findFieldRecord(control.name.c_str());
        if (record.kind == FieldKind::None) continue;
        const std::string* text = nullptr;
        if (record.kind == FieldKind::CheckBox || record.kind == FieldKind::RadioGroup) {
            text = &control.text;
        } else if (record.kind == FieldKind::Table) {
            text = &window.title;
        } else if (const CaptionControl* prompt = window.find(promptNameFor(control.name))) {
            text = &prompt->text;
        }
        if (text) {
            record.caption = *text;
            // The counters share their prompts between groups ("NC1", "NV", "NX1"...).
            if (entry.commandId == kCountersCommand && text->size() > 1 &&
                ((*text)[1] == 'C' || (*text)[1] == 'V' || (*text)[1] == 'X'))
                record.caption += " " + control.parentText;
        }
        record.windowCommandId = entry.commandId;
    }
}

void FieldTable::addTuningWindow(const CommandEntry& entry, const CaptionWindow& window) {
    if (runtimeCount_ >= kMaxRuntimeRecords) fatalError("c_field", kTooManyTuningWindowsLine);
    FieldRecord& record = runtime_[runtimeCount_++];
    record.kind = FieldKind::TuningWindow;
    record.caption = window.title;
    record.windowCommandId = entry.commandId;
}

void FieldTable::harvestNamedWindow(const CaptionWindow& window) {
    for (const CaptionControl& control : window.controls) {
        if (!control.isPrompt || !hasPrefix(control.name, kPromptPrefix)) continue;
        std::string fieldName = std::string(kFieldPrefix) + control.name.substr(kPrefixLength);
        FieldRecord& record = findFieldRecord(fieldName.c_str());
        if (record.kind == FieldKind::None) continue;
        record.caption = control.text;
        record.windowCommandId = 0;
    }
}

bool isFieldApplicable(const FieldRecord& record, std::uint32_t mask) {
    const std::uint16_t high = static_cast<std::uint16_t>(mask >> 16);
    const std::uint16_t m = record.flags & high;
    if ((m & fieldflag::readOnlyBits) != 0) return false;
    if ((record.flags & fieldflag::modelPropertyBits) != 0 && (m & fieldflag::modelPropertyBits) == 0) return false;
    return true;
}

FieldTable& fieldTable() {
    static FieldTable& table = []() -> FieldTable& {
        static FieldTable built;
        attachProgramCodePlugParts();
        built.bindCodecs(WorkingCopy, DocumentCopy);
        return built;
    }();
    return table;
}

FieldRecord& findFieldRecord(const char* controlName) { return fieldTable().findFieldRecord(controlName); }
FieldRecord& fieldRecordById(std::int32_t id) { return fieldTable().fieldRecordById(id); }
void harvestCaptions(CaptionSource& source) { fieldTable().harvestCaptions(commandTable(), source); }

namespace {
void redisplayControl(ui::Object& control) {
    control.flagsChanged();
    control.event(ui::Event(ui::event::redisplay));
}
}  // namespace

int checkApplicability(FieldRecord& record, std::uint32_t mask, CommandTable& commands) {
    if (isFieldApplicable(record, mask)) return 0;
    if (record.control) {
        ui::Object& control = *record.control;
        CommandEntry& entry = commands.findCommandById(record.windowCommandId);
        const bool viewOnlyWindow = entry.openWindow && entry.openWindow->isViewOnly();
        if (viewOnlyWindow) {
            control.setFlag(ui::objectflag::viewOnly, true);
            if (control.isA("UIW_COMBO_BOX")) control.setFlag(ui::objectflag::noCurrent, true);
        } else {
            control.setFlag(ui::objectflag::nonSelectable, true);
        }
        redisplayControl(control);
    }
    return 1;
}

int checkApplicability(FieldRecord& record) { return checkApplicability(record, RestrictionMask, commandTable()); }

void switchFieldControl(FieldRecord& record, bool enable) {
    if (record.kind == FieldKind::None || !record.control) return;
    ui::Object& control = *record.control;
    if (control.isSelectable() == enable) return;
    control.setFlag(ui::objectflag::nonSelectable, !enable);
    redisplayControl(control);
}

void enableLinkedField(FieldTable& table, FieldRecord& record, bool enable) {
    if (!record.enablesLinkedField()) return;
    switchFieldControl(table.fieldRecordById(record.linkOrColumn), enable);
}

void enableLinkedField(FieldRecord& record, bool enable) { enableLinkedField(fieldTable(), record, enable); }

void postFieldChanged(const FieldRecord& record) {
    ui::Application* application = ui::Application::current();
    if (!application) return;
    application->events().put(
        ui::Event(program_event::FieldChanged, static_cast<std::int32_t>(record.fieldId)));
}

void refreshOpenWindow(std::uint16_t commandId, CommandTable& commands) {
    CommandEntry& entry = commands.findCommandById(commandId);
    if (entry.openWindow) entry.openWindow->event(ui::Event(program_event::RefreshFields));
}

void refreshOpenWindow(std::uint16_t commandId) { refreshOpenWindow(commandId, commandTable()); }
