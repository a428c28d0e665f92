#pragma once
// The radio emulator's own kwip frame encoder and decoder, written apart
// from the program's so that a shared mistake cannot hide.

#include <cstdint>
#include <vector>

using Bytes = std::vector<std::uint8_t>;

// The frame for opcode and data in the shortest form the protocol allows.
Bytes encodeEmulatorFrame(std::uint8_t opcode, const Bytes& data);

struct EmulatorFrame {
    std::uint8_t opcode = 0;
    Bytes data;
    Bytes raw;
};

// Collects bytes into frames. push answers whether a frame is complete,
// broken (bad checksum or too long) or still coming.
class EmulatorFrameReader {
public:
    enum class Status { more, complete, badChecksum, tooLong };
    Status push(std::uint8_t byte);
    void reset();
    const EmulatorFrame& frame() const { return frame_; }
    bool empty() const { return frame_.raw.empty(); }

private:
    EmulatorFrame frame_;
    std::size_t expected_ = 0;   // the whole frame's size once known, else 0
};
