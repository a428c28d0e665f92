// The values menu items and buttons send are fixed: the data files of every
// language and the saved window positions go by them.

#include "base/CommandValues.h"

#include <gtest/gtest.h>

#include <set>

namespace {

// One row of the check: the constant as the program defines it, the number it must have, and the
// name to print on a failure. Both numbers are plain int, so swapping them would compile and only
// make the failure message misleading.
struct NamedValue {
    int value;
    int expected;
    const char* name;
};

// The expected numbers are written out as literals and not derived from the constants, so changing
// a constant makes its row fail. Only listed constants are checked: a new one needs a row here
// before a change to it, or a clash with another value, is noticed.
TEST(CommandValues, EveryNameHoldsItsValue) {
    // The values jump from 10005 to 10009, so a number does not follow from a row's place in the
    // list and every row states its own.
    const NamedValue buttons[] = {
        {button_value::Ok, 10000, "Ok"},
        {button_value::Cancel, 10001, "Cancel"},
        {button_value::AddRow, 10002, "AddRow"},
        {button_value::DeleteRow, 10003, "DeleteRow"},
        {button_value::Program, 10004, "Program"},
        {button_value::Transmit, 10005, "Transmit"},
        {button_value::CascadeWindows, 10009, "CascadeWindows"},
        {button_value::ClearSupplyTarget, 10010, "ClearSupplyTarget"},
        {button_value::StoreRssiThreshold0, 10011, "StoreRssiThreshold0"},
        {button_value::StoreRssiThreshold1, 10012, "StoreRssiThreshold1"},
        {button_value::StoreRssiThreshold2, 10013, "StoreRssiThreshold2"},
        {button_value::StoreHighBattery, 10014, "StoreHighBattery"},
        {button_value::StoreLowBattery, 10015, "StoreLowBattery"},
        {button_value::ContextHelp, 10016, "ContextHelp"},
    };
    // The numbering has gaps here too, for example from 20002 to 20005 and from 20060 to 20100. A
    // new command must not shift the ones after it, since each row pins an absolute number.
    const NamedValue commands[] = {
        {command_id::NewNetwork, 20000, "NewNetwork"},
        {command_id::OpenFile, 20001, "OpenFile"},
        {command_id::SaveAs, 20002, "SaveAs"},
        {command_id::Print, 20005, "Print"},
        {command_id::Exit, 20006, "Exit"},
        {command_id::PersonalityBySignalling, 20007, "PersonalityBySignalling"},
        {command_id::CallTimers, 20008, "CallTimers"},
        {command_id::CallEnable, 20009, "CallEnable"},
        {command_id::AnnouncementGroupBySignalling, 20010, "AnnouncementGroupBySignalling"},
        {command_id::ShortformDialling, 20011, "ShortformDialling"},
        {command_id::ConventionalPersonalities, 20012, "ConventionalPersonalities"},
        {command_id::CommonRadioParameters, 20013, "CommonRadioParameters"},
        {command_id::MptNetworkSpecific, 20014, "MptNetworkSpecific"},
        {command_id::HuntOptions, 20015, "HuntOptions"},
        {command_id::RadioFlags, 20016, "RadioFlags"},
        {command_id::PreferentialNdd, 20017, "PreferentialNdd"},
        {command_id::AccessAuthorisation, 20018, "AccessAuthorisation"},
        {command_id::ControlChannelList, 20019, "ControlChannelList"},
        {command_id::ChannelFrequencyPlan, 20020, "ChannelFrequencyPlan"},
        {command_id::Counters, 20021, "Counters"},
        {command_id::Timers, 20022, "Timers"},
        {command_id::RadioInformation, 20023, "RadioInformation"},
        {command_id::TransmitLowPower, 20024, "TransmitLowPower"},
        {command_id::TransmitHighPower, 20025, "TransmitHighPower"},
        {command_id::VcoAttenuation, 20026, "VcoAttenuation"},
        {command_id::ModulationAttenuation, 20027, "ModulationAttenuation"},
        {command_id::ReferenceOscillator, 20028, "ReferenceOscillator"},
        {command_id::VoltageLimit, 20029, "VoltageLimit"},
        {command_id::SquelchAttenuation, 20030, "SquelchAttenuation"},
        {command_id::FrontEndFilter, 20031, "FrontEndFilter"},
        {command_id::RatedVolume, 20032, "RatedVolume"},
        {command_id::ProgramDefaultCodePlug, 20033, "ProgramDefaultCodePlug"},
        {command_id::Configure, 20034, "Configure"},
        {command_id::HelpIndex, 20036, "HelpIndex"},
        {command_id::FindField, 20037, "FindField"},
        {command_id::HelpOnWindow, 20038, "HelpOnWindow"},
        {command_id::HelpOnField, 20039, "HelpOnField"},
        {command_id::ManualIndex, 20040, "ManualIndex"},
        {command_id::About, 20041, "About"},
        {command_id::RfPowerTuning, 20044, "RfPowerTuning"},
        {command_id::SignallingDeviation, 20045, "SignallingDeviation"},
        {command_id::ReferenceAttenuation, 20046, "ReferenceAttenuation"},
        {command_id::SignalStrengthThresholds, 20047, "SignalStrengthThresholds"},
        {command_id::BatteryThresholds, 20048, "BatteryThresholds"},
        {command_id::BiasVoltage, 20049, "BiasVoltage"},
        {command_id::ClearCodePlug, 20050, "ClearCodePlug"},
        {command_id::AnnouncementGroupMpt1327, 20051, "AnnouncementGroupMpt1327"},
        {command_id::AnnouncementGroupMpt1343, 20052, "AnnouncementGroupMpt1343"},
        {command_id::FiveDigitLookup, 20053, "FiveDigitLookup"},
        {command_id::VkeLink, 20054, "VkeLink"},
        {command_id::Mpt1327Personality, 20055, "Mpt1327Personality"},
        {command_id::Mpt1343Personality, 20056, "Mpt1343Personality"},
        {command_id::HqldPersonality, 20057, "HqldPersonality"},
        {command_id::AnnouncementGroupHqld, 20058, "AnnouncementGroupHqld"},
        {command_id::VkeLinkNew, 20059, "VkeLinkNew"},
        {command_id::NewCodePlug, 20060, "NewCodePlug"},
        {command_id::ReadAll, 20100, "ReadAll"},
        {command_id::ReadNetwork, 20101, "ReadNetwork"},
        {command_id::ReadPersonality, 20102, "ReadPersonality"},
        {command_id::WriteAll, 20103, "WriteAll"},
        {command_id::WriteNetwork, 20104, "WriteNetwork"},
        {command_id::WritePersonality, 20105, "WritePersonality"},
        {command_id::WriteNetworkAndPersonality, 20106, "WriteNetworkAndPersonality"},
    };
    // Shared by both loops, so a button and a command with the same value are caught as well as
    // two buttons or two commands.
    std::set<int> seen;
    for (const NamedValue& button : buttons) {
        // The EXPECT checks let the loop go on after a failure, so one run reports every wrong
        // row.
        EXPECT_EQ(button.value, button.expected) << button.name;
        // Tests the actual value and not the expected one. A button added above 10016 needs this
        // bound raised together with its new row.
        EXPECT_TRUE(button.value >= 10000 && button.value <= 10016) << button.name;
        // insert gives false when the value is already in the set. If Cancel were also 10000, Ok
        // would go in first and the message would name Cancel, the later of the two. Listing the
        // same constant twice fails in the same way.
        EXPECT_TRUE(seen.insert(button.value).second) << button.name << " shares its value";
    }
    for (const NamedValue& command : commands) {
        EXPECT_EQ(command.value, command.expected) << command.name;
        // Commands have a lower bound only, so new ones can be added at the top without a change
        // here; the highest listed value is 20106.
        EXPECT_GE(command.value, kFirstCommandId) << command.name;
        // The set still holds the button values at this point, which makes this the check between
        // the two groups.
        EXPECT_TRUE(seen.insert(command.value).second) << command.name << " shares its value";
    }
}

}  // namespace
