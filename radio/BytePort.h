#pragma once
// The byte interface through which everything talks to the radio: write one
// byte, read one byte without waiting, take the port's error flags.

#include <cstdint>

class BytePort {
public:
    virtual ~BytePort() = default;
    // 1 when the byte was handed to the port, 0 otherwise.
    virtual int writeByte(std::uint8_t byte) = 0;
    // The next received byte 0..255, or -1 when no byte is waiting.
    virtual int readByte() = 0;
    // The port's error flags; reading them clears every flag but 0x80.
    virtual std::uint16_t takeErrors() = 0;
    // A descriptor that becomes readable when a byte arrives, so that waits
    // can sleep in poll(); -1 when the port has none.
    virtual int waitDescriptor() const { return -1; }
};
