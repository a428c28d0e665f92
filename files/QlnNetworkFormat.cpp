/*
 * Moves network parameters between a plug's network part and a 69-byte buffer that stands between
 * plug and stream in both directions. A read tests the whole buffer before it sets the first
 * value, then stores the listed values, unpacks the flag bits, gives other members their defaults
 * and encodes the part. A write fills a zeroed buffer from the same value table, adds each check
 * once the bytes it covers are final, then writes and commits. An entry changed in that table
 * therefore changes both directions together.
 */
#include "files/QlnNetworkFormat.h"

#include <array>
#include <ctime>

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/NetworkPart.h"

namespace {

constexpr int kHeaderCategory = 6;
constexpr int kDamagedFile = 34;
constexpr int kUnreadable = 3;

// Serves as an offset and as a length: the check at 4 covers the four bytes before it, and write()
// uses the same number as the bound of its time loop.
constexpr std::size_t kTimeCheckOffset = 4;
constexpr std::size_t kMarkOffset = 8;
constexpr std::uint8_t kMark = 60;
constexpr std::size_t kFlagsOffset = 63;
constexpr std::size_t kPabxOffset = 64;
constexpr std::size_t kBodyFirst = 9;
constexpr std::size_t kBodyCheckOffset = 68;

constexpr std::uint8_t kReceiveRowMhz = 170;   // CHANNEL_FREQUENCY_PLAN row 0, column 1
constexpr std::uint8_t kTransmitRowMhz = 171;  // column 2

using Member = NetworkParamsRecord::Member;
using File = std::array<std::uint8_t, kQlnFileSize>;

// A word takes offset and offset + 1, so the entry after it starts two further on: nt at 34, then
// nw at 36. Bytes 49 to 56 belong to no entry; a write leaves them 0, and a read uses them only in
// the body check.
struct QlnValue {
    std::uint8_t offset;
    Member member;
    bool word;  // a big-endian word rather than one byte
};

// In file order, which is also the order a read stores them; TP comes before TS here.
constexpr QlnValue kQlnValues[] = {
    {13, Member::networkType, false},
    {14, Member::networkOperatorId, false},
    {15, Member::lengthOfArea, false},
    {16, Member::lengthOfZone, false},
    {17, Member::nc1Continuous, false},
    {18, Member::nc1TimeShared, false},
    {19, Member::nc2Continuous, false},
    {20, Member::nc2TimeShared, false},
    {21, Member::nvContinuous, false},
    {22, Member::nvTimeShared, false},
    {23, Member::nx1Continuous, false},
    {24, Member::nx1TimeShared, false},
    {25, Member::nx2Continuous, false},
    {26, Member::nx2TimeShared, false},
    {27, Member::nz1, false},
    {28, Member::nz2, false},
    {29, Member::nd1, false},
    {30, Member::nd2, false},
    {31, Member::ne, false},
    {32, Member::ni, false},
    {33, Member::nr, false},
    {34, Member::nt, true},
    {36, Member::nw, false},
    {37, Member::ta, false},
    {38, Member::tb, false},
    {39, Member::tc, false},
    {40, Member::td, false},
    {41, Member::ti, false},
    {42, Member::tj, false},
    {43, Member::tn, false},
    {44, Member::tp, false},
    {45, Member::ts, false},
    {46, Member::tt, false},
    {47, Member::tw, false},
    {48, Member::networkDiallingPlan, false},
    {57, Member::networkWord184, true},
    {59, Member::lowestChannelNumber, true},
    {61, Member::highestChannelNumber, true},
};

// The members a read sets to their defaults, in this order.
constexpr Member kDefaultedMembers[] = {
    Member::ns,
    Member::tl,
    Member::th,
    Member::nddSampleDuration,
    Member::trunkedChannelSpacing,
    Member::scanLastCtrlChan,
    Member::accessAuthorisationCount,
    Member::channelFrequencyPlanCount,
    Member::preferentialNddCount,
    Member::controlChannelListCount,
    Member::rssiMarginLevelLm1,
    Member::conventionalModeInhibit,
    Member::callTxTimeoutOperation,
    Member::rssiMarginLevelLm2,
    Member::rssiMarginLevelLm4,
    Member::rssiMarginLevelLm3,
    Member::registrationInfo,
    Member::suppressComprehensiveHunt,
    Member::backgroundHunt,
    Member::huntOption,
    Member::homeZone,
    Member::channelVotingTimer,
    Member::controlChannelCategory,
    Member::consoleCallId,
    Member::radioConfigByte1,
    Member::radioConfigByte2,
};

std::int32_t valueOf(FieldCodec& codec) {
    std::int32_t value = 0;
    codec.getValue(value);
    return value;
}

// Seeks to the start first, so a read that follows a probe on the same stream does not depend on
// where the probe stopped.
int readFile(DataStream& stream, File& file) {
    int result = stream.seek(0);
    if (result == 0) result = stream.read(file.data(), static_cast<std::uint16_t>(file.size()));
    return result;
}

bool marksHold(const File& file) {
    return file[kTimeCheckOffset] == qlnCheck(std::span(file).first(kTimeCheckOffset)) && file[kMarkOffset] == kMark;
}

std::uint8_t bodyCheck(const File& file) {
    return qlnCheck(std::span(file).subspan(kBodyFirst, kBodyCheckOffset - kBodyFirst));
}

}  // namespace

// The sum wraps at 256 before and after the subtraction: 0x12 and 0x34 add up to 0x46, and 0x46 -
// 0x55 gives 0xF1. No bytes, or only zero bytes, give 0xAB, so a file of zeros fails the time
// check.
std::uint8_t qlnCheck(std::span<const std::uint8_t> bytes) {
    std::uint8_t sum = 0;
    for (std::uint8_t byte : bytes) sum = static_cast<std::uint8_t>(sum + byte);
    return static_cast<std::uint8_t>(sum - 0x55);
}

// Leaves the body check to read(), so a file with a damaged body is still recognised here and then
// refused there as damaged.
int QlnNetworkFormat::probe(DataStream& stream) {
    File file{};
    if (readFile(stream, file) != 0) {
        setError(kHeaderCategory, kUnreadable);
        return 0;
    }
    return marksHold(file) ? 1 : 0;
}

int QlnNetworkFormat::read(CodePlug& plug) {
    NetworkPart* part = findNetworkPart(plug);
    if (!part || !plug.image()) return 1;
    File file{};
    if (int result = readFile(stream(), file); result != 0) return result;
    if (!marksHold(file) || file[kBodyCheckOffset] != bodyCheck(file)) {
        setError(kHeaderCategory, kDamagedFile);
        return 1;
    }

    NetworkParamsRecord& params = part->params();
    for (const QlnValue& value : kQlnValues) {
        // The high byte comes first: 0x01 and 0x2C give 300.
        const std::int32_t stored =
            value.word ? (file[value.offset] << 8) | file[value.offset + 1u] : file[value.offset];
        params.member(value.member).setValue(stored);
    }
    // For example, 0x2B gives registration 1, pattern 1 and audio path 5; bits 6 and 7 are
    // ignored.
    const std::uint8_t flags = file[kFlagsOffset];
    params.member(Member::registrationOnPowerup).setValue(flags & 0x01);
    params.member(Member::synchPatternType).setValue((flags >> 1) & 0x03);
    params.member(Member::audioPath).setValue((flags >> 3) & 0x07);
    params.member(Member::shortAddressingPabxCalls).setValue(file[kPabxOffset] & 0x01);

    for (Member member : kDefaultedMembers) params.member(member).setDefault();
    ChannelFrequencyPlanTable& plan = part->channelFrequencyPlan();
    plan.setDefaultAt(0, 0);
    plan.setValueAt(kReceiveRowMhz * 1'000'000, 0, 1);
    plan.setValueAt(kTransmitRowMhz * 1'000'000, 0, 2);
    ControlChannelListTable& controls = part->controlChannelList();
    controls.setDefaultAt(0, 0);
    controls.setDefaultAt(0, 1);
    controls.setValueAt(1, 0, 2);  // CONTROL_CHANNEL_HOME
    // The plan row's frequencies into their channel words, then byte 399.
    part->encode();
    return 0;
}

int QlnNetworkFormat::write(CodePlug& plug) {
    NetworkPart* part = findNetworkPart(plug);
    if (!part || !plug.image()) return 1;
    File file{};
    const auto now = static_cast<std::uint32_t>(std::time(nullptr));
    // The shifts are 24, 16, 8 and 0, so 0x12345678 is stored as 12 34 56 78. The check below
    // needs all four bytes in place.
    for (std::size_t i = 0; i < kTimeCheckOffset; ++i) file[i] = static_cast<std::uint8_t>(now >> (24 - 8 * i));
    file[kTimeCheckOffset] = qlnCheck(std::span(file).first(kTimeCheckOffset));
    file[kMarkOffset] = kMark;
    file[9] = 58;
    file[10] = 131;
    file[12] = 2;

    NetworkParamsRecord& params = part->params();
    for (const QlnValue& value : kQlnValues) {
        // Only the low 16 bits of a word and the low 8 bits of a byte value reach the file. The
        // unsigned type keeps the shift free of sign bits.
        const auto bits = static_cast<std::uint32_t>(valueOf(params.member(value.member)));
        if (value.word) {
            file[value.offset] = static_cast<std::uint8_t>(bits >> 8);
            file[value.offset + 1u] = static_cast<std::uint8_t>(bits);
        } else {
            file[value.offset] = static_cast<std::uint8_t>(bits);
        }
    }
    // Adding works as bit packing only while the values stay within 0..1, 0..3 and 0..7; a larger
    // one would carry into the next field. Values 1, 1 and 5 give 1 + 2 + 40 = 43, or 0x2B.
    file[kFlagsOffset] = static_cast<std::uint8_t>(valueOf(params.member(Member::registrationOnPowerup)) +
                                                   2 * valueOf(params.member(Member::synchPatternType)) +
                                                   8 * valueOf(params.member(Member::audioPath)));
    file[kPabxOffset] = static_cast<std::uint8_t>(valueOf(params.member(Member::shortAddressingPabxCalls)));
    // Has to come after the last change to bytes 9 to 67, the flags and the PABX byte included.
    file[kBodyCheckOffset] = bodyCheck(file);

    DataStream& out = stream();
    if (int result = out.seek(0); result != 0) return result;
    // A failed write returns before commit(), so an incomplete file is not committed.
    if (int result = out.write(file.data(), static_cast<std::uint16_t>(file.size())); result != 0) return result;
    return out.commit();
}

int QlnNetworkFormat::readDescription(DataStream&, std::string& text) {
    text = kQlnDescription;
    return 0;
}
