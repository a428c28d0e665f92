// Edition data of kestrel, the dealer edition: it reads, writes and tunes
// radios and keeps code plugs in personality files.

#include <iterator>

#include "base/CommandTable.h"
#include "base/EditionData.h"

namespace {

constexpr std::uint16_t kDealerCommandCount = 49;

using K = CommandKind;

}  // namespace

constinit const EditionBlock editionBlock = {
    kDealerCommandCount,
    EditionMode::Dealer,
    0x80000000u,
    "W_MAIN_RESTRICT",
    "WFB_FILTER_P",
    "QXTR5188A",
};

CommandTable& commandTable() {
    static CommandEntry records[] = {
        {K::Dialog, 20005, "W_PRINT_START"},
        {K::Dialog, 20034, "W_CONFIGURE"},
        {K::Dialog, 20037, "W_FIND_FIELD"},
        {K::Dialog, 20041, "W_STARTUP"},
        {K::Dialog, 20000, "W_FILE_NEW"},
        {K::Dialog, 20001, "W_FILE_OPEN"},
        {K::Dialog, 20002, "W_FILE_SAVE_RESTRICTED"},
        {K::Dialog, 20100, "W_RADIO_READ"},
        {K::Dialog, 20101, "W_RADIO_READ"},
        {K::Dialog, 20102, "W_RADIO_READ"},
        {K::Dialog, 20104, "W_RADIO_WRITE"},
        {K::Dialog, 20105, "W_RADIO_WRITE"},
        {K::Dialog, 20106, "W_RADIO_WRITE"},
        {K::Dialog, 20103, "W_RADIO_WRITE"},
        {K::PersonalityEdit, 20055, "W_MPT1327_PERSONALITY"},
        {K::PersonalityEdit, 20056, "W_MPT1343_PERSONALITY"},
        {K::PersonalityEdit, 20057, "W_HQLD_PERSONALITY"},
        {K::PersonalityEdit, 20008, "W_CALL_TIMERS"},
        {K::PersonalityEdit, 20009, "W_CALL_ENABLE"},
        {K::PersonalityEdit, 20052, "W_ANNOUNCEMENT_GROUP_MPT1343"},
        {K::PersonalityEdit, 20051, "W_ANNOUNCEMENT_GROUP_MPT1327"},
        {K::PersonalityEdit, 20058, "W_ANNOUNCEMENT_GROUP_HQLD"},
        {K::PersonalityEdit, 20011, "W_SHORTFORM_DIALLING"},
        {K::PersonalityEdit, 20053, "W_FIVE_DIGIT_LOOKUP"},
        {K::PersonalityEdit, 20054, "W_VKE_LINK"},
        {K::PersonalityEdit, 20059, "W_VKE_LINK_NEW"},
        {K::PersonalityEdit, 20012, "W_CONVENTIONAL_PERSONALITY"},
        {K::PersonalityEdit, 20013, "W_COMMON_RADIO_PARAMETERS"},
        {K::Dialog, 20023, "W_RADIO_INFO"},
        {K::Tuning, 20044, "W_RF_POWER_TUNING"},
        {K::Tuning, 20024, "W_TRANSMIT_LOW_POWER"},
        {K::Tuning, 20025, "W_TRANSMIT_HIGH_POWER"},
        {K::Tuning, 20026, "W_VCO_ATTENUATION"},
        {K::Tuning, 20027, "W_MODULATION_ATTENUATION"},
        {K::Tuning, 20028, "W_REFERENCE_OSCILLATOR"},
        {K::Tuning, 20046, "W_REFERENCE_ATTENUATION"},
        {K::Tuning, 20045, "W_SIGNALLING_DEVIATION"},
        {K::Tuning, 20029, "W_VOLTAGE_LIMIT"},
        {K::Tuning, 20047, "W_RSSI"},
        {K::Tuning, 20048, "W_BATTERY_THRESHOLD"},
        {K::Tuning, 20049, "W_BIAS_VOLTAGE_TUNING"},
        {K::Tuning, 20030, "W_SQUELCH_ATTENUATION"},
        {K::Tuning, 20031, "W_FRONT_END_FILTER"},
        {K::Tuning, 20032, "W_RATED_VOLUME"},
        {K::Dialog, 20033, "W_PROGRAM_DEFAULT"},
        {K::NamedOnly, 0, "W_DATA_WINDOW"},
        {K::NamedOnly, 0, "W_PRINT_MOBILE"},
        {K::NamedOnly, 0, "W_PRINT_PORTABLE"},
        {K::End, 0, nullptr},
    };
    static_assert(std::size(records) == kDealerCommandCount);
    static CommandTable table(records, "vrqhlp_d.", "vrqumd.");
    return table;
}
