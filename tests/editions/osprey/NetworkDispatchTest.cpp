// The network edition's menus: its network windows open from their
// commands once a network is loaded, and its menu rules leave out the
// dealer edition's items.

#include <gtest/gtest.h>

#include "shell/MenuState.h"
#include "shell/forms/EditWindow.h"
#include "tests/shell/DispatchFixture.h"

namespace {

using namespace dispatch_testing;

class NetworkDispatchTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        installFormClasses();
    }
};

TEST_F(NetworkDispatchTest, TheNetworkWindowsNeedANetworkAndOpenFromTheirCommands) {
    EXPECT_FALSE(enabled("WFM_TIMERS")) << "nothing loaded";
    EXPECT_FALSE(enabled("WFM_SAVE"));
    loadValidCodePlug();
    setParts(WorkingCopy, false, true, false);
    updateMenuState(*main);
    EXPECT_TRUE(enabled("WFM_SAVE"));
    int opened = 0;
    for (CommandEntry& entry : commandTable().records()) {
        if (entry.kind != CommandKind::NetworkEdit) continue;
        SCOPED_TRACE(entry.windowName);
        // W_TIMERS is opened by WFM_TIMERS, and so on.
        const std::string item = "WFM_" + std::string(entry.windowName).substr(2);
        EXPECT_TRUE(enabled(item.c_str()));
        choose(entry.commandId);
        ASSERT_NE(entry.openWindow, nullptr) << (presenter.boxes.empty() ? "" : presenter.boxes[0].text);
        EXPECT_NE(dynamic_cast<EditWindow*>(entry.openWindow), nullptr);
        EXPECT_EQ(main->windowMenuCount(), 1);
        main->closeChildWindows();
        ++opened;
    }
    EXPECT_EQ(opened, 9);
}

TEST_F(NetworkDispatchTest, TheEditionsRulesLeaveTheDealerItemsOut) {
    MenuFacts facts;
    facts.mode = editionBlock.editionMode;
    for (const MenuItemState& state : menuItemStates(facts)) {
        EXPECT_STRNE(state.item, "WFM_WRITE_RADIO");
        EXPECT_STRNE(state.item, "WFM_PROGRAM_DEFAULT");
        EXPECT_STRNE(state.item, "WFM_RSSI");
    }
}

}  // namespace
