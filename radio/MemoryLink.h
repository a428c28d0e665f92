#pragma once
// Radio memory over kwip frames, as a byte stream whose position is a radio
// memory address: ask for the largest block the radio takes, read a block,
// write a block; read and write move any count in blocks, reporting
// progress between blocks.

#include <cstdint>
#include <functional>
#include <utility>

#include "files/DataStream.h"
#include "radio/RadioLink.h"

inline constexpr int kMemoryAttempts = 3;
// The most data bytes a block may carry: a read reply holds the block plus
// three address bytes, a write frame the same, and neither may pass the
// frame limit.
inline constexpr std::uint16_t kBlockLimit = kFrameLimit - 8;
inline constexpr std::uint8_t kMaxBlockReplyOpcode = 0x82;
inline constexpr std::uint8_t kReadReplyOpcode = 0x80;
inline constexpr std::uint8_t kWrittenOpcode = 0x84;
inline constexpr std::uint8_t kWriteRefusedOpcode = 0x85;

// Called between blocks with the share done in percent (never 100).
using ProgressFunction = std::function<void(int percent)>;

class MemoryLink : public RadioLink, public DataStream {
public:
    int queryMaxBlock(std::uint16_t& size);
    int readBlock(std::uint32_t address, std::uint16_t count, std::uint8_t* buffer);
    int writeBlock(std::uint32_t address, std::uint16_t count, const std::uint8_t* data);

    int setAddress(std::uint32_t address);
    // Bytes read or written from the current address, which moves on by as
    // many; fewer than count means the transfer failed.
    int readMemory(std::uint8_t* buffer, std::uint16_t count);
    int writeMemory(const std::uint8_t* data, std::uint16_t count);

    // The stream view.
    int read(void* buffer, std::uint16_t count) override;
    int write(const void* buffer, std::uint16_t count) override;
    int seek(std::int32_t position) override;
    int hasError() override;

    void setProgressFunction(ProgressFunction progress) { progress_ = std::move(progress); }
    std::uint16_t maxBlock() const { return maxBlock_; }
    std::uint32_t address() const { return address_; }

private:
    // The block size for a transfer of count bytes, after asking the radio;
    // 0 when the transfer cannot start.
    std::uint16_t blockSizeFor(std::uint16_t count);
    // Moves count bytes from the current address block by block; the step is
    // told the offset done so far and the block's size.
    template <typename TransferBlock>
    int transferInBlocks(std::uint16_t count, TransferBlock transferBlock);
    // Records why a block's reply was not the one asked for.
    void failedReply(std::uint8_t opcode);

    std::uint8_t reply_[kFrameLimit] = {};
    ProgressFunction progress_;
    std::uint16_t maxBlock_ = 0;
    std::uint32_t address_ = 0;
};

extern MemoryLink GlobalMemoryLink;
