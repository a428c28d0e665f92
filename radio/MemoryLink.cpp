/*
 * Reads and writes radio memory in blocks; each request is sent, acknowledged and then answered by
 * a reply frame. A transfer asks the radio for its largest block, chooses a block size and works
 * onward from address_, which seek() sets and each finished block advances. A block is tried again
 * only while the acknowledgement or the reply fails to arrive; a reply that does arrive settles
 * it. All exchanges share reply_, so its content must be used before the next one starts.
 */
#include "radio/MemoryLink.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "base/Messages.h"

MemoryLink GlobalMemoryLink;

namespace {

constexpr std::uint8_t kQueryMaxBlockOpcode = 0x13;
constexpr std::uint8_t kReadBlockOpcode = 0x11;
constexpr std::uint8_t kWriteBlockOpcode = 0x17;
constexpr std::uint16_t kReplyTimeoutMs = 200;
constexpr std::uint16_t kAddressBytes = 3;
constexpr std::uint16_t kSmallestBlock = 32;
constexpr std::uint16_t kBlocksPerTransfer = 20;

// Highest byte first, 24 bits: 0x012345 goes out as 01 23 45, and bits above these are dropped.
void putAddress(std::uint8_t* to, std::uint32_t address) {
    to[0] = static_cast<std::uint8_t>(address >> 16);
    to[1] = static_cast<std::uint8_t>(address >> 8);
    to[2] = static_cast<std::uint8_t>(address);
}

void recordRejected() { setError(kRadioLinkCategory, kRejectedCode); }

}  // namespace

// Only a rejection changes lastError_; any other unexpected opcode is recorded through setError()
// alone.
void MemoryLink::failedReply(std::uint8_t opcode) {
    if (opcode == kRejectOpcode) {
        recordRejected();
        lastError_ = kLinkRejected;
    } else {
        setError(kRadioLinkCategory, kUnexpectedReplyCode);
    }
}

int MemoryLink::queryMaxBlock(std::uint16_t& size) {
    for (int attempt = 0; attempt < kMemoryAttempts; ++attempt) {
        send(kQueryMaxBlockOpcode, nullptr, 0);
        if (!acknowledged(reply_, kReplyTimeoutMs)) continue;
        std::uint8_t opcode = 0;
        std::uint16_t length = 0;
        if (receive(opcode, reply_, &length, kReplyTimeoutMs) != kLinkOk) continue;
        if (opcode == kMaxBlockReplyOpcode && length >= 2) {
            // The size arrives high byte first: 0x01 0x00 means 256.
            size = static_cast<std::uint16_t>(reply_[0] << 8 | reply_[1]);
            maxBlock_ = size;
            return 1;
        }
        failedReply(opcode);
        return 0;
    }
    return 0;
}

int MemoryLink::readBlock(std::uint32_t address, std::uint16_t count, std::uint8_t* buffer) {
    std::uint8_t data[1 + kAddressBytes];
    // The request has one byte for the count, so a block must stay below 256 bytes.
    data[0] = static_cast<std::uint8_t>(count & 0xFF);
    putAddress(data + 1, address);
    for (int attempt = 0; attempt < kMemoryAttempts; ++attempt) {
        send(kReadBlockOpcode, data, sizeof data);
        if (!acknowledged(reply_, kReplyTimeoutMs)) continue;
        std::uint8_t opcode = 0;
        std::uint16_t length = 0;
        // The wait grows with the block: 100 bytes allow 1500 ms.
        if (receive(opcode, reply_, &length, static_cast<std::uint16_t>(5 * count + 1000)) != kLinkOk) continue;
        if (opcode == kReadReplyOpcode && length == count + kAddressBytes) {
            // The data follows the address bytes, so a 32-byte block needs a reply of exactly 35.
            // The caller's buffer is untouched until such a reply is in.
            std::memcpy(buffer, reply_ + kAddressBytes, count);
            return 1;
        }
        failedReply(opcode);
        return 0;
    }
    return 0;
}

int MemoryLink::writeBlock(std::uint32_t address, std::uint16_t count, const std::uint8_t* data) {
    std::size_t frameData = std::size_t{count} + kAddressBytes;
    // Built once before the attempts, so each retry sends the same bytes. nothrow turns a lack of
    // memory into a recorded error and a 0 result.
    std::unique_ptr<std::uint8_t[]> buffer(new (std::nothrow) std::uint8_t[frameData]);
    if (!buffer) {
        setError(kMemoryCategory, kNoMemoryCode);
        return 0;
    }
    putAddress(buffer.get(), address);
    if (count > 0) std::memcpy(buffer.get() + kAddressBytes, data, count);

    for (int attempt = 0; attempt < kMemoryAttempts; ++attempt) {
        send(kWriteBlockOpcode, buffer.get(), static_cast<std::uint16_t>(frameData));
        if (!acknowledged(reply_, static_cast<std::uint16_t>(count + 1000))) continue;
        std::uint8_t opcode = 0;
        std::uint16_t length = 0;
        // Writing is given more time than reading: 100 bytes allow 2200 ms.
        if (receive(opcode, reply_, &length, static_cast<std::uint16_t>(12 * count + 1000)) != kLinkOk) continue;
        if (opcode == kWrittenOpcode) return 1;
        if (opcode == kWriteRefusedOpcode)
            setError(kRadioLinkCategory, kWriteRefusedCode);
        else
            failedReply(opcode);
        return 0;
    }
    return 0;
}

// Sends nothing; the address goes out with the next block request.
int MemoryLink::setAddress(std::uint32_t address) {
    address_ = address;
    return 0;
}

std::uint16_t MemoryLink::blockSizeFor(std::uint16_t count) {
    std::uint16_t radioMaximum = 0;
    if (!queryMaxBlock(radioMaximum)) return 0;
    if (radioMaximum == 0) {
        // A radio that takes no block at all gives a transfer nothing to do.
        setError(kRadioLinkCategory, kUnexpectedReplyCode);
        return 0;
    }
    // Aims at about 20 blocks per transfer but no fewer than 32 bytes each: 1000 bytes give 50,
    // while 200 give 10 and are raised to 32. The radio's maximum and kBlockLimit still cap the
    // result.
    std::uint16_t wanted = std::max<std::uint16_t>(count / kBlocksPerTransfer, kSmallestBlock);
    return std::min({radioMaximum, wanted, kBlockLimit});
}

// Returns the number of bytes moved, which is short of count when a block fails. address_ advances
// only after a success, so it then points at the first byte not transferred.
template <typename TransferBlock>
int MemoryLink::transferInBlocks(std::uint16_t count, TransferBlock transferBlock) {
    std::uint16_t blockSize = blockSizeFor(count);
    if (blockSize == 0 || count == 0) return 0;
    std::uint16_t done = 0;
    while (done < count) {
        // Reported before each block, so 100 is never reached here: 1000 bytes in blocks of 50 end
        // at 95.
        if (progress_) progress_(static_cast<int>(std::uint32_t{done} * 100 / count));
        auto n = std::min<std::uint16_t>(static_cast<std::uint16_t>(count - done), blockSize);
        if (!transferBlock(done, n)) break;
        address_ += n;
        done = static_cast<std::uint16_t>(done + n);
    }
    return done;
}

int MemoryLink::readMemory(std::uint8_t* buffer, std::uint16_t count) {
    return transferInBlocks(count, [&](std::uint16_t done, std::uint16_t n) {
        // address_ already includes the finished blocks, so only the buffer needs the offset done.
        return readBlock(address_, n, buffer + done);
    });
}

int MemoryLink::writeMemory(const std::uint8_t* data, std::uint16_t count) {
    return transferInBlocks(count, [&](std::uint16_t done, std::uint16_t n) {
        return writeBlock(address_, n, data + done);
    });
}

int MemoryLink::read(void* buffer, std::uint16_t count) {
    return readMemory(static_cast<std::uint8_t*>(buffer), count);
}

int MemoryLink::write(const void* buffer, std::uint16_t count) {
    return writeMemory(static_cast<const std::uint8_t*>(buffer), count);
}

int MemoryLink::seek(std::int32_t position) { return setAddress(static_cast<std::uint32_t>(position)); }

int MemoryLink::hasError() { return takeLastError(); }
