// The network edition's start: it never opens a serial port, whatever the
// configuration says, and builds its own main window whose menus send only
// commands of its edition.

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "base/CommandTable.h"
#include "base/EditionData.h"
#include "base/ProgramEvents.h"
#include "shell/MainWindow.h"
#include "tests/shell/ProgramFolder.h"
#include "ui/HeadlessScreen.h"
#include "ui/Menus.h"

namespace {

using startup_testing::FakeSerialDevice;
using startup_testing::ProgramFolder;
using ui::Event;

// The whole session is queued before the program runs, because applicationMain returns only when
// the session is over. The password must equal the one given to configure. After the two Enter
// keys, Alt+F and x choose exit, and the prepared ok answers the exit question.
void queueLogInAndExit(ui::HeadlessScreen& screen, const std::string& password) {
    for (char c : password) screen.display().queueInput(Event::typed(c));
    screen.display().queueInput(Event::keyDown(ui::Key::enter));
    screen.display().queueInput(Event::keyDown(ui::Key::enter));
    screen.display().queueInput(Event::typed('f', ui::modifier::alt));
    screen.display().queueInput(Event::typed('x'));
    screen.answerBoxes({ui::BoxAnswer::ok});
}

// Covers port settings 0, 1 and 4, the first two connected to a fake device and 4 left
// unconnected. Each round builds its own folder, device and screen, so no port or box is left over
// from the round before.
TEST(NetworkStartup, NeverOpensASerialPort) {
    for (std::uint16_t port : {0, 1, 4}) {
        ProgramFolder folder;
        FakeSerialDevice device;
        folder.configure(port, "en", "pw");
        // A port that would open, were it asked for.
        if (port < 4) folder.connectPort(port, device.path());

        ui::HeadlessScreen screen;
        queueLogInAndExit(screen, "pw");
        EXPECT_EQ(applicationMain(screen.application()), 0) << "port " << port;
        EXPECT_EQ(ActivePort, nullptr) << "port " << port;
        // Asserted rather than expected, since the next line indexes the first box.
        ASSERT_EQ(screen.boxes().size(), 1u) << "only the exit question, no port message";
        EXPECT_EQ(screen.boxes()[0].text, startup_testing::englishMessage(9));
        // Asking for the port directly, outside the start sequence, must not open it either: the
        // probe returns 1 and ActivePort remains null.
        EXPECT_EQ(probeComPort(port), 1);
        EXPECT_EQ(ActivePort, nullptr);
    }
}

// The main window is inspected after applicationMain has returned, while the screen it was built
// on is still alive. The session must end with 0 first, or there may be no main window to read.
TEST(NetworkStartup, BuildsTheNetworkMainWindow) {
    ProgramFolder folder;
    folder.configure(4, "en", "pw");
    ui::HeadlessScreen screen;
    queueLogInAndExit(screen, "pw");
    ASSERT_EQ(applicationMain(screen.application()), 0);
    ASSERT_NE(CurrentMainWindow, nullptr);
    EXPECT_EQ(CurrentMainWindow->name(), "W_MAIN_NETWORK");
    EXPECT_EQ(CurrentMainWindow->serviceMenu(), nullptr) << "the network edition has no service menu";
    EXPECT_EQ(CurrentMainWindow->find("WFM_READ_RADIO"), nullptr);
}

// No input is queued here, so the program runs out of input at the password and returns 1 instead
// of the 0 of a normal exit.
TEST(NetworkStartup, AboutWindowShowsTheNetworkKitNumber) {
    ProgramFolder folder;
    folder.configure(4, "en", "pw");
    ui::HeadlessScreen screen;
    // The script ends at the password: the first screen stays to be read.
    EXPECT_EQ(applicationMain(screen.application()), 1);
    std::string frame = screen.display().lastFrame().text();
    EXPECT_NE(frame.find("QXTR5189A"), std::string::npos) << frame;
    EXPECT_NE(frame.find("R 03.00.01"), std::string::npos) << frame;
}

// Checks menus and table in both directions: each item's command must have a table row or be
// listed as an exception, and each row with an id must be sent by some item.
TEST(NetworkMainWindowMenus, EveryItemSendsACommandOfTheEdition) {
    ProgramFolder folder;
    ui::HeadlessScreen screen;
    // The storage is attached before the window is constructed, because the window is built from
    // its description in that file.
    ASSERT_TRUE(screen.useStorage((folder / "heronset.en").string()));
    MainWindow window(editionBlock.MainWindowName, "en");
    ASSERT_FALSE(window.storageError());

    // Commands the menus may send although the table has no row for them. An id missing from both
    // this set and the table fails in the walk below.
    const std::set<int> withoutRow = {
        command_id::NewNetwork,  command_id::Exit,        command_id::HelpIndex,     command_id::HelpOnWindow,
        command_id::HelpOnField, command_id::ManualIndex, command_id::ClearCodePlug, button_value::CascadeWindows};
    std::set<int> sent;
    // A std::function, because the lambda calls itself by name through the reference capture; a
    // plain auto lambda could not do so. It descends through all children, so items in nested
    // menus are reached as well.
    std::function<void(const ui::Object&)> walk = [&](const ui::Object& object) {
        if (auto* item = dynamic_cast<const ui::PopUpItem*>(&object)) {
            sent.insert(item->value());
            bool known = withoutRow.count(item->value()) != 0 ||
                         !commandTable().isEndRecord(commandTable().findCommandById(item->value()));
            EXPECT_TRUE(known) << item->name() << " sends " << item->value();
        }
        for (const auto& child : object.children()) walk(*child);
    };
    walk(window);
    for (const CommandEntry& entry : commandTable().records()) {
        // Rows with id 0 cannot be sent by a menu item and are passed over.
        if (entry.commandId != 0) {
            EXPECT_TRUE(sent.count(entry.commandId)) << entry.windowName << " has no menu item";
        }
    }
}

}  // namespace
