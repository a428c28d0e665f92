// Feeds arbitrary bytes to the frame layer as a radio's answer, with the
// bytes spread over time by the input itself, and then to the service and
// memory commands that parse the frames.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "platform/MillisecondClock.h"
#include "radio/MemoryLink.h"
#include "radio/ServiceLink.h"

namespace {

// A clock that jumps to the deadline instead of sleeping.
class JumpingClock : public MillisecondClock {
public:
    std::uint32_t now() override { return now_; }
    void waitUntil(std::uint32_t deadline, int) override {
        if (static_cast<std::int32_t>(deadline + 1 - now_) > 0) now_ = deadline + 1;
    }
    std::uint32_t now_ = 0;
};

JumpingClock gClock;

// Plays the input back; a byte 0xA5 followed by n makes a silence of n * 2 ms.
class InputPort : public BytePort {
public:
    InputPort(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    int writeByte(std::uint8_t) override { return 1; }
    int readByte() override {
        if (gClock.now_ < quietUntil_ || at_ >= size_) return -1;
        std::uint8_t b = data_[at_++];
        if (b == 0xA5 && at_ < size_) {
            quietUntil_ = gClock.now_ + 2u * data_[at_++];
            return -1;
        }
        return b;
    }
    std::uint16_t takeErrors() override { return 0; }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
    std::uint32_t quietUntil_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    setMillisecondClock(&gClock);
    {
        InputPort port(data, size);
        RadioLink link;
        link.attachPort(&port);
        std::uint8_t opcode = 0;
        std::uint8_t buffer[kFrameLimit];
        std::uint16_t length = 0;
        if (link.receive(opcode, buffer, &length, 200) == kLinkOk && length > kFrameLimit) __builtin_trap();
    }
    {
        InputPort port(data, size);
        ServiceLink service;
        service.attachPort(&port);
        std::int32_t value = 0;
        std::string text;
        service.readSoftpot(1, 3, value);
        service.readModelId(text);
        if (text.size() > kModelIdLimit) __builtin_trap();
    }
    {
        InputPort port(data, size);
        MemoryLink memory;
        memory.attachPort(&port);
        std::uint8_t image[970];
        memory.setAddress(3456);
        if (memory.read(image, sizeof image) > 970) __builtin_trap();
    }
    setMillisecondClock(nullptr);
    return 0;
}
