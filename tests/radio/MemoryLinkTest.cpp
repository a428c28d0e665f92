/*
 * Drives MemoryLink against an emulated radio and checks both ends: what the caller gets back and
 * which frames the radio received. A transfer learns the radio's largest block (opcode 0x13), then
 * cuts its count into block reads (0x11) or block writes (0x17). Faults queued with addFault()
 * before a transfer shape the emulator's answers, which is how retries, time-outs and error codes
 * are provoked. The emulator's logs, received and writes, grow until a test clears them, so counts
 * taken from them depend on that. The last suite moves a whole code plug image and its parts in
 * the layouts that different models use.
 */
#include "radio/MemoryLink.h"

#include <gmock/gmock.h>

#include "tests/radio/RadioLinkFixture.h"
#include "tests/radio/emulator/EmulatorImage.h"

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

class MemoryLinkTest : public RadioLinkFixture {
protected:
    void SetUp() override {
        link.attachPort(&line);
        // Because 7 is odd, any 256 successive bytes all differ, so a block fetched from a wrong
        // address shows up in the comparison unless it is off by a multiple of 256.
        for (std::size_t i = 0; i < radio.memory.size(); ++i) radio.memory[i] = static_cast<std::uint8_t>(i * 7 + 3);
        link.setProgressFunction([this](int percent) { progress.push_back(percent); });
    }
    // The count byte and address of every block read the radio saw.
    std::vector<std::pair<int, std::uint32_t>> blockReads() const {
        std::vector<std::pair<int, std::uint32_t>> reads;
        // The data of a block read is the count byte and a three-byte address, high byte first: 30
        // 00 0D 80 asks for 48 bytes at 3456. Repeated attempts are logged too, so retries add
        // entries.
        for (const LoggedFrame& f : radio.received)
            if (f.opcode == 0x11) reads.emplace_back(f.data[0], f.data[1] << 16 | f.data[2] << 8 | f.data[3]);
        return reads;
    }
    MemoryLink link;
    std::vector<int> progress;
};

// The block is a twentieth of the count, rounded down: 970 / 20 gives 48, which is below the
// radio's 64. Twenty such blocks cover 960 bytes and the 21st carries the last 10.
TEST_F(MemoryLinkTest, ReadsTheImageIn48ByteBlocks) {
    radio.maxBlock = 64;
    Bytes buffer(970, 0);
    EXPECT_EQ(link.seek(3456), 0);
    EXPECT_EQ(link.read(buffer.data(), 970), 970);
    EXPECT_EQ(buffer, radio.memoryAt(3456, 970));
    auto reads = blockReads();
    ASSERT_EQ(reads.size(), 21u);
    for (std::size_t i = 0; i < 20; ++i) EXPECT_EQ(reads[i], std::make_pair(48, std::uint32_t(3456 + 48 * i)));
    EXPECT_EQ(reads[20], std::make_pair(10, std::uint32_t(3456 + 960)));
    std::vector<int> expected;
    // Progress is reported before each block from the bytes already moved, so it starts at 0 and
    // stops short of 100: 48 * 100 / 970 gives 4 and 960 * 100 / 970 gives 98.
    for (int done = 0; done < 970; done += 48) expected.push_back(done * 100 / 970);
    EXPECT_EQ(progress, expected);
    EXPECT_EQ(progress[1], 4);
    EXPECT_EQ(progress.back(), 98);
    // The link's address moves on by the bytes read, so a following transfer without a new address
    // continues behind this one.
    EXPECT_EQ(link.address(), 3456u + 970u);
    EXPECT_EQ(link.hasError(), 0);
}

TEST_F(MemoryLinkTest, BlockSizeFollowsCountAndRadio) {
    struct Case {
        std::uint16_t radioMaximum;
        std::uint16_t count;
        std::uint16_t block;
    };
    // The block is count / 20, raised to at least 32, then limited by the count, the radio's
    // maximum and 253. So 253 / 20 = 12 becomes 32 and then the radio's 16, while 6000 / 20 = 300
    // is cut to 253.
    const Case cases[] = {
        {64, 12, 12}, {64, 970, 48}, {16, 253, 16}, {300, 6000, 253}, {253, 5060, 253}, {40, 970, 40},
    };
    for (const Case& c : cases) {
        radio.maxBlock = c.radioMaximum;
        radio.received.clear();
        Bytes data(c.count, 0x5A);
        link.setAddress(0x1000);
        EXPECT_EQ(link.write(data.data(), c.count), c.count) << c.radioMaximum << "/" << c.count;
        // Rounds up: 970 bytes in blocks of 48 give (970 + 47) / 48 = 21, and the last block holds
        // 970 - 20 * 48 = 10.
        std::size_t blocks = (c.count + c.block - 1) / c.block;
        ASSERT_EQ(radio.writes.size() >= blocks, true);
        // Only received is cleared between cases, so writes still holds the blocks of earlier ones
        // and this case's are taken from the end. The assertion before it keeps the iterator from
        // going back past begin().
        std::vector<LoggedWrite> last(radio.writes.end() - static_cast<long>(blocks), radio.writes.end());
        EXPECT_EQ(last.front().bytes.size(), std::min(c.block, c.count)) << c.radioMaximum << "/" << c.count;
        EXPECT_EQ(last.back().bytes.size(), c.count - (blocks - 1) * c.block);
        EXPECT_EQ(radio.memoryAt(0x1000, c.count), data);
    }
}

TEST_F(MemoryLinkTest, ReadsTheLongestBlockAFrameCarries) {
    radio.maxBlock = 300;
    Bytes buffer(506);
    link.setAddress(0x2000);
    EXPECT_EQ(link.read(buffer.data(), 506), 506);
    EXPECT_EQ(blockReads().front().first, 32) << "count / 20 is 25: the smallest block";
    // 6000 / 20 is 300, which this radio would accept, yet a block stops at 253 bytes. That makes
    // 23 full blocks, 5819 bytes, and a last one of 181.
    Bytes big(6000);
    link.setAddress(0x100);
    EXPECT_EQ(link.read(big.data(), 6000), 6000);
    EXPECT_EQ(big, radio.memoryAt(0x100, 6000));
    EXPECT_EQ(blockReads().back().first, 6000 % 253);
    EXPECT_EQ(blockReads()[blockReads().size() - 2].first, 253);
}

// The low half of the first byte counts the bytes between it and the checksum, and the checksum is
// the inverted low byte of the sum of all bytes before it. For the query, F1 + 13 = 104, and 04
// inverted is FB.
TEST_F(MemoryLinkTest, GoldenBlockFrames) {
    Bytes one(1);
    EXPECT_EQ(link.readBlock(3456 + 75, 1, one.data()), 1);
    EXPECT_THAT(radio.rawReceived.back(), ElementsAre(0xF5, 0x11, 0x01, 0x00, 0x0D, 0xCB, 0x20));
    EXPECT_EQ(one[0], radio.memory[3456 + 75]);
    Bytes data{0xAA, 0xBB};
    EXPECT_EQ(link.writeBlock(0x002345, 2, data.data()), 1);
    EXPECT_THAT(radio.rawReceived.back(), ElementsAre(0xF6, 0x17, 0x00, 0x23, 0x45, 0xAA, 0xBB, 0x25));
    std::uint16_t size = 0;
    // Two different bytes make the order visible: a reply taken low byte first would give 0x2301.
    radio.maxBlock = 0x0123;
    EXPECT_EQ(link.queryMaxBlock(size), 1);
    EXPECT_THAT(radio.rawReceived.back(), ElementsAre(0xF1, 0x13, 0xFB));
    EXPECT_EQ(size, 0x0123);
}

// Twelve bytes are fewer than the smallest block of 32, so the block shrinks to the count. One
// block means one report, made while nothing has been moved yet.
TEST_F(MemoryLinkTest, SmallReadReportsProgressOnce) {
    Bytes buffer(12);
    link.setAddress(3456);
    EXPECT_EQ(link.readMemory(buffer.data(), 12), 12);
    EXPECT_THAT(progress, ElementsAre(0));
    EXPECT_EQ(blockReads().size(), 1u);
}

TEST_F(MemoryLinkTest, ARadioTakingNoBlockMovesNothingAndSaysWhy) {
    // With a maximum of 0 no block size could ever advance the transfer, so it has to end after
    // the query, before any 0x11 frame goes out.
    radio.maxBlock = 0;
    Bytes buffer(100);
    EXPECT_EQ(link.read(buffer.data(), 100), 0);
    EXPECT_TRUE(blockReads().empty());
    EXPECT_TRUE(errorIs(5, 27));
}

TEST_F(MemoryLinkTest, ARefusedWriteEndsAtOnce) {
    // The last two numbers let one write frame pass and then strike once. As 100 / 20 is below 32,
    // blocks are 32 bytes long and the refused one is the second.
    radio.addFault({FaultKind::refuseWrite, 0x17, 1, 1});
    Bytes data(100, 0x11);
    link.setAddress(0x3000);
    EXPECT_EQ(link.write(data.data(), 100), 32) << "the first block stays written";
    EXPECT_TRUE(errorIs(5, 25));
    std::size_t writeFrames = 0;
    for (const LoggedFrame& f : radio.received) writeFrames += f.opcode == 0x17;
    EXPECT_EQ(writeFrames, 2u) << "no second attempt";
    EXPECT_EQ(radio.memoryAt(0x3000, 32), Bytes(32, 0x11));
    EXPECT_NE(radio.memoryAt(0x3000 + 32, 32), Bytes(32, 0x11));
}

// Silence, a NAK or a damaged reply is worth another try, so those rows expect three frames. A
// reject, a refused write or an intact reply of the wrong form ends the transfer after one.
struct MemoryFaultCase {
    const char* name;
    EmulatorFault fault;
    int frames;      // frames of the faulty opcode the radio saw
    int category;
    int code;
    int lastError;   // -1: not looked at
};

class MemoryFaultTest : public RadioLinkFixture, public ::testing::WithParamInterface<MemoryFaultCase> {};

TEST_P(MemoryFaultTest, FailsTheTransferWithItsCause) {
    const MemoryFaultCase& c = GetParam();
    MemoryLink link;
    link.attachPort(&line);
    radio.addFault(c.fault);
    Bytes buffer(64);
    link.setAddress(3456);
    // Query faults (0x13) go through read(), which asks for the largest block before it reads. The
    // 64 bytes would need two blocks, so a result of 0 means that not even the first one counted.
    int moved = c.fault.opcode == 0x17 ? link.write(buffer.data(), 64) : link.read(buffer.data(), 64);
    EXPECT_EQ(moved, 0);
    int frames = 0;
    for (const LoggedFrame& f : radio.received) frames += f.opcode == c.fault.opcode;
    EXPECT_EQ(frames, c.frames);
    EXPECT_TRUE(errorIs(c.category, c.code)) << LastError.category << "/" << LastError.code;
    if (c.lastError >= 0) {
        EXPECT_EQ(link.hasError(), c.lastError);
    }
}

// A fault given by kind and opcode alone strikes every attempt, as does a written -1. The
// three-frame rows need this, since a fault that struck once would let the second attempt succeed.
INSTANTIATE_TEST_SUITE_P(
    Faults, MemoryFaultTest,
    ::testing::Values(
        MemoryFaultCase{"querySilent", {FaultKind::silence, 0x13}, 3, 5, 18, kLinkNoReply},
        MemoryFaultCase{"queryNak", {FaultKind::nak, 0x13}, 3, 5, 17, -1},
        MemoryFaultCase{"queryWrongAck", {FaultKind::rejectAck, 0x13}, 3, 5, 28, -1},
        MemoryFaultCase{"queryRejected", {FaultKind::reject, 0x13}, 1, 5, 22, kLinkRejected},
        MemoryFaultCase{"queryWrongForm", {FaultKind::maxBlockWrongForm, 0x13}, 1, 5, 27, -1},
        MemoryFaultCase{"queryWrongOpcode", {FaultKind::wrongOpcode, 0x13, 0, -1, 0x80}, 1, 5, 27, -1},
        MemoryFaultCase{"readNak", {FaultKind::nak, 0x11}, 3, 5, 17, -1},
        MemoryFaultCase{"readWrongAck", {FaultKind::wrongOpcode, 0x11, 0, -1, 0x84}, 1, 5, 27, -1},
        MemoryFaultCase{"readShort", {FaultKind::shortReply, 0x11}, 1, 5, 27, -1},
        MemoryFaultCase{"readLong", {FaultKind::longReply, 0x11}, 1, 5, 27, -1},
        MemoryFaultCase{"readRejected", {FaultKind::reject, 0x11}, 1, 5, 22, kLinkRejected},
        MemoryFaultCase{"readBadChecksum", {FaultKind::badChecksum, 0x11}, 3, 5, 21, kLinkChecksumError},
        MemoryFaultCase{"readCut", {FaultKind::cutReply, 0x11, 0, -1, 20}, 3, 5, 19, kLinkIncompleteFrame},
        MemoryFaultCase{"readOverlong", {FaultKind::overlongReply, 0x11}, 3, 5, 20, kLinkFrameTooLong},
        MemoryFaultCase{"readSilent", {FaultKind::noAnswer, 0x11}, 3, 5, 18, kLinkNoReply},
        MemoryFaultCase{"writeNak", {FaultKind::nak, 0x17}, 3, 5, 17, -1},
        MemoryFaultCase{"writeRejected", {FaultKind::reject, 0x17}, 1, 5, 22, kLinkRejected},
        MemoryFaultCase{"writeOddAnswer", {FaultKind::wrongOpcode, 0x17, 0, -1, 0x80}, 1, 5, 27, -1},
        MemoryFaultCase{"writeRefused", {FaultKind::refuseWrite, 0x17}, 1, 5, 25, -1}),
    [](const ::testing::TestParamInfo<MemoryFaultCase>& info) { return std::string(info.param.name); });

TEST_F(MemoryLinkTest, WriteTimeOutsGrowWithTheBlock) {
    // Acknowledgement within count + 1000 ms, written reply within 12 count + 1000 ms.
    radio.maxBlock = 32;
    Bytes data(32, 0x22);
    // Both answers come 5 ms inside their limits: the acknowledgement after 1027 ms and the
    // written reply after 1379 ms.
    radio.addFault({FaultKind::ackDelay, 0x17, 0, 1, 32 + 1000 - 5});
    radio.addFault({FaultKind::replyDelay, 0x17, 0, 1, 12 * 32 + 1000 - 5});
    link.setAddress(0x4000);
    EXPECT_EQ(link.write(data.data(), 32), 32);
    // One logged write shows that the slow answers were waited for and the block was not sent
    // again.
    EXPECT_EQ(radio.writes.size(), 1u);
}

TEST_F(MemoryLinkTest, ReadReplyTimeOutGrowsWithTheBlock) {
    // The limit is 5 * 32 + 1000 = 1160 ms and the reply comes after 1155, so a fixed limit of
    // 1000 ms would cause a second read.
    radio.addFault({FaultKind::replyDelay, 0x11, 0, 1, 5 * 32 + 1000 - 5});
    Bytes buffer(32);
    link.setAddress(0x4000);
    EXPECT_EQ(link.read(buffer.data(), 32), 32);
    EXPECT_EQ(blockReads().size(), 1u);
}

TEST_F(MemoryLinkTest, EachBlockTimeOutEndsTheAttemptJustAfterItsLength) {
    // A 32-byte block: acknowledgement of a read within 200 ms, its reply
    // within 5 count + 1000 ms; of a write within count + 1000 ms and
    // 12 count + 1000 ms. An answer 5 ms late costs the attempt.
    struct Case {
        FaultKind kind;
        std::uint8_t opcode;
        int timeoutMs;
    };
    const Case cases[] = {
        {FaultKind::ackDelay, 0x11, 200},
        {FaultKind::replyDelay, 0x11, 5 * 32 + 1000},
        {FaultKind::ackDelay, 0x17, 32 + 1000},
        {FaultKind::replyDelay, 0x17, 12 * 32 + 1000},
    };
    radio.maxBlock = 32;
    for (const Case& c : cases) {
        // The late pass must cause a repeat and the early one must not, which pins each limit from
        // both sides: a read reply is tried at 1155 and 1165 ms.
        for (int late : {-5, 5}) {
            radio.clearFaults();
            radio.received.clear();
            radio.addFault({c.kind, c.opcode, 0, 1, c.timeoutMs + late});
            Bytes data(32, 0x22);
            link.setAddress(0x4000);
            if (c.opcode == 0x17) link.write(data.data(), 32);
            else link.read(data.data(), 32);
            int frames = 0;
            for (const LoggedFrame& f : radio.received) frames += f.opcode == c.opcode;
            if (late < 0) EXPECT_EQ(frames, 1) << int(c.opcode) << " answered " << c.timeoutMs + late << " ms";
            else EXPECT_GT(frames, 1) << int(c.opcode) << " answered " << c.timeoutMs + late << " ms";
            // Late answers may still be under way. The clock is moved past them and the line read
            // until it is empty, or the next pass would take their bytes for its own answer.
            clock.advance(20000);
            while (line.readByte() != -1) {
            }
        }
    }
}

TEST_F(MemoryLinkTest, ARetriedBlockIsReadOnce) {
    // The first three block reads pass and the fourth is refused twice, which still leaves its
    // third attempt. So the radio sees 21 + 2 = 23 reads while the buffer is filled just once.
    radio.addFault({FaultKind::nak, 0x11, 3, 2});
    Bytes buffer(970);
    link.setAddress(3456);
    EXPECT_EQ(link.read(buffer.data(), 970), 970);
    EXPECT_EQ(buffer, radio.memoryAt(3456, 970));
    EXPECT_EQ(blockReads().size(), 23u);
}

TEST_F(MemoryLinkTest, AVanishingDeviceEndsTheTransfer) {
    radio.addFault({FaultKind::vanish, 0x11, 5, 1});
    Bytes buffer(970);
    link.setAddress(3456);
    // Five blocks arrive before the device goes, so the caller still learns that 240 bytes are
    // good.
    EXPECT_EQ(link.read(buffer.data(), 970), 5 * 48);
    EXPECT_TRUE(line.vanished());
    EXPECT_TRUE(errorIs(5, 18));
    EXPECT_EQ(link.attachPort(&line), kLinkPortError);
}

class LayoutTest : public RadioLinkFixture, public ::testing::WithParamInterface<std::uint16_t> {};

// The code plug at 3456 in the layout of the radio, whole, and its parts
// written where that layout keeps them.
TEST_P(LayoutTest, ReadsTheImageAndWritesEachPart) {
    std::uint16_t model = GetParam();
    int major = model == 0x0520 ? 1 : 2;
    Bytes image = emulatorSampleImage(model, major, model);
    installEmulatorImage(radio, image);
    // The layout is worked out from the image, into which both the model and the major number
    // went, and not from the model alone.
    EmulatorLayout layout = emulatorLayoutOf(image);
    MemoryLink link;
    link.attachPort(&line);
    Bytes read(970);
    link.setAddress(3456);
    ASSERT_EQ(link.read(read.data(), 970), 970);
    EXPECT_EQ(read, emulatorRadioBytes(image, layout));
    if (layout == EmulatorLayout::current) {
        EXPECT_EQ(read, image);
    }

    struct Region {
        std::uint32_t offset;
        std::uint16_t length;
    };
    // TransferAll..TransferTrailer as each layout lays them out.
    const Region current[] = {{6, 960}, {147, 253}, {400, 554}, {147, 807}, {954, 12}};
    // Everything below 400 stays put. The third region is 84 bytes shorter than in the current
    // layout (470 against 554), which moves the trailer from 954 to 870.
    const Region early[] = {{6, 876}, {147, 253}, {400, 470}, {147, 723}, {870, 12}};
    // Here the second region is 7 bytes shorter as well, so the third starts at 393, and the
    // trailer has 8 bytes instead of 12.
    const Region family4[] = {{6, 860}, {147, 246}, {393, 465}, {147, 711}, {858, 8}};
    const Region* regions = layout == EmulatorLayout::current ? current
                            : layout == EmulatorLayout::early ? early
                                                               : family4;
    Bytes radioBytes = emulatorRadioBytes(image, layout);
    for (int part = 0; part < 5; ++part) {
        const Region& r = regions[part];
        radio.writes.clear();
        Bytes fresh(r.length);
        for (std::size_t i = 0; i < fresh.size(); ++i) fresh[i] = static_cast<std::uint8_t>(i + part);
        link.setAddress(3456 + r.offset);
        ASSERT_EQ(link.write(fresh.data(), r.length), r.length) << part + 1;
        EXPECT_EQ(radio.memoryAt(3456 + r.offset, r.length), fresh);
        EXPECT_EQ(radio.writes.front().address, 3456 + r.offset);
        // Each block must start where the one before it ended, so a gap, an overlap or a repeated
        // block fails here. The bound of 48 comes from the longest part, 960 / 20.
        std::uint32_t next = 3456 + r.offset;
        for (const LoggedWrite& w : radio.writes) {
            EXPECT_EQ(w.address, next);
            EXPECT_LE(w.bytes.size(), 48u);
            next += static_cast<std::uint32_t>(w.bytes.size());
        }
        EXPECT_EQ(next, 3456 + r.offset + r.length);
        EXPECT_EQ(radio.memoryAt(3456, 6), Bytes(radioBytes.begin(), radioBytes.begin() + 6))
            << "the factory bytes are never written";
    }
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::Values(0x0420, 0x0520, 0x0524, 0x0638));

}  // namespace
