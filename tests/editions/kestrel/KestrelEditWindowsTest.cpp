// The personality edit windows of the dealer edition, as the data file
// holds them.

#include <gtest/gtest.h>

#include "base/CommandTable.h"
#include "tests/editions/EditWindowsCheck.h"

namespace {

using namespace edit_windows;

// The dealer edition edits the personality part, and those fields of the
// network part that it may change (the conventional mode).
const Edition kDealer = {
    0x8000,
    {Part::personality, Part::network},
    {
        // One personality window and one announcement window per dialling
        // plan: the menu item opens the one of the plan, and the plan, a
        // network field, does not change in this edition while they are open.
        {"W_MPT1327_PERSONALITY", "W_MPT1343_PERSONALITY", "W_HQLD_PERSONALITY"},
        {"W_ANNOUNCEMENT_GROUP_MPT1327", "W_ANNOUNCEMENT_GROUP_MPT1343", "W_ANNOUNCEMENT_GROUP_HQLD"},
        // One window per code plug layout.
        {"W_VKE_LINK", "W_VKE_LINK_NEW"},
    },
};

class KestrelEditWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(KestrelEditWindow, ControlsNameFieldsWithTheirClasses) { expectWindowMatchesFieldTable(GetParam()); }

TEST_P(KestrelEditWindow, DrawsInsideTheScreenWithoutOverlaps) { expectDrawsOnScreen(GetParam()); }

TEST_P(KestrelEditWindow, OpensWithEveryFieldBound) {
    expectOpensWithEveryFieldBound("W_MAIN_RESTRICT", commandTable().findCommandByName(GetParam()));
}

TEST_P(KestrelEditWindow, EscapeDoesWhatCancelDoes) {
    expectEscapeCancels("W_MAIN_RESTRICT", commandTable().findCommandByName(GetParam()));
}

std::vector<const char*> windowNames() {
    std::vector<const char*> names;
    for (const CommandEntry* entry : editEntries(commandTable())) names.push_back(entry->windowName);
    return names;
}

INSTANTIATE_TEST_SUITE_P(Dealer, KestrelEditWindow, ::testing::ValuesIn(windowNames()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

TEST(KestrelEditWindows, AreTheFourteenPersonalityWindows) {
    std::vector<const CommandEntry*> entries = editEntries(commandTable());
    EXPECT_EQ(entries.size(), 14u);
    for (const CommandEntry* entry : entries) EXPECT_EQ(entry->kind, CommandKind::PersonalityEdit) << entry->windowName;
}

TEST(KestrelEditWindows, ShowEveryFieldTheEditionEdits) { expectEveryEditedFieldShown(commandTable(), kDealer); }

TEST(KestrelEditWindows, ShowNoFieldInTwoWindowsOpenAtOnce) {
    expectNoFieldInTwoOpenWindows(commandTable(), kDealer);
}

TEST(KestrelEditWindows, CaptionPassNamesEveryField) { expectEveryFieldNamed(commandTable(), {Part::network, Part::personality}); }

TEST(KestrelEditWindows, CaptionPassNamesEveryEditedField) { expectCaptionsHarvested(commandTable(), kDealer); }

}  // namespace
