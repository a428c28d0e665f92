#pragma once
// The emulator as an in-process BytePort on virtual time: bytes take
// byteTimeMs each on the shared wire, the echo of a byte arrives when it has
// been sent, and the clock jumps to the next byte or deadline instead of
// sleeping, so time-outs and long transfers run instantly.

#include <cstdint>
#include <deque>

#include "platform/MillisecondClock.h"
#include "radio/BytePort.h"
#include "tests/radio/emulator/RadioEmulator.h"

class VirtualRadioLine;

class VirtualClock : public MillisecondClock {
public:
    explicit VirtualClock(std::uint32_t start = 1000) : now_(start) {}
    std::uint32_t now() override { return now_; }
    void waitUntil(std::uint32_t deadline, int fd) override;
    void advance(std::uint32_t ms) { now_ += ms; }
    void setLine(VirtualRadioLine* line) { line_ = line; }

private:
    std::uint32_t now_;
    VirtualRadioLine* line_ = nullptr;
};

class VirtualRadioLine : public BytePort {
public:
    // Installs the clock as the program's clock for the line's lifetime.
    VirtualRadioLine(RadioEmulator& radio, VirtualClock& clock, std::uint32_t byteTimeMs = 1);
    ~VirtualRadioLine() override;

    int writeByte(std::uint8_t byte) override;
    int readByte() override;
    std::uint16_t takeErrors() override;

    // The time the next byte becomes readable, when one is on its way.
    bool nextArrival(std::uint32_t& at) const;
    // Everything the workstation wrote, in order.
    Bytes written;
    bool vanished() const { return vanished_; }

private:
    struct Arrival {
        std::uint32_t at;
        std::uint8_t byte;
        bool hangUp;
    };
    RadioEmulator& radio_;
    VirtualClock& clock_;
    std::uint32_t byteTimeMs_;
    std::uint32_t lineFreeAt_ = 0;
    std::deque<Arrival> arrivals_;
    bool vanished_ = false;
    std::uint16_t errors_ = 0;
};
