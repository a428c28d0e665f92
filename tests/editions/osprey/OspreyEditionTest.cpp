/*
 * Checks the edition block, the command table and the start values that the network edition is
 * built with. kNetworkRows restates the eighteen rows in order; one test walks both lists
 * together, while others look up single commands by id or name in the same table. A lookup that
 * finds nothing yields the end record, not null, so tests for absent commands ask isEndRecord. The
 * tests read the program's shared table, block and mask directly and set none of them up first.
 */
#include <gtest/gtest.h>

#include <vector>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "model/LayoutVersion.h"
#include "tests/editions/EditionRows.h"

namespace {

using K = CommandKind;

// The network edition's table as the menus and windows expect it, in order.
const std::vector<EditionRow> kNetworkRows = {
    {command_id::Print, K::Dialog, "W_PRINT_START"},
    {command_id::Configure, K::Dialog, "W_CONFIGURE_NETWORK"},
    {command_id::FindField, K::Dialog, "W_FIND_FIELD"},
    {command_id::About, K::Dialog, "W_STARTUP"},
    {command_id::OpenFile, K::Dialog, "W_FILE_OPEN"},
    {command_id::SaveAs, K::Dialog, "W_FILE_SAVE"},
    {command_id::MptNetworkSpecific, K::NetworkEdit, "W_MPT_NETWORK_SPECIFIC"},
    {command_id::HuntOptions, K::NetworkEdit, "W_HUNT_OPTIONS"},
    {command_id::RadioFlags, K::NetworkEdit, "W_RADIO_FLAGS"},
    {command_id::PreferentialNdd, K::NetworkEdit, "W_PREFERENTIAL_NDD_DATA"},
    {command_id::AccessAuthorisation, K::NetworkEdit, "W_ACCESS_AUTHORISATION"},
    {command_id::ControlChannelList, K::NetworkEdit, "W_CONTROL_CHANNEL_LIST"},
    {command_id::ChannelFrequencyPlan, K::NetworkEdit, "W_CHANNEL_FREQUENCY_PLAN"},
    {command_id::Counters, K::NetworkEdit, "W_COUNTERS"},
    {command_id::Timers, K::NetworkEdit, "W_TIMERS"},
    {0, K::NamedOnly, "W_DATA_WINDOW"},
    {0, K::NamedOnly, "W_PRINT_MOBILE"},
    {0, K::NamedOnly, "W_PRINT_PORTABLE"},
};

TEST(OspreyEdition, BlockIsTheNetworkEdition) {
    EXPECT_EQ(editionBlock.editionMode, EditionMode::Network);
    EXPECT_FALSE(isDealerFamily(editionBlock.editionMode));
    EXPECT_EQ(editionBlock.commandCount, 19);
    // A mask with one bit set, bit 29; the start value of RestrictionMask is tested against the
    // same number below.
    EXPECT_EQ(editionBlock.restrictionMask, 0x20000000u);
    EXPECT_STREQ(editionBlock.MainWindowName, "W_MAIN_NETWORK");
    EXPECT_STREQ(editionBlock.DefaultFilterButton, "WFB_FILTER_N");
    EXPECT_STREQ(editionBlock.KitNumber, "QXTR5189A");
}

TEST(OspreyEdition, TableHoldsEveryRowInOrderThenTheEndRecord) {
    CommandTable& table = commandTable();
    ASSERT_EQ(table.size(), editionBlock.commandCount);
    // The expected list leaves out the end record, hence the one added: 18 rows and the end record
    // make commandCount 19.
    ASSERT_EQ(kNetworkRows.size() + 1, table.size());
    expectRowsInOrder(table, kNetworkRows, [&table](CommandEntry& entry) {
        // Three rows share id 0, so an id lookup could not tell them apart and is left out for
        // them. The other rows compare addresses, which also fails if an earlier record with the
        // same id hides this one.
        if (entry.commandId != 0) {
            EXPECT_EQ(&table.findCommandById(entry.commandId), &entry);
        }
    });
    EXPECT_TRUE(table.isEndRecord(table.records().back()));
    EXPECT_EQ(table.records().back().kind, CommandKind::End);
}

TEST(OspreyEdition, HelpAndManualNamesLieBehindTheTable) {
    EXPECT_STREQ(commandTable().helpBaseName(), "vrqhlp_n.");
    EXPECT_STREQ(commandTable().manualBaseName(), "vrqumn.");
}

TEST(OspreyEdition, NoRadioTuningOrPersonalityCommandOpensAnything) {
    CommandTable& table = commandTable();
    const int dealerOnly[] = {
        command_id::NewNetwork, command_id::ReadAll, command_id::ReadNetwork, command_id::ReadPersonality,
        command_id::WriteAll, command_id::WriteNetwork, command_id::WritePersonality,
        command_id::WriteNetworkAndPersonality, command_id::RadioInformation, command_id::ProgramDefaultCodePlug,
        command_id::TransmitLowPower, command_id::TransmitHighPower, command_id::VcoAttenuation,
        command_id::ModulationAttenuation, command_id::ReferenceOscillator, command_id::VoltageLimit,
        command_id::SquelchAttenuation, command_id::FrontEndFilter, command_id::RatedVolume, command_id::RfPowerTuning,
        command_id::SignallingDeviation, command_id::ReferenceAttenuation, command_id::SignalStrengthThresholds,
        command_id::BatteryThresholds, command_id::BiasVoltage, command_id::Mpt1327Personality,
        command_id::Mpt1343Personality, command_id::HqldPersonality, command_id::CallTimers,
        command_id::ShortformDialling,
    };
    // Printing the id names the command that failed, as the loop shares one expectation.
    for (int id : dealerOnly) EXPECT_TRUE(table.isEndRecord(table.findCommandById(id))) << id;
    // W_CONFIGURE is the start of W_CONFIGURE_NETWORK, so the two lookups together show that a
    // name must match in full.
    EXPECT_TRUE(table.isEndRecord(table.findCommandByName("W_CONFIGURE")));
    EXPECT_EQ(table.findCommandByName("W_CONFIGURE_NETWORK").commandId, command_id::Configure);
}

// Before the first menu update the mask holds the edition's start value.
TEST(OspreyEdition, RestrictionMaskStartsAtTheEditionsValue) {
    EXPECT_EQ(RestrictionMask, 0x20000000u);
}

}  // namespace
