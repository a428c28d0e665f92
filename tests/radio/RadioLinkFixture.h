#pragma once
// A link test on virtual time: the emulator on an in-process line, the
// clock jumping from byte to byte, a clean error record and fatal errors
// turned into exceptions.

#include <gtest/gtest.h>

#include "base/BaseState.h"
#include "base/Messages.h"
#include "tests/radio/emulator/RadioEmulator.h"
#include "tests/radio/emulator/VirtualRadioLine.h"
#include "tests/support/RecordingPresenter.h"

class RadioLinkFixture : public ::testing::Test {
protected:
    RadioLinkFixture() { resetBaseState(); }

    // The frames the workstation sent, without echo or answer.
    const std::vector<LoggedFrame>& sentFrames() const { return radio.received; }
    bool errorIs(int category, int code) const {
        return LastError.setFlag == 1 && LastError.category == category && LastError.code == code;
    }
    std::uint32_t now() { return clock.now(); }

    FatalErrorTrap fatalTrap;
    RadioEmulator radio;
    VirtualClock clock;
    VirtualRadioLine line{radio, clock};
};
