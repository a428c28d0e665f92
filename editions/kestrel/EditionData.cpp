// Edition data of kestrel, the dealer edition: it reads, writes and tunes
// radios and keeps code plugs in personality files.

#include <iterator>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"

namespace {

// Supplies what sets this edition apart: a constant block of settings, and a table that ties
// command ids to names. The block is fixed at compile time, while the table is built on the first
// call of commandTable(). Both depend on the one count below, which goes into the block and is
// checked against the array. It includes the closing End row: 48 rows with a name and the
// terminator make 49.
constexpr std::uint16_t kDealerCommandCount = 49;

using K = CommandKind;

}  // namespace

// With constinit the compiler rejects an initializer that needs run-time code, so the block
// already holds its values while other static objects are being constructed. The values match the
// members of EditionBlock by position; two of the strings exchanged would still compile.
constinit const EditionBlock editionBlock = {
    kDealerCommandCount,
    EditionMode::Dealer,
    0x80000000u,
    "W_MAIN_RESTRICT",
    "WFB_FILTER_P",
    "QXTR5188A",
};

// Hands every caller the same table by reference. Its statics are initialized once, on the first
// call, even when several threads arrive together.
CommandTable& commandTable() {
    // A name does not identify a command: three read commands share W_RADIO_READ and four write
    // commands share W_RADIO_WRITE. Nor does id 0 identify a row, since the NamedOnly rows and End
    // all carry it. End stays last and has a null name.
    static CommandEntry records[] = {
        {K::Dialog, command_id::Print, "W_PRINT_START"},
        {K::Dialog, command_id::Configure, "W_CONFIGURE"},
        {K::Dialog, command_id::FindField, "W_FIND_FIELD"},
        {K::Dialog, command_id::About, "W_STARTUP"},
        {K::Dialog, command_id::NewNetwork, "W_FILE_NEW"},
        {K::Dialog, command_id::OpenFile, "W_FILE_OPEN"},
        {K::Dialog, command_id::SaveAs, "W_FILE_SAVE_RESTRICTED"},
        {K::Dialog, command_id::ReadAll, "W_RADIO_READ"},
        {K::Dialog, command_id::ReadNetwork, "W_RADIO_READ"},
        {K::Dialog, command_id::ReadPersonality, "W_RADIO_READ"},
        {K::Dialog, command_id::WriteNetwork, "W_RADIO_WRITE"},
        {K::Dialog, command_id::WritePersonality, "W_RADIO_WRITE"},
        {K::Dialog, command_id::WriteNetworkAndPersonality, "W_RADIO_WRITE"},
        {K::Dialog, command_id::WriteAll, "W_RADIO_WRITE"},
        {K::PersonalityEdit, command_id::Mpt1327Personality, "W_MPT1327_PERSONALITY"},
        {K::PersonalityEdit, command_id::Mpt1343Personality, "W_MPT1343_PERSONALITY"},
        {K::PersonalityEdit, command_id::HqldPersonality, "W_HQLD_PERSONALITY"},
        {K::PersonalityEdit, command_id::CallTimers, "W_CALL_TIMERS"},
        {K::PersonalityEdit, command_id::CallEnable, "W_CALL_ENABLE"},
        {K::PersonalityEdit, command_id::AnnouncementGroupMpt1343, "W_ANNOUNCEMENT_GROUP_MPT1343"},
        {K::PersonalityEdit, command_id::AnnouncementGroupMpt1327, "W_ANNOUNCEMENT_GROUP_MPT1327"},
        {K::PersonalityEdit, command_id::AnnouncementGroupHqld, "W_ANNOUNCEMENT_GROUP_HQLD"},
        {K::PersonalityEdit, command_id::ShortformDialling, "W_SHORTFORM_DIALLING"},
        {K::PersonalityEdit, command_id::FiveDigitLookup, "W_FIVE_DIGIT_LOOKUP"},
        {K::PersonalityEdit, command_id::VkeLink, "W_VKE_LINK"},
        {K::PersonalityEdit, command_id::VkeLinkNew, "W_VKE_LINK_NEW"},
        {K::PersonalityEdit, command_id::ConventionalPersonalities, "W_CONVENTIONAL_PERSONALITY"},
        {K::PersonalityEdit, command_id::CommonRadioParameters, "W_COMMON_RADIO_PARAMETERS"},
        {K::Dialog, command_id::RadioInformation, "W_RADIO_INFO"},
        {K::Tuning, command_id::RfPowerTuning, "W_RF_POWER_TUNING"},
        {K::Tuning, command_id::TransmitLowPower, "W_TRANSMIT_LOW_POWER"},
        {K::Tuning, command_id::TransmitHighPower, "W_TRANSMIT_HIGH_POWER"},
        {K::Tuning, command_id::VcoAttenuation, "W_VCO_ATTENUATION"},
        {K::Tuning, command_id::ModulationAttenuation, "W_MODULATION_ATTENUATION"},
        {K::Tuning, command_id::ReferenceOscillator, "W_REFERENCE_OSCILLATOR"},
        {K::Tuning, command_id::ReferenceAttenuation, "W_REFERENCE_ATTENUATION"},
        {K::Tuning, command_id::SignallingDeviation, "W_SIGNALLING_DEVIATION"},
        {K::Tuning, command_id::VoltageLimit, "W_VOLTAGE_LIMIT"},
        {K::Tuning, command_id::SignalStrengthThresholds, "W_RSSI"},
        {K::Tuning, command_id::BatteryThresholds, "W_BATTERY_THRESHOLD"},
        {K::Tuning, command_id::BiasVoltage, "W_BIAS_VOLTAGE_TUNING"},
        {K::Tuning, command_id::SquelchAttenuation, "W_SQUELCH_ATTENUATION"},
        {K::Tuning, command_id::FrontEndFilter, "W_FRONT_END_FILTER"},
        {K::Tuning, command_id::RatedVolume, "W_RATED_VOLUME"},
        {K::Dialog, command_id::ProgramDefaultCodePlug, "W_PROGRAM_DEFAULT"},
        {K::NamedOnly, 0, "W_DATA_WINDOW"},
        {K::NamedOnly, 0, "W_PRINT_MOBILE"},
        {K::NamedOnly, 0, "W_PRINT_PORTABLE"},
        {K::End, 0, nullptr},
    };
    // One more row makes the size 50 and stops the build until the constant says 50 as well.
    static_assert(std::size(records) == kDealerCommandCount);
    // The array is static too, so it lasts as long as the table made from it.
    static CommandTable table(records, "vrqhlp_d.", "vrqumd.");
    return table;
}
