#pragma once
// The radio's side of the kwip protocol, for tests and for the emulator
// program: echo of every byte, the service commands, the memory commands, a
// memory image, softpots and identity texts, with faults on request and a log
// of every frame and every memory write. It knows nothing of transports: each
// received byte gives the bytes to send back and when.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tests/radio/emulator/EmulatorFrame.h"

inline constexpr std::uint32_t kEmulatorImageAddress = 3456;
inline constexpr std::size_t kEmulatorMemorySize = 0x10000;

// Bytes the radio puts on the line after waiting delayMs from the end of
// the previous output (or from the byte just received). hangUp: the device
// vanishes once the bytes are out.
struct EmulatorOutput {
    std::uint32_t delayMs = 0;
    Bytes bytes;
    bool hangUp = false;
    bool echo = false;   // the received byte itself, which takes no wire time of its own
};

enum class FaultKind {
    silence,         // no echo and no answer to the frame
    noAnswer,        // the echo, but no answer
    nak,             // NAK in place of the acknowledgement
    rejectAck,       // reject in place of the acknowledgement
    reject,          // reject in place of the data reply
    nakReply,        // NAK in place of the data reply
    wrongOpcode,     // the data reply with another opcode (param)
    shortReply,      // the data reply one byte short
    longReply,       // the data reply one byte long
    badChecksum,     // the data reply with a wrong checksum
    badAckChecksum,  // an extended acknowledgement with a wrong checksum
    cutReply,        // only the first param bytes of the data reply
    overlongReply,   // a data reply frame longer than the frame limit
    ackDelay,        // param ms of silence before the acknowledgement
    replyDelay,      // param ms of silence before the data reply
    echoDelay,       // param ms of silence before the echo of a frame (names no opcode)
    replyGap,        // param ms of silence after the data reply's third byte
    refuseWrite,     // a block write answered with "refused"
    maxBlockWrongForm,  // the block-size reply with one data byte only
    vanish,          // the device disappears after the echo
};

// One fault: applies to frames of opcode (any when -1), after skip matching
// frames have passed, for count frames (every one when -1).
struct EmulatorFault {
    FaultKind kind;
    int opcode = -1;
    int skip = 0;
    int count = -1;
    int param = 0;
};

struct EmulatorSoftpot {
    int size = 1;              // value bytes in a read reply (1..3)
    bool perPoint = false;     // one value per selected channel
    std::map<std::uint16_t, std::uint32_t> stored;   // by channel (0 when not per point)
    std::map<std::uint16_t, std::uint32_t> live;
};

struct EmulatorIdentity {
    std::uint16_t modelCode = 0x0420;
    std::string modelNumber;   // the model table's text for the code
    std::string serialNumber = "1234567890";
    std::string softwareVersion = "R01.02.03";
    // The code plug major version as a decimal number.
    std::string codePlugVersion = "2";
};

struct LoggedFrame {
    std::uint8_t opcode;
    Bytes data;
};

struct LoggedWrite {
    std::uint32_t address;
    Bytes bytes;
};

class RadioEmulator {
public:
    RadioEmulator();

    // One byte from the workstation at time nowMs (for the inter-byte gap).
    std::vector<EmulatorOutput> receiveByte(std::uint8_t byte, std::uint32_t nowMs);

    // Memory.
    Bytes memory = Bytes(kEmulatorMemorySize, 0xFF);
    // Installs the bytes of a code plug as they lie in the radio from the
    // image address on, and remembers them for trailer rebuilding.
    void installRadioBytes(const Bytes& radioBytes, std::uint32_t trailerOffset, std::size_t trailerLength);
    Bytes memoryAt(std::uint32_t address, std::size_t count) const;
    std::uint16_t maxBlock = 64;
    bool rebuildTrailerOnReset = false;

    // Service state.
    EmulatorIdentity identity;
    std::map<int, EmulatorSoftpot> softpots;
    // Softpots that are readings (the radio's meters): what a read of the
    // softpot answers, worked out from the radio's state at the time.
    std::map<int, std::function<std::uint32_t()>> readings;
    std::optional<std::uint16_t> selectedChannel;
    int radioMode = -1;
    int modeParameter = -1;
    bool transmitting = false;
    int resetCount = 0;
    // The value a softpot reports now: live when set, else stored.
    std::uint32_t softpotValue(int id) const;

    void addFault(const EmulatorFault& fault) { faults_.push_back(fault); }
    void clearFaults() { faults_.clear(); }

    // What happened.
    std::vector<LoggedFrame> received;       // every sound frame from the workstation
    std::vector<Bytes> sent;                 // every frame sent back (acknowledgements included)
    std::vector<LoggedWrite> writes;         // every accepted block write
    std::vector<Bytes> rawReceived;          // the raw bytes of each received frame
    int badFrames = 0;                       // frames with a bad checksum or too long

private:
    struct Answer {
        std::optional<LoggedFrame> ack;
        std::optional<LoggedFrame> reply;
    };
    Answer answerFor(const EmulatorFrame& frame);
    std::uint16_t softpotChannel(const EmulatorSoftpot& softpot) const;
    bool takeFault(FaultKind kind, int opcode, int* param = nullptr);
    void emit(std::vector<EmulatorOutput>& out, std::uint32_t delayMs, const Bytes& bytes);

    EmulatorFrameReader reader_;
    std::optional<std::uint32_t> lastByteMs_;
    std::uint32_t frameEchoDelay_ = 0;
    std::vector<EmulatorFault> faults_;
    Bytes trailer_;
    std::uint32_t trailerAddress_ = 0;
};
