// Every edit window of the dealer edition as the English data file holds
// it, over the code plug that File > New makes from each model's template:
// it opens without a message, and OK, Cancel and Esc each close it without
// a complaint.

#include <gmock/gmock.h>

#include "model/ModelTable.h"
#include "tests/shell/forms/EditWindowFixture.h"

namespace forms_testing {
namespace {

class DataFileEditWindowsTest : public EditWindowFixture, public ::testing::WithParamInterface<std::uint16_t> {
protected:
    // Replaces the base SetUp instead of extending it, so the windows come from the built data
    // file and the code plug from the model under test. The boxes are cleared last, so that a
    // message raised while the main window is built is not charged to the first edit window.
    void SetUp() override {
        installFormClasses();
        EditWindow::resetCascade();
        ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
        prepareCodePlug(GetParam());
        auto built = std::make_unique<MainWindow>("W_MAIN_RESTRICT", "en");
        ASSERT_FALSE(built->storageError());
        built->setMaximized(true);
        main = static_cast<MainWindow*>(&screen.windows().add(std::move(built)));
        screen.settle();
        presenter.boxes.clear();
    }
};

enum class Closing { ok, cancel, escape };

TEST_P(DataFileEditWindowsTest, EveryWindowClosesCleanlyOverTheModelTemplate) {
    struct Way {
        Closing closing;
        const char* name;
    };
    const Way ways[] = {{Closing::ok, "OK"}, {Closing::cancel, "Cancel"}, {Closing::escape, "Esc"}};
    int windows = 0;
    for (const CommandEntry& entry : commandTable().records()) {
        if (entry.kind != CommandKind::NetworkEdit && entry.kind != CommandKind::PersonalityEdit) continue;
        ++windows;
        for (const Way& way : ways) {
            SCOPED_TRACE(std::string(entry.windowName) + " closed by " + way.name);
            // The reference may dangle once the window is closed below. The check after closing
            // therefore asks the command table, and window is touched again only if the table
            // still names an open one.
            EditWindow& window = open(entry.commandId);
            EXPECT_TRUE(presenter.boxes.empty()) << presenter.boxes.front().text;
            EXPECT_FALSE(screen.text().empty());
            switch (way.closing) {
            case Closing::ok: window.event(ui::Event(button_value::Ok)); break;
            case Closing::cancel: screen.click("BTN_CANCEL"); break;
            case Closing::escape: screen.press(ui::Key::escape); break;
            }
            screen.settle();
            EXPECT_TRUE(presenter.boxes.empty())
                << presenter.boxes.front().title << ": " << presenter.boxes.front().text;
            const bool stillOpen = commandTable().findCommandById(entry.commandId).openWindow != nullptr;
            EXPECT_FALSE(stillOpen);
            // A window that refused to close is taken away here, so that the next way of closing
            // starts from a newly opened one.
            if (stillOpen) main->closeChild(window);
            presenter.boxes.clear();
        }
    }
    // Without this count the test would pass with nothing opened if the filter above matched no
    // command. It changes with each edit command added or removed.
    EXPECT_EQ(windows, 14);
}

std::vector<std::uint16_t> modelCodes() {
    std::vector<std::uint16_t> codes;
    for (const ModelRecord& model : modelRecords()) codes.push_back(model.modelCode);
    return codes;
}

INSTANTIATE_TEST_SUITE_P(Models, DataFileEditWindowsTest, ::testing::ValuesIn(modelCodes()),
                         [](const ::testing::TestParamInfo<std::uint16_t>& info) {
                             // Four hex digits and the terminator take five of the eight bytes:
                             // 0x0520 becomes "0520". GoogleTest needs these names to be unique,
                             // so a model code may occur only once in the table.
                             char name[8];
                             std::snprintf(name, sizeof name, "%04X", info.param);
                             return std::string(name);
                         });

}  // namespace
}  // namespace forms_testing
