#pragma once
// The kwip frame layer. Every message in either direction is one RadioFrame: an
// opcode with up to a few hundred data bytes and a checksum. The wire is
// shared, so every byte sent comes back as an echo before the radio answers.
//
// Frame forms (op opcode, n data bytes; the length field counts n + 1):
//   op < 15, n = 0     op*16
//   op < 15, n 1..13   op*16 + (n+1), data, checksum
//   op >= 15, n 0..13  0xF0 + (n+1), op, data, checksum
//   op < 15, n >= 14   op*16 + 0x0F, (n+1) high, (n+1) low, data, checksum
//   op >= 15, n >= 14  0xFF, op, (n+1) high, (n+1) low, data, checksum
// The checksum is 0xFF minus the 8-bit sum of every byte before it.

#include <cstdint>

#include "radio/BytePort.h"

// A link's last error.
enum LinkError : std::int16_t {
    kLinkOk = 0,
    kLinkNoReply = 1,
    kLinkIncompleteFrame = 2,
    kLinkFrameTooLong = 3,
    kLinkChecksumError = 4,
    kLinkRejected = 6,
    kLinkPortError = 7,
    kLinkNoPort = 9,
};

// The longest frame in bytes, all forms included.
inline constexpr std::uint16_t kFrameLimit = 261;
// Error record categories and codes of the radio link.
inline constexpr int kRadioLinkCategory = 5;
inline constexpr int kMemoryCategory = 2;
inline constexpr int kNoMemoryCode = 8;
inline constexpr int kNakCode = 17;
inline constexpr int kNoReplyCode = 18;
inline constexpr int kIncompleteFrameCode = 19;
inline constexpr int kFrameTooLongCode = 20;
inline constexpr int kChecksumCode = 21;
inline constexpr int kRejectedCode = 22;
inline constexpr int kWriteRefusedCode = 25;
inline constexpr int kNoPortCode = 26;
inline constexpr int kUnexpectedReplyCode = 27;
inline constexpr int kUnexpectedOpcodeCode = 28;

// Opcodes the radio answers with.
inline constexpr std::uint8_t kAckOpcode = 0x05;
inline constexpr std::uint8_t kNakOpcode = 0x06;
inline constexpr std::uint8_t kRejectOpcode = 0x86;

// 0xFF minus the 8-bit sum of count bytes.
std::uint8_t frameChecksum(const std::uint8_t* bytes, std::uint16_t count);

class RadioLinkBase {
public:
    virtual ~RadioLinkBase() = default;
    // Stores the port (not owned). With a port the last error becomes 7 when
    // the port reports errors and 0 otherwise; null leaves it unchanged.
    // Returns the last error (0 for null).
    virtual int attachPort(BytePort* port);
    // The last error, which is then reset to 0.
    virtual int takeLastError();
    virtual int send(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length) = 0;
    virtual int receive(std::uint8_t& opcode, std::uint8_t* buffer, std::uint16_t* length,
                        std::uint16_t timeoutMs) = 0;

    BytePort* port() const { return port_; }
    int lastError() const { return lastError_; }

protected:
    std::int16_t lastError_ = kLinkOk;
    BytePort* port_ = nullptr;
};

class RadioLink : public RadioLinkBase {
public:
    // Sends one frame, then consumes its echo. Returns the echo's LinkError,
    // 9 without a port, 2 when no buffer for a long frame could be had.
    int send(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length) override;
    // Waits up to timeoutMs for the first byte and 121 ms for each further
    // byte of one frame. With a buffer (kFrameLimit bytes at least) the data
    // and its length are delivered, else only the opcode. Returns the
    // LinkError, which also becomes the last error.
    int receive(std::uint8_t& opcode, std::uint8_t* buffer, std::uint16_t* length,
                std::uint16_t timeoutMs) override;

protected:
    // Receives the acknowledgement of a sent frame into buffer; a nak or any
    // other frame is set as the error.
    bool acknowledged(std::uint8_t* buffer, std::uint16_t timeoutMs);

private:
    int finishReceive(int result);
    void drainInput();
    // Reads until the line has been quiet for the byte gap or limit bytes
    // have passed, whichever comes first.
    void drainUntilQuiet(std::uint32_t limit);

    std::uint8_t receivedOpcode_ = 0;
    std::uint16_t receivedCount_ = 0;
    std::uint8_t frame_[kFrameLimit] = {};
};
