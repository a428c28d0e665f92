// The configuration and find-field windows in the network edition: no port
// to choose, and only the network windows' fields to find.

#include <gtest/gtest.h>

#include "shell/ConfigWindow.h"
#include "shell/FindFieldWindow.h"
#include "shell/MainRoutine.h"
#include "shell/forms/EditWindow.h"
#include "tests/shell/DispatchFixture.h"
#include "ui/Lists.h"

namespace {

using namespace dispatch_testing;

class NetworkConfigFindTest : public MainWindowFixture {
protected:
    // The base fixture is set up first, then the form classes are installed, and the program
    // directory is pointed at this test's own folder, with a trailing slash.
    void SetUp() override {
        MainWindowFixture::SetUp();
        installFormClasses();
        ProgramDirectory = folder.path().string() + "/";
    }
    startup_testing::ProgramFolder folder;
};

// The port field is absent, yet OK still posts a port choice. The loop empties the whole queue and
// keeps just the port events, so a missing, repeated or nonzero choice fails the comparison with a
// single 0.
TEST_F(NetworkConfigFindTest, TheConfigurationHasNoPortAndPostsPortIndexZero) {
    choose(command_id::Configure);
    auto* window = dynamic_cast<ConfigWindow*>(screen.windows().front());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->name(), "W_CONFIGURE_NETWORK");
    EXPECT_EQ(window->find("WFI_COMPORT"), nullptr);
    window->event(ui::Event(button_value::Ok));
    std::vector<int> ports;
    ui::Event e;
    while (screen.events().get(e, ui::Wait::no)) {
        if (e.type == program_event::ComPortChosenEvent) ports.push_back(e.value);
        // Each round starts from a blank event, so nothing from the previous one is carried over.
        e = ui::Event{};
    }
    EXPECT_EQ(ports, std::vector<int>{0});
}

TEST_F(NetworkConfigFindTest, WithANetworkLoadedOnlyNetworkFieldsAreListed) {
    loadValidCodePlug();
    setParts(WorkingCopy, false, true, false);
    std::vector<FindableField> fields = findableFields();
    // Without this floor an empty list would pass the loop below without checking anything.
    ASSERT_GT(fields.size(), 20u);
    for (const FindableField& field : fields) {
        SCOPED_TRACE(field.caption);
        EXPECT_EQ(commandTable().findCommandById(field.commandId).kind, CommandKind::NetworkEdit);
    }
    // With no part present there is nothing to find, even though the code plug is still loaded.
    setParts(WorkingCopy, false, false, false);
    EXPECT_TRUE(findableFields().empty());
}

}  // namespace
