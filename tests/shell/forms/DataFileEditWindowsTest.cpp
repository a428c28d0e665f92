// Every edit window of the dealer edition as the English data file holds
// it, over a code plug made from the templates: it opens, shows no message,
// and OK commits it without a complaint and closes it.

#include <gmock/gmock.h>

#include "tests/shell/forms/EditWindowFixture.h"

namespace forms_testing {
namespace {

class DataFileEditWindowsTest : public EditWindowFixture {
protected:
    void SetUp() override {
        installFormClasses();
        ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
        prepareCodePlug();
        auto built = std::make_unique<MainWindow>("W_MAIN_RESTRICT", "en");
        ASSERT_FALSE(built->storageError());
        built->setMaximized(true);
        main = static_cast<MainWindow*>(&screen.windows().add(std::move(built)));
        screen.settle();
        // The model template fills the five-digit look-up with forty equal
        // rows, which its own duplicate rule refuses on OK: emptied here.
        table(WorkingCopy, FIVE_DIGIT_LOOKUP).setColumnDefaults(0);
        DocumentCopy.copyFrom(WorkingCopy);
        presenter.boxes.clear();
    }
};

TEST_F(DataFileEditWindowsTest, EveryWindowOpensAndCommitsCleanly) {
    int windows = 0;
    for (const CommandEntry& entry : commandTable().records()) {
        if (entry.kind != CommandKind::NetworkEdit && entry.kind != CommandKind::PersonalityEdit) continue;
        SCOPED_TRACE(entry.windowName);
        ++windows;
        EditWindow& window = open(entry.commandId);
        EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes.front().text;
        EXPECT_FALSE(screen.text().empty());
        window.event(ui::Event(button_value::Ok));
        screen.settle();
        EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes.front().text;
        EXPECT_EQ(commandTable().findCommandById(entry.commandId).openWindow, nullptr);
        if (commandTable().findCommandById(entry.commandId).openWindow) main->closeChild(window);
        presenter.boxes.clear();
    }
    EXPECT_EQ(windows, 14);
}

}  // namespace
}  // namespace forms_testing
