#pragma once
// The radio's service commands over kwip frames: reset, transmitter on and
// off, softpots (alignment values) read, set live and stored, channel and
// test-mode selection, and the identity texts. Each command is sent up to
// three times; operations return 1 on success and 0 on failure, with the
// cause in the error record.

#include <cstddef>
#include <cstdint>
#include <string>

#include "radio/RadioLink.h"

inline constexpr int kServiceAttempts = 3;
inline constexpr std::uint8_t kSoftpotReplyOpcode = 0x8A;
inline constexpr std::uint8_t kIdentityReplyOpcode = 0x8B;

// Longest identity texts the radio reports (without the terminating zero).
inline constexpr std::size_t kModelIdLimit = 12;
inline constexpr std::size_t kSerialNumberLimit = 10;
inline constexpr std::size_t kSoftwareVersionLimit = 9;
inline constexpr std::size_t kCodePlugVersionLimit = 9;

class ServiceLink : public RadioLink {
public:
    int resetRadio();
    int setTransmit(bool on);
    int readSoftpot(std::uint8_t index, int size, std::int32_t& value);
    int setSoftpot(std::uint8_t index, int size, std::uint16_t value);
    int programSoftpot(std::uint8_t index, int size, std::uint16_t value);
    // value is the 15-bit channel word; flag, its raster bit, does not go
    // into the frame.
    int selectChannel(int flag, std::uint16_t value);
    int setRadioMode(std::uint8_t mode, std::uint8_t parameter);
    // The first two characters of the model identity are the radio's model
    // code, high byte first.
    int readModelId(std::string& text);
    int readSerialNumber(std::string& text);
    int readSoftwareVersion(std::string& text);
    int readCodePlugVersion(std::string& text);

    const std::uint8_t* reply() const { return reply_; }

private:
    int command(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length, std::uint32_t pauseMs);
    // Runs a command whose acknowledgement is followed by a data reply of
    // replyOpcode with at least minimumLength data bytes.
    int query(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length, std::uint8_t replyOpcode,
              std::uint16_t minimumLength, std::uint16_t& replyLength);
    int softpotCommand(std::uint8_t index, std::uint8_t action, int size, std::uint16_t value);
    int readIdentity(std::uint8_t which, std::size_t limit, std::string& text);

    std::uint8_t reply_[kFrameLimit] = {};
};

extern ServiceLink GlobalServiceLink;
