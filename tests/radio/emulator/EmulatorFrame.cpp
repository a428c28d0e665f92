/*
 * Turns an opcode and data into the bytes of one frame, and gathers such bytes back into opcode
 * and data. The reader works out the frame's size as soon as the header is in, waits for the rest
 * and then checks the checksum. It does not clear itself, so its owner takes frame() and then
 * calls reset() before the next frame.
 */
#include "tests/radio/emulator/EmulatorFrame.h"

namespace {

std::uint8_t checksumOf(const Bytes& bytes) {
    unsigned sum = 0;
    for (std::uint8_t b : bytes) sum += b;
    // A frame's bytes and its checksum add up to 0xFF modulo 256: F1 10 sums to 0x101, which gives
    // FE.
    return static_cast<std::uint8_t>(0xFF - (sum & 0xFF));
}

constexpr std::size_t kLongestFrame = 261;

}  // namespace

Bytes encodeEmulatorFrame(std::uint8_t opcode, const Bytes& data) {
    Bytes out;
    std::size_t n = data.size();
    if (opcode < 15 && n == 0) return {static_cast<std::uint8_t>(opcode * 16)};
    // Counts the checksum too. 13 data bytes give 14, the last value that fits; 14 would give 15,
    // which marks the two-byte length.
    std::size_t lengthField = n + 1;
    bool longLength = n >= 14;
    std::uint8_t high = opcode < 15 ? opcode : 15;
    std::uint8_t low = longLength ? 15 : static_cast<std::uint8_t>(lengthField);
    out.push_back(static_cast<std::uint8_t>(high * 16 + low));
    if (opcode >= 15) out.push_back(opcode);
    if (longLength) {
        out.push_back(static_cast<std::uint8_t>(lengthField / 256));
        out.push_back(static_cast<std::uint8_t>(lengthField % 256));
    }
    out.insert(out.end(), data.begin(), data.end());
    out.push_back(checksumOf(out));
    return out;
}

void EmulatorFrameReader::reset() {
    frame_ = EmulatorFrame{};
    expected_ = 0;
}

EmulatorFrameReader::Status EmulatorFrameReader::push(std::uint8_t byte) {
    if (frame_.raw.size() >= kLongestFrame) return Status::tooLong;
    frame_.raw.push_back(byte);
    const Bytes& raw = frame_.raw;
    std::uint8_t header = raw[0];
    bool extended = header >> 4 == 15;
    bool longLength = (header & 15) == 15;
    std::size_t headerSize = 1 + (extended ? 1 : 0) + (longLength ? 2 : 0);
    if (raw.size() < headerSize) return Status::more;
    if (expected_ == 0) {
        std::size_t lengthField = longLength ? raw[headerSize - 2] * 256u + raw[headerSize - 1] : header & 15u;
        expected_ = headerSize + lengthField;
        if (expected_ > kLongestFrame) return Status::tooLong;
    }
    if (raw.size() < expected_) return Status::more;

    frame_.opcode = extended ? raw[1] : static_cast<std::uint8_t>(header >> 4);
    if (raw.size() == 1) return Status::complete;
    Bytes body(raw.begin(), raw.end() - 1);
    if (checksumOf(body) != raw.back()) return Status::badChecksum;
    // A length field of 0 leaves nothing after the header, and this range would run backwards.
    if (expected_ > headerSize) frame_.data.assign(raw.begin() + headerSize, raw.end() - 1);
    return Status::complete;
}
