// F1 over the dealer edition's main window: the help command it gives for
// what is in front, posted to the main window, and the help button's value
// for a dialog in front of it.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "shell/HelpKey.h"
#include "tests/shell/DispatchFixture.h"

namespace {

using namespace dispatch_testing;

class HelpKeyTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        installHelpKey(screen.application());
    }
    void TearDown() override {
        screen.application().setProgramKey(ui::Key::f1, "", "", {});
        MainWindowFixture::TearDown();
    }
    // Presses F1 and takes what it posted off the queue, unhandled.
    std::vector<ui::Event> pressF1() {
        screen.application().dispatch(ui::Event::keyDown(ui::Key::f1));
        std::vector<ui::Event> posted;
        ui::Event e;
        while (screen.events().get(e, ui::Wait::no)) {
            posted.push_back(e);
            e = ui::Event{};
        }
        return posted;
    }
    void expectPosted(int type, const ui::Window* target) {
        std::vector<ui::Event> posted = pressF1();
        ASSERT_EQ(posted.size(), 1u);
        EXPECT_EQ(posted[0].type, type);
        EXPECT_EQ(posted[0].target, target);
    }
};

TEST_F(HelpKeyTest, GivesTheTopicOfTheFieldOfTheWindowOrOfTheDialogInFront) {
    screen.windows().setScreenWindow(main);
    EXPECT_THAT(screen.line(screen.display().rows() - 1), ::testing::HasSubstr("F1 Help"));
    // No window open: the window topic (the help viewer has none and shows its index).
    expectPosted(command_id::HelpOnWindow, main);

    loadValidCodePlug();
    choose(command_id::CallTimers);
    ASSERT_NE(commandTable().findCommandById(command_id::CallTimers).openWindow, nullptr);
    expectPosted(command_id::HelpOnField, main);

    choose(command_id::FindField);
    ui::Window* dialog = screen.windows().front();
    ASSERT_NE(dialog, main);
    expectPosted(button_value::ContextHelp, dialog);
}

TEST(HelpCommand, ByWhatIsInFront) {
    ui::Window main("Main", ui::Rect{0, 0, 60, 20});
    ui::Window dialog("Dialog", ui::Rect{0, 0, 20, 5});
    EXPECT_EQ(helpCommandFor(&main, &main), command_id::HelpOnWindow);
    EXPECT_EQ(helpCommandFor(nullptr, nullptr), command_id::HelpOnWindow);
    EXPECT_EQ(helpCommandFor(&dialog, &main), button_value::ContextHelp);
    // A child window without fields: the window's topic.
    auto& empty = static_cast<ui::Window&>(main.add(std::make_unique<ui::Window>("Empty", ui::Rect{0, 0, 20, 5})));
    main.makeCurrent(&empty);
    EXPECT_EQ(helpCommandFor(&main, &main), command_id::HelpOnWindow);
}

}  // namespace
