/*
 * Plays the radio's part on plain values: a byte and its time go in, and outputs with delays come
 * out. Bytes gather in the reader until a frame is complete; the frame is logged, then faults are
 * asked for in a fixed order, and only if none of them ends the exchange does the command run on
 * memory, softpots or identity. The acknowledgement goes out before a data reply, which further
 * faults may reshape. Asking for a fault can use it up, so the order of the questions is part of
 * the behaviour.
 */
#include "tests/radio/emulator/RadioEmulator.h"

#include <algorithm>

#include "model/ModelTable.h"

namespace {

constexpr std::uint8_t kAck = 0x05;
constexpr std::uint8_t kNak = 0x06;
constexpr std::uint8_t kReject = 0x86;
// A gap of exactly 121 ms still continues a frame; 122 drops it.
constexpr std::uint32_t kGapResetMs = 121;

// Reads three bytes, highest first: 00 0D 80 is 3456. The caller makes sure that data reaches at
// least to at + 2.
std::uint32_t addressOf(const Bytes& data, std::size_t at) {
    return static_cast<std::uint32_t>(data[at]) << 16 | static_cast<std::uint32_t>(data[at + 1]) << 8 | data[at + 2];
}

}  // namespace

RadioEmulator::RadioEmulator() {
    identity.modelNumber = findModelByCode(identity.modelCode).modelNumber;
    // The softpots of the alignment windows; most have one value per point.
    const struct {
        int id;
        int size;
        bool perPoint;
    } kSoftpots[] = {
        {0, 1, true},  {2, 1, false}, {3, 1, true},  {4, 1, false}, {5, 1, true},  {6, 1, true},
        {7, 1, true},  {8, 1, false}, {11, 1, false}, {13, 1, true}, {14, 1, true}, {17, 2, true},
    };
    // An id left out of the table, such as 1, has its 0x20 commands acknowledged and then
    // rejected, unless a test adds it to softpots.
    for (const auto& s : kSoftpots) {
        EmulatorSoftpot softpot;
        softpot.size = s.size;
        softpot.perPoint = s.perPoint;
        softpots[s.id] = softpot;
    }
}

void RadioEmulator::installRadioBytes(const Bytes& radioBytes, std::uint32_t trailerOffset,
                                      std::size_t trailerLength) {
    // The bytes must fit into memory from the image address on, and the trailer must lie within
    // radioBytes. trailer_ is a separate copy, so later block writes do not alter what a reset
    // puts back.
    std::copy(radioBytes.begin(), radioBytes.end(), memory.begin() + kEmulatorImageAddress);
    trailerAddress_ = kEmulatorImageAddress + trailerOffset;
    trailer_.assign(radioBytes.begin() + trailerOffset, radioBytes.begin() + trailerOffset + trailerLength);
}

// The caller keeps address + count within memory.
Bytes RadioEmulator::memoryAt(std::uint32_t address, std::size_t count) const {
    return Bytes(memory.begin() + address, memory.begin() + address + count);
}

std::uint16_t RadioEmulator::softpotChannel(const EmulatorSoftpot& softpot) const {
    return softpot.perPoint ? selectedChannel.value_or(0) : 0;
}

// A reading outranks a live value, and that outranks the stored one; 0 stands for no value at all.
// The id must also be in softpots for its reading to count.
std::uint32_t RadioEmulator::softpotValue(int id) const {
    auto found = softpots.find(id);
    if (found == softpots.end()) return 0;
    if (auto reading = readings.find(id); reading != readings.end()) return reading->second();
    std::uint16_t channel = softpotChannel(found->second);
    if (auto live = found->second.live.find(channel); live != found->second.live.end()) return live->second;
    if (auto stored = found->second.stored.find(channel); stored != found->second.stored.end()) return stored->second;
    return 0;
}

// Finds the first fault due for this frame and uses up one of its count. A fault still skipping
// loses one skip and the search goes on, so a later fault can hit the same frame. With skip 1 and
// count 2, the first matching call passes, the next two hit, and then count is 0 and the fault is
// spent. A negative count does not run out. Asking with opcode -1 matches only faults that name no
// opcode. param is written only on a hit.
bool RadioEmulator::takeFault(FaultKind kind, int opcode, int* param) {
    for (EmulatorFault& fault : faults_) {
        if (fault.kind != kind || (fault.opcode >= 0 && fault.opcode != opcode) || fault.count == 0) continue;
        if (fault.skip > 0) {
            --fault.skip;
            continue;
        }
        if (fault.count > 0) --fault.count;
        if (param) *param = fault.param;
        return true;
    }
    return false;
}


// Runs a sound command and says what to send back. Where a case checks the data length, a wrong
// one gets a NAK and changes nothing. A well-formed request that cannot be met gets an ACK and
// then a reject as its reply, while an opcode without a case gets a reject in place of the ACK.
RadioEmulator::Answer RadioEmulator::answerFor(const EmulatorFrame& frame) {
    const Bytes& d = frame.data;
    Answer answer;
    auto ack = [&] { answer.ack = LoggedFrame{kAck, {}}; };
    auto nak = [&] { answer.ack = LoggedFrame{kNak, {}}; };
    switch (frame.opcode) {
    case 0x10:   // reset
        ack();
        ++resetCount;
        transmitting = false;
        if (rebuildTrailerOnReset && !trailer_.empty())
            std::copy(trailer_.begin(), trailer_.end(), memory.begin() + trailerAddress_);
        break;
    case 0x19:
        if (d.size() != 1) return nak(), answer;
        transmitting = d[0] != 0;
        ack();
        break;
    case 0x20: {
        if (d.size() < 2) return nak(), answer;
        auto found = softpots.find(d[0]);
        if (found == softpots.end()) {
            ack();
            answer.reply = LoggedFrame{kReject, {}};
            break;
        }
        EmulatorSoftpot& softpot = found->second;
        std::uint16_t channel = softpotChannel(softpot);
        // The second byte chooses the action: 0 reads, 1 stores and 2 sets a live value.
        if (d[1] == 0) {
            ack();
            std::uint32_t value = softpotValue(d[0]);
            Bytes data{d[0]};
            // Highest byte first: softpot 17 has size 2, so a value of 0x0123 is answered with the
            // data 11 01 23.
            for (int i = softpot.size - 1; i >= 0; --i) data.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
            answer.reply = LoggedFrame{0x8A, data};
        } else if (d[1] == 1 || d[1] == 2) {
            std::uint32_t value = 0;
            for (std::size_t i = 2; i < d.size(); ++i) value = value << 8 | d[i];
            // One or two value bytes are accepted. The value worked out above is not used before
            // this check has passed.
            if (d.size() < 3 || d.size() > 4) return nak(), answer;
            if (d[1] == 1) {
                softpot.stored[channel] = value;
                // A live value left here would hide the new stored one from softpotValue().
                softpot.live.erase(channel);
            } else {
                softpot.live[channel] = value;
            }
            ack();
        } else {
            nak();
        }
        break;
    }
    case 0x21:
        if (d.size() != 3) return nak(), answer;
        // The first data byte is not looked at; 01 02 in the other two selects channel 258.
        selectedChannel = static_cast<std::uint16_t>(d[1] << 8 | d[2]);
        ack();
        break;
    case 0x22:
        if (d.size() != 2) return nak(), answer;
        radioMode = d[0];
        modeParameter = d[1];
        ack();
        break;
    case 0x23: {
        if (d.size() != 1) return nak(), answer;
        std::string text;
        switch (d[0]) {
        case 0:
            // The code goes out as two raw bytes, 04 20 for 0x0420, ahead of the model text.
            text.push_back(static_cast<char>(identity.modelCode >> 8));
            text.push_back(static_cast<char>(identity.modelCode & 0xFF));
            text += identity.modelNumber;
            break;
        case 1: text = identity.serialNumber; break;
        case 3: text = identity.softwareVersion; break;
        case 4: text = identity.codePlugVersion; break;
        default:
            ack();
            answer.reply = LoggedFrame{kReject, {}};
            return answer;
        }
        ack();
        Bytes data{d[0]};
        data.insert(data.end(), text.begin(), text.end());
        answer.reply = LoggedFrame{0x8B, data};
        break;
    }
    case 0x13:
        ack();
        answer.reply = LoggedFrame{0x82, {static_cast<std::uint8_t>(maxBlock >> 8), static_cast<std::uint8_t>(maxBlock)}};
        break;
    case 0x11: {
        if (d.size() != 4) return nak(), answer;
        std::uint32_t address = addressOf(d, 1);
        std::size_t count = d[0];
        ack();
        // The end may equal the memory size: 64 bytes at 0xFFC0 pass, at 0xFFC1 they do not.
        if (count > maxBlock || address + count > memory.size()) {
            answer.reply = LoggedFrame{kReject, {}};
            break;
        }
        // The reply repeats the three address bytes before the memory bytes.
        Bytes data(d.begin() + 1, d.end());
        data.insert(data.end(), memory.begin() + address, memory.begin() + address + count);
        answer.reply = LoggedFrame{0x80, data};
        break;
    }
    case 0x17: {
        if (d.size() < 3) return nak(), answer;
        std::uint32_t address = addressOf(d, 0);
        std::size_t count = d.size() - 3;
        ack();
        if (count > maxBlock || address + count > memory.size()) {
            answer.reply = LoggedFrame{kReject, {}};
            break;
        }
        std::copy(d.begin() + 3, d.end(), memory.begin() + address);
        // Logged only here, so rejected and refused writes leave no entry.
        writes.push_back({address, Bytes(d.begin() + 3, d.end())});
        answer.reply = LoggedFrame{0x84, {}};
        break;
    }
    default:
        answer.ack = LoggedFrame{kReject, {}};
        break;
    }
    return answer;
}

// Logs the bytes as they leave, with any damage done by faults.
void RadioEmulator::emit(std::vector<EmulatorOutput>& out, std::uint32_t delayMs, const Bytes& bytes) {
    sent.push_back(bytes);
    out.push_back({delayMs, bytes});
}

std::vector<EmulatorOutput> RadioEmulator::receiveByte(std::uint8_t byte, std::uint32_t nowMs) {
    // Unsigned subtraction keeps the gap right when the millisecond count wraps. A frame abandoned
    // this way is not counted in badFrames.
    if (lastByteMs_ && nowMs - *lastByteMs_ > kGapResetMs) reader_.reset();
    lastByteMs_ = nowMs;
    std::vector<EmulatorOutput> out;
    // A held-back echo is decided at a frame's first byte, before its opcode
    // is known (such a fault names no opcode), and holds back every byte of it.
    int param = 0;
    if (reader_.empty()) frameEchoDelay_ = takeFault(FaultKind::echoDelay, -1, &param) ? param : 0;
    std::uint32_t echoDelay = frameEchoDelay_;
    EmulatorFrameReader::Status status = reader_.push(byte);
    if (status == EmulatorFrameReader::Status::more) {
        out.push_back({echoDelay, {byte}, false, true});
        return out;
    }
    // This has to be a copy, as reset() clears the frame that frame() refers to.
    EmulatorFrame frame = reader_.frame();
    reader_.reset();
    if (status != EmulatorFrameReader::Status::complete) {
        ++badFrames;
        out.push_back({0, {byte}, false, true});
        // A frame that is too long gets only its echo.
        if (status == EmulatorFrameReader::Status::badChecksum) emit(out, 0, encodeEmulatorFrame(kNak, {}));
        return out;
    }
    // Logged before the faults below are asked for, so a frame the radio then ignores still shows
    // up.
    received.push_back({frame.opcode, frame.data});
    rawReceived.push_back(frame.raw);
    std::uint8_t op = frame.opcode;

    if (takeFault(FaultKind::silence, op)) return out;   // the echo of the last byte is lost too
    EmulatorOutput echo{echoDelay, {byte}, false, true};
    if (takeFault(FaultKind::vanish, op)) {
        echo.hangUp = true;
        out.push_back(echo);
        return out;
    }
    out.push_back(echo);
    if (takeFault(FaultKind::noAnswer, op)) return out;

    // Faults of the acknowledgement stop the command before it runs.
    std::uint32_t ackDelay = 0;
    if (takeFault(FaultKind::ackDelay, op, &param)) ackDelay = static_cast<std::uint32_t>(param);
    if (takeFault(FaultKind::nak, op)) return emit(out, ackDelay, encodeEmulatorFrame(kNak, {})), out;
    if (takeFault(FaultKind::rejectAck, op)) return emit(out, ackDelay, encodeEmulatorFrame(kReject, {})), out;
    if (takeFault(FaultKind::badAckChecksum, op)) {
        // A plain ACK is the single byte 50 and has no checksum to spoil, so a data byte is added:
        // 52 00 AD, sent as 52 00 AC.
        Bytes bad = encodeEmulatorFrame(kAck, {0x00});
        bad.back() ^= 0x01;
        return emit(out, ackDelay, bad), out;
    }
    // The ACK still comes first, then 0x85; memory and writes stay as they were.
    if (op == 0x17 && takeFault(FaultKind::refuseWrite, op)) {
        emit(out, ackDelay, encodeEmulatorFrame(kAck, {}));
        emit(out, 0, encodeEmulatorFrame(0x85, {}));
        return out;
    }

    Answer answer = answerFor(frame);
    if (answer.ack) emit(out, ackDelay, encodeEmulatorFrame(answer.ack->opcode, answer.ack->data));
    if (!answer.reply) return out;

    // The data reply, shaped by the faults asked for.
    LoggedFrame reply = *answer.reply;
    Bytes bytes;
    // The first fault that takes effect ends the chain, and those further down are not asked and
    // keep their counts. A shortReply hit on a reply without data is used up and the chain goes
    // on. For overlongReply, 300 data bytes make a frame of 305, above the reader's limit of 261.
    if (takeFault(FaultKind::reject, op)) reply = {kReject, {}};
    else if (takeFault(FaultKind::nakReply, op)) reply = {kNak, {}};
    else if (takeFault(FaultKind::wrongOpcode, op, &param)) reply.opcode = static_cast<std::uint8_t>(param);
    else if (takeFault(FaultKind::shortReply, op) && !reply.data.empty()) reply.data.pop_back();
    else if (takeFault(FaultKind::longReply, op)) reply.data.push_back(0x00);
    else if (takeFault(FaultKind::maxBlockWrongForm, op)) reply.data.resize(std::min<std::size_t>(reply.data.size(), 1));
    else if (takeFault(FaultKind::overlongReply, op)) reply.data.assign(300, 0x5A);
    // Encoded after the shaping, so the checksum fits the changed reply until the badChecksum
    // fault spoils it.
    bytes = encodeEmulatorFrame(reply.opcode, reply.data);
    if (takeFault(FaultKind::badChecksum, op)) bytes.back() ^= 0x01;
    // A param at or above the frame's size cuts nothing.
    if (takeFault(FaultKind::cutReply, op, &param) && static_cast<std::size_t>(param) < bytes.size())
        bytes.resize(static_cast<std::size_t>(param));

    std::uint32_t replyDelay = 0;
    if (takeFault(FaultKind::replyDelay, op, &param)) replyDelay = static_cast<std::uint32_t>(param);
    // The frame is split into two outputs, the second waiting param ms, but logged as one, which
    // is why emit() is not used. Frames of three bytes or fewer use up the fault and go out whole.
    if (takeFault(FaultKind::replyGap, op, &param) && bytes.size() > 3) {
        sent.push_back(bytes);
        out.push_back({replyDelay, Bytes(bytes.begin(), bytes.begin() + 3)});
        out.push_back({static_cast<std::uint32_t>(param), Bytes(bytes.begin() + 3, bytes.end())});
    } else {
        emit(out, replyDelay, bytes);
    }
    return out;
}
