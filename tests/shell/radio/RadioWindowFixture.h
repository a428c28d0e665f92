#pragma once
// The dealer edition's main window on the headless screen with the radio
// emulator behind its serial port, on the emulator's virtual time: link
// waits take no time, and advance() moves the clock on so that the
// transfer window's one-second timer comes due.

#include <algorithm>
#include <functional>
#include <memory>

#include "base/EditionData.h"
#include "model/CodePlug.h"
#include "model/CodePlugImage.h"
#include "model/FieldCodec.h"
#include "radio/SerialPort.h"
#include "shell/MenuState.h"
#include "tests/radio/emulator/EmulatorImage.h"
#include "tests/radio/emulator/RadioEmulator.h"
#include "tests/radio/emulator/VirtualRadioLine.h"
#include "tests/shell/DispatchFixture.h"

namespace radio_window_testing {

using dispatch_testing::setValue;
using dispatch_testing::valueOf;

inline Bytes imageOf(const CodePlug& plug) { return Bytes(plug.image()->bytes, plug.image()->bytes + kImageSize); }

// Runs a hook once the workstation has sent a number of bytes: the user at
// the keyboard in the middle of a transfer.
class HookedLine : public BytePort {
public:
    explicit HookedLine(BytePort& line) : line_(line) {}
    int writeByte(std::uint8_t byte) override {
        if (++written_ == hookAt && hook) hook();
        return line_.writeByte(byte);
    }
    int readByte() override { return line_.readByte(); }
    std::uint16_t takeErrors() override { return line_.takeErrors(); }

    std::size_t hookAt = 0;
    std::function<void()> hook;

private:
    BytePort& line_;
    std::size_t written_ = 0;
};

class RadioWindowFixture : public dispatch_testing::MainWindowFixture {
protected:
    void SetUp() override {
        dispatch_testing::MainWindowFixture::SetUp();
        // The emulator's clock is the one in force from here on.
        setMillisecondClock(&clock);
        ActivePort = std::make_unique<SerialPort>(1, hooked);
    }
    void TearDown() override {
        ActivePort.reset();
        dispatch_testing::MainWindowFixture::TearDown();
    }

    // A valid code plug of a model and code plug version, as the radio holds
    // it; the working copy is emptied again.
    Bytes installValidCodePlug(std::uint16_t model, int major) {
        dispatch_testing::loadValidCodePlug(model);
        setValue(WorkingCopy, CP_VERSION_MAJOR, major);
        // As the program leaves a code plug after any command.
        updateMenuState(*main);
        WorkingCopy.refresh();
        Bytes image = imageOf(WorkingCopy);
        if (emulatorLayoutOf(image) == EmulatorLayout::family4) {
            // The shorter trailer of these radios reads back so.
            image[960] = 0xFF;
            std::fill(image.begin() + 961, image.begin() + 965, 0x00);
            image[965] = emulatorChecksum(image, 954, 965);
        }
        installEmulatorImage(radio, image);
        WorkingCopy.clear();
        DocumentCopy.clear();
        return image;
    }
    // Moves the virtual time on past the transfer window's timer.
    void advance(std::uint32_t ms = 1001) {
        clock.advance(ms);
        screen.settle();
    }
    // A command from the menu, and the transfer it starts.
    void transfer(int command) {
        choose(command);
        advance();
    }
    bool transferWindowOpen() const { return screen.find("WFP_PERCENT_COMPLETE") != nullptr; }
    std::vector<int> sentOpcodes() const {
        std::vector<int> opcodes;
        for (const LoggedFrame& frame : radio.received) opcodes.push_back(frame.opcode);
        return opcodes;
    }

    long countSent(int opcode) const {
        const std::vector<int> opcodes = sentOpcodes();
        return std::count(opcodes.begin(), opcodes.end(), opcode);
    }

    RadioEmulator radio;
    VirtualClock clock;
    VirtualRadioLine line{radio, clock};
    HookedLine hooked{line};
};

}  // namespace radio_window_testing
