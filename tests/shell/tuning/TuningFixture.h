#pragma once
// A tuning window test: the English data file on the headless screen, the
// radio emulator on an in-process line in place of the program's port, and
// a working copy of a known model whose serial number is the emulator's
// and whose seven alignment points lie on known channels.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "base/BaseState.h"
#include "base/Messages.h"
#include "files/Templates.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CommonRecords.h"
#include "radio/SerialPort.h"
#include "radio/Softpot.h"
#include "shell/forms/EditWindow.h"
#include "shell/tuning/TuneWindowBase.h"
#include "tests/radio/emulator/RadioEmulator.h"
#include "tests/radio/emulator/VirtualRadioLine.h"
#include "tests/shell/ProgramFolder.h"
#include "tests/support/RecordingPresenter.h"
#include "ui/HeadlessScreen.h"

namespace tuning_testing {

inline constexpr std::uint8_t kSoftpotOpcode = 0x20;
inline constexpr std::uint8_t kSoftpotProgram = 1;
inline constexpr std::uint8_t kSoftpotSet = 2;
inline constexpr std::uint8_t kChannelOpcode = 0x21;
inline constexpr std::uint8_t kModeOpcode = 0x22;
inline constexpr std::uint8_t kTransmitOpcode = 0x19;
inline constexpr std::uint8_t kResetOpcode = 0x10;
// HT-403N-M20A of family 5: no fixed-coarse or upper-squelch rule applies.
inline constexpr std::uint16_t kTestModel = 0x0520;

// The channel word of alignment point p in the working copy.
inline std::uint16_t channelOfPoint(int point) { return static_cast<std::uint16_t>(0x0100 + 16 * point); }

class TuningFixture : public ::testing::Test {
protected:
    void SetUp() override {
        resetBaseState();
        resetSoftpotCache();
        installFormClasses();
        ASSERT_TRUE(screen.useStorage((startup_testing::builtProgramDirectory() / "heronset.en").string()));
        attachProgramCodePlugParts();
        prepareTemplateCodePlug(WorkingCopy, kTestModel);
        CommonPart& common = static_cast<CommonPart&>(*WorkingCopy.commonPart());
        common.header().serialNumber().setText(radio.identity.serialNumber.c_str());
        CodePlugImage& image = *WorkingCopy.image();
        for (int p = 0; p < kAlignmentPoints; ++p) {
            const std::uint16_t word = channelOfPoint(p);
            image[static_cast<std::uint16_t>(90 + 2 * p)] = static_cast<std::uint8_t>(word >> 8);
            image[static_cast<std::uint16_t>(91 + 2 * p)] = static_cast<std::uint8_t>(word & 0xFF);
        }
        ActivePort = std::make_unique<SerialPort>(0, line);
    }
    void TearDown() override {
        // The windows reset the radio as they go, while the line is still there.
        while (!screen.windows().empty()) screen.windows().remove(*screen.windows().front());
        ActivePort.reset();
        WorkingCopy.clear();
        resetBusy();
    }

    // Builds the window as the opener does: shown unless it failed to load.
    template <typename W>
    W* open(int commandId) {
        auto window = std::make_unique<W>(commandId);
        if (window->loadFailed()) {
            window.reset();
            screen.settle();
            return nullptr;
        }
        W* shown = window.get();
        screen.windows().centre(*shown);
        screen.show(std::move(window));
        return shown;
    }

    // Frames the workstation sent from index from on, of one opcode.
    std::vector<LoggedFrame> framesSince(std::size_t from, std::uint8_t opcode) const {
        std::vector<LoggedFrame> found;
        for (std::size_t i = from; i < radio.received.size(); ++i)
            if (radio.received[i].opcode == opcode) found.push_back(radio.received[i]);
        return found;
    }
    // Softpot commands of one action since index from, for one softpot.
    std::vector<LoggedFrame> softpotFrames(std::size_t from, std::uint8_t action, int id) const {
        std::vector<LoggedFrame> found;
        for (const LoggedFrame& f : framesSince(from, kSoftpotOpcode))
            if (f.data.size() >= 2 && f.data[1] == action && f.data[0] == id) found.push_back(f);
        return found;
    }
    // The value a softpot frame carries.
    static std::uint32_t frameValue(const LoggedFrame& f) {
        std::uint32_t value = 0;
        for (std::size_t i = 2; i < f.data.size(); ++i) value = value << 8 | f.data[i];
        return value;
    }
    bool errorIs(int category, int code) const {
        return LastError.setFlag == 1 && LastError.category == category && LastError.code == code;
    }
    bool isOpen(ui::Window* window) { return screen.windows().isManaged(window); }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap fatalTrap;
    ui::HeadlessScreen screen;
    RadioEmulator radio;
    VirtualClock clock;
    VirtualRadioLine line{radio, clock};
};

}  // namespace tuning_testing
