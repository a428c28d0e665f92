/*
 * Turns opcodes and data into checksummed frames on a byte port, and bytes back into opcodes and
 * data. send clears old input, writes the frame and then reads its echo through receive, so a
 * caller's next receive, or acknowledged, gets the radio's answer. receive walks a state machine
 * over the incoming bytes, and each of its results is recorded as the last error. The frame buffer
 * and counters are members that every receive overwrites, so one exchange must end before the next
 * begins.
 */
#include "radio/RadioLink.h"

#include <cstring>
#include <memory>
#include <new>

#include "base/Messages.h"
#include "platform/MillisecondClock.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kSendWithoutDataLine = 115;  // a frame with a length but no data
constexpr int kReceiveStateLine = 320;  // the receiver in a state it cannot be in

}  // namespace

namespace {

constexpr std::uint32_t kPauseBeforeSendMs = 2;
constexpr std::uint32_t kInterByteTimeoutMs = 121;
constexpr std::uint8_t kExtendedNibble = 0x0F;
// The length field counts the checksum too: 13 data bytes give 14, the largest nibble left, as 15
// announces a two-byte length.
constexpr std::uint16_t kShortDataLimit = 13;

enum class FrameState { header, opcodeByte, lengthHigh, lengthLow, data, complete };

}  // namespace

// For the bytes 0x52 and 0x10 the sum is 0x62 and the checksum 0x9D; with its checksum added, a
// good frame sums to 0xFF.
std::uint8_t frameChecksum(const std::uint8_t* bytes, std::uint16_t count) {
    std::uint8_t sum = 0;
    for (std::uint16_t i = 0; i < count; ++i) sum = static_cast<std::uint8_t>(sum + bytes[i]);
    return static_cast<std::uint8_t>(0xFF - sum);
}

int RadioLinkBase::attachPort(BytePort* port) {
    port_ = port;
    if (!port) return 0;
    // Asking for the errors also takes them. SerialPort keeps only its open failure, so attaching
    // a port that never opened gives kLinkPortError each time.
    lastError_ = port->takeErrors() != 0 ? kLinkPortError : kLinkOk;
    return lastError_;
}

int RadioLinkBase::takeLastError() {
    int error = lastError_;
    lastError_ = kLinkOk;
    return error;
}

int RadioLink::send(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length) {
    if (!port_) {
        lastError_ = kLinkNoPort;
        setError(kRadioLinkCategory, kNoPortCode);
        return kLinkNoPort;
    }
    if (length != 0 && !data) fatalError("kwip", kSendWithoutDataLine);
    pauseMilliseconds(kPauseBeforeSendMs);
    // Bytes left from an earlier exchange would be read as the start of the echo.
    drainInput();

    // Opcode 15 itself needs the extra byte, because a high nibble of 15 is the marker for it.
    bool extended = opcode >= kExtendedNibble;
    bool longLength = length > kShortDataLimit;
    std::uint16_t headerSize = 1 + (extended ? 1 : 0) + (longLength ? 2 : 0);
    bool checksummed = extended || length > 0;
    // Opcode 0x80 with 20 data bytes makes 4 + 20 + 1 = 25 bytes, starting 0xFF 0x80 0x00 0x15. A
    // bare acknowledgement, opcode 5, is the single byte 0x50 without checksum.
    std::size_t frameSize = std::size_t{headerSize} + length + (checksummed ? 1 : 0);

    std::uint8_t local[kFrameLimit];
    std::unique_ptr<std::uint8_t[]> heap;
    std::uint8_t* frame = local;
    if (frameSize > sizeof local) {
        heap.reset(new (std::nothrow) std::uint8_t[frameSize]);
        if (!heap) {
            setError(kMemoryCategory, kNoMemoryCode);
            return kLinkIncompleteFrame;
        }
        frame = heap.get();
    }

    std::uint16_t lengthField = static_cast<std::uint16_t>(checksummed ? length + 1 : 0);
    std::size_t at = 0;
    std::uint8_t highNibble = extended ? kExtendedNibble : opcode;
    std::uint8_t lowNibble = longLength ? kExtendedNibble : static_cast<std::uint8_t>(lengthField);
    frame[at++] = static_cast<std::uint8_t>(highNibble << 4 | lowNibble);
    if (extended) frame[at++] = opcode;
    if (longLength) {
        frame[at++] = static_cast<std::uint8_t>(lengthField >> 8);
        frame[at++] = static_cast<std::uint8_t>(lengthField & 0xFF);
    }
    if (length > 0) std::memcpy(frame + at, data, length);
    at += length;
    if (checksummed) {
        std::uint8_t sum = 0;
        for (std::size_t i = 0; i < at; ++i) sum = static_cast<std::uint8_t>(sum + frame[i]);
        frame[at++] = static_cast<std::uint8_t>(0xFF - sum);
    }
    // A refused byte is not retried: the missing echo or answer tells.
    for (std::size_t i = 0; i < at; ++i) port_->writeByte(frame[i]);
    heap.reset();

    std::uint8_t echoOpcode = 0;
    // The echo is checked for form and checksum, and its data is dropped. The wait for its first
    // byte grows with the frame: 550 ms for 10 data bytes.
    return receive(echoOpcode, nullptr, nullptr, static_cast<std::uint16_t>((length + 100) * 5));
}

// Takes only what is already waiting and stops at the first empty read; it does not wait for bytes
// still on the way.
void RadioLink::drainInput() {
    while (port_->readByte() != -1) {
    }
}

void RadioLink::drainUntilQuiet(std::uint32_t limit) {
    MillisecondClock& clock = millisecondClock();
    std::uint32_t deadline = clock.now() + kInterByteTimeoutMs;
    std::uint32_t drained = 0;
    while (drained < limit) {
        if (port_->readByte() >= 0) {
            ++drained;
            deadline = clock.now() + kInterByteTimeoutMs;
        } else if (deadlinePassed(deadline)) {
            return;
        } else {
            clock.waitUntil(deadline, port_->waitDescriptor());
        }
    }
}

// On a wrong opcode only the error record tells why: receive itself succeeded, so lastError() is
// kLinkOk. Callers must go by the returned bool.
bool RadioLink::acknowledged(std::uint8_t* buffer, std::uint16_t timeoutMs) {
    std::uint8_t opcode = 0;
    std::uint16_t length = 0;
    if (receive(opcode, buffer, &length, timeoutMs) != kLinkOk) return false;
    if (opcode == kAckOpcode) return true;
    // A reject in place of the acknowledgement is just another wrong opcode.
    setError(kRadioLinkCategory, opcode == kNakOpcode ? kNakCode : kUnexpectedOpcodeCode);
    return false;
}

int RadioLink::finishReceive(int result) {
    lastError_ = static_cast<std::int16_t>(result);
    return result;
}

int RadioLink::receive(std::uint8_t& opcode, std::uint8_t* buffer, std::uint16_t* length,
                       std::uint16_t timeoutMs) {
    MillisecondClock& clock = millisecondClock();
    receivedCount_ = 0;
    FrameState state = FrameState::header;
    std::uint32_t deadline = clock.now() + timeoutMs + 1;
    if (!port_) {
        setError(kRadioLinkCategory, kNoPortCode);
        return finishReceive(kLinkNoPort);
    }

    std::uint16_t lengthField = 0;
    std::uint16_t dataCounted = 0;
    std::uint16_t headerSize = 1;
    bool tooLong = false;
    while (state != FrameState::complete) {
        int b = port_->readByte();
        if (b < 0) {
            if (deadlinePassed(deadline)) break;
            clock.waitUntil(deadline, port_->waitDescriptor());
            continue;
        }
        // Checked before storing: byte 262 has been read by now but is not kept, which the drain
        // below allows for.
        if (receivedCount_ >= kFrameLimit) {
            tooLong = true;
            break;
        }
        auto byte = static_cast<std::uint8_t>(b);
        frame_[receivedCount_++] = byte;
        // From the first byte on the caller's timeout no longer counts; every byte gets a fresh
        // 121 ms.
        deadline = clock.now() + kInterByteTimeoutMs;
        switch (state) {
        case FrameState::header: {
            receivedOpcode_ = byte >> 4;
            lengthField = byte & 0x0F;
            bool extended = receivedOpcode_ == kExtendedNibble;
            bool longLength = lengthField == kExtendedNibble;
            // The first byte fixes the header's size; 4 means both an opcode byte and a long
            // length, and the data later starts at this offset.
            headerSize = static_cast<std::uint16_t>(1 + (extended ? 1 : 0) + (longLength ? 2 : 0));
            if (extended) state = FrameState::opcodeByte;
            else if (longLength) state = FrameState::lengthHigh;
            else state = lengthField == 0 ? FrameState::complete : FrameState::data;
            break;
        }
        case FrameState::opcodeByte:
            receivedOpcode_ = byte;
            if (headerSize == 4) state = FrameState::lengthHigh;
            else state = lengthField == 0 ? FrameState::complete : FrameState::data;
            break;
        case FrameState::lengthHigh:
            // Replaces the marker 15 with the real length.
            lengthField = static_cast<std::uint16_t>(byte << 8);
            state = FrameState::lengthLow;
            break;
        case FrameState::lengthLow:
            lengthField = static_cast<std::uint16_t>(lengthField + byte);
            state = lengthField == 0 ? FrameState::complete : FrameState::data;
            break;
        case FrameState::data:
            // lengthField includes the checksum, so the frame ends once that byte is in.
            if (++dataCounted == lengthField) state = FrameState::complete;
            break;
        default:
            fatalError("kwip", kReceiveStateLine);
        }
    }

    if (state == FrameState::complete) {
        // A one-byte frame carries no checksum.
        if (receivedCount_ > 1 &&
            frame_[receivedCount_ - 1] != frameChecksum(frame_, static_cast<std::uint16_t>(receivedCount_ - 1))) {
            setError(kRadioLinkCategory, kChecksumCode);
            return finishReceive(kLinkChecksumError);
        }
        opcode = receivedOpcode_;
        // Without a buffer, length is left untouched too.
        if (buffer) {
            std::uint16_t dataLength = lengthField > 0 ? static_cast<std::uint16_t>(lengthField - 1) : 0;
            std::memcpy(buffer, frame_ + headerSize, dataLength);
            if (length) *length = dataLength;
        }
        return finishReceive(kLinkOk);
    }
    if (tooLong || receivedCount_ >= kFrameLimit) {
        // The rest of the over-long frame is still coming; let it pass so
        // that it does not spoil the next exchange, but no more than the
        // frame claimed: a device that never stops talking must not hold
        // the program for ever.
        std::uint32_t claimed = std::uint32_t{headerSize} + lengthField;
        // With a 4-byte header and a length field of 300 the frame claims 304 bytes; 262 are gone,
        // so up to 42 more are drained.
        std::uint32_t consumed = std::uint32_t{receivedCount_} + (tooLong ? 1 : 0);
        drainUntilQuiet(claimed > consumed ? claimed - consumed : 0);
        setError(kRadioLinkCategory, kFrameTooLongCode);
        return finishReceive(kLinkFrameTooLong);
    }
    if (receivedCount_ == 0) {
        setError(kRadioLinkCategory, kNoReplyCode);
        return finishReceive(kLinkNoReply);
    }
    drainInput();
    setError(kRadioLinkCategory, kIncompleteFrameCode);
    return finishReceive(kLinkIncompleteFrame);
}
