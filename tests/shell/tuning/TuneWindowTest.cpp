// The tuning windows against the radio emulator: each opened, a value spun
// live, stored and the window closed with the radio reset; the transmitter
// rule, the RF power curve's check and slider, the identity check, two
// windows open at once, and the busy pointer around each exchange.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "base/CommandValues.h"
#include "model/FieldCodec.h"
#include "radio/ServiceLink.h"
#include "shell/ContextHelpWindow.h"
#include "shell/tuning/TuneTables.h"
#include "shell/tuning/TuneWindow.h"
#include "tests/shell/tuning/TuningFixture.h"
#include "ui/NumberFields.h"
#include "ui/ScrollBar.h"

namespace {

using namespace tuning_testing;
using ::testing::ElementsAre;

// Runs the tuning windows through their whole life against the emulated radio: open, spin a value
// live, store, close and reset. A table gives the steps common to ten windows one parameterized
// test, and separate tests cover the rules that only some windows have. The control values, the
// frames in radio.received and the emulator's own state are checked against each other. Order
// matters throughout: values marked for the transmitter change only while it is on, and storing is
// possible only once it is off again.
struct SpinCase {
    const char* name;
    int commandId;
    const char* slider;   // the control spun (the window's first)
    int softpotId;
    bool transmitter;     // changes only while transmitting
    int programmed;       // program frames a store sends
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of SpinCase. Failure
// messages then show the case's name instead of its raw bytes.
void PrintTo(const SpinCase& c, std::ostream* out) { *out << c.name; }

// The last column counts frames, not softpots: 7 is one value for each alignment point, and 8 is
// seven fine values plus the coarse one. The names become part of the test names, so they must be
// unique and hold no spaces.
const SpinCase kSpinCases[] = {
    {"TransmitHighPower", command_id::TransmitHighPower, "WFI_SLD_COARSE", 0, true, 8},
    {"TransmitLowPower", command_id::TransmitLowPower, "WFI_SLD_COARSE", 0, true, 8},
    {"VcoAttenuation", command_id::VcoAttenuation, "WFI_SLD_FP1L", 2, true, 7},
    {"ModulationAttenuation", command_id::ModulationAttenuation, "WFI_SLD_FP1L", 3, true, 7},
    {"ReferenceOscillator", command_id::ReferenceOscillator, "WFI_SLD_REF_OSC", 11, true, 1},
    {"ReferenceAttenuation", command_id::ReferenceAttenuation, "WFI_SLD_FP4L", 4, true, 1},
    {"SquelchAttenuation", command_id::SquelchAttenuation, "WFI_SLD_FP1L", 7, false, 7},
    {"RatedVolume", command_id::RatedVolume, "WFI_SLD_FP4L", 8, false, 1},
    {"FrontEndFilter", command_id::FrontEndFilter, "WFI_SLD_FP1L", 13, false, 7},
    {"SignallingDeviation", command_id::SignallingDeviation, "WFI_SLD_MPT", 5, true, 2},
};

// Combines the fixture with the case parameter, so each row gets a new screen, radio and working
// copy.
class EachTuneWindow : public TuningFixture, public ::testing::WithParamInterface<SpinCase> {};

TEST_P(EachTuneWindow, OpensSpinsLiveStoresAndResetsTheRadio) {
    const SpinCase& c = GetParam();
    // The coarse and fine power values share one word, so the emulator must hold two bytes for
    // this softpot. It has to be set before the window reads the radio. The other windows' own
    // softpots are not affected.
    radio.softpots[0].size = 2;  // the transmit power word
    TuneWindow* window = open<TuneWindow>(c.commandId);
    ASSERT_NE(window, nullptr) << presenter.boxes.size();
    auto* slider = screen.findAs<ui::ScrollBar>(c.slider);
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(screen.focused(), slider);
    // Only the change by one step is checked, so the test does not depend on the value the window
    // opened with.
    const int before = slider->value();

    if (c.transmitter) {
        screen.click("BTN_TRANSMIT");
        ASSERT_TRUE(window->transmitting());
        EXPECT_TRUE(radio.transmitting);
        EXPECT_FALSE(screen.find("BTN_PROGRAM")->isSelectable());
        EXPECT_EQ(screen.focused(), slider) << "the arrows move the value straight after Transmit";
    }
    // Taken after Transmit, so frames sent while switching the transmitter on are not counted as
    // part of the spin.
    const std::size_t mark = radio.received.size();
    screen.press(ui::Key::right);
    EXPECT_EQ(slider->value(), before + 1);
    const std::vector<LoggedFrame> sets = softpotFrames(mark, kSoftpotSet, c.softpotId);
    ASSERT_EQ(sets.size(), 1u) << "the spin reaches the radio at once";
    // A value may fill only one half of the word sent. For an entry in the high byte, a coarse
    // value of 1 with a fine value of 0 goes out as 0x0100, and shifting by 8 gives 1 back;
    // otherwise the low byte is compared.
    const bool highByte = window->currentEntry()->byte() == 1;
    const std::uint32_t sent = frameValue(sets[0]);
    EXPECT_EQ(highByte ? sent >> 8 : sent & 0xFF, static_cast<std::uint32_t>(slider->value()));

    // The store button cannot be selected while transmitting, so the transmitter has to go off
    // before the click below.
    if (c.transmitter) {
        screen.click("BTN_TRANSMIT");
        EXPECT_FALSE(window->transmitting());
        EXPECT_FALSE(radio.transmitting);
    }
    const int resets = radio.resetCount;
    const std::size_t beforeStore = radio.received.size();
    ASSERT_TRUE(screen.click("BTN_PROGRAM"));
    // Program frames are counted for all softpots together, so a stray store to another softpot
    // would also fail the case.
    int programmed = 0;
    for (const LoggedFrame& f : framesSince(beforeStore, kSoftpotOpcode))
        if (f.data[1] == kSoftpotProgram) ++programmed;
    EXPECT_EQ(programmed, c.programmed);
    EXPECT_FALSE(screen.windows().isManaged(window)) << "a successful store closes the window";
    EXPECT_EQ(radio.resetCount, resets + 1);
    // The reset must be the very last frame; anything sent after it would reach a radio that has
    // already left the tuning mode.
    EXPECT_EQ(radio.received.back().opcode, kResetOpcode);
    EXPECT_EQ(line.written.empty(), false);
    EXPECT_FALSE(isBusy());
}

INSTANTIATE_TEST_SUITE_P(Windows, EachTuneWindow, ::testing::ValuesIn(kSpinCases),
                         [](const ::testing::TestParamInfo<SpinCase>& info) { return std::string(info.param.name); });

using TuneWindowTest = TuningFixture;

// A step made while receiving is taken back in both the slider and its number field, and nothing
// is sent, so the screen keeps showing what the radio holds.
TEST_F(TuneWindowTest, ATransmitterValueChangedWhileReceivingSnapsBack) {
    TuneWindow* window = open<TuneWindow>(command_id::VcoAttenuation);
    ASSERT_NE(window, nullptr);
    auto* slider = screen.findAs<ui::ScrollBar>("WFI_SLD_FP1L");
    auto* number = screen.findAs<ui::IntegerField>("WFI_INT_FP1L");
    const std::size_t mark = radio.received.size();
    screen.press(ui::Key::right);
    EXPECT_EQ(slider->value(), 0);
    EXPECT_EQ(number->value(), 0);
    EXPECT_TRUE(softpotFrames(mark, kSoftpotSet, 2).empty());
}

TEST_F(TuneWindowTest, AValueOutsideTheLimitsIsRefusedAndTheStoredOneShown) {
    TuneWindow* window = open<TuneWindow>(command_id::SquelchAttenuation);
    ASSERT_NE(window, nullptr);
    auto* number = screen.findAs<ui::IntegerField>("WFI_INT_FP2L");
    window->focus(*number);
    const std::size_t mark = radio.received.size();
    // 64 is one above the upper limit of 63. The refusal puts the stored 0 back and sends nothing,
    // so the radio never sees the bad value.
    screen.type("64");
    screen.press(ui::Key::enter);
    EXPECT_TRUE(errorIs(9, 13));
    EXPECT_EQ(number->value(), 0);
    EXPECT_TRUE(softpotFrames(mark, kSoftpotSet, 7).empty());
    // The backspaces clear the value that was put back before 63 is typed. Accepting it moves the
    // slider as well and sends a single frame.
    screen.type("\b\b\b63");
    screen.press(ui::Key::enter);
    EXPECT_EQ(screen.findAs<ui::ScrollBar>("WFI_SLD_FP2L")->value(), 63);
    ASSERT_EQ(softpotFrames(mark, kSoftpotSet, 7).size(), 1u);
    // FP2L belongs to point 1, so the radio must be on channel 0x0110 for the value to apply
    // there.
    EXPECT_EQ(radio.selectedChannel, channelOfPoint(1));
}

TEST_F(TuneWindowTest, TheRfPowerSliderMovesInTheSoftpotsUnitWithinItsRange) {
    // Each point gets a curve word with 40 in the high byte and 10 in the low byte, which the
    // window turns into the two powers 2.31 and 3.31.
    for (int p = 0; p < kAlignmentPoints; ++p) radio.softpots[17].stored[channelOfPoint(p)] = 40 << 8 | 10;
    TuneWindow* window = open<TuneWindow>(command_id::RfPowerTuning);
    ASSERT_NE(window, nullptr);
    auto* low = screen.findAs<ui::ScrollBar>("WFI_SLD_FP1L");
    auto* high = screen.findAs<ui::ScrollBar>("WFI_SLD_FP1H");
    // Sliders hold whole numbers, so powers are scaled by 100: 2.31 becomes 231 and the upper
    // bound of 35.00 becomes 3500.
    EXPECT_EQ(low->value(), 231);
    EXPECT_EQ(high->value(), 331);
    EXPECT_EQ(low->range().minimum, 0);
    EXPECT_EQ(low->range().maximum, 3500);
    EXPECT_DOUBLE_EQ(screen.findAs<ui::RealField>("WFI_REA_FP1L")->value(), 2.31);
    EXPECT_EQ(screen.find("WFP_MAX")->text(), "35.00");
}

TEST_F(TuneWindowTest, RfPowerSelectsTheMeasuringPowerOfTheEndChosen) {
    for (int p = 0; p < kAlignmentPoints; ++p) radio.softpots[17].stored[channelOfPoint(p)] = 40 << 8 | 10;
    TuneWindow* window = open<TuneWindow>(command_id::RfPowerTuning);
    ASSERT_NE(window, nullptr);
    std::size_t mark = radio.received.size();
    // Both ends of a point share its channel, but each is measured at its own power. Moving the
    // focus from H to L must therefore send a new value to softpot 0, 18 for the high end and 48
    // for the low end.
    window->focus(*screen.find("WFI_SLD_FP3H"));
    screen.settle();
    ASSERT_THAT(softpotFrames(mark, kSoftpotSet, 0), ::testing::SizeIs(1));
    EXPECT_EQ(frameValue(softpotFrames(mark, kSoftpotSet, 0)[0]), 18u);
    mark = radio.received.size();
    window->focus(*screen.find("WFI_SLD_FP3L"));
    screen.settle();
    ASSERT_THAT(softpotFrames(mark, kSoftpotSet, 0), ::testing::SizeIs(1));
    EXPECT_EQ(frameValue(softpotFrames(mark, kSoftpotSet, 0)[0]), 48u);

    // Transmitting, the low end is spun in hundredths and stored with the curve's law.
    screen.click("BTN_TRANSMIT");
    ASSERT_TRUE(window->transmitting());
    EXPECT_EQ(radio.softpotValue(6), 63u);
    window->focus(*screen.find("WFI_SLD_FP3L"));
    screen.press(ui::Key::right);
    // One slider step is one hundredth, so 231 becomes 232 and the real field beside it follows
    // with 2.32.
    EXPECT_DOUBLE_EQ(screen.findAs<ui::RealField>("WFI_REA_FP3L")->value(), 2.32);
    screen.click("BTN_TRANSMIT");
    mark = radio.received.size();
    screen.click("BTN_PROGRAM");
    EXPECT_EQ(softpotFrames(mark, kSoftpotProgram, 17).size(), 14u) << "each point's L and H field";
    EXPECT_FALSE(screen.windows().isManaged(window));
}

TEST_F(TuneWindowTest, RfPowerRefusesToStoreAPointWhoseLowEndIsNotBelowItsHighEnd) {
    for (int p = 0; p < kAlignmentPoints; ++p) radio.softpots[17].stored[channelOfPoint(p)] = 40 << 8 | 10;
    // One bad point out of seven is enough. With a low byte of 0 the curve has no spread, and its
    // low end equals its high end.
    radio.softpots[17].stored[channelOfPoint(5)] = 40 << 8;  // lo 0: L = H
    TuneWindow* window = open<TuneWindow>(command_id::RfPowerTuning);
    ASSERT_NE(window, nullptr);
    const std::size_t mark = radio.received.size();
    screen.click("BTN_PROGRAM");
    EXPECT_TRUE(errorIs(9, 13));
    // The check covers the points before the first frame goes out, so the good points ahead of
    // point 5 are not stored either.
    EXPECT_TRUE(softpotFrames(mark, kSoftpotProgram, 17).empty());
    // The window closes after this refusal, unlike the voltage limit window, which stays open.
    EXPECT_FALSE(screen.windows().isManaged(window));
}

TEST_F(TuneWindowTest, AnotherRadioIsRefusedAndTheRadioResetAfterTheReadsOfTheOpening) {
    radio.identity.serialNumber = "9999999999";
    EXPECT_EQ(open<TuneWindow>(command_id::VcoAttenuation), nullptr);
    EXPECT_TRUE(errorIs(9, 29));
    // Here the mode is set before the serial numbers are compared, so a refused opening has to
    // reset the radio. The alignment windows check first and send no mode frame.
    EXPECT_FALSE(framesSince(0, kModeOpcode).empty()) << "the opening put the radio in the window's mode";
    EXPECT_EQ(radio.resetCount, 1);
    EXPECT_EQ(radio.received.back().opcode, kResetOpcode);
}

TEST_F(TuneWindowTest, ClosingWhileTransmittingSwitchesTheTransmitterOffBeforeTheReset) {
    TuneWindow* window = open<TuneWindow>(command_id::VcoAttenuation);
    ASSERT_NE(window, nullptr);
    screen.click("BTN_TRANSMIT");
    ASSERT_TRUE(radio.transmitting);
    const std::size_t mark = radio.received.size();
    screen.post(ui::Event(ui::event::close));
    screen.settle();
    EXPECT_FALSE(screen.windows().isManaged(window));
    std::vector<std::uint8_t> opcodes;
    for (std::size_t i = mark; i < radio.received.size(); ++i) opcodes.push_back(radio.received[i].opcode);
    // Exactly two frames in this order: the transmit command with data 0 switches the transmitter
    // off, then the reset follows. The exact match also shows that closing stores nothing.
    EXPECT_THAT(opcodes, ElementsAre(kTransmitOpcode, kResetOpcode));
    EXPECT_EQ(radio.received[mark].data, Bytes{0});
}

TEST_F(TuneWindowTest, AFixedCoarseModelKeepsItsCoarseValueUntouched) {
    // The model number decides whether the coarse value is locked, so it must be in the working
    // copy before the window opens.
    findFieldCodec(WorkingCopy, MODEL_NUMBER_IDENTIFIER)->setValue(0x042C);
    radio.softpots[0].size = 2;
    TuneWindow* window = open<TuneWindow>(command_id::TransmitHighPower);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->coarseLocked());
    EXPECT_FALSE(screen.find("WFI_SLD_COARSE")->isSelectable());
    EXPECT_FALSE(screen.find("WFI_INT_COARSE")->isSelectable());
    // Switching the transmitter on and off makes other controls selectable again; the locked
    // coarse controls must not come back with them.
    screen.click("BTN_TRANSMIT");
    screen.click("BTN_TRANSMIT");
    EXPECT_TRUE(screen.find("BTN_PROGRAM")->isSelectable());
    EXPECT_FALSE(screen.find("WFI_SLD_COARSE")->isSelectable());
    const std::size_t mark = radio.received.size();
    screen.click("BTN_PROGRAM");
    // The same window sends 8 program frames for a model without the lock; the coarse frame is the
    // one left out.
    EXPECT_EQ(softpotFrames(mark, kSoftpotProgram, 0).size(), 7u) << "the fine values only";
}

TEST_F(TuneWindowTest, WhileTransmittingOnlyTheCurrentPointCanBeSelected) {
    TuneWindow* window = open<TuneWindow>(command_id::ModulationAttenuation);
    ASSERT_NE(window, nullptr);
    screen.click("BTN_TRANSMIT");
    // The slider and number field of the point being transmitted stay usable. Moving to another
    // point would need a channel change, so the others are blocked until the transmitter is off,
    // and so is Cancel.
    EXPECT_TRUE(screen.find("WFI_SLD_FP1L")->isSelectable());
    EXPECT_TRUE(screen.find("WFI_INT_FP1L")->isSelectable());
    EXPECT_FALSE(screen.find("WFI_SLD_FP2L")->isSelectable());
    EXPECT_FALSE(screen.find("BTN_CANCEL")->isSelectable());
    EXPECT_EQ(screen.find("WFP_TX")->text(), "message 100");
    screen.click("BTN_TRANSMIT");
    EXPECT_TRUE(screen.find("WFI_SLD_FP2L")->isSelectable());
    EXPECT_EQ(screen.find("WFP_TX")->text(), "message 101");
}

TEST_F(TuneWindowTest, TwoOpenWindowsKeepTheirOwnEntries) {
    TuneWindow* squelch = open<TuneWindow>(command_id::SquelchAttenuation);
    TuneWindow* filter = open<TuneWindow>(command_id::FrontEndFilter);
    ASSERT_NE(squelch, nullptr);
    ASSERT_NE(filter, nullptr);
    // Both windows have a control named FP1L, for softpot 7 in one and softpot 13 in the other.
    // The entries must belong to the window; a shared table would make one window drive the
    // other's slider.
    const TuneFieldEntry* squelchEntry = squelch->entryNamed("FP1L");
    const TuneFieldEntry* filterEntry = filter->entryNamed("FP1L");
    ASSERT_NE(squelchEntry, nullptr);
    ASSERT_NE(filterEntry, nullptr);
    EXPECT_NE(squelchEntry, filterEntry);
    EXPECT_NE(squelchEntry->slider, filterEntry->slider);
    // Only the filter window is closed, and its entries go with it. The squelch entry found
    // earlier must remain valid, as it is used again below.
    filter->closeWindow();
    screen.settle();
    ASSERT_FALSE(screen.windows().isManaged(filter));
    // The squelch window still works on its own controls and the port after the other went.
    const std::size_t mark = radio.received.size();
    squelch->focus(*squelchEntry->slider);
    screen.press(ui::Key::right);
    EXPECT_EQ(squelchEntry->slider->value(), 1);
    EXPECT_EQ(softpotFrames(mark, kSoftpotSet, 7).size(), 1u);
}

TEST_F(TuneWindowTest, EveryExchangeOfASpinIsUnderTheBusyPointer) {
    TuneWindow* window = open<TuneWindow>(command_id::SquelchAttenuation);
    ASSERT_NE(window, nullptr);
    // Cleared after the opening, which has exchanges of its own. The exact match then means one
    // wait and one return to normal for the whole spin, with the pointer not left busy.
    presenter.pointerImages.clear();
    screen.press(ui::Key::right);
    EXPECT_THAT(presenter.pointerImages, ElementsAre(kPointerWait, kPointerNormal));
}

// The wire is paced at 9600 baud (a byte in 1.04 ms, taken as 1 ms on the
// virtual line); the spin's set frame must be on the wire within one frame
// time of the key, with the work before it a small part of that.
TEST_F(TuneWindowTest, ALiveSpinReachesTheRadioWithinOneFrameTime) {
    TuneWindow* window = open<TuneWindow>(command_id::SquelchAttenuation);
    ASSERT_NE(window, nullptr);
    const std::size_t writtenBefore = line.written.size();
    const std::uint32_t keyAt = clock.now();
    const auto wallBefore = std::chrono::steady_clock::now();
    screen.press(ui::Key::right);
    const auto wall = std::chrono::steady_clock::now() - wallBefore;
    // Searched from index 0, so this also shows that the opening sent no live set to softpot 7.
    // The key's frame is the only one.
    const std::vector<LoggedFrame> sets = softpotFrames(0, kSoftpotSet, 7);
    ASSERT_EQ(sets.size(), 1u);
    const std::size_t frameBytes = radio.rawReceived.back().size();
    // The frame's bytes are the first the key made the workstation write.
    ASSERT_GE(line.written.size(), writtenBefore + frameBytes);
    // One byte counts as one millisecond on the virtual line, so the byte count is also the frame
    // time.
    const std::uint32_t frameTimeMs = static_cast<std::uint32_t>(frameBytes);
    const double wallMs = std::chrono::duration<double, std::milli>(wall).count();
    std::printf("live spin: %zu-byte frame, %.3f ms of work from key to the end of the exchange\n", frameBytes, wallMs);
    // Two clocks are checked. The virtual one covers the exchange: a frame of 10 bytes would be
    // allowed 10 + 42 + 100 = 152 ms. The real one covers the program's own work, which for the
    // same frame must stay below 10.4 ms.
    EXPECT_LE(clock.now() - keyAt, frameTimeMs + 2 * 21 + 100u) << "frame, acknowledgement and the softpot pause";
    EXPECT_LT(wallMs, 1.04 * frameTimeMs);
}

TEST(TuneFieldLookup, FindsRowsByTheSuffixAfterTheFirstEightCharacters) {
    // The digit in a name gives the point counted from 0, and L or H gives byte 0 or 1, so FP3L is
    // point 2, byte 0. The default record is returned for an eighth point, a name with nothing
    // after its first eight characters, an unknown prefix such as WFX, and lower case.
    struct Case {
        const char* name;
        const char* row;  // "" for the default record
        int point;
        int byte;
    } cases[] = {
        {"WFI_INT_FP3L", "FP3L", 2, 0}, {"WFI_SLD_FP7H", "FP7H", 6, 1}, {"WFP_PRT_FP1L", "FP1L", 0, 0},
        {"WFI_SLD_COARSE", "COARSE", 3, 1}, {"WFI_REA_REF_OSC", "REF_OSC", 6, 0}, {"WFI_INT_DTMF", "DTMF", 6, 0},
        {"WFI_INT_FP8L", "", 0, 0}, {"WFI_FP1L", "", 0, 0}, {"BTN_PROGRAM", "", 0, 0}, {"WFX_INT_FP1L", "", 0, 0},
        {"WFI_INT_fp1l", "", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TuneFieldRow& row = findTuneField(c.name);
        EXPECT_STREQ(row.name, c.row);
        EXPECT_EQ(row.point, c.point);
        EXPECT_EQ(row.byte, c.byte);
    }
    // An unknown command yields a record with command 0 rather than a failure, so callers can test
    // for it.
    EXPECT_EQ(findTuneDescriptor(12345).commandId, 0);
    // This scale is the factor between the powers shown and the slider's whole numbers, as in 2.31
    // and 231.
    EXPECT_EQ(findTuneDescriptor(command_id::RfPowerTuning).scale, 100);
}

}  // namespace

namespace {

TEST_F(TuneWindowTest, TheHelpButtonShowsTheWindowsTopic) {
    ASSERT_NE(open<TuneWindow>(command_id::SquelchAttenuation), nullptr);
    screen.click("BTN_HELP");
    // The help window must be the front one; the cast gives null if the tuning window is still in
    // front.
    EXPECT_NE(dynamic_cast<ContextHelpWindow*>(screen.windows().front()), nullptr);
}

}  // namespace
