/*
 * Checks the framing of the radio link: how a command is encoded and sent, how its echo is
 * awaited, how a reply is parsed and which error a bad reply records. Time comes from a virtual
 * clock, so time-outs can be checked to the millisecond without real waiting. Some tests talk to
 * the emulated radio through the fixture's line, others to a port that plays back a fixed script.
 * Errors show up twice, in the link's last error and in the shared base state, so some tests reset
 * the latter between steps.
 */
#include "radio/RadioLink.h"

#include <gmock/gmock.h>

#include "base/BaseState.h"
#include "tests/radio/RadioLinkFixture.h"
#include "tests/radio/emulator/EmulatorFrame.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

// A port that plays back fixed bytes, one each millisecond, and swallows
// what is written; for frames no radio would send.
class ScriptedPort : public BytePort {
public:
    ScriptedPort(VirtualClock& clock, Bytes bytes, std::uint32_t start) : clock_(clock), bytes_(std::move(bytes)), start_(start) {}
    // Nothing written comes back as an echo, so the link sees only the scripted bytes.
    int writeByte(std::uint8_t) override { return 1; }
    int readByte() override {
        // Byte n can be read from start + n milliseconds on. -1 means both "not yet" and "no
        // more".
        if (next_ >= bytes_.size() || clock_.now() < start_ + next_) return -1;
        return bytes_[next_++];
    }
    std::uint16_t takeErrors() override { return errors; }
    std::size_t remaining() const { return bytes_.size() - next_; }
    std::uint16_t errors = 0;

private:
    VirtualClock& clock_;
    Bytes bytes_;
    std::uint32_t start_;
    std::size_t next_ = 0;
};

class FrameLayerTest : public RadioLinkFixture {
protected:
    // Tests start out attached to the emulated radio's line; those that need fixed bytes attach a
    // ScriptedPort instead.
    void SetUp() override { link.attachPort(&line); }
    // Lets the radio's answers arrive and go unread.
    void settle() {
        clock.advance(2000);
        while (line.readByte() != -1) {
        }
    }
    RadioLink link;
};

struct GoldenFrame {
    std::uint8_t opcode;
    Bytes data;
    Bytes wire;
};

// The first byte holds the opcode in its high nibble, or F when the opcode follows in a byte of
// its own. The low nibble counts the data bytes plus the checksum: opcode 0x11 with four bytes
// starts with F5. Fourteen bytes would need 15, but a low nibble of F means that a two-byte length
// follows, here 00 0F. A frame without data and with a small opcode is a single byte, 0x50 for
// opcode 5, and has no checksum.
TEST_F(FrameLayerTest, SendsEachFormAsTheProtocolGivesIt) {
    Bytes fourteenZeros(14, 0x00);
    Bytes longWire{0xFF, 0x17, 0x00, 0x0F};
    longWire.insert(longWire.end(), 14, 0x00);
    longWire.push_back(0xDA);
    Bytes shortLong(20, 0x01);
    Bytes shortLongWire{0x3F, 0x00, 0x15};
    shortLongWire.insert(shortLongWire.end(), 20, 0x01);
    // Twenty bytes of 0x01 add 20 to the sum: 0x3F + 0x15 + 20 is 0x68, so the checksum is 0x97.
    shortLongWire.push_back(static_cast<std::uint8_t>(0xFF - ((0x3F + 0x15 + 20) & 0xFF)));
    const GoldenFrame cases[] = {
        {0x10, {}, {0xF1, 0x10, 0xFE}},
        {0x19, {0x01}, {0xF2, 0x19, 0x01, 0xF3}},
        {0x23, {0x00}, {0xF2, 0x23, 0x00, 0xEA}},
        {0x11, {0x30, 0x00, 0x0D, 0x80}, {0xF5, 0x11, 0x30, 0x00, 0x0D, 0x80, 0x3C}},
        {0x17, fourteenZeros, longWire},
        {0x05, {}, {0x50}},
        {0x03, shortLong, shortLongWire},
    };
    for (const GoldenFrame& c : cases) {
        line.written.clear();
        int result = link.send(c.opcode, c.data.data(), static_cast<std::uint16_t>(c.data.size()));
        EXPECT_THAT(line.written, ElementsAreArray(c.wire)) << "opcode " << int(c.opcode);
        EXPECT_EQ(result, kLinkOk) << "the echo comes back whole, opcode " << int(c.opcode);
        EXPECT_EQ(encodeEmulatorFrame(c.opcode, c.data), c.wire) << "the emulator agrees";
        settle();
    }
}

TEST_F(FrameLayerTest, SendPausesTwoMillisecondsAndDrainsOldInputFirst) {
    // The third byte can be read only at start + 2. A drain before the pause was over would leave
    // it behind, to be taken for the echo.
    ScriptedPort port(clock, {0x50, 0x50, 0x50}, now());
    link.attachPort(&port);
    std::uint32_t start = now();
    link.send(0x10, nullptr, 0);
    // The stale bytes were drained after the pause, so the echo never came.
    EXPECT_EQ(port.remaining(), 0u);
    // With no echo, the send waits out its whole echo time-out, which is 500 ms for a frame
    // without data.
    EXPECT_GE(now() - start, 500u);
    EXPECT_EQ(link.lastError(), kLinkNoReply);
}

TEST_F(FrameLayerTest, SendWithoutPortIsLinkErrorNine) {
    RadioLink unattached;
    EXPECT_EQ(unattached.send(0x10, nullptr, 0), kLinkNoPort);
    EXPECT_TRUE(errorIs(5, 26));
    EXPECT_EQ(unattached.takeLastError(), kLinkNoPort);
    std::uint8_t op = 0;
    // Without this reset the check after receive could pass on the error that send recorded.
    resetBaseState();
    EXPECT_EQ(unattached.receive(op, nullptr, nullptr, 10), kLinkNoPort);
    EXPECT_TRUE(errorIs(5, 26));
}

TEST_F(FrameLayerTest, DataWithoutBufferIsAnInternalError) {
    try {
        link.send(0x19, nullptr, 1);
        FAIL() << "no fatal error";
    } catch (const FatalErrorRaised& raised) {
        EXPECT_EQ(raised.module, "kwip");
        // The number is part of the expected error, so it must stay 115 wherever the code stands
        // in its source.
        EXPECT_EQ(raised.line, 115);
    }
}

// Opcode and data are compared only when the result is kLinkOk; failing cases leave them zero and
// empty.
struct ReceiveCase {
    const char* name;
    Bytes bytes;
    int result;
    int errorCode;   // 0: none recorded
    std::uint8_t opcode;
    Bytes data;
};

class ReceiveTest : public RadioLinkFixture, public ::testing::WithParamInterface<ReceiveCase> {};

TEST_P(ReceiveTest, ParsesAndChecks) {
    const ReceiveCase& c = GetParam();
    ScriptedPort port(clock, c.bytes, now());
    RadioLink link;
    link.attachPort(&port);
    // The starting opcode and length match no expected value, so an output that receive failed to
    // set would show up.
    std::uint8_t opcode = 0xEE;
    std::uint8_t buffer[kFrameLimit] = {};
    std::uint16_t length = 0xFFFF;
    EXPECT_EQ(link.receive(opcode, buffer, &length, 200), c.result);
    EXPECT_EQ(link.lastError(), c.result);
    if (c.errorCode) EXPECT_TRUE(errorIs(5, c.errorCode)) << LastError.code;
    else EXPECT_EQ(LastError.setFlag, 0);
    if (c.result == kLinkOk) {
        EXPECT_EQ(opcode, c.opcode);
        EXPECT_EQ(Bytes(buffer, buffer + length), c.data);
    }
}

// The length field 02 00 is 512: 511 data bytes and the checksum. With the four header bytes the
// whole frame would take 516. total must be at least 4, or resize would cut into the header.
Bytes frameOfLength(std::size_t total) {
    Bytes bytes{0xFF, 0x80, 0x02, 0x00};   // claims 511 data bytes
    bytes.resize(total, 0x11);
    return bytes;
}

// The longest accepted frame has 256 data bytes: 4 header bytes, the data and a checksum make 261.
// That is why 261 stored bytes without an end already count as too long. In F0 0F the second byte
// is opcode and checksum at once, since 0xFF - 0xF0 is 0x0F; F0 10 fails by the same rule. For
// badChecksum, F3 + 82 + 02 + 00 ends in 77, which calls for 88, not 89.
INSTANTIATE_TEST_SUITE_P(
    Frames, ReceiveTest,
    ::testing::Values(
        ReceiveCase{"ack", {0x50}, kLinkOk, 0, 0x05, {}},
        ReceiveCase{"maxBlock", {0xF3, 0x82, 0x02, 0x00, 0x88}, kLinkOk, 0, 0x82, {0x02, 0x00}},
        ReceiveCase{"badChecksum", {0xF3, 0x82, 0x02, 0x00, 0x89}, kLinkChecksumError, 21, 0, {}},
        ReceiveCase{"extendedNoLength", {0xF0, 0x0F}, kLinkOk, 0, 0x0F, {}},
        ReceiveCase{"extendedNoLengthBad", {0xF0, 0x10}, kLinkChecksumError, 21, 0, {}},
        ReceiveCase{"shortForm", {0x32, 0x07, 0xC6}, kLinkOk, 0, 0x03, {0x07}},
        ReceiveCase{"longForm", encodeEmulatorFrame(0x02, Bytes(20, 0x33)), kLinkOk, 0, 0x02, Bytes(20, 0x33)},
        ReceiveCase{"extendedLong", encodeEmulatorFrame(0x80, Bytes(51, 0x44)), kLinkOk, 0, 0x80, Bytes(51, 0x44)},
        ReceiveCase{"longestFrame", encodeEmulatorFrame(0x80, Bytes(256, 0x01)), kLinkOk, 0, 0x80, Bytes(256, 0x01)},
        ReceiveCase{"silence", {}, kLinkNoReply, 18, 0, {}},
        ReceiveCase{"cutOff", {0xF5, 0x11, 0x30}, kLinkIncompleteFrame, 19, 0, {}},
        ReceiveCase{"tooLong", frameOfLength(262), kLinkFrameTooLong, 20, 0, {}},
        // 261 bytes stored and still no end: too long, not merely cut off.
        ReceiveCase{"exactlyFull", frameOfLength(261), kLinkFrameTooLong, 20, 0, {}}),
    [](const ::testing::TestParamInfo<ReceiveCase>& info) { return std::string(info.param.name); });

TEST_F(FrameLayerTest, NoByteWithinTheTimeOutIsNoReply) {
    std::uint8_t op = 0;
    std::uint32_t start = now();
    // Buffer and length may be null when the caller wants only the result. The deadline is start +
    // 201 and must be exceeded, hence 202.
    EXPECT_EQ(link.receive(op, nullptr, nullptr, 200), kLinkNoReply);
    EXPECT_TRUE(errorIs(5, 18));
    EXPECT_EQ(now() - start, 202u) << "passes when the clock is beyond start + time-out + 1";
}

TEST_F(FrameLayerTest, IncompleteFrameDrainsWhatStillArrives) {
    // Three bytes, a silence longer than the byte gap, then the rest.
    Bytes bytes{0xF5, 0x11, 0x30};
    ScriptedPort port(clock, bytes, now());
    link.attachPort(&port);
    std::uint8_t op = 0;
    // F5 announces four data bytes and a checksum after the opcode, but only one byte comes, so
    // the wait for the next one runs out.
    EXPECT_EQ(link.receive(op, nullptr, nullptr, 200), kLinkIncompleteFrame);
    EXPECT_EQ(port.remaining(), 0u);
}

TEST_F(FrameLayerTest, AnOverlongFrameIsLetPassButADeviceThatNeverStopsIsNotWaitedOut) {
    // A frame that claims 511 data bytes (516 in all), then endless talk.
    Bytes bytes = frameOfLength(516);
    // The bytes keep coming without a gap, so waiting for silence would take about 100 seconds of
    // virtual time. The length field sets how much is let pass: 516 bytes, which leaves 99484
    // unread.
    bytes.resize(100000, 0x11);
    ScriptedPort port(clock, bytes, now());
    link.attachPort(&port);
    std::uint8_t op = 0;
    EXPECT_EQ(link.receive(op, nullptr, nullptr, 200), kLinkFrameTooLong);
    EXPECT_TRUE(errorIs(5, 20));
    EXPECT_EQ(port.remaining(), bytes.size() - 516) << "the rest of the frame passed, nothing more";
}

TEST_F(FrameLayerTest, ByteGapBoundaryIs121Milliseconds) {
    // One gap lies on each side of the limit: 119 ms still joins the reply into one frame, 125 ms
    // cuts it off.
    for (int gap : {119, 125}) {
        radio.clearFaults();
        radio.addFault({FaultKind::replyGap, 0x13, 0, 1, gap});
        resetBaseState();
        link.send(0x13, nullptr, 0);
        std::uint8_t op = 0;
        std::uint8_t buffer[kFrameLimit];
        std::uint16_t length = 0;
        link.receive(op, buffer, &length, 200);   // the acknowledgement
        // The delayed reply comes as a second frame after the acknowledgement, so the gap shows
        // only in this call.
        int result = link.receive(op, buffer, &length, 200);
        if (gap < 121) EXPECT_EQ(result, kLinkOk) << gap;
        else EXPECT_EQ(result, kLinkIncompleteFrame) << gap;
        clock.advance(500);
    }
}

TEST_F(FrameLayerTest, EchoTimeOutGrowsWithTheFrame) {
    // Echo time-out for n data bytes: 5 n + 500 ms.
    struct Case {
        std::uint16_t n;
        int delay;
        int result;
    };
    // Without data the limit is 500 ms, with four bytes 5 * 4 + 500 = 520. Each is tried 5 ms
    // below and 5 ms above.
    const Case cases[] = {{0, 495, kLinkOk}, {0, 505, kLinkNoReply}, {4, 515, kLinkOk}, {4, 525, kLinkNoReply}};
    for (const Case& c : cases) {
        radio.clearFaults();
        radio.addFault({FaultKind::echoDelay, -1, 0, 1, c.delay});
        Bytes data(c.n, 0x00);
        std::uint8_t opcode = c.n == 0 ? 0x10 : 0x19;
        if (c.n == 4) opcode = 0x11;
        int result = link.send(opcode, data.data(), c.n);
        if (c.result == kLinkOk) EXPECT_EQ(result, kLinkOk) << c.n << "/" << c.delay;
        else EXPECT_EQ(result, kLinkNoReply) << c.n << "/" << c.delay;
        // After a time-out the late echo is still on its way and has to be read off before the
        // next case.
        settle();
    }
}

TEST_F(FrameLayerTest, AttachAndTakeLastError) {
    ScriptedPort port(clock, {}, now());
    port.errors = 0x80;
    // Attaching asks the port for its errors, and a non-zero answer becomes the link's last error.
    EXPECT_EQ(link.attachPort(&port), kLinkPortError);
    EXPECT_EQ(link.attachPort(nullptr), 0);
    EXPECT_EQ(link.lastError(), kLinkPortError) << "null leaves the error in place";
    EXPECT_EQ(link.takeLastError(), kLinkPortError);
    // Taking the error also clears it, so the second call finds none.
    EXPECT_EQ(link.takeLastError(), kLinkOk);
    // ScriptedPort does not clear its errors when they are taken, so the test has to do it before
    // attaching again.
    port.errors = 0;
    EXPECT_EQ(link.attachPort(&port), kLinkOk);
}

// The sum 0xF3 + 0x82 + 0x02 is 0x177; only its low byte 0x77 counts, and 0xFF - 0x77 is 0x88.
// With no bytes the sum is zero and the result 0xFF.
TEST(FrameChecksum, IsFFMinusTheSum) {
    const std::uint8_t bytes[] = {0xF3, 0x82, 0x02, 0x00};
    EXPECT_EQ(frameChecksum(bytes, 4), 0x88);
    EXPECT_EQ(frameChecksum(bytes, 0), 0xFF);
}

}  // namespace
