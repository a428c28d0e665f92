#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "model/LayoutVersion.h"
#include "tests/editions/EditionRows.h"

namespace {

using K = CommandKind;

// The dealer edition's table as the menus and windows expect it, in order.
const std::vector<EditionRow> kDealerRows = {
    {20005, K::Dialog, "W_PRINT_START"},
    {20034, K::Dialog, "W_CONFIGURE"},
    {20037, K::Dialog, "W_FIND_FIELD"},
    {20041, K::Dialog, "W_STARTUP"},
    {20000, K::Dialog, "W_FILE_NEW"},
    {20001, K::Dialog, "W_FILE_OPEN"},
    {20002, K::Dialog, "W_FILE_SAVE_RESTRICTED"},
    {20100, K::Dialog, "W_RADIO_READ"},
    {20101, K::Dialog, "W_RADIO_READ"},
    {20102, K::Dialog, "W_RADIO_READ"},
    {20104, K::Dialog, "W_RADIO_WRITE"},
    {20105, K::Dialog, "W_RADIO_WRITE"},
    {20106, K::Dialog, "W_RADIO_WRITE"},
    {20103, K::Dialog, "W_RADIO_WRITE"},
    {20055, K::PersonalityEdit, "W_MPT1327_PERSONALITY"},
    {20056, K::PersonalityEdit, "W_MPT1343_PERSONALITY"},
    {20057, K::PersonalityEdit, "W_HQLD_PERSONALITY"},
    {20008, K::PersonalityEdit, "W_CALL_TIMERS"},
    {20009, K::PersonalityEdit, "W_CALL_ENABLE"},
    {20052, K::PersonalityEdit, "W_ANNOUNCEMENT_GROUP_MPT1343"},
    {20051, K::PersonalityEdit, "W_ANNOUNCEMENT_GROUP_MPT1327"},
    {20058, K::PersonalityEdit, "W_ANNOUNCEMENT_GROUP_HQLD"},
    {20011, K::PersonalityEdit, "W_SHORTFORM_DIALLING"},
    {20053, K::PersonalityEdit, "W_FIVE_DIGIT_LOOKUP"},
    {20054, K::PersonalityEdit, "W_VKE_LINK"},
    {20059, K::PersonalityEdit, "W_VKE_LINK_NEW"},
    {20012, K::PersonalityEdit, "W_CONVENTIONAL_PERSONALITY"},
    {20013, K::PersonalityEdit, "W_COMMON_RADIO_PARAMETERS"},
    {20023, K::Dialog, "W_RADIO_INFO"},
    {20044, K::Tuning, "W_RF_POWER_TUNING"},
    {20024, K::Tuning, "W_TRANSMIT_LOW_POWER"},
    {20025, K::Tuning, "W_TRANSMIT_HIGH_POWER"},
    {20026, K::Tuning, "W_VCO_ATTENUATION"},
    {20027, K::Tuning, "W_MODULATION_ATTENUATION"},
    {20028, K::Tuning, "W_REFERENCE_OSCILLATOR"},
    {20046, K::Tuning, "W_REFERENCE_ATTENUATION"},
    {20045, K::Tuning, "W_SIGNALLING_DEVIATION"},
    {20029, K::Tuning, "W_VOLTAGE_LIMIT"},
    {20047, K::Tuning, "W_RSSI"},
    {20048, K::Tuning, "W_BATTERY_THRESHOLD"},
    {20049, K::Tuning, "W_BIAS_VOLTAGE_TUNING"},
    {20030, K::Tuning, "W_SQUELCH_ATTENUATION"},
    {20031, K::Tuning, "W_FRONT_END_FILTER"},
    {20032, K::Tuning, "W_RATED_VOLUME"},
    {20033, K::Dialog, "W_PROGRAM_DEFAULT"},
    {0, K::NamedOnly, "W_DATA_WINDOW"},
    {0, K::NamedOnly, "W_PRINT_MOBILE"},
    {0, K::NamedOnly, "W_PRINT_PORTABLE"},
};

TEST(KestrelEdition, BlockIsTheDealerEdition) {
    EXPECT_EQ(editionBlock.editionMode, EditionMode::Dealer);
    EXPECT_TRUE(isDealerFamily(editionBlock.editionMode));
    EXPECT_EQ(editionBlock.commandCount, 49);
    EXPECT_EQ(editionBlock.restrictionMask, 0x80000000u);
    EXPECT_STREQ(editionBlock.MainWindowName, "W_MAIN_RESTRICT");
    EXPECT_STREQ(editionBlock.DefaultFilterButton, "WFB_FILTER_P");
    EXPECT_STREQ(editionBlock.KitNumber, "QXTR5188A");
}

TEST(KestrelEdition, TableHoldsEveryRowInOrderThenTheEndRecord) {
    CommandTable& table = commandTable();
    ASSERT_EQ(table.size(), editionBlock.commandCount);
    ASSERT_EQ(kDealerRows.size() + 1, table.size());
    expectRowsInOrder(table, kDealerRows, [](const CommandEntry& entry) {
        EXPECT_TRUE(entry.windowTitle.empty());
        EXPECT_EQ(entry.openWindow, nullptr);
    });
    const CommandEntry& end = table.records().back();
    EXPECT_TRUE(table.isEndRecord(end));
    EXPECT_EQ(end.kind, CommandKind::End);
    EXPECT_EQ(end.commandId, 0);
    EXPECT_EQ(end.windowName, nullptr);
}

TEST(KestrelEdition, EveryCommandIdIsFoundAtItsOwnRow) {
    CommandTable& table = commandTable();
    std::set<int> seen;
    for (std::size_t i = 0; i < kDealerRows.size(); ++i) {
        int id = kDealerRows[i].id;
        if (id == 0) continue;
        EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id;
        EXPECT_EQ(&table.findCommandById(id), &table.records()[i]) << id;
    }
}

TEST(KestrelEdition, HelpAndManualNamesLieBehindTheTable) {
    EXPECT_STREQ(commandTable().helpBaseName(), "vrqhlp_d.");
    EXPECT_STREQ(commandTable().manualBaseName(), "vrqumd.");
}

TEST(KestrelEdition, RadioWritesShareOneWindowNameAndTheFirstRowIsFoundByName) {
    CommandTable& table = commandTable();
    EXPECT_EQ(table.findCommandByName("W_RADIO_WRITE").commandId, 20104);
    EXPECT_EQ(table.findCommandByName("W_RADIO_READ").commandId, 20100);
    EXPECT_EQ(table.findCommandByName("W_PRINT_MOBILE").kind, CommandKind::NamedOnly);
    EXPECT_TRUE(table.isEndRecord(table.findCommandByName("W_MAIN_RESTRICT")));
}

// Before the first menu update the mask holds the edition's start value.
TEST(KestrelEdition, RestrictionMaskStartsAtTheEditionsValue) {
    EXPECT_EQ(RestrictionMask, 0x80000000u);
}

}  // namespace
