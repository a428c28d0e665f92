// Edition data of osprey, the network edition: no serial port; it edits the
// network part of a code plug and keeps it in network files.

#include <iterator>

#include "base/CommandTable.h"
#include "base/EditionData.h"

namespace {

constexpr std::uint16_t kNetworkCommandCount = 19;

using K = CommandKind;

}  // namespace

constinit const EditionBlock editionBlock = {
    kNetworkCommandCount,
    EditionMode::Network,
    0x20000000u,
    "W_MAIN_NETWORK",
    "WFB_FILTER_N",
    "QXTR5189A",
};

CommandTable& commandTable() {
    static CommandEntry records[] = {
        {K::Dialog, 20005, "W_PRINT_START"},
        {K::Dialog, 20034, "W_CONFIGURE_NETWORK"},
        {K::Dialog, 20037, "W_FIND_FIELD"},
        {K::Dialog, 20041, "W_STARTUP"},
        {K::Dialog, 20001, "W_FILE_OPEN"},
        {K::Dialog, 20002, "W_FILE_SAVE"},
        {K::NetworkEdit, 20014, "W_MPT_NETWORK_SPECIFIC"},
        {K::NetworkEdit, 20015, "W_HUNT_OPTIONS"},
        {K::NetworkEdit, 20016, "W_RADIO_FLAGS"},
        {K::NetworkEdit, 20017, "W_PREFERENTIAL_NDD_DATA"},
        {K::NetworkEdit, 20018, "W_ACCESS_AUTHORISATION"},
        {K::NetworkEdit, 20019, "W_CONTROL_CHANNEL_LIST"},
        {K::NetworkEdit, 20020, "W_CHANNEL_FREQUENCY_PLAN"},
        {K::NetworkEdit, 20021, "W_COUNTERS"},
        {K::NetworkEdit, 20022, "W_TIMERS"},
        {K::NamedOnly, 0, "W_DATA_WINDOW"},
        {K::NamedOnly, 0, "W_PRINT_MOBILE"},
        {K::NamedOnly, 0, "W_PRINT_PORTABLE"},
        {K::End, 0, nullptr},
    };
    static_assert(std::size(records) == kNetworkCommandCount);
    static CommandTable table(records, "vrqhlp_n.", "vrqumn.");
    return table;
}
