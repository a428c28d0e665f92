// The network edit windows of the network edition, as the data file holds
// them.

#include <gtest/gtest.h>

#include "base/CommandTable.h"
#include "tests/editions/EditWindowsCheck.h"

namespace {

using namespace edit_windows;

// The network edition edits the network part; its windows can all be open
// at once.
const Edition kNetwork = {0x2000, {Part::network}, {}};

// The parameter is a window name, so each test below runs once per edit window and a failure names
// the window concerned.
class OspreyEditWindow : public ::testing::TestWithParam<const char*> {};

TEST_P(OspreyEditWindow, ControlsNameFieldsWithTheirClasses) { expectWindowMatchesFieldTable(GetParam()); }

TEST_P(OspreyEditWindow, DrawsInsideTheScreenWithoutOverlaps) { expectDrawsOnScreen(GetParam()); }

// The main window's name is passed in by hand, while the edit window's entry is looked up in the
// command table.
TEST_P(OspreyEditWindow, OpensWithEveryFieldBound) {
    expectOpensWithEveryFieldBound("W_MAIN_NETWORK", commandTable().findCommandByName(GetParam()));
}

TEST_P(OspreyEditWindow, EscapeDoesWhatCancelDoes) {
    expectEscapeCancels("W_MAIN_NETWORK", commandTable().findCommandByName(GetParam()));
}

// The pointers are taken straight from the table entries, without copying the text, so the names
// must outlive the test run.
std::vector<const char*> windowNames() {
    std::vector<const char*> names;
    for (const CommandEntry* entry : editEntries(commandTable())) names.push_back(entry->windowName);
    return names;
}

// The window name becomes the test's suffix. It therefore has to be unique and made of letters,
// digits and underscores, as W_TIMERS is.
INSTANTIATE_TEST_SUITE_P(Network, OspreyEditWindow, ::testing::ValuesIn(windowNames()),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

// Also guards the parameterised tests: if editEntries returned too few windows, those tests would
// simply run fewer times and still pass.
TEST(OspreyEditWindows, AreTheNineNetworkWindows) {
    std::vector<const CommandEntry*> entries = editEntries(commandTable());
    EXPECT_EQ(entries.size(), 9u);
    for (const CommandEntry* entry : entries) EXPECT_EQ(entry->kind, CommandKind::NetworkEdit) << entry->windowName;
}

TEST(OspreyEditWindows, ShowEveryFieldTheEditionEdits) { expectEveryEditedFieldShown(commandTable(), kNetwork); }

// kNetwork lists no groups of alternative windows, so no two of the nine may share a field.
TEST(OspreyEditWindows, ShowNoFieldInTwoWindowsOpenAtOnce) {
    expectNoFieldInTwoOpenWindows(commandTable(), kNetwork);
}

TEST(OspreyEditWindows, CaptionPassNamesEveryField) { expectEveryFieldNamed(commandTable(), {Part::network}); }

TEST(OspreyEditWindows, CaptionPassNamesEveryEditedField) { expectCaptionsHarvested(commandTable(), kNetwork); }

// The counters that come in two forms take their group's name.
TEST(OspreyEditWindows, CountersTakeTheirGroupsName) {
    // The captions are gathered before the field table is read. A counter in two forms joins both
    // names, so "NC1" and "Continuous" give "NC1 Continuous", while WFI_NZ1 has a single form and
    // stays "NZ1".
    HarvestedCaptions harvested(commandTable());
    EXPECT_EQ(fieldTable().findFieldRecord("WFI_NC1_CONTINUOUS").caption, "NC1 Continuous");
    EXPECT_EQ(fieldTable().findFieldRecord("WFI_NX2_TIME_SHARED").caption, "NX2 Time shared");
    EXPECT_EQ(fieldTable().findFieldRecord("WFI_NZ1").caption, "NZ1");
}

}  // namespace
