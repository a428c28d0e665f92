/*
 * Packs each radio operation into a short byte block, sends it as a frame and waits for the
 * acknowledgement. Operations that only switch or write something go through command, those that
 * fetch data through query; both repeat the whole exchange up to kServiceAttempts times and block
 * the caller meanwhile. reply_ is the one receive buffer for all of them, so readSoftpot and
 * readIdentity copy their result out of it before the next operation reuses it.
 */
#include "radio/ServiceLink.h"

#include <algorithm>

#include "base/Messages.h"
#include "platform/MillisecondClock.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kReadSizeLine = 261;  // a softpot read of other than 1 to 3 bytes
constexpr int kSetSizeLine = 347;  // a softpot set of other than 1 or 2 bytes
constexpr int kProgramSizeLine = 407;  // a softpot program of other than 1 or 2 bytes

}  // namespace

ServiceLink GlobalServiceLink;

namespace {

// Applied to each wait separately, so a command that is never acknowledged uses up three of these,
// 600 ms in all.
constexpr std::uint16_t kServiceTimeoutMs = 200;
constexpr std::uint8_t kResetOpcode = 0x10;
constexpr std::uint8_t kTransmitOpcode = 0x19;
constexpr std::uint8_t kSoftpotOpcode = 0x20;
constexpr std::uint8_t kChannelOpcode = 0x21;
constexpr std::uint8_t kModeOpcode = 0x22;
constexpr std::uint8_t kIdentityOpcode = 0x23;

constexpr std::uint8_t kSoftpotRead = 0;
constexpr std::uint8_t kSoftpotProgram = 1;
constexpr std::uint8_t kSoftpotSet = 2;

constexpr std::uint8_t kModelIdText = 0;
constexpr std::uint8_t kSerialNumberText = 1;
constexpr std::uint8_t kSoftwareVersionText = 3;
constexpr std::uint8_t kCodePlugVersionText = 4;

// The pauses follow the acknowledgement and hold the caller, so the next command cannot go out
// before they are over.
constexpr std::uint32_t kResetPauseMs = 21;
constexpr std::uint32_t kSwitchPauseMs = 101;
constexpr std::uint32_t kSoftpotPauseMs = 21;

}  // namespace

int ServiceLink::command(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length,
                         std::uint32_t pauseMs) {
    for (int attempt = 0; attempt < kServiceAttempts; ++attempt) {
        send(opcode, data, length);
        if (!acknowledged(reply_, kServiceTimeoutMs)) continue;
        pauseMilliseconds(pauseMs);
        return 1;
    }
    return 0;
}

int ServiceLink::query(std::uint8_t opcode, const std::uint8_t* data, std::uint16_t length,
                       std::uint8_t replyOpcode, std::uint16_t minimumLength, std::uint16_t& replyLength) {
    for (int attempt = 0; attempt < kServiceAttempts; ++attempt) {
        send(opcode, data, length);
        if (!acknowledged(reply_, kServiceTimeoutMs)) continue;
        std::uint8_t answer = 0;
        if (receive(answer, reply_, &replyLength, kServiceTimeoutMs) != kLinkOk) continue;
        if (answer == replyOpcode && replyLength >= minimumLength) return 1;
        // A reject is a definite answer, so it ends the query at once instead of using up the
        // remaining attempts.
        if (answer == kRejectOpcode) {
            setError(kRadioLinkCategory, kRejectedCode);
            lastError_ = kLinkRejected;
            return 0;
        }
        setError(kRadioLinkCategory, answer == kNakOpcode ? kNakCode : kUnexpectedOpcodeCode);
    }
    return 0;
}

int ServiceLink::resetRadio() { return command(kResetOpcode, nullptr, 0, kResetPauseMs); }

int ServiceLink::setTransmit(bool on) {
    std::uint8_t data[] = {static_cast<std::uint8_t>(on ? 1 : 0)};
    return command(kTransmitOpcode, data, sizeof data, kSwitchPauseMs);
}

// value is written only on success. reply_[0] is not part of the number, hence the minimum of size
// + 1 bytes; with size 2 and 0x01, 0x2C in the next two bytes the result is 0x012C, or 300.
int ServiceLink::readSoftpot(std::uint8_t index, int size, std::int32_t& value) {
    if (size < 1 || size > 3) fatalError("service", kReadSizeLine);
    std::uint8_t data[] = {index, kSoftpotRead};
    std::uint16_t replyLength = 0;
    if (!query(kSoftpotOpcode, data, sizeof data, kSoftpotReplyOpcode, static_cast<std::uint16_t>(size + 1),
               replyLength))
        return 0;
    std::int32_t result = 0;
    for (int i = 1; i <= size; ++i) result = result << 8 | reply_[i];
    value = result;
    return 1;
}

// Sends the value high byte first: 0x012C with size 2 makes a four-byte block ending in 01 2C,
// with size 1 a three-byte block ending in 2C. Both callers check size beforehand, which keeps
// length within data.
int ServiceLink::softpotCommand(std::uint8_t index, std::uint8_t action, int size, std::uint16_t value) {
    std::uint8_t data[4] = {index, action};
    std::uint16_t length = 2;
    if (size == 2) data[length++] = static_cast<std::uint8_t>(value >> 8);
    data[length++] = static_cast<std::uint8_t>(value & 0xFF);
    return command(kSoftpotOpcode, data, length, kSoftpotPauseMs);
}

int ServiceLink::setSoftpot(std::uint8_t index, int size, std::uint16_t value) {
    if (size != 1 && size != 2) fatalError("service", kSetSizeLine);
    return softpotCommand(index, kSoftpotSet, size, value);
}

int ServiceLink::programSoftpot(std::uint8_t index, int size, std::uint16_t value) {
    if (size != 1 && size != 2) fatalError("service", kProgramSizeLine);
    return softpotCommand(index, kSoftpotProgram, size, value);
}

// value goes out unmasked, high byte first, so 0x1234 is sent as 00 12 34; the caller has to clear
// the top bit.
int ServiceLink::selectChannel(int /*flag*/, std::uint16_t value) {
    // The radio takes the first data byte as 0; the raster bit stays out.
    std::uint8_t data[] = {0x00, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value & 0xFF)};
    return command(kChannelOpcode, data, sizeof data, kSwitchPauseMs);
}

int ServiceLink::setRadioMode(std::uint8_t mode, std::uint8_t parameter) {
    std::uint8_t data[] = {mode, parameter};
    return command(kModeOpcode, data, sizeof data, kSwitchPauseMs);
}

// The first reply byte is not text, so k counts it and the copy starts behind it: with limit 12, a
// reply of 13 or more bytes gives 12 characters. A reply of 0 or 1 bytes gives an empty text and
// still counts as success.
int ServiceLink::readIdentity(std::uint8_t which, std::size_t limit, std::string& text) {
    std::uint8_t data[] = {which};
    std::uint16_t replyLength = 0;
    if (!query(kIdentityOpcode, data, sizeof data, kIdentityReplyOpcode, 0, replyLength)) return 0;
    std::size_t k = std::min<std::size_t>(replyLength, limit + 1);
    text.assign(reinterpret_cast<const char*>(reply_) + (k > 1 ? 1 : 0), k > 1 ? k - 1 : 0);
    return 1;
}

int ServiceLink::readModelId(std::string& text) { return readIdentity(kModelIdText, kModelIdLimit, text); }
int ServiceLink::readSerialNumber(std::string& text) {
    return readIdentity(kSerialNumberText, kSerialNumberLimit, text);
}
int ServiceLink::readSoftwareVersion(std::string& text) {
    return readIdentity(kSoftwareVersionText, kSoftwareVersionLimit, text);
}
int ServiceLink::readCodePlugVersion(std::string& text) {
    return readIdentity(kCodePlugVersionText, kCodePlugVersionLimit, text);
}
