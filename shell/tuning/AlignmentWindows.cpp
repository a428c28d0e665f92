/*
 * Runs four alignment procedures on a connected radio through the shared service link. Each
 * constructor first needs commonStart to succeed, then puts the radio into the mode of its
 * procedure; a failure marks the window load-failed. Button events set, measure and program
 * softpots, and a button that stores checks the radio's identity again first. The service link's
 * calls return zero on failure and leave the error for reportError, so steps are chained and stop
 * at the first one that fails.
 */
#include "shell/tuning/AlignmentWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "base/CommandValues.h"
#include "base/Messages.h"
#include "base/ProgramEvents.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "platform/MillisecondClock.h"
#include "radio/MemoryLink.h"
#include "radio/RadioImage.h"
#include "radio/SerialPort.h"
#include "radio/ServiceLink.h"
#include "radio/Softpot.h"
#include "shell/forms/ProgramEventPost.h"
#include "shell/radio/RadioSession.h"
#include "shell/tuning/TuneFields.h"
#include "ui/Application.h"

namespace {

constexpr const char* kModule = "c_tune2";
constexpr int kMissingPowerFactorLine = 190;
// These run parallel to the control names in the RSSI methods: one index picks both the control
// and the number passed for it.
constexpr int kMissingLevelLines[] = {470, 476, 482};
constexpr int kMissingStoredLines[] = {566, 571, 576};
constexpr int kMissingHighPromptLine = 672;
constexpr int kMissingHighLine = 677;
constexpr int kMissingLowLine = 681;
constexpr int kMissingTargetLine = 753;
constexpr int kMissingTargetAtStoreLine = 866;

constexpr int kBiasTooLowMessage = 111;
constexpr int kReadingCategory = 9;
constexpr int kReadingOutOfRangeCode = 13;

// Softpots of the procedures.
constexpr std::uint8_t kPowerSetting = 0;
constexpr std::uint8_t kVoltageLimit = 6;
constexpr std::uint8_t kRssiThresholdStore = 9;
constexpr std::uint8_t kBatteryThresholdStore = 10;
constexpr std::uint8_t kRfPowerCurve = 17;
constexpr std::uint8_t kSupplyCurrentTarget = 18;
constexpr std::uint8_t kMeter = 19;

// Settings run from 0 to this value. It bounds the computed settings and also serves as the fully
// raised voltage limit.
constexpr std::uint16_t kLargestSetting = 63;
// Time in milliseconds between a change in the radio and the reading that depends on it.
constexpr std::uint32_t kSettlingMs = 1001;
constexpr std::uint32_t kRssiSettlingMs = 251;
constexpr std::uint32_t kBiasSettlingMs = 501;
// Lower readings end the start of the bias window; 144 itself still passes.
constexpr std::int32_t kLowestBiasReading = 144;

constexpr int kShownPoint = 3;
constexpr int kRssiPoint = 4;
constexpr std::uint16_t kMaximumPowerByte = 115;
constexpr std::uint16_t kRssiLevelByte = 108;
// The image offsets of RSSI_THRESHOLD_L0..L2, where the radio stores the thresholds.
constexpr std::uint16_t kRssiThresholdOffsets[] = {75, 76, 77};

// This is never null, because setAlignmentModelLookup puts the default back when it is given null.
AlignmentModelLookup gModelLookup = &findModelByCode;

}  // namespace

namespace {

// Without an image the byte reads as 0, and callers use that like any stored value.
std::uint8_t workingByte(std::uint16_t offset) {
    const CodePlugImage* image = WorkingCopy.image();
    return image ? (*image)[offset] : 0;
}

std::uint16_t workingModelCode() {
    std::int32_t code = 0;
    if (FieldCodec* codec = findFieldCodec(WorkingCopy, MODEL_NUMBER_IDENTIFIER)) codec->getValue(code);
    return static_cast<std::uint16_t>(code);
}

int selectPointChannel(int point) {
    // The top bit becomes the first argument and the low 15 bits the second: 0x8005 selects with 1
    // and 5, 0x0005 with 0 and 5.
    const std::uint16_t word = alignmentChannelWord(point);
    return GlobalServiceLink.selectChannel(word & 0x8000 ? 1 : 0, static_cast<std::uint16_t>(word & 0x7FFF));
}

int readMeter(std::int32_t& value) { return GlobalServiceLink.readSoftpot(kMeter, 1, value); }

// Switches the transmitter off after a failed run, keeping the run's error.
void transmitterOffKeepingError() {
    // Switching off is a command too and may replace LastError. Saving the record lets the caller
    // report why the run failed.
    const ErrorRecord failure = LastError;
    GlobalServiceLink.setTransmit(false);
    LastError = failure;
}

// The common start of the four windows: the data file's window and the
// identity of the radio; 1 when the window's own steps may follow.
int commonStart(TuneWindowBase& window) {
    // On 0 the constructor has to return at once, before it touches fields or sends its own
    // commands. A form that did not load is not reported again here.
    if (window.loadFailed()) return 0;
    if (!checkRadioIdentity()) {
        reportError();
        window.setLoadFailed(true);
        return 0;
    }
    return 1;
}

}  // namespace

void setAlignmentModelLookup(AlignmentModelLookup lookup) { gModelLookup = lookup ? lookup : &findModelByCode; }

// Puts a line through the two measured points, giving the setting as a function of the reading.
// Readings of 100 at 30 and 150 at 40 give a slope of 10 / 50 = 0.2 and an offset of 40 - 30 = 10.
// Equal readings would divide by zero and falling ones would turn the line round, so both return 0
// and leave line untouched.
int voltageLimitLine(std::int32_t readingAt30, std::int32_t readingAt40, VoltageLimitLine& line) {
    if (readingAt40 <= readingAt30) return 0;
    line.slope = 10.0 / (readingAt40 - readingAt30);
    line.offset = 40 - line.slope * readingAt40;
    return 1;
}

std::uint16_t voltageLimitSetting(const VoltageLimitLine& line, std::int32_t reading) {
    // The fraction is cut off: with slope 0.2 and offset 10, a reading of 123 gives 34.6 and so
    // 34. The clamp comes before the cast, since a negative result does not fit the unsigned type.
    const double w = std::trunc(reading * line.slope + line.offset);
    return static_cast<std::uint16_t>(std::clamp(w, 0.0, static_cast<double>(kLargestSetting)));
}

std::uint16_t voltageLimitPower(int hi, int lo, int maximumPower, double powerFactor) {
    // Adding 0.5 before the cut rounds positive results to the nearest whole number. With hi 200,
    // lo 100, maximum power 100 and factor 1.3 the result is (200 - 130) / 100 * 50 = 35. The
    // caller must rule out a lo of 0, as measurePoint does.
    const double u = std::trunc((hi - maximumPower * powerFactor) / lo * 50 + 0.5);
    return static_cast<std::uint16_t>(std::clamp(u, 0.0, static_cast<double>(kLargestSetting)));
}

// --- Voltage limit -------------------------------------------------------

VoltageLimitWindow::VoltageLimitWindow(int commandId) : TuneWindowBase(commandId) {
    BusyScope busy;
    if (!commonStart(*this)) return;
    if (!replaceWithSpinControl(*this, "WFI_POWER_FACTOR", std::make_unique<TuneRealField>(1.3, "1..2", 100, 2)))
        fatalError(kModule, kMissingPowerFactorLine);
    radioCommandsSent();
    if (!GlobalServiceLink.setRadioMode(0, 0)) {
        reportError();
        setLoadFailed(true);
    }
}

int VoltageLimitWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

int VoltageLimitWindow::event(const ui::Event& e) {
    if (e.type == ui::event::show) {
        showTransmitState(false, alignmentFrequency(kShownPoint));
    } else if (e.type == button_value::Program) {
        // The spin control stands in the place of the named control, and the field with the value
        // is its first child.
        auto* factor = dynamic_cast<ui::RealField*>(find("WFI_POWER_FACTOR") ? find("WFI_POWER_FACTOR")->firstChild() : nullptr);
        if (!factor) fatalError(kModule, kMissingPowerFactorLine);
        BusyScope busy;
        // The window may have been open for a while, so the identity is checked again before
        // anything is measured or stored.
        if (!checkRadioIdentity()) {
            closeWindow();
            reportError();
        } else if (run(factor->value())) {
            closeWindow();
        } else {
            // A failed run can leave the transmitter on, so it is switched off before the message.
            // The window stays open for another try.
            transmitterOffKeepingError();
            reportError();
        }
    } else if (e.type == button_value::Cancel) {
        closeWindow();
    }
    return TuneWindowBase::event(e);
}

int VoltageLimitWindow::run(double powerFactor) {
    const int maximumPower = workingByte(kMaximumPowerByte);
    std::int32_t atLow = 0, atHigh = 0;
    // The first phase reads the meter at voltage limits 30 and 40 to get the line. The second
    // phase, in another mode, applies that line to every alignment point.
    if (!GlobalServiceLink.setRadioMode(9, 2)) return 0;
    pauseMilliseconds(kSettlingMs);
    if (!GlobalServiceLink.setSoftpot(kPowerSetting, 1, 0) || !GlobalServiceLink.setSoftpot(kVoltageLimit, 1, 30))
        return 0;
    pauseMilliseconds(kSettlingMs);
    if (!readMeter(atLow) || !GlobalServiceLink.setSoftpot(kVoltageLimit, 1, 40)) return 0;
    pauseMilliseconds(kSettlingMs);
    if (!readMeter(atHigh)) return 0;
    VoltageLimitLine line;
    // Readings that do not rise with the limit give no line: nothing is stored.
    if (!voltageLimitLine(atLow, atHigh, line)) {
        setError(kReadingCategory, kReadingOutOfRangeCode);
        return 0;
    }
    if (!GlobalServiceLink.setRadioMode(0, 1)) return 0;
    pauseMilliseconds(kSettlingMs);
    // The first failing point ends the run. Points before it keep the settings already programmed,
    // since nothing is rolled back.
    for (int point = 0; point < kAlignmentPoints; ++point)
        if (!measurePoint(point, line, maximumPower, powerFactor)) return 0;
    return 1;
}

int VoltageLimitWindow::measurePoint(int point, const VoltageLimitLine& line, int maximumPower, double powerFactor) {
    std::int32_t curve = 0, reading = 0;
    // The limit goes to its largest setting first, so that a lower one left from an earlier step
    // does not bound this measurement.
    if (!selectPointChannel(point) || !GlobalServiceLink.setTransmit(true) ||
        !GlobalServiceLink.setSoftpot(kVoltageLimit, 1, kLargestSetting) ||
        !GlobalServiceLink.readSoftpot(kRfPowerCurve, 2, curve))
        return 0;
    // One two-byte reading carries both values: 0xC864 gives hi 200 and lo 100.
    const int hi = (curve >> 8) & 0xFF;
    const int lo = curve & 0xFF;
    // A curve without slope gives no power setting: the point is not stored.
    if (lo == 0) {
        setError(kReadingCategory, kReadingOutOfRangeCode);
        return 0;
    }
    if (!GlobalServiceLink.setSoftpot(kPowerSetting, 1, voltageLimitPower(hi, lo, maximumPower, powerFactor))) return 0;
    pauseMilliseconds(kSettlingMs);
    if (!readMeter(reading)) return 0;
    // The transmitter goes off here only once the setting is programmed. After any earlier failure
    // it stays on until event switches it off.
    return GlobalServiceLink.programSoftpot(kVoltageLimit, 1, voltageLimitSetting(line, reading)) &&
           GlobalServiceLink.setTransmit(false);
}

// --- Signal strength thresholds -----------------------------------------

RssiWindow::RssiWindow(int commandId) : TuneWindowBase(commandId) {
    BusyScope busy;
    if (!commonStart(*this)) return;
    radioCommandsSent();
    // The channel is selected once and serves as long as the window is open; no other method of
    // this class changes it.
    if (!GlobalServiceLink.setRadioMode(0, 1) || !selectPointChannel(kRssiPoint)) {
        reportError();
        setLoadFailed(true);
    }
}

int RssiWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

void RssiWindow::showCodePlugLevels() {
    static constexpr const char* kLevels[] = {"WFD_RSSI_LEVEL_0", "WFD_RSSI_LEVEL_1", "WFD_RSSI_LEVEL_2"};
    for (int n = 0; n < 3; ++n) {
        const long level = workingByte(static_cast<std::uint16_t>(kRssiLevelByte + n));
        char text[16];
        // Levels are kept without their sign and shown with at least two digits: 7 becomes "-07"
        // and 115 becomes "-115". Zero gets a blank in place of the minus.
        std::snprintf(text, sizeof text, "%c%2.2ld", level == 0 ? ' ' : '-', level);
        setShownText(kLevels[n], text, kModule, kMissingLevelLines[n]);
    }
}

void RssiWindow::refreshStoredThresholds() {
    BusyScope busy;
    // A threshold may have been programmed just before, so the radio gets time to finish before
    // its memory is read back.
    pauseMilliseconds(kRssiSettlingMs);
    GlobalMemoryLink.attachPort(ActivePort.get());
    std::uint8_t stored[3] = {};
    bool failed = false;
    for (int n = 0; n < 3; ++n) {
        // Each is read even after a failure, so that one report covers all three.
        if (GlobalMemoryLink.seek(static_cast<std::int32_t>(ImageRadioAddress + kRssiThresholdOffsets[n])) != 0 ||
            GlobalMemoryLink.read(&stored[n], 1) != 1)
            failed = true;
    }
    // The port is released before either outcome is handled, so the memory link does not hold it
    // while a message is up.
    GlobalMemoryLink.attachPort(nullptr);
    // One failed read leaves all three shown values as they were, so old and new ones are not
    // mixed.
    if (failed) {
        reportError();
        return;
    }
    static constexpr const char* kStored[] = {"WFD_RSSI_T0", "WFD_RSSI_T1", "WFD_RSSI_T2"};
    for (int n = 0; n < 3; ++n) setShownText(kStored[n], std::to_string(stored[n]), kModule, kMissingStoredLines[n]);
}

void RssiWindow::storeThreshold(int threshold) {
    BusyScope busy;
    if (!checkRadioIdentity()) {
        reportError();
        closeWindow();
    } else if (GlobalServiceLink.programSoftpot(kRssiThresholdStore, 1, static_cast<std::uint16_t>(threshold))) {
        // Posting the refresh instead of calling it lets this event and its busy scope end first.
        postProgramEvent(program_event::RssiRefreshEvent, 0, this);
    } else {
        reportError();
    }
}

int RssiWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show:
        showCodePlugLevels();
        // The radio receives on the point's channel while the window is open.
        showTransmitState(false, alignmentFrequency(kRssiPoint));
        postProgramEvent(program_event::RssiRefreshEvent, 0, this);
        break;
    case button_value::StoreRssiThreshold0:
    case button_value::StoreRssiThreshold1:
    case button_value::StoreRssiThreshold2:
        // This relies on the three button values being consecutive; the difference is the
        // threshold's number, 0 to 2.
        storeThreshold(e.type - button_value::StoreRssiThreshold0);
        break;
    case program_event::RssiRefreshEvent:
        refreshStoredThresholds();
        break;
    case button_value::Cancel:
        closeWindow();
        break;
    default:
        break;
    }
    return TuneWindowBase::event(e);
}

// --- Battery thresholds --------------------------------------------------

BatteryThresholdWindow::BatteryThresholdWindow(int commandId) : TuneWindowBase(commandId) {
    BusyScope busy;
    if (!commonStart(*this)) return;
    radioCommandsSent();
    if (!GlobalServiceLink.setRadioMode(0, 2)) {
        reportError();
        setLoadFailed(true);
    }
}

int BatteryThresholdWindow::fieldCallback(ui::Object&, const ui::Event&, int) { return 0; }

void BatteryThresholdWindow::store(std::uint16_t which) {
    BusyScope busy;
    if (!checkRadioIdentity()) {
        reportError();
        closeWindow();
    } else if (!GlobalServiceLink.programSoftpot(kBatteryThresholdStore, 1, which)) {
        reportError();
    }
}

int BatteryThresholdWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show:
        // The model is looked up at each show, so the texts follow the working copy. The flag
        // changes only what is displayed, while the store commands are the same for both kinds of
        // model.
        flagA_ = gModelLookup(workingModelCode()).flagA != 0;
        setShownText("WFP_HIGH", flagA_ ? "Tx high" : "Rx Low", kModule, kMissingHighPromptLine);
        setShownText("WFD_HIGH", flagA_ ? "15.0" : "14.3", kModule, kMissingHighLine);
        setShownText("WFD_LOW", "11.5", kModule, kMissingLowLine);
        showTransmitState(false, alignmentFrequency(kShownPoint));
        break;
    case button_value::StoreHighBattery:
        store(1);
        break;
    case button_value::StoreLowBattery:
        store(0);
        break;
    case button_value::Cancel:
        closeWindow();
        break;
    default:
        break;
    }
    return TuneWindowBase::event(e);
}

// --- Bias voltage --------------------------------------------------------

BiasVoltageWindow::BiasVoltageWindow(int commandId) : TuneWindowBase(commandId) {
    BusyScope busy;
    if (!commonStart(*this)) return;
    // The field must be in place before start runs, because start writes the stored target into
    // it.
    if (!replaceWithSpinControl(*this, "WFI_SUPPLY_CURRENT_TARGET", std::make_unique<TuneIntegerField>(0, "0..63")))
        fatalError(kModule, kMissingTargetLine);
    setLoadFailed(!start());
    // The handler is called directly and sets the radio's target to 0, while the field keeps the
    // value that start has read.
    if (!loadFailed()) event(ui::Event(button_value::ClearSupplyTarget));
}

int BiasVoltageWindow::start() {
    radioCommandsSent();
    const bool set = GlobalServiceLink.setRadioMode(9, 1) && GlobalServiceLink.setSoftpot(kSupplyCurrentTarget, 1, 0) &&
                     GlobalServiceLink.setSoftpot(kVoltageLimit, 1, kLargestSetting) &&
                     GlobalServiceLink.setSoftpot(kPowerSetting, 1, 0);
    if (!set) reportError();
    // The meter is read only after the new settings have had time to take effect.
    pauseMilliseconds(kBiasSettlingMs);
    if (!set) return 0;
    std::int32_t reading = 0;
    if (!readMeter(reading)) {
        reportError();
        return 0;
    }
    // The check comes before the stored target is read, so too low a bias ends the start with its
    // own message.
    if (reading < kLowestBiasReading) {
        askMessage(kBiasTooLowMessage, 0);
        return 0;
    }
    std::int32_t stored = 0;
    if (!GlobalServiceLink.readSoftpot(kSupplyCurrentTarget, 1, stored)) {
        reportError();
        return 0;
    }
    // This counts on the constructor having replaced the control with one whose first child is
    // this type of field.
    auto* field = dynamic_cast<TuneIntegerField*>(find("WFI_SUPPLY_CURRENT_TARGET")->firstChild());
    field->setValue(static_cast<std::int16_t>(stored));
    return 1;
}

std::int16_t BiasVoltageWindow::target() const {
    ui::Object* control = find("WFI_SUPPLY_CURRENT_TARGET");
    auto* field = control ? dynamic_cast<ui::IntegerField*>(control->firstChild()) : nullptr;
    if (!field) fatalError(kModule, kMissingTargetAtStoreLine);
    return field->value();
}

int BiasVoltageWindow::fieldCallback(ui::Object&, const ui::Event& e, int) {
    if (e.type == ui::event::select || e.type == ui::event::change || e.type == program_event::SpinDownEvent ||
        e.type == program_event::SpinUpEvent) {
        BusyScope busy;
        // Each change goes to the radio at once with setSoftpot, so its effect can be observed.
        // Storing is left to Program, which uses programSoftpot.
        if (!GlobalServiceLink.setSoftpot(kSupplyCurrentTarget, 1, static_cast<std::uint16_t>(target()))) reportError();
    }
    return 0;
}

int BiasVoltageWindow::event(const ui::Event& e) {
    switch (e.type) {
    case ui::event::show:
        showTransmitState(false, alignmentFrequency(kShownPoint));
        break;
    case button_value::Program: {
        // The value is fetched before any radio traffic, so a missing field stops the program with
        // nothing sent.
        const std::int16_t value = target();
        BusyScope busy;
        // A failed identity check closes the window, whereas a failed store leaves it open for
        // another try.
        if (!checkRadioIdentity()) {
            reportError();
            closeWindow();
        } else if (GlobalServiceLink.programSoftpot(kSupplyCurrentTarget, 1, static_cast<std::uint16_t>(value))) {
            closeWindow();
        } else {
            reportError();
        }
        break;
    }
    case button_value::ClearSupplyTarget: {
        BusyScope busy;
        if (!GlobalServiceLink.setSoftpot(kSupplyCurrentTarget, 1, 0)) reportError();
        break;
    }
    case button_value::Cancel:
        closeWindow();
        break;
    default:
        break;
    }
    return TuneWindowBase::event(e);
}
