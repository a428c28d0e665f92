#pragma once
// The radio's side of the line for the radio fuzz targets. Every byte sent
// comes back as its echo, as on the real shared wire; what the radio answers
// comes from the fuzz input, cut into slices so that each command frame gets
// a slice of its own: a slice is a 16-bit little-endian length and that many
// bytes, and a new slice starts whenever a frame is sent after something was
// read. Within a slice a byte 0xA5 followed by n > 0 makes a silence of
// n * 2 ms; 0xA5 followed by 0 is the byte 0xA5 itself.
// The clock jumps to each deadline instead of sleeping.

#include <cstddef>
#include <cstdint>
#include <deque>

#include "platform/MillisecondClock.h"
#include "radio/BytePort.h"

namespace fuzzing {

class JumpingClock : public MillisecondClock {
public:
    std::uint32_t now() override { return now_; }
    void waitUntil(std::uint32_t deadline, int) override {
        if (static_cast<std::int32_t>(deadline + 1 - now_) > 0) now_ = deadline + 1;
    }
    std::uint32_t now_ = 0;
};

// The clock is installed for the life of the object.
class ClockInstalled {
public:
    ClockInstalled() { setMillisecondClock(&clock_); }
    ~ClockInstalled() { setMillisecondClock(nullptr); }
    ClockInstalled(const ClockInstalled&) = delete;
    ClockInstalled& operator=(const ClockInstalled&) = delete;
    JumpingClock& clock() { return clock_; }

private:
    JumpingClock clock_;
};

class SlicedReplyPort : public BytePort {
public:
    SlicedReplyPort(const std::uint8_t* data, std::size_t size, JumpingClock& clock)
        : data_(data), size_(size), clock_(clock) {}

    int writeByte(std::uint8_t byte) override {
        if (readSinceWrite_) nextSlice();
        readSinceWrite_ = false;
        echo_.push_back(byte);
        return 1;
    }
    int readByte() override {
        readSinceWrite_ = true;
        if (!echo_.empty()) {
            int byte = echo_.front();
            echo_.pop_front();
            return byte;
        }
        if (clock_.now_ < quietUntil_ || at_ >= sliceEnd_) return -1;
        std::uint8_t byte = data_[at_++];
        if (byte == 0xA5 && at_ < sliceEnd_) {
            std::uint8_t quiet = data_[at_++];
            if (quiet == 0) return byte;
            quietUntil_ = clock_.now_ + 2u * quiet;
            return -1;
        }
        return byte;
    }
    std::uint16_t takeErrors() override { return 0; }

private:
    void nextSlice() {
        at_ = sliceEnd_;
        quietUntil_ = 0;
        if (size_ - at_ < 2) {
            at_ = sliceEnd_ = size_;
            return;
        }
        std::size_t length = data_[at_] | (static_cast<std::size_t>(data_[at_ + 1]) << 8);
        at_ += 2;
        sliceEnd_ = at_ + (length < size_ - at_ ? length : size_ - at_);
    }

    const std::uint8_t* data_;
    std::size_t size_;
    JumpingClock& clock_;
    std::deque<std::uint8_t> echo_;
    std::size_t at_ = 0;
    std::size_t sliceEnd_ = 0;
    bool readSinceWrite_ = true;  // the first frame opens the first slice
    std::uint32_t quietUntil_ = 0;
};

}  // namespace fuzzing
