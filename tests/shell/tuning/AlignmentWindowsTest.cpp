// The alignment windows against the radio emulator, with the worked figures
// of their procedures: the voltage-limit run (and its refusals), the RSSI
// levels and read-back, the battery texts by the model's flag A, the bias
// window's opening rule and live target, and the power factor's spin field.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "base/CommandValues.h"
#include "base/ProgramEvents.h"
#include "model/ModelTable.h"
#include "shell/tuning/AlignmentWindows.h"
#include "shell/tuning/TuneFields.h"
#include "tests/shell/tuning/TuningFixture.h"
#include "ui/NumberFields.h"

namespace {

using namespace tuning_testing;
using ::testing::ElementsAre;

// Drives the alignment windows by clicks and key presses, then compares what the emulated radio
// received or stored with what the window shows. A test first seeds softpots, readings or memory,
// because opening a window already talks to the radio and may be refused, in which case open()
// returns null. Where only later frames matter, the length of radio.received is noted before the
// action and used as the starting index. The line arithmetic and the spin field need no window and
// are tested directly.
constexpr std::uint8_t kMaximumPower = 100;

// The line passes through the two limit settings the run measures at, 30 and 40. Readings of 100
// and 120 give a slope of (40 - 30) / (120 - 100) = 0.5 and an offset of 30 - 0.5 * 100 = -20.
TEST(VoltageLimitFigures, TheWorkedFiguresOfTheRun) {
    VoltageLimitLine line;
    ASSERT_TRUE(voltageLimitLine(100, 120, line));
    EXPECT_DOUBLE_EQ(line.slope, 0.5);
    EXPECT_DOUBLE_EQ(line.offset, -20);
    // A setting is slope * reading + offset, cut to a whole number and held within 0 to 63. So 150
    // gives 55, 165 gives 62.5 and is stored as 62, 200 gives 80 and is held at 63, and 30 gives
    // -5 and becomes 0.
    const struct {
        std::int32_t reading;
        std::uint16_t stored;
    } settings[] = {{150, 55}, {200, 63}, {30, 0}, {166, 63}, {165, 62}};
    for (const auto& s : settings) EXPECT_EQ(voltageLimitSetting(line, s.reading), s.stored) << s.reading;

    // The arguments 200, 40 and 100 are the figures SetUp below gives the radio and the working
    // copy, so this result is also the one the full run must send to softpot 0.
    EXPECT_EQ(voltageLimitPower(200, 40, 100, 1.3), 63) << "88 is limited to 63";
    EXPECT_EQ(voltageLimitPower(100, 40, 100, 1.3), 0) << "a negative setting is 0";
    EXPECT_EQ(voltageLimitPower(150, 40, 100, 1.3), 25);

    // Readings that do not rise give no line.
    EXPECT_FALSE(voltageLimitLine(120, 120, line));
    // Equal readings would make the slope's divisor zero, and falling ones would turn the slope
    // negative, so both are refused before any setting is worked out.
    EXPECT_FALSE(voltageLimitLine(120, 100, line));
}

// Emulates a radio whose reading on softpot 19 depends on the limit currently set on softpot 6 and
// on the selected channel, which is all the run needs to measure its line and then each point.
class VoltageLimitRun : public TuningFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first: it prepares the working copy whose image byte is
        // changed next.
        TuningFixture::SetUp();
        (*WorkingCopy.image())[115] = kMaximumPower;
        for (int p = 0; p < kAlignmentPoints; ++p) {
            // The curve word holds 200 in its high byte and 40 in its low byte. Even points read
            // 150 and odd points 200, so neighbouring points end with different limits, 55 and 63.
            radio.softpots[17].stored[channelOfPoint(p)] = 200 << 8 | 40;
            readingAtPoint[channelOfPoint(p)] = p % 2 ? 200 : 150;
        }
        radio.softpots[19] = EmulatorSoftpot{};
        // The reading is worked out at the moment of the query. Limits 30 and 40 are the two
        // measuring settings and answer with atLow and atHigh; at another limit the selected
        // channel decides. A test can therefore change atHigh after SetUp and still affect the
        // run.
        radio.readings[19] = [this]() -> std::uint32_t {
            const std::uint32_t limit = radio.softpotValue(6);
            if (limit == 30) return atLow;
            if (limit == 40) return atHigh;
            return readingAtPoint[radio.selectedChannel.value_or(0)];
        };
    }
    // Programmed limits keyed by channel word. The map stays empty until something is stored,
    // since live settings are not kept here.
    std::map<std::uint16_t, std::uint32_t> storedLimits() const {
        return radio.softpots.at(6).stored;
    }
    std::uint32_t atLow = 100;
    std::uint32_t atHigh = 120;
    std::map<std::uint16_t, std::uint32_t> readingAtPoint;
};

TEST_F(VoltageLimitRun, StoresTheLimitOfEveryPointAndCloses) {
    VoltageLimitWindow* window = open<VoltageLimitWindow>(command_id::VoltageLimit);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(radio.radioMode, 0);
    EXPECT_EQ(radio.modeParameter, 0);
    const std::uint32_t startedAt = clock.now();
    screen.click("BTN_PROGRAM");
    EXPECT_FALSE(screen.windows().isManaged(window));
    EXPECT_TRUE(presenter.boxes.empty());
    // The clock is the virtual one of the line, so these eleven seconds or more cost the test no
    // real waiting.
    EXPECT_GE(clock.now() - startedAt, 11u * 1001u) << "eleven settling pauses at least";
    std::map<std::uint16_t, std::uint32_t> expected;
    for (int p = 0; p < kAlignmentPoints; ++p) expected[channelOfPoint(p)] = p % 2 ? 63 : 55;
    // Comparing whole maps also proves that no limit was stored under a channel outside the seven
    // points.
    EXPECT_EQ(storedLimits(), expected);
    EXPECT_EQ(radio.softpotValue(0), 63u) << "the power setting of 88 goes out as 63";
    EXPECT_FALSE(radio.transmitting);
}

TEST_F(VoltageLimitRun, ReadingsThatDoNotRiseStoreNothing) {
    // With atLow at 100, the first pass has equal readings and the second falling ones. The
    // refusal leaves the window open, so each pass cancels it before the next one opens.
    for (std::uint32_t high : {100u, 90u}) {
        atHigh = high;
        VoltageLimitWindow* window = open<VoltageLimitWindow>(command_id::VoltageLimit);
        ASSERT_NE(window, nullptr);
        screen.click("BTN_PROGRAM");
        EXPECT_TRUE(errorIs(9, 13)) << high;
        EXPECT_TRUE(screen.windows().isManaged(window));
        EXPECT_TRUE(storedLimits().empty());
        EXPECT_FALSE(radio.transmitting);
        screen.click("BTN_CANCEL");
    }
}

TEST_F(VoltageLimitRun, ACurveWithoutSlopeStopsTheRunWithTheTransmitterOff) {
    // A low byte of 0 leaves point 2 without a slope. The run finds this only on reaching the
    // point, so the limits already stored for points 0 and 1 stay in the radio.
    radio.softpots[17].stored[channelOfPoint(2)] = 200 << 8;
    VoltageLimitWindow* window = open<VoltageLimitWindow>(command_id::VoltageLimit);
    ASSERT_NE(window, nullptr);
    screen.click("BTN_PROGRAM");
    EXPECT_TRUE(errorIs(9, 13));
    EXPECT_EQ(storedLimits().size(), 2u) << "points 0 and 1 only";
    EXPECT_FALSE(radio.transmitting);
    EXPECT_TRUE(screen.windows().isManaged(window));
}

TEST_F(VoltageLimitRun, AFailureAtPointFourKeepsTheFirstFourAndSwitchesTheTransmitterOff) {
    VoltageLimitWindow* window = open<VoltageLimitWindow>(command_id::VoltageLimit);
    ASSERT_NE(window, nullptr);
    // Every attempt of the fifth channel selection of the run goes unanswered.
    radio.addFault({FaultKind::silence, kChannelOpcode, 4, 3});
    screen.click("BTN_PROGRAM");
    EXPECT_EQ(storedLimits().size(), 4u);
    EXPECT_TRUE(screen.windows().isManaged(window));
    ASSERT_FALSE(presenter.boxes.empty());
    // Switching the transmitter off is a further exchange after the failure, and it must not
    // replace the error recorded for the channel selection.
    EXPECT_TRUE(errorIs(5, 18)) << "the error of the failing command is the one reported";
    EXPECT_FALSE(radio.transmitting);
}

TEST_F(TuningFixture, ThePowerFactorStepsByATenthAndStopsAtItsBounds) {
    // A step that would pass a bound lands on it: 1.95 + 0.1 would be 2.05 and becomes 2. Stepping
    // down from 1 stays at 1.
    TuneRealField field(1.95, "1..2", 100, 2);
    field.information(ui::kStepUpRequest, 0);
    EXPECT_DOUBLE_EQ(field.value(), 2);
    field.setValue(1.0);
    field.information(ui::kStepDownRequest, 0);
    EXPECT_DOUBLE_EQ(field.value(), 1);
    field.setValue(1.3);
    field.information(ui::kStepUpRequest, 0);
    EXPECT_NEAR(field.value(), 1.4, 1e-9);
}

using RssiWindowTest = TuningFixture;

TEST_F(RssiWindowTest, ShowsTheCodePlugLevelsAndWhatTheRadioStored) {
    CodePlugImage& image = *WorkingCopy.image();
    image[108] = 0;
    image[109] = 7;
    image[110] = 42;
    radio.memory[3531] = 11;
    radio.memory[3532] = 22;
    radio.memory[3533] = 33;
    RssiWindow* window = open<RssiWindow>(command_id::SignalStrengthThresholds);
    ASSERT_NE(window, nullptr);
    // The window works on the channel of point 4, which is 0x0100 + 16 * 4 = 0x0140.
    EXPECT_EQ(radio.selectedChannel, channelOfPoint(4));
    // Levels are kept as positive numbers and shown negated with two digits; zero gets a space in
    // place of the minus sign.
    EXPECT_EQ(screen.find("WFD_RSSI_LEVEL_0")->text(), " 00");
    EXPECT_EQ(screen.find("WFD_RSSI_LEVEL_1")->text(), "-07");
    EXPECT_EQ(screen.find("WFD_RSSI_LEVEL_2")->text(), "-42");
    EXPECT_EQ(screen.find("WFD_RSSI_T0")->text(), "11");
    EXPECT_EQ(screen.find("WFD_RSSI_T2")->text(), "33");

    // The stored threshold is changed behind the window, so the 99 shown below can only come from
    // a fresh read after the store.
    radio.memory[3532] = 99;
    const std::size_t mark = radio.received.size();
    screen.click("BTN_STORE_1");
    ASSERT_EQ(softpotFrames(mark, kSoftpotProgram, 9).size(), 1u);
    // The program frame carries the number of the threshold, here 1, not a level.
    EXPECT_EQ(frameValue(softpotFrames(mark, kSoftpotProgram, 9)[0]), 1u);
    EXPECT_EQ(screen.find("WFD_RSSI_T1")->text(), "99");
    EXPECT_TRUE(screen.windows().isManaged(window)) << "the window stays open";
}

TEST_F(RssiWindowTest, AFailedReadBackStillReadsTheRestAndChangesNothingShown) {
    RssiWindow* window = open<RssiWindow>(command_id::SignalStrengthThresholds);
    ASSERT_NE(window, nullptr);
    const std::string shown = screen.find("WFD_RSSI_T2")->text();
    // The third threshold would be read successfully as 77, yet its old text must stay: one failed
    // read keeps the new values from being shown.
    radio.memory[3533] = 77;
    presenter.boxes.clear();
    const std::size_t mark = radio.received.size();
    // The second threshold's reads go unanswered, every attempt.
    radio.addFault({FaultKind::silence, 0x11, 1, 3});
    screen.post(ui::Event(program_event::RssiRefreshEvent));
    screen.settle();
    EXPECT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(screen.find("WFD_RSSI_T2")->text(), shown);
    // The third is asked for after the failing second.
    bool thirdAsked = false;
    for (std::size_t i = mark; i < radio.received.size(); ++i) {
        const Bytes& d = radio.received[i].data;
        // Bytes 1 to 3 of the read request hold the address, high byte first; 3533 goes out as
        // 0x00, 0x0D, 0xCD.
        if (radio.received[i].opcode == 0x11 && d.size() == 4 && (d[1] << 16 | d[2] << 8 | d[3]) == 3533) thirdAsked = true;
    }
    EXPECT_TRUE(thirdAsked);
}

// A model of the tests with flag A set; no model of the table has it.
const ModelRecord kFlagAModel{"TEST-FLAG-A", 0x0520, 1, 400'000'000, 470'000'000, 400'000'000, 470'000'000,
                              12500, 1, 5, 0, 0};
// Answers with the same record whatever model number is asked for. It is returned by reference, so
// the record has to outlive its use by the windows.
const ModelRecord& flagAModel(std::uint16_t) { return kFlagAModel; }

TEST_F(TuningFixture, TheBatteryWindowNamesItsHighThresholdByTheModelsFlagA) {
    const struct {
        AlignmentModelLookup lookup;
        const char* prompt;
        const char* high;
    } cases[] = {{nullptr, "Rx Low", "14.3"}, {&flagAModel, "Tx high", "15.0"}};
    // A null lookup selects the model table, where flag A is not set. The low threshold is 11.5 in
    // both cases; only the high one and its prompt change.
    for (const auto& c : cases) {
        setAlignmentModelLookup(c.lookup);
        BatteryThresholdWindow* window = open<BatteryThresholdWindow>(command_id::BatteryThresholds);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(screen.find("WFP_HIGH")->text(), c.prompt);
        EXPECT_EQ(screen.find("WFD_HIGH")->text(), c.high);
        EXPECT_EQ(screen.find("WFD_LOW")->text(), "11.5");
        EXPECT_EQ(radio.modeParameter, 2);
        const std::size_t mark = radio.received.size();
        screen.click("BTN_HIGH");
        screen.click("BTN_LOW");
        std::vector<std::uint32_t> sent;
        for (const LoggedFrame& f : softpotFrames(mark, kSoftpotProgram, 10)) sent.push_back(frameValue(f));
        // Both buttons program softpot 10, and the value tells them apart: 1 for the high
        // threshold, 0 for the low one.
        EXPECT_THAT(sent, ElementsAre(1u, 0u));
        EXPECT_TRUE(screen.windows().isManaged(window));
        screen.click("BTN_CANCEL");
        EXPECT_FALSE(screen.windows().isManaged(window));
    }
    // The lookup is set through a free function and outlasts the window, so it is put back for the
    // tests that follow.
    setAlignmentModelLookup(nullptr);
}

class BiasWindowTest : public TuningFixture {
protected:
    void SetUp() override {
        TuningFixture::SetUp();
        radio.softpots[18] = EmulatorSoftpot{};
        radio.softpots[19] = EmulatorSoftpot{};
        // The radio reports its stored target, whatever is set live.
        radio.readings[18] = [] { return 21u; };
    }
};

TEST_F(BiasWindowTest, AReadingBelow144RefusesToOpenAndResetsTheRadio) {
    // 143 is the highest reading that is refused; the next test opens with 144. Neither value
    // depends on a channel, so both are stored under key 0.
    radio.softpots[19].stored[0] = 143;
    EXPECT_EQ(open<BiasVoltageWindow>(command_id::BiasVoltage), nullptr);
    ASSERT_EQ(presenter.boxes.size(), 1u);
    EXPECT_EQ(presenter.boxes[0].text, "message 111");
    EXPECT_EQ(radio.resetCount, 1) << "the radio does not stay in the window's mode";
    EXPECT_FALSE(isBusy());
}

TEST_F(BiasWindowTest, OpensWithTheStoredTargetAndSetsItLive) {
    radio.softpots[19].stored[0] = 144;
    BiasVoltageWindow* window = open<BiasVoltageWindow>(command_id::BiasVoltage);
    ASSERT_NE(window, nullptr);
    // The named control is a frame around the number field, so the field itself is its first
    // child.
    auto* field = dynamic_cast<ui::IntegerField*>(screen.find("WFI_SUPPLY_CURRENT_TARGET")->firstChild());
    ASSERT_NE(field, nullptr);
    // The field starts from the reported 21 while the radio is set live to 0, so the first step
    // sends 22 and not 1.
    EXPECT_EQ(field->value(), 21);
    ASSERT_FALSE(softpotFrames(0, kSoftpotSet, 18).empty());
    EXPECT_EQ(frameValue(softpotFrames(0, kSoftpotSet, 18).back()), 0u) << "the target starts at 0 live";
    EXPECT_EQ(radio.radioMode, 9);
    EXPECT_EQ(radio.softpotValue(6), 63u);

    window->focus(*screen.find("WFI_SUPPLY_CURRENT_TARGET"));
    const std::size_t mark = radio.received.size();
    screen.press(ui::Key::up);
    EXPECT_EQ(field->value(), 22);
    ASSERT_EQ(softpotFrames(mark, kSoftpotSet, 18).size(), 1u) << "one live set per step";
    EXPECT_EQ(frameValue(softpotFrames(mark, kSoftpotSet, 18)[0]), 22u);

    screen.click("BTN_PROGRAM");
    EXPECT_EQ(radio.softpots[18].stored[0], 22u);
    EXPECT_FALSE(screen.windows().isManaged(window));
}

TEST_F(TuningFixture, AnotherRadioOpensNoAlignmentWindowAndSendsNothingButTheQuestion) {
    radio.identity.serialNumber = "0000000000";
    EXPECT_EQ(open<VoltageLimitWindow>(command_id::VoltageLimit), nullptr);
    EXPECT_EQ(open<RssiWindow>(command_id::SignalStrengthThresholds), nullptr);
    EXPECT_EQ(open<BatteryThresholdWindow>(command_id::BatteryThresholds), nullptr);
    EXPECT_EQ(open<BiasVoltageWindow>(command_id::BiasVoltage), nullptr);
    EXPECT_TRUE(errorIs(9, 29));
    // These windows compare the serial number before they change the radio's mode, so a refusal
    // needs no reset to undo anything.
    EXPECT_TRUE(framesSince(0, kModeOpcode).empty());
    EXPECT_EQ(radio.resetCount, 0);
}

}  // namespace
