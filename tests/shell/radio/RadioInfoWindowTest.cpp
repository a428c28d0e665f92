// Radio > Radio information and Service > Program default code plug against
// the radio emulator: what the windows show and send, and what a radio that
// does not answer leaves behind.

#include "shell/radio/ProgramCodePlugWindow.h"
#include "shell/radio/RadioInfoWindow.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/CommandTable.h"
#include "base/CommandValues.h"
#include "model/CommonPart.h"
#include "radio/ServiceLink.h"
#include "shell/MenuState.h"
#include "tests/shell/radio/RadioWindowFixture.h"
#include "ui/Lists.h"

namespace {

using namespace radio_window_testing;
using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Drives two windows from the menu, the radio information window and the one that programs a
// default code plug, and compares what they show, what the emulator logged and what stays in the
// working copy. Radio information is tested through the window pointer in the command table, which
// is null while the window is closed. ProgramCodePlugTest gives radio and program matching code
// plugs first, fills in the window with fillIn, clicks a button and then moves the virtual clock
// on, since the completion message waits for a timer. Two plain tests at the edges cover the model
// description text and the splitting of the crystal reading without the main window.
class RadioInfoWindowTest : public RadioWindowFixture {
protected:
    std::string shown(const char* name) const {
        FormWindow* window = commandTable().findCommandById(command_id::RadioInformation).openWindow;
        ui::Object* display = window ? window->find(name) : nullptr;
        return display ? display->text() : "(no " + std::string(name) + ")";
    }
    bool infoOpen() const { return commandTable().findCommandById(command_id::RadioInformation).openWindow != nullptr; }
};

// Both models run in one fixture, so each pass closes its window and empties the frame log before
// the next one starts.
TEST_F(RadioInfoWindowTest, ShowsTheRadiosVersionsBesideTheCodePlugsIdentity) {
    struct Case {
        std::uint16_t model;
        const char* modelNumber;
        const char* spacing;
        const char* band;
    };
    const Case cases[] = {
        {0x0420, "HT-403N-M20A", "12.500000", "403 - 433"},
        {0x0524, "HT-403W-M24A", "25.000000", "403 - 433"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.modelNumber);
        dispatch_testing::loadValidCodePlug(c.model);
        // The serial number is shown as three decimal groups: 0x12 gives 018, the high half of
        // 0x53 gives 05, and its low half joined to the last two bytes, 0x30102, gives 196866.
        const std::uint8_t esn[] = {0x12, 0x53, 0x01, 0x02};
        std::copy(std::begin(esn), std::end(esn), WorkingCopy.image()->bytes);
        radio.identity.softwareVersion = "R07.01.02";
        radio.identity.codePlugVersion = "2";
        choose(command_id::RadioInformation);
        ASSERT_TRUE(infoOpen()) << dispatch_testing::boxTexts(presenter).size();
        EXPECT_EQ(shown("WFD_SW_VER"), "R07.01.02");
        EXPECT_EQ(shown("WFD_CP_VER"), "2");
        EXPECT_EQ(shown("WFD_MODEL_NUMBER"), c.modelNumber);
        EXPECT_EQ(shown("WFD_ESN"), "018/05/196866");
        EXPECT_EQ(shown("WFD_CHAN_SPC"), c.spacing);
        EXPECT_EQ(shown("WFD_TX_FREQ"), c.band);
        EXPECT_EQ(shown("WFD_RX_FREQ"), c.band);
        EXPECT_EQ(shown("WFD_RAD_POWER"), "1 - 4");
        // Message 89 alone with a full stop is the description of a model with none of the three
        // flags of formatModelDescription set.
        EXPECT_EQ(shown("WFD_DESCRIPTION"), message(89) + ".");
        EXPECT_THAT(screen.text(), HasSubstr("R07.01.02"));
        // The radio is asked only while the window is built.
        EXPECT_EQ(sentOpcodes(), (std::vector<int>{0x23, 0x23}));
        // Both questions share opcode 0x23 and differ in the data byte: 0x03 asks for the software
        // version, 0x04 for the code plug version.
        EXPECT_EQ(radio.received[0].data, Bytes{0x03});
        EXPECT_EQ(radio.received[1].data, Bytes{0x04});
        EXPECT_EQ(main->windowMenuCount(), 1);

        screen.press(ui::Key::enter);   // its Close button
        EXPECT_FALSE(infoOpen());
        EXPECT_EQ(main->windowMenuCount(), 0);
        radio.received.clear();
    }
}

TEST_F(RadioInfoWindowTest, TheServiceLinkKeepsThePortAnOpenTuningWindowGaveIt) {
    dispatch_testing::loadValidCodePlug();
    // As an open tuning window leaves it: the program's port on the service link.
    GlobalServiceLink.attachPort(ActivePort.get());
    choose(command_id::RadioInformation);
    ASSERT_TRUE(infoOpen());
    // Checked with the window open and again after Close, so neither building nor closing it may
    // swap or detach the port.
    EXPECT_EQ(GlobalServiceLink.port(), ActivePort.get());
    screen.press(ui::Key::enter);   // its Close button
    EXPECT_EQ(GlobalServiceLink.port(), ActivePort.get());
    // TearDown destroys ActivePort, and the link would otherwise go on holding a pointer to it in
    // later tests.
    GlobalServiceLink.attachPort(nullptr);
}

TEST_F(RadioInfoWindowTest, ARadioThatDoesNotAnswerIsReportedAndNoWindowOpens) {
    struct Case {
        const char* name;
        EmulatorFault fault;
        int message;
        int resets;   // a radio that answered a command is reset
    };
    // The last number of a fault counts from zero: with 1, the first 0x23 question is answered and
    // the second rejected. That radio has answered once and so needs its reset, while the silent
    // one gets none.
    const Case cases[] = {
        {"silent", {FaultKind::silence}, 64, 0},
        {"second version rejected", {FaultKind::reject, 0x23, 1}, 68, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dispatch_testing::loadValidCodePlug();
        // Faults, the reset count and the presenter's records outlive a pass, so the first case
        // would otherwise show up in the second.
        radio.clearFaults();
        radio.addFault(c.fault);
        radio.resetCount = 0;
        presenter.boxes.clear();
        presenter.pointerImages.clear();
        choose(command_id::RadioInformation);
        EXPECT_FALSE(infoOpen());
        EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(HasSubstr(message(c.message))));
        EXPECT_EQ(radio.resetCount, c.resets);
        EXPECT_EQ(main->windowMenuCount(), 0);
        ASSERT_FALSE(presenter.pointerImages.empty());
        EXPECT_EQ(presenter.pointerImages.front(), kPointerWait);
        EXPECT_FALSE(isBusy());
    }
}

// The first flag picks message 88 or 89, the second adds 90, and the third adds 91 after 90 or
// else 92. So false, false, true gives 89 and 92, then the full stop.
TEST(ModelDescription, JoinsTheMessagesOfTheThreeFlags) {
    NumberedMessageTable table;
    struct Case {
        bool a, b, c;
        const char* text;
    };
    const Case cases[] = {
        {false, true, true, "message 89message 90message 91."},
        {false, false, true, "message 89message 92."},
        {true, false, false, "message 88."},
        {true, true, false, "message 88message 90."},
    };
    for (const Case& c : cases) EXPECT_EQ(formatModelDescription(c.a, c.b, c.c), c.text);
}

class ProgramCodePlugTest : public RadioWindowFixture {
protected:
    void SetUp() override {
        RadioWindowFixture::SetUp();
        // This leaves both of the program's copies empty, which is why the same model is loaded
        // again afterwards and given the same version 2.
        installValidCodePlug(0x0524, 2);
        dispatch_testing::loadValidCodePlug(0x0524);
        setValue(WorkingCopy, CP_VERSION_MAJOR, 2);
        updateMenuState(*main);
        WorkingCopy.refresh();
        radio.softpots[1] = EmulatorSoftpot{3, false, {{0, 0x03A5C7}}, {}};
        presenter.boxes.clear();
    }
    bool windowOpen() const { return screen.find("WFI_PRESERVE_XTAL") != nullptr; }
    // The window with a serial number typed and the crystal choice made.
    void fillIn(const std::string& serial, bool keepCrystal) {
        choose(command_id::ProgramDefaultCodePlug);
        ASSERT_TRUE(windowOpen());
        screen.type(serial);
        if (!keepCrystal) {
            screen.press(ui::Key::tab);
            screen.press(ui::Key::down);
        }
        ASSERT_EQ(screen.find("WFI_PRESERVE_XTAL")->current()->name(), keepCrystal ? "WFB_1" : "WFB_0");
    }
    // The text starts as an empty string rather than null, so a std::string can be built from it
    // even if getText sets nothing.
    std::string serialOf(const CodePlug& plug) {
        const char* text = "";
        findCommonPart(plug)->header().serialNumber().getText(text);
        return text;
    }
};

TEST_F(ProgramCodePlugTest, KeepsTheRadiosCrystalValuesAndWritesTheWholeCodePlug) {
    fillIn("4711000815", true);
    screen.click("BTN_OK");
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(valueOf(WorkingCopy, CTD_INFLECTION), 58);
    EXPECT_EQ(valueOf(WorkingCopy, CTD_HOT_TEMPERATURE), 5);
    EXPECT_EQ(valueOf(WorkingCopy, CTD_COLD_TEMPERATURE), 12);
    EXPECT_EQ(valueOf(WorkingCopy, CTD_LINEAR), 7);
    EXPECT_EQ(serialOf(WorkingCopy), "4711000815");
    // The softpot read, then the write with its own checks.
    ASSERT_FALSE(radio.received.empty());
    EXPECT_EQ(radio.received[0].opcode, 0x20);
    // The first data byte is 1, the index under which SetUp stored the softpot in the emulator.
    EXPECT_EQ(radio.received[0].data, (Bytes{0x01, 0x00}));
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(117)).Times(0));
    advance();
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(25)));
    // Comparison starts at byte 6, behind the header bytes that belong to the radio, and runs to
    // byte 965. Index 2 of the written bytes is therefore image byte 8, where the serial number
    // begins.
    const Bytes written = radio.memoryAt(3456 + 6, 960);
    const Bytes expected(WorkingCopy.image()->bytes + 6, WorkingCopy.image()->bytes + 966);
    EXPECT_EQ(written, expected);
    EXPECT_EQ(std::string(written.begin() + 2, written.begin() + 12), "4711000815");
}

TEST_F(ProgramCodePlugTest, TakingTheCodePlugsCrystalValuesReadsNoSoftpot) {
    // Taken before the window opens, to show that the code plug's own value survives.
    const std::int32_t inflection = valueOf(WorkingCopy, CTD_INFLECTION);
    fillIn("1234", false);
    screen.click("BTN_OK");
    EXPECT_EQ(valueOf(WorkingCopy, CTD_INFLECTION), inflection);
    EXPECT_EQ(serialOf(WorkingCopy), "1234");
    EXPECT_EQ(countSent(0x20), 0) << "no softpot read";
    advance();
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(25)));
}

TEST_F(ProgramCodePlugTest, ARadioThatDoesNotAnswerChangesNothingAndTheWindowStays) {
    const Bytes before = imageOf(WorkingCopy);
    // Only the softpot read goes unanswered. The image must still equal the earlier one, so the
    // typed serial number may not be stored before that read has succeeded.
    radio.addFault({FaultKind::silence, 0x20});
    fillIn("4711000815", true);
    screen.click("BTN_OK");
    EXPECT_TRUE(windowOpen());
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(HasSubstr(message(64))));
    EXPECT_EQ(imageOf(WorkingCopy), before);
    EXPECT_FALSE(isBusy());
    screen.click("BTN_CANCEL");
    EXPECT_FALSE(windowOpen());
    EXPECT_EQ(imageOf(WorkingCopy), before);
}

TEST_F(ProgramCodePlugTest, HelpShowsTheWindowsTopic) {
    choose(command_id::ProgramDefaultCodePlug);
    screen.pressAlt('h');
    EXPECT_THAT(screen.text(), HasSubstr("Writes a default code plug whole"));
    EXPECT_TRUE(windowOpen());
}

TEST_F(ProgramCodePlugTest, OpensOnlyWithEveryPartValid) {
    // One invalid part is enough: message 35 appears in place of the window.
    WorkingCopy.networkPart()->setValid(0);
    choose(command_id::ProgramDefaultCodePlug);
    EXPECT_FALSE(windowOpen());
    EXPECT_THAT(dispatch_testing::boxTexts(presenter), Contains(message(35)));
}

// The reading 0x03A5C7 is cut by hex digits: 03A is the inflection, 58, then 5 is hot, C or 12 is
// cold, and 7 is linear. No fixture runs here, so the test attaches the parts itself and clears
// the working copy when done.
TEST(CrystalValues, TakenApartFromTheSoftpotReading) {
    attachProgramCodePlugParts();
    storeCrystalValues(WorkingCopy, 0x03A5C7);
    EXPECT_EQ(valueOf(WorkingCopy, CTD_INFLECTION), 0x3A);
    EXPECT_EQ(valueOf(WorkingCopy, CTD_HOT_TEMPERATURE), 5);
    EXPECT_EQ(valueOf(WorkingCopy, CTD_COLD_TEMPERATURE), 0xC);
    EXPECT_EQ(valueOf(WorkingCopy, CTD_LINEAR), 7);
    WorkingCopy.clear();
}

}  // namespace
