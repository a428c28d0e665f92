// Edition data of osprey, the network edition: no serial port; it edits the
// network part of a code plug and keeps it in network files.

#include <iterator>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"

namespace {

// Supplies the settings block and command table of an edition whose editing rows are all of kind
// NetworkEdit, with no Tuning or PersonalityEdit rows. The count feeds the block and is checked
// against the array; 18 named rows and End make 19. commandTable() has the same global name as in
// the dealer edition, so one program can link only one of the two.
constexpr std::uint16_t kNetworkCommandCount = 19;

using K = CommandKind;

}  // namespace

// Initialized by position, so the order must follow the members of EditionBlock.
constinit const EditionBlock editionBlock = {
    kNetworkCommandCount,
    EditionMode::Network,
    0x20000000u,
    "W_MAIN_NETWORK",
    "WFB_FILTER_N",
    "QXTR5189A",
};

// The first call builds the table; later calls return that same object.
CommandTable& commandTable() {
    static CommandEntry records[] = {
        {K::Dialog, command_id::Print, "W_PRINT_START"},
        {K::Dialog, command_id::Configure, "W_CONFIGURE_NETWORK"},
        {K::Dialog, command_id::FindField, "W_FIND_FIELD"},
        {K::Dialog, command_id::About, "W_STARTUP"},
        {K::Dialog, command_id::OpenFile, "W_FILE_OPEN"},
        {K::Dialog, command_id::SaveAs, "W_FILE_SAVE"},
        {K::NetworkEdit, command_id::MptNetworkSpecific, "W_MPT_NETWORK_SPECIFIC"},
        {K::NetworkEdit, command_id::HuntOptions, "W_HUNT_OPTIONS"},
        {K::NetworkEdit, command_id::RadioFlags, "W_RADIO_FLAGS"},
        {K::NetworkEdit, command_id::PreferentialNdd, "W_PREFERENTIAL_NDD_DATA"},
        {K::NetworkEdit, command_id::AccessAuthorisation, "W_ACCESS_AUTHORISATION"},
        {K::NetworkEdit, command_id::ControlChannelList, "W_CONTROL_CHANNEL_LIST"},
        {K::NetworkEdit, command_id::ChannelFrequencyPlan, "W_CHANNEL_FREQUENCY_PLAN"},
        {K::NetworkEdit, command_id::Counters, "W_COUNTERS"},
        {K::NetworkEdit, command_id::Timers, "W_TIMERS"},
        {K::NamedOnly, 0, "W_DATA_WINDOW"},
        {K::NamedOnly, 0, "W_PRINT_MOBILE"},
        {K::NamedOnly, 0, "W_PRINT_PORTABLE"},
        {K::End, 0, nullptr},
    };
    // Keeps the count in the block equal to the array, End row included.
    static_assert(std::size(records) == kNetworkCommandCount);
    static CommandTable table(records, "vrqhlp_n.", "vrqumn.");
    return table;
}
