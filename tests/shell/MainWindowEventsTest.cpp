// The main window's part in the events between windows: events that carry
// the window they are meant for, the close box, the field being edited
// before a save or write, a new COM port and a new language.

#include <gtest/gtest.h>

#include "base/CommandValues.h"
#include "radio/SerialPort.h"
#include "radio/ServiceLink.h"
#include "shell/ConfigFile.h"
#include "shell/MainRoutine.h"
#include "shell/SettingsChange.h"
#include "tests/shell/DispatchFixture.h"
#include "tests/shell/StandInWindow.h"
#include "ui/TextFields.h"

namespace {

using namespace dispatch_testing;

constexpr int kCallTimers = command_id::CallTimers;
constexpr int kCallEnable = command_id::CallEnable;
constexpr int kConfigure = command_id::Configure;

class MainWindowEventsTest : public MainWindowFixture {
protected:
    StandInWindow& openStandIn(int commandId, const char* name, const char* title) {
        auto& window = static_cast<StandInWindow&>(main->add(std::make_unique<StandInWindow>(commandId, name, title)));
        main->addWindowMenuEntry(commandId, title);
        return window;
    }
    // Compares addresses and reads nothing from the window itself.
    bool isChild(const ui::Window& window) const {
        for (const auto& child : main->children())
            if (child.get() == &window) return true;
        return false;
    }
};

TEST_F(MainWindowEventsTest, AnEventForAWindowReachesThatWindowWhicheverIsCurrent) {
    StandInWindow& timers = openStandIn(kCallTimers, "W_CALL_TIMERS", "Call timers");
    StandInWindow& enable = openStandIn(kCallEnable, "W_CALL_ENABLE", "Call enable");
    for (int type : {program_event::CommitEvent, program_event::RevertEvent, program_event::AddRowEvent, program_event::DeleteRowEvent}) {
        SCOPED_TRACE(type);
        timers.heard.clear();
        enable.heard.clear();
        // The other window is made current in each pass, so an event delivered to the current
        // window would turn up in the wrong list.
        main->makeCurrent(&enable);
        postWindowEvent(type, timers);
        screen.settle();
        EXPECT_EQ(timers.heard, std::vector<int>{type});
        EXPECT_TRUE(enable.heard.empty()) << "the current window is not the one meant";
    }
}

TEST_F(MainWindowEventsTest, TheClosedEventClosesTheWindowItCarries) {
    StandInWindow& timers = openStandIn(kCallTimers, "W_CALL_TIMERS", "Call timers");
    StandInWindow& enable = openStandIn(kCallEnable, "W_CALL_ENABLE", "Call enable");
    main->makeCurrent(&enable);
    postWindowEvent(program_event::EditWindowClosedEvent, timers);
    screen.settle();
    EXPECT_EQ(main->find("W_CALL_TIMERS"), nullptr);
    EXPECT_TRUE(isChild(enable));
    EXPECT_EQ(main->windowMenuCount(), 1);
    // The command table points to the open window of a command; a pointer left behind would lead
    // to a deleted window.
    EXPECT_EQ(commandTable().findCommandById(kCallTimers).openWindow, nullptr);

    // One that is gone already closes nothing.
    ui::Event stale = ui::Event::withData(program_event::EditWindowClosedEvent, &timers);
    // The event carries the address of a window that is gone. The handler has to look for it among
    // the children before using it, and the remaining child must not be closed in its place.
    screen.post(stale);
    EXPECT_TRUE(isChild(enable));
}

TEST_F(MainWindowEventsTest, TheCloseBoxDropsTheWindowMenuEntryOnlyWithTheWindow) {
    // An edit window reverts and then asks to be closed; one whose revert
    // fails stays, and so does its entry.
    StandInWindow& timers = openStandIn(kCallTimers, "W_CALL_TIMERS", "Call timers");
    timers.closesOnCancel = false;
    screen.post(ui::Event(ui::event::closeCurrentChild));
    EXPECT_TRUE(timers.cancelled);
    EXPECT_TRUE(isChild(timers));
    EXPECT_EQ(main->windowMenuCount(), 1);

    timers.closesOnCancel = true;
    screen.post(ui::Event(ui::event::closeCurrentChild));
    EXPECT_EQ(main->find("W_CALL_TIMERS"), nullptr);
    EXPECT_EQ(main->windowMenuCount(), 0);
    // The configuration is locked while a window is listed, so removing the last entry has to
    // unlock it.
    EXPECT_TRUE(enabled("WFM_CONFIGURE"));

    // A dialog is closed by the framework, its entry with it.
    openStandIn(kConfigure, "W_CONFIGURE", "Configuration");
    screen.post(ui::Event(ui::event::closeCurrentChild));
    EXPECT_EQ(main->find("W_CONFIGURE"), nullptr);
    EXPECT_EQ(main->windowMenuCount(), 0);
}

TEST_F(MainWindowEventsTest, SaveAndWriteTakeTheTypedValueFirst) {
    StandInWindow& timers = openStandIn(kCallTimers, "W_CALL_TIMERS", "Call timers");
    auto& field = static_cast<ui::StringField&>(timers.add(std::make_unique<ui::StringField>()));
    field.setName("WFI_TEST_FIELD");
    // Static, so that the function below can reach it without capturing anything. It outlives a
    // pass of the loop and is emptied at the start of each.
    static std::vector<std::string> committed;
    field.setUserFunction([](ui::Object& object, const ui::Event& e, int) {
        if (e.type == ui::event::select) committed.push_back(object.text());
        return 0;
    });
    // Typed characters go to the field with the focus.
    timers.focus(field);
    for (int command : {command_id::SaveAs, command_id::WriteAll, command_id::WriteNetworkAndPersonality}) {
        SCOPED_TRACE(command);
        committed.clear();
        screen.type("42");
        // Makes sure there is an uncommitted value; without one the command would have nothing to
        // take over.
        ASSERT_TRUE(field.isEdited());
        choose(command);
        // Exactly one commit is expected, with the text the field holds. A command that ran
        // without it would save or write the old value.
        EXPECT_EQ(committed, std::vector<std::string>{field.text()});
        EXPECT_FALSE(field.isEdited());
    }
}

TEST_F(MainWindowEventsTest, ADeferredCommandWithoutItsCommandIsAnInternalError) {
    try {
        // Handed to the window directly, with 0 where the deferred command belongs.
        main->event(ui::Event(program_event::DeferredCommandEvent, 0));
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.line, 1122);
    }
}

// Each test starts with COM1, index 0, open on the first device and stored in the configuration,
// while COM2, index 1, leads to the second device. The other indices have no device.
class SettingsChangeTest : public MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        ProgramDirectory = folder.path().string() + "/";
        folder.configure(0, "en", "Vellacor");
        folder.connectPort(0, first.path());
        // Opens the port that the tests expect to find in ActivePort; without it their comparisons
        // would mean nothing.
        ASSERT_EQ(probeComPort(0), 1);
        presenter.boxes.clear();
    }
    void TearDown() override {
        // One test attaches the active port to the link; detaching it keeps the link from holding
        // that port into the next test.
        GlobalServiceLink.attachPort(nullptr);
        MainWindowFixture::TearDown();
    }
    // Reads the file anew instead of trusting a value in memory. If the read stores nothing, 99
    // comes back, which matches no port used here.
    std::uint16_t storedPort() {
        ConfigRecord config;
        openConfig(ProgramDirectory, config);
        std::uint16_t port = 99;
        getConfigPort(config, port);
        closeConfig(config);
        return port;
    }

    startup_testing::ProgramFolder folder;
    startup_testing::FakeSerialDevice first;
    startup_testing::FakeSerialDevice second;
    // Takes its path from the second device, so it has to be declared after it.
    startup_testing::ScopedVariable secondPort{startup_testing::kComVariables[1], second.path()};
};

TEST_F(SettingsChangeTest, APortChangeOpensTheNewPortInPlaceOfTheOpenOne) {
    // The file names COM2 already (another run stored it); COM1 is the port
    // that is open, and the one the choice is compared with.
    folder.configure(1, "en", "Vellacor");
    // The choice equals the stored port but not the open one, so comparing it with the file would
    // wrongly change nothing.
    postComPortChosen(1);
    screen.settle();
    ASSERT_NE(ActivePort, nullptr);
    EXPECT_EQ(ActivePort->comIndex(), 1);
    EXPECT_EQ(ActivePort->waitDescriptor() >= 0, true);
    EXPECT_EQ(storedPort(), 1);
    EXPECT_TRUE(presenter.boxes.empty());
}

TEST_F(SettingsChangeTest, ThePortInUseIsKeptWhenChosenAgainOrWhenTheNewOneFails) {
    SerialPort* open = ActivePort.get();
    postComPortChosen(0);
    screen.settle();
    EXPECT_EQ(ActivePort.get(), open) << "the port in use is not opened again";
    EXPECT_TRUE(presenter.boxes.empty());

    postComPortChosen(2);  // no device
    screen.settle();
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(13)});
    // Has to hold before the next line, which reads through the old pointer; had the port object
    // been replaced, that pointer would be stale.
    ASSERT_EQ(ActivePort.get(), open);
    EXPECT_GE(open->waitDescriptor(), 0) << "closed for the attempt and opened again";
    EXPECT_EQ(storedPort(), 0);
}

TEST_F(SettingsChangeTest, APortThatARadioWindowHoldsIsNotChanged) {
    SerialPort* open = ActivePort.get();
    // The link now holds the port, as it does while a radio window is open.
    GlobalServiceLink.attachPort(open);
    postComPortChosen(1);
    screen.settle();
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(150)});
    EXPECT_EQ(ActivePort.get(), open);
    EXPECT_EQ(storedPort(), 0);
}

TEST_F(SettingsChangeTest, ALanguageChangeClosesTheOldWindowsChildrenFirst) {
    ASSERT_EQ(switchLanguage("en"), 1);
    // The switch built a new main window, so the test works with this one and not with the
    // fixture's.
    MainWindow* english = CurrentMainWindow;
    screen.settle();
    auto& timers = static_cast<StandInWindow&>(english->add(std::make_unique<StandInWindow>(kCallTimers, "W_CALL_TIMERS")));
    bool removed = false;
    timers.removedFlag = &removed;
    ASSERT_NE(commandTable().findCommandById(kCallTimers).openWindow, nullptr);
    // The English files copied under the other ending are enough for the switch to find a complete
    // language.
    for (const char* name : {"heronset", "vrqhlp_d", "vrqumd"})
        std::filesystem::copy_file(folder / (std::string(name) + ".en"), folder / (std::string(name) + ".de"));
    postLanguageChosen("de");
    screen.settle();
    // Only the address is compared; the old window may be gone by now.
    EXPECT_NE(CurrentMainWindow, english);
    EXPECT_EQ(CurrentLanguage, "de");
    EXPECT_TRUE(removed) << "taken out of the old window, not deleted with it";
    EXPECT_EQ(commandTable().findCommandById(kCallTimers).openWindow, nullptr);
    ConfigRecord config;
    openConfig(ProgramDirectory, config);
    LanguageCode stored{};
    getConfigLanguage(config, stored);
    closeConfig(config);
    EXPECT_STREQ(stored.data(), "de");
}

// The files are looked for before anything is stored. When the switch fails, message 119 is shown
// and the old language stays both in use and in the file.
TEST_F(SettingsChangeTest, ALanguageThatCannotBeSwitchedToIsNotStored) {
    ASSERT_EQ(switchLanguage("en"), 1);
    screen.settle();
    presenter.boxes.clear();
    postLanguageChosen("fr");  // no files: the program stays in English
    screen.settle();
    EXPECT_EQ(CurrentLanguage, "en");
    EXPECT_EQ(boxTexts(presenter), std::vector<std::string>{message(119)});
    ConfigRecord config;
    openConfig(ProgramDirectory, config);
    LanguageCode stored{};
    getConfigLanguage(config, stored);
    closeConfig(config);
    EXPECT_STREQ(stored.data(), "en") << "the language in use is stored, not the one asked for";
}

}  // namespace
