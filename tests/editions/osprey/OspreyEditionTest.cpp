#include <gtest/gtest.h>

#include <vector>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "model/LayoutVersion.h"
#include "tests/editions/EditionRows.h"

namespace {

using K = CommandKind;

// The network edition's table as the menus and windows expect it, in order.
const std::vector<EditionRow> kNetworkRows = {
    {20005, K::Dialog, "W_PRINT_START"},
    {20034, K::Dialog, "W_CONFIGURE_NETWORK"},
    {20037, K::Dialog, "W_FIND_FIELD"},
    {20041, K::Dialog, "W_STARTUP"},
    {20001, K::Dialog, "W_FILE_OPEN"},
    {20002, K::Dialog, "W_FILE_SAVE"},
    {20014, K::NetworkEdit, "W_MPT_NETWORK_SPECIFIC"},
    {20015, K::NetworkEdit, "W_HUNT_OPTIONS"},
    {20016, K::NetworkEdit, "W_RADIO_FLAGS"},
    {20017, K::NetworkEdit, "W_PREFERENTIAL_NDD_DATA"},
    {20018, K::NetworkEdit, "W_ACCESS_AUTHORISATION"},
    {20019, K::NetworkEdit, "W_CONTROL_CHANNEL_LIST"},
    {20020, K::NetworkEdit, "W_CHANNEL_FREQUENCY_PLAN"},
    {20021, K::NetworkEdit, "W_COUNTERS"},
    {20022, K::NetworkEdit, "W_TIMERS"},
    {0, K::NamedOnly, "W_DATA_WINDOW"},
    {0, K::NamedOnly, "W_PRINT_MOBILE"},
    {0, K::NamedOnly, "W_PRINT_PORTABLE"},
};

TEST(OspreyEdition, BlockIsTheNetworkEdition) {
    EXPECT_EQ(editionBlock.editionMode, EditionMode::Network);
    EXPECT_FALSE(isDealerFamily(editionBlock.editionMode));
    EXPECT_EQ(editionBlock.commandCount, 19);
    EXPECT_EQ(editionBlock.restrictionMask, 0x20000000u);
    EXPECT_STREQ(editionBlock.MainWindowName, "W_MAIN_NETWORK");
    EXPECT_STREQ(editionBlock.DefaultFilterButton, "WFB_FILTER_N");
    EXPECT_STREQ(editionBlock.KitNumber, "QXTR5189A");
}

TEST(OspreyEdition, TableHoldsEveryRowInOrderThenTheEndRecord) {
    CommandTable& table = commandTable();
    ASSERT_EQ(table.size(), editionBlock.commandCount);
    ASSERT_EQ(kNetworkRows.size() + 1, table.size());
    expectRowsInOrder(table, kNetworkRows, [&table](CommandEntry& entry) {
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
    const int dealerOnly[] = {20000, 20100, 20101, 20102, 20103, 20104, 20105, 20106, 20023, 20033,
                              20024, 20025, 20026, 20027, 20028, 20029, 20030, 20031, 20032, 20044,
                              20045, 20046, 20047, 20048, 20049, 20055, 20056, 20057, 20008, 20011};
    for (int id : dealerOnly) EXPECT_TRUE(table.isEndRecord(table.findCommandById(id))) << id;
    EXPECT_TRUE(table.isEndRecord(table.findCommandByName("W_CONFIGURE")));
    EXPECT_EQ(table.findCommandByName("W_CONFIGURE_NETWORK").commandId, 20034);
}

// Before the first menu update the mask holds the edition's start value.
TEST(OspreyEdition, RestrictionMaskStartsAtTheEditionsValue) {
    EXPECT_EQ(RestrictionMask, 0x20000000u);
}

}  // namespace
