/*
 * Drives ServiceLink against the radio emulator and checks both ends of the talk: the frames that
 * went out, and the result, text or value that came back. A test changes the emulator's state or
 * queues faults with addFault first and then runs the command. A command returns 1 on success; on
 * failure it returns 0 and leaves its cause in LastError. A failed attempt is repeated until three
 * frames have gone out, except that a reject reply ends the command at once. Wrong sizes raise a
 * fatal error instead.
 */
#include "radio/ServiceLink.h"

#include <functional>

#include <gmock/gmock.h>

#include "tests/radio/RadioLinkFixture.h"

using ::testing::ElementsAreArray;

namespace {

class ServiceLinkTest : public RadioLinkFixture {
protected:
    void SetUp() override { link.attachPort(&line); }
    ServiceLink link;
};

struct CommandCase {
    const char* name;
    std::function<int(ServiceLink&)> run;
    // The whole frame: 0xF0 plus the count of opcode and data bytes, the opcode, the data, and a
    // checksum that brings the low byte of the sum to 0xFF. For reset, 0xF1 + 0x10 + 0xFE = 0x1FF.
    Bytes wire;
};

TEST_F(ServiceLinkTest, EveryCommandGoesOutAsItsGoldenFrame) {
    std::int32_t value = 0;
    std::string text;
    // Opcode 0x20 serves three softpot commands, told apart by the byte after the id: 0 reads, 1
    // programs, 2 sets. A two-byte value goes high byte first, so 0x1234 is sent as 0x12, 0x34.
    const CommandCase cases[] = {
        {"reset", [](ServiceLink& l) { return l.resetRadio(); }, {0xF1, 0x10, 0xFE}},
        {"transmit on", [](ServiceLink& l) { return l.setTransmit(true); }, {0xF2, 0x19, 0x01, 0xF3}},
        {"transmit off", [](ServiceLink& l) { return l.setTransmit(false); }, {0xF2, 0x19, 0x00, 0xF4}},
        {"read softpot", [&](ServiceLink& l) { return l.readSoftpot(17, 2, value); }, {0xF3, 0x20, 0x11, 0x00, 0xDB}},
        {"set softpot", [](ServiceLink& l) { return l.setSoftpot(6, 1, 63); }, {0xF4, 0x20, 0x06, 0x02, 0x3F, 0xA4}},
        {"program softpot", [](ServiceLink& l) { return l.programSoftpot(18, 1, 40); }, {0xF4, 0x20, 0x12, 0x01, 0x28, 0xB0}},
        {"set softpot word", [](ServiceLink& l) { return l.setSoftpot(0, 2, 0x1234); },
         {0xF5, 0x20, 0x00, 0x02, 0x12, 0x34, 0xA2}},
        {"select channel", [](ServiceLink& l) { return l.selectChannel(1, 0x1234); },
         {0xF4, 0x21, 0x00, 0x12, 0x34, 0xA4}},
        {"radio mode", [](ServiceLink& l) { return l.setRadioMode(128, 3); }, {0xF3, 0x22, 0x80, 0x03, 0x67}},
        {"model id", [&](ServiceLink& l) { return l.readModelId(text); }, {0xF2, 0x23, 0x00, 0xEA}},
        {"serial number", [&](ServiceLink& l) { return l.readSerialNumber(text); }, {0xF2, 0x23, 0x01, 0xE9}},
        {"software version", [&](ServiceLink& l) { return l.readSoftwareVersion(text); }, {0xF2, 0x23, 0x03, 0xE7}},
        {"code plug version", [&](ServiceLink& l) { return l.readCodePlugVersion(text); }, {0xF2, 0x23, 0x04, 0xE6}},
    };
    for (const CommandCase& c : cases) {
        radio.rawReceived.clear();
        EXPECT_EQ(c.run(link), 1) << c.name;
        // A single frame also shows that the first attempt was accepted. This check must stop the
        // test when it fails, since the next line takes element 0.
        ASSERT_EQ(radio.rawReceived.size(), 1u) << c.name;
        EXPECT_THAT(radio.rawReceived[0], ElementsAreArray(c.wire)) << c.name;
    }
}

TEST_F(ServiceLinkTest, CommandsChangeTheRadio) {
    EXPECT_EQ(link.setTransmit(true), 1);
    EXPECT_TRUE(radio.transmitting);
    EXPECT_EQ(link.selectChannel(0, 0x0123), 1);
    EXPECT_EQ(radio.selectedChannel, 0x0123);
    EXPECT_EQ(link.setRadioMode(5, 2), 1);
    EXPECT_EQ(radio.radioMode, 5);
    EXPECT_EQ(radio.modeParameter, 2);
    EXPECT_EQ(link.programSoftpot(17, 2, 0x280A), 1);
    // The order matters: programming 0x280A comes first, so reading back 0x1111 shows that a set
    // changes the live value and that a read returns that one, not the programmed one.
    EXPECT_EQ(link.setSoftpot(17, 2, 0x1111), 1);
    std::int32_t value = 0;
    EXPECT_EQ(link.readSoftpot(17, 2, value), 1);
    EXPECT_EQ(value, 0x1111) << "the live value";
    EXPECT_EQ(link.resetRadio(), 1);
    EXPECT_EQ(radio.resetCount, 1);
}

TEST_F(ServiceLinkTest, PausesAfterSuccess) {
    // Echo of three bytes, the acknowledgement, then the pause.
    std::uint32_t start = now();
    EXPECT_EQ(link.resetRadio(), 1);
    std::uint32_t reset = now() - start;
    start = now();
    EXPECT_EQ(link.setTransmit(true), 1);
    std::uint32_t transmit = now() - start;
    // Virtual time makes such narrow windows repeatable: 27 to 30 for the reset and 108 to 111 for
    // the transmit command. Without the pause, both would end far below.
    EXPECT_GE(reset, 2u + 4u + 21u);
    EXPECT_LE(reset, 2u + 4u + 21u + 3u);
    EXPECT_GE(transmit, 2u + 5u + 101u);
    EXPECT_LE(transmit, 2u + 5u + 101u + 3u);
}

TEST_F(ServiceLinkTest, SoftpotValuesOfEverySize) {
    radio.softpots[17].stored[0] = 0x2A05;
    radio.softpots[1] = EmulatorSoftpot{3, false, {{0, 0x123456}}, {}};
    radio.softpots[2].stored[0] = 0x7F;
    std::int32_t value = 0;
    EXPECT_EQ(link.readSoftpot(17, 2, value), 1);
    EXPECT_EQ(value, 0x2A05);
    EXPECT_EQ(link.readSoftpot(1, 3, value), 1);
    EXPECT_EQ(value, 0x123456);
    EXPECT_EQ(link.readSoftpot(2, 1, value), 1);
    EXPECT_EQ(value, 0x7F);
}

TEST_F(ServiceLinkTest, IdentityTextsAreCutToTheirLimits) {
    radio.identity.serialNumber = "ABCDEFGHIJKLM";   // 13 characters, the reply holds 14 data bytes
    radio.identity.softwareVersion = "";
    radio.identity.modelCode = 0x0400;
    radio.identity.modelNumber = "HT-336N-M00A";
    std::string text = "old";
    EXPECT_EQ(link.readSerialNumber(text), 1);
    EXPECT_EQ(text, "ABCDEFGHIJ");
    EXPECT_EQ(link.readSoftwareVersion(text), 1);
    EXPECT_EQ(text, "");
    EXPECT_EQ(link.readModelId(text), 1);
    // The length 12 is given because the second code byte is zero and would end a plain C string.
    // It is made of two code bytes and ten of the twelve model number characters.
    EXPECT_EQ(text, std::string("\x04\x00HT-336N-M0", 12)) << "model code bytes, then the model number";
    // The text still holds the model id here, so the empty result shows that a reply without data
    // clears it and still counts as success.
    radio.addFault({FaultKind::shortReply, 0x23, 0, 1});
    radio.identity.codePlugVersion = "";
    EXPECT_EQ(link.readCodePlugVersion(text), 1);
    EXPECT_EQ(text, "") << "a reply of no data bytes";
}

struct FaultCase {
    const char* name;
    EmulatorFault fault;
    int result;
    std::size_t frames;   // command frames the radio saw
    // Zero means that the record is not compared.
    int code;             // error record code (category 5)
    int lastError;        // -1: not looked at
};

class ServiceFaultTest : public RadioLinkFixture, public ::testing::WithParamInterface<FaultCase> {};

TEST_P(ServiceFaultTest, RetriesAndRecordsTheCause) {
    const FaultCase& c = GetParam();
    ServiceLink link;
    link.attachPort(&line);
    radio.addFault(c.fault);
    radio.softpots[17].stored[0] = 0x2A05;
    std::int32_t value = 0;
    int result = link.readSoftpot(17, 2, value);
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(radio.received.size(), c.frames);
    if (c.code) {
        EXPECT_TRUE(errorIs(5, c.code)) << LastError.category << "/" << LastError.code;
    }
    if (c.lastError >= 0) {
        EXPECT_EQ(link.takeLastError(), c.lastError);
    }
    if (result) {
        EXPECT_EQ(value, 0x2A05);
    } else {
        EXPECT_EQ(LastError.setFlag, 1) << "a failure always records its cause";
    }
}

constexpr int kRead = 0x20;

// After the opcode come the number of matching commands to let pass, how often the fault strikes
// (-1 for no limit) and a parameter. In nakTwice two attempts fail and the third succeeds, so the
// result is 1 after 3 frames. When intact frames carry the wrong answer, as in nakAlways, the
// record gets a code but the link's own last error stays kLinkOk. Delays of 195 and 205 lie on
// either side of the time-out.
INSTANTIATE_TEST_SUITE_P(
    Faults, ServiceFaultTest,
    ::testing::Values(
        FaultCase{"silent", {FaultKind::silence, kRead}, 0, 3, 18, kLinkNoReply},
        FaultCase{"noAnswer", {FaultKind::noAnswer, kRead}, 0, 3, 18, kLinkNoReply},
        FaultCase{"nakOnce", {FaultKind::nak, kRead, 0, 1}, 1, 2, 0, kLinkOk},
        FaultCase{"nakTwice", {FaultKind::nak, kRead, 0, 2}, 1, 3, 0, kLinkOk},
        FaultCase{"nakAlways", {FaultKind::nak, kRead}, 0, 3, 17, kLinkOk},
        FaultCase{"rejectInPlaceOfAck", {FaultKind::rejectAck, kRead}, 0, 3, 28, kLinkOk},
        FaultCase{"rejectReply", {FaultKind::reject, kRead}, 0, 1, 22, kLinkRejected},
        FaultCase{"nakReply", {FaultKind::nakReply, kRead}, 0, 3, 17, kLinkOk},
        FaultCase{"nakReplyOnce", {FaultKind::nakReply, kRead, 0, 1}, 1, 2, 0, kLinkOk},
        FaultCase{"wrongOpcode", {FaultKind::wrongOpcode, kRead, 0, -1, 0x8B}, 0, 3, 28, kLinkOk},
        FaultCase{"shortReply", {FaultKind::shortReply, kRead}, 0, 3, 28, kLinkOk},
        FaultCase{"longReplyIsEnough", {FaultKind::longReply, kRead}, 1, 1, 0, kLinkOk},
        FaultCase{"badChecksum", {FaultKind::badChecksum, kRead}, 0, 3, 21, kLinkChecksumError},
        FaultCase{"badAckChecksum", {FaultKind::badAckChecksum, kRead}, 0, 3, 21, kLinkChecksumError},
        FaultCase{"cutReply", {FaultKind::cutReply, kRead, 0, -1, 3}, 0, 3, 19, kLinkIncompleteFrame},
        FaultCase{"overlongReply", {FaultKind::overlongReply, kRead}, 0, 3, 20, kLinkFrameTooLong},
        FaultCase{"ackJustInTime", {FaultKind::ackDelay, kRead, 0, -1, 195}, 1, 1, 0, kLinkOk},
        // Late answers arrive during the next attempt and spoil it as well.
        FaultCase{"ackTooLate", {FaultKind::ackDelay, kRead, 0, -1, 205}, 0, 3, 0, -1},
        FaultCase{"replyJustInTime", {FaultKind::replyDelay, kRead, 0, -1, 195}, 1, 1, 0, kLinkOk},
        FaultCase{"replyTooLate", {FaultKind::replyDelay, kRead, 0, -1, 205}, 0, 3, 0, -1}),
    [](const ::testing::TestParamInfo<FaultCase>& info) { return std::string(info.param.name); });

TEST_F(ServiceLinkTest, OnlyTheLastAttemptsCauseSurvives) {
    // The nak fault strikes twice and leaves the third and last attempt to the silence, so the
    // record must hold 18 and not the 17 of a refused command.
    radio.addFault({FaultKind::nak, 0x10, 0, 2});
    radio.addFault({FaultKind::silence, 0x10});
    EXPECT_EQ(link.resetRadio(), 0);
    EXPECT_TRUE(errorIs(5, 18));
}

TEST_F(ServiceLinkTest, AWrongSizeIsAnInternalError) {
    struct Case {
        std::function<void()> run;
        int line;
    };
    std::int32_t value = 0;
    // Reading refuses sizes 0 and 4 but takes 3, which setting refuses. The expected number tells
    // which of the checks raised the error.
    const Case cases[] = {
        {[&] { link.readSoftpot(1, 0, value); }, 261}, {[&] { link.readSoftpot(1, 4, value); }, 261},
        {[&] { link.setSoftpot(1, 3, 0); }, 347},     {[&] { link.programSoftpot(1, 0, 0); }, 407},
    };
    for (const Case& c : cases) {
        try {
            c.run();
            ADD_FAILURE() << "no fatal error for line " << c.line;
        } catch (const FatalErrorRaised& raised) {
            EXPECT_EQ(raised.module, "service");
            EXPECT_EQ(raised.line, c.line);
        }
    }
    // The size is checked before a frame is built, so the radio sees nothing.
    EXPECT_TRUE(radio.received.empty());
}

TEST_F(ServiceLinkTest, WithoutPortEveryAttemptFails) {
    ServiceLink unattached;
    // Having no port is an ordinary failure, not a fatal error: the call returns 0, records code
    // 26 and sets the link's last error to kLinkNoPort.
    EXPECT_EQ(unattached.resetRadio(), 0);
    EXPECT_TRUE(errorIs(5, 26));
    EXPECT_EQ(unattached.takeLastError(), kLinkNoPort);
}

}  // namespace
