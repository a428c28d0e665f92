/*
 * Pins the dealer edition's constants and command table to values written out by hand. The
 * expected list holds 48 rows, and the table must hold the same ones in the same order, followed
 * by one end record. The later tests look entries up by id and by name, and count on that order
 * where several rows share a window name. A lookup that finds nothing yields the end record, which
 * is why its contents are checked too. Two tests read state that a running program changes: the
 * entries' titles and open windows, and the restriction mask.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "base/EditionData.h"
#include "model/LayoutVersion.h"
#include "tests/editions/EditionRows.h"

namespace {

using K = CommandKind;

// The dealer edition's table as the menus and windows expect it, in order.
const std::vector<EditionRow> kDealerRows = {
    {command_id::Print, K::Dialog, "W_PRINT_START"},
    {command_id::Configure, K::Dialog, "W_CONFIGURE"},
    {command_id::FindField, K::Dialog, "W_FIND_FIELD"},
    {command_id::About, K::Dialog, "W_STARTUP"},
    {command_id::NewNetwork, K::Dialog, "W_FILE_NEW"},
    {command_id::OpenFile, K::Dialog, "W_FILE_OPEN"},
    {command_id::SaveAs, K::Dialog, "W_FILE_SAVE_RESTRICTED"},
    {command_id::ReadAll, K::Dialog, "W_RADIO_READ"},
    {command_id::ReadNetwork, K::Dialog, "W_RADIO_READ"},
    {command_id::ReadPersonality, K::Dialog, "W_RADIO_READ"},
    {command_id::WriteNetwork, K::Dialog, "W_RADIO_WRITE"},
    {command_id::WritePersonality, K::Dialog, "W_RADIO_WRITE"},
    {command_id::WriteNetworkAndPersonality, K::Dialog, "W_RADIO_WRITE"},
    {command_id::WriteAll, K::Dialog, "W_RADIO_WRITE"},
    {command_id::Mpt1327Personality, K::PersonalityEdit, "W_MPT1327_PERSONALITY"},
    {command_id::Mpt1343Personality, K::PersonalityEdit, "W_MPT1343_PERSONALITY"},
    {command_id::HqldPersonality, K::PersonalityEdit, "W_HQLD_PERSONALITY"},
    {command_id::CallTimers, K::PersonalityEdit, "W_CALL_TIMERS"},
    {command_id::CallEnable, K::PersonalityEdit, "W_CALL_ENABLE"},
    {command_id::AnnouncementGroupMpt1343, K::PersonalityEdit, "W_ANNOUNCEMENT_GROUP_MPT1343"},
    {command_id::AnnouncementGroupMpt1327, K::PersonalityEdit, "W_ANNOUNCEMENT_GROUP_MPT1327"},
    {command_id::AnnouncementGroupHqld, K::PersonalityEdit, "W_ANNOUNCEMENT_GROUP_HQLD"},
    {command_id::ShortformDialling, K::PersonalityEdit, "W_SHORTFORM_DIALLING"},
    {command_id::FiveDigitLookup, K::PersonalityEdit, "W_FIVE_DIGIT_LOOKUP"},
    {command_id::VkeLink, K::PersonalityEdit, "W_VKE_LINK"},
    {command_id::VkeLinkNew, K::PersonalityEdit, "W_VKE_LINK_NEW"},
    {command_id::ConventionalPersonalities, K::PersonalityEdit, "W_CONVENTIONAL_PERSONALITY"},
    {command_id::CommonRadioParameters, K::PersonalityEdit, "W_COMMON_RADIO_PARAMETERS"},
    {command_id::RadioInformation, K::Dialog, "W_RADIO_INFO"},
    {command_id::RfPowerTuning, K::Tuning, "W_RF_POWER_TUNING"},
    {command_id::TransmitLowPower, K::Tuning, "W_TRANSMIT_LOW_POWER"},
    {command_id::TransmitHighPower, K::Tuning, "W_TRANSMIT_HIGH_POWER"},
    {command_id::VcoAttenuation, K::Tuning, "W_VCO_ATTENUATION"},
    {command_id::ModulationAttenuation, K::Tuning, "W_MODULATION_ATTENUATION"},
    {command_id::ReferenceOscillator, K::Tuning, "W_REFERENCE_OSCILLATOR"},
    {command_id::ReferenceAttenuation, K::Tuning, "W_REFERENCE_ATTENUATION"},
    {command_id::SignallingDeviation, K::Tuning, "W_SIGNALLING_DEVIATION"},
    {command_id::VoltageLimit, K::Tuning, "W_VOLTAGE_LIMIT"},
    {command_id::SignalStrengthThresholds, K::Tuning, "W_RSSI"},
    {command_id::BatteryThresholds, K::Tuning, "W_BATTERY_THRESHOLD"},
    {command_id::BiasVoltage, K::Tuning, "W_BIAS_VOLTAGE_TUNING"},
    {command_id::SquelchAttenuation, K::Tuning, "W_SQUELCH_ATTENUATION"},
    {command_id::FrontEndFilter, K::Tuning, "W_FRONT_END_FILTER"},
    {command_id::RatedVolume, K::Tuning, "W_RATED_VOLUME"},
    {command_id::ProgramDefaultCodePlug, K::Dialog, "W_PROGRAM_DEFAULT"},
    {0, K::NamedOnly, "W_DATA_WINDOW"},
    {0, K::NamedOnly, "W_PRINT_MOBILE"},
    {0, K::NamedOnly, "W_PRINT_PORTABLE"},
};

// The block's strings are plain C strings, so STREQ compares their characters; EXPECT_EQ would
// compare the pointers.
TEST(KestrelEdition, BlockIsTheDealerEdition) {
    EXPECT_EQ(editionBlock.editionMode, EditionMode::Dealer);
    EXPECT_TRUE(isDealerFamily(editionBlock.editionMode));
    // The count includes the end record: 48 rows in kDealerRows plus 1 gives 49. Adding a command
    // means changing this number, the block and the list together.
    EXPECT_EQ(editionBlock.commandCount, 49);
    EXPECT_EQ(editionBlock.restrictionMask, 0x80000000u);
    EXPECT_STREQ(editionBlock.MainWindowName, "W_MAIN_RESTRICT");
    EXPECT_STREQ(editionBlock.DefaultFilterButton, "WFB_FILTER_P");
    EXPECT_STREQ(editionBlock.KitNumber, "QXTR5188A");
}

// Both sizes are asserted before the rows are compared, because expectRowsInOrder indexes the
// table by the expected row's place without a bounds check. A table that is too short would
// otherwise be read past its end.
TEST(KestrelEdition, TableHoldsEveryRowInOrderThenTheEndRecord) {
    CommandTable& table = commandTable();
    ASSERT_EQ(table.size(), editionBlock.commandCount);
    ASSERT_EQ(kDealerRows.size() + 1, table.size());
    // The extra checks hold only while no window of the table is open and no title has been filled
    // in, so they describe the table as it stands at start.
    expectRowsInOrder(table, kDealerRows, [](const CommandEntry& entry) {
        EXPECT_TRUE(entry.windowTitle.empty());
        EXPECT_EQ(entry.openWindow, nullptr);
    });
    // With the sizes already equal, the last record is the one behind the 48 expected rows. It has
    // id 0 like the NamedOnly rows, so the id alone does not tell it apart; its kind and null
    // window name do.
    const CommandEntry& end = table.records().back();
    EXPECT_TRUE(table.isEndRecord(end));
    EXPECT_EQ(end.kind, CommandKind::End);
    EXPECT_EQ(end.commandId, 0);
    EXPECT_EQ(end.windowName, nullptr);
}

// Compares addresses, not contents: a lookup that stopped at another row would fail even if both
// rows looked alike.
TEST(KestrelEdition, EveryCommandIdIsFoundAtItsOwnRow) {
    CommandTable& table = commandTable();
    std::set<int> seen;
    for (std::size_t i = 0; i < kDealerRows.size(); ++i) {
        int id = kDealerRows[i].id;
        // The three NamedOnly rows all carry id 0, as does the end record, so 0 identifies no
        // command and is neither looked up nor counted as a duplicate.
        if (id == 0) continue;
        // insert reports false in second when the id is already in the set, which makes a repeated
        // id fail here under its own number.
        EXPECT_TRUE(seen.insert(id).second) << "duplicate id " << id;
        EXPECT_EQ(&table.findCommandById(id), &table.records()[i]) << id;
    }
}

// The base names end in the dot, and the language code is appended directly: "vrqhlp_d." and "en"
// give the help file vrqhlp_d.en.
TEST(KestrelEdition, HelpAndManualNamesLieBehindTheTable) {
    EXPECT_STREQ(commandTable().helpBaseName(), "vrqhlp_d.");
    EXPECT_STREQ(commandTable().manualBaseName(), "vrqumd.");
}

// A lookup by name returns the first match. W_RADIO_WRITE stands in four rows beginning with
// WriteNetwork, and W_RADIO_READ in three beginning with ReadAll, so moving rows within either run
// changes which command the name finds.
TEST(KestrelEdition, RadioWritesShareOneWindowNameAndTheFirstRowIsFoundByName) {
    CommandTable& table = commandTable();
    EXPECT_EQ(table.findCommandByName("W_RADIO_WRITE").commandId, command_id::WriteNetwork);
    EXPECT_EQ(table.findCommandByName("W_RADIO_READ").commandId, command_id::ReadAll);
    EXPECT_EQ(table.findCommandByName("W_PRINT_MOBILE").kind, CommandKind::NamedOnly);
    // The main window has no row in the table, so its name leads to the end record. Callers have
    // to test for that record to notice a failed lookup.
    EXPECT_TRUE(table.isEndRecord(table.findCommandByName("W_MAIN_RESTRICT")));
}

// Before the first menu update the mask holds the edition's start value.
TEST(KestrelEdition, RestrictionMaskStartsAtTheEditionsValue) {
    // This reads the live global rather than the constant in the edition block, so it passes only
    // if nothing has updated the mask beforehand or it has been put back to its start value.
    EXPECT_EQ(RestrictionMask, 0x80000000u);
}

}  // namespace
