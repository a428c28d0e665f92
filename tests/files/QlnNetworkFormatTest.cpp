/*
 * Tests QlnNetworkFormat against a second description of its 69-byte file, kept here apart from
 * the format's own code. handMadeFile and places say which byte holds which value, checkOf works
 * out the two check bytes, and valueOf and cellOf fetch results back from the code plug. Reading
 * tests pass bytes through a MemoryStream into a PartedPlug and compare fields; the writing test
 * goes the other way and compares whole files. The random images come from fixed seeds, so a
 * failure repeats, and they help to tell a value that a read left alone from one it set.
 */
#include "files/QlnNetworkFormat.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/files/NetworkFileFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using namespace network_file_test;
using Member = NetworkParamsRecord::Member;

// Sums file[first] up to but not including file[end], modulo 256, then takes off 0x55. The bytes
// 01 02 03 give 06 - 55 = B1 in hex, wrapping below zero; an empty range gives AB. The index is
// not checked, so end must not pass the file's size.
std::uint8_t checkOf(const std::vector<std::uint8_t>& file, std::size_t first, std::size_t end) {
    std::uint8_t sum = 0;
    for (std::size_t i = first; i < end; ++i) sum = static_cast<std::uint8_t>(sum + file[i]);
    return static_cast<std::uint8_t>(sum - 0x55);
}

// The single bytes and words of the file, in file order, as the test knows them.
struct Place {
    // Offset of the value's first byte; a word also takes the byte after it, high byte first.
    std::size_t at;
    Member member;
    bool word;
};
// Bytes 63 and 64 are not in this list; tests that need them name their four members themselves.
const std::vector<Place>& places() {
    static const std::vector<Place> list = [] {
        std::vector<Place> result;
        // Members 0 to nr take one byte each in the order of the enumeration, so member 8 is at
        // byte 21. Inserting a member before nr would shift these places.
        for (std::size_t i = 0; i <= Member::nr; ++i) result.push_back({13 + i, static_cast<Member>(i), false});
        result.push_back({34, Member::nt, true});
        const Member singles[] = {Member::nw, Member::ta, Member::tb, Member::tc, Member::td, Member::ti,
                                  Member::tj, Member::tn, Member::tp, Member::ts, Member::tt, Member::tw,
                                  Member::networkDiallingPlan};
        // The index in singles gives the place: tp has index 8 and so sits at byte 36 + 8 = 44,
        // and networkDiallingPlan with index 12 ends the run at byte 48.
        for (std::size_t i = 0; i < std::size(singles); ++i) result.push_back({36 + i, singles[i], false});
        result.push_back({57, Member::networkWord184, true});
        result.push_back({59, Member::lowestChannelNumber, true});
        result.push_back({61, Member::highestChannelNumber, true});
        return result;
    }();
    return list;
}

std::int32_t valueOf(PartedPlug& plug, Member member) {
    std::int32_t value = 0;
    plug.network.params().member(member).getValue(value);
    return value;
}

// Row and column count from 0. The row may lie past rowCount(), which the tests use to look at
// cells behind an emptied table.
std::int32_t cellOf(CodePlugTable& table, int row, int column) {
    std::int32_t value = 0;
    table.getValueAt(value, row, column);
    return value;
}

// A sound file made by hand: marks, the given bytes, both checks.
std::vector<std::uint8_t> handMadeFile() {
    std::vector<std::uint8_t> file(69, 0);
    file[0] = 0x5F;
    file[1] = 0x12;
    file[2] = 0x34;
    file[3] = 0x56;
    file[8] = 60;
    file[9] = 58;
    file[10] = 131;
    file[12] = 2;
    file[13] = 1;   // NETWORK_TYPE
    file[21] = 6;   // NV_CONTINUOUS
    file[34] = 0x04;  // NT = 1236
    file[35] = 0xD4;
    file[44] = 7;   // TP
    file[45] = 2;   // TS
    file[59] = 0x01;  // LOWEST_CHANNEL_NUMBER = 300
    file[60] = 0x2C;
    file[63] = 0x0F;
    file[64] = 0x01;
    // Both checks come last because they cover bytes set above: byte 4 covers bytes 0 to 3, byte
    // 68 covers bytes 9 to 67. Changing a covered byte afterwards makes the file unsound, which
    // the test of bad files relies on.
    file[4] = checkOf(file, 0, 4);
    file[68] = checkOf(file, 9, 68);
    return file;
}

class QlnFileTest : public ::testing::Test {
protected:
    RecordingPresenter presenter;
};

TEST_F(QlnFileTest, HandMadeFileReadsItsValuesAndSetsTheRestToTheFixedStart) {
    PartedPlug plug;
    std::mt19937 random(3);
    // Without random contents, a field wrongly cleared to 0 could pass for one that was left
    // alone.
    fillRandomImage(plug, random);
    const std::vector<std::uint8_t> before = plug.imageBytes();
    const std::int32_t blockL = valueOf(plug, Member::blockLSize);
    const std::int32_t word209 = valueOf(plug, Member::networkWord209);
    const std::int32_t lm5 = valueOf(plug, Member::rssiMarginLevelLm5);
    // The read sets this table's row count to 0, yet the cell behind it has to survive, so it is
    // noted here and compared at the end.
    const std::int32_t preferentialCell = cellOf(plug.network.preferentialNdd(), 2, 1);

    MemoryStream probeStream(handMadeFile());
    // The probe gets a stream of its own, so the read below starts on one that nothing has moved.
    EXPECT_EQ(QlnNetworkFormat::probe(probeStream), 1);
    MemoryStream stream(handMadeFile());
    QlnNetworkFormat format(stream);
    ASSERT_EQ(format.read(plug.plug), 0);

    EXPECT_EQ(valueOf(plug, Member::networkType), 1);
    EXPECT_EQ(valueOf(plug, Member::nvContinuous), 6);
    EXPECT_EQ(valueOf(plug, Member::nt), 1236);
    EXPECT_EQ(valueOf(plug, Member::tp), 7);
    EXPECT_EQ(valueOf(plug, Member::ts), 2);
    EXPECT_EQ(valueOf(plug, Member::lowestChannelNumber), 300);
    // Byte 63 = 0x0F: bit 0, bits 1-2 and the bit of bits 3-5 that AUDIO_PATH's mask holds.
    EXPECT_EQ(valueOf(plug, Member::registrationOnPowerup), 1);
    EXPECT_EQ(valueOf(plug, Member::synchPatternType), 3);
    EXPECT_EQ(valueOf(plug, Member::audioPath), 1);
    EXPECT_EQ(valueOf(plug, Member::shortAddressingPabxCalls), 1);

    // These values are not in the hand-made file; the read sets them to fixed ones whatever the
    // random image held before.
    EXPECT_EQ(valueOf(plug, Member::tl), 10);
    EXPECT_EQ(valueOf(plug, Member::consoleCallId), 1);
    EXPECT_EQ(valueOf(plug, Member::channelVotingTimer), 1);
    EXPECT_EQ(valueOf(plug, Member::suppressComprehensiveHunt), 0);
    EXPECT_EQ(plug.network.accessAuthorisation().rowCount(), 0);
    EXPECT_EQ(plug.network.preferentialNdd().rowCount(), 0);
    EXPECT_EQ(plug.network.channelFrequencyPlan().rowCount(), 1);
    EXPECT_EQ(plug.network.controlChannelList().rowCount(), 1);
    EXPECT_EQ(cellOf(plug.network.channelFrequencyPlan(), 0, 1), 170000000);
    EXPECT_EQ(cellOf(plug.network.channelFrequencyPlan(), 0, 2), 171000000);
    EXPECT_EQ(cellOf(plug.network.controlChannelList(), 0, 2), 1);
    EXPECT_TRUE(plug.network.checksum().isValid(0));

    // What the file does not name keeps its value.
    EXPECT_EQ(valueOf(plug, Member::blockLSize), blockL);
    EXPECT_EQ(valueOf(plug, Member::networkWord209), word209);
    EXPECT_EQ(valueOf(plug, Member::rssiMarginLevelLm5), lm5);
    EXPECT_EQ(cellOf(plug.network.preferentialNdd(), 2, 1), preferentialCell);
    const std::vector<std::uint8_t> after = plug.imageBytes();
    // The network part lies in image bytes 147 to 399, so everything before and after that range
    // has to stay the same byte for byte.
    EXPECT_TRUE(std::equal(after.begin(), after.begin() + 147, before.begin()));
    EXPECT_TRUE(std::equal(after.begin() + 400, after.end(), before.begin() + 400));
}

TEST_F(QlnFileTest, WriterPutsEachValueAtItsPlace) {
    PartedPlug plug;
    std::mt19937 random(8);
    fillRandomImage(plug, random);
    // 1236 is 0x04D4. Its two bytes differ, so a swapped byte order would show at bytes 34 and 35.
    plug.network.params().member(Member::nt).setValue(1236);
    const std::vector<std::uint8_t> file = writeQlnFile(plug.plug);
    ASSERT_EQ(file.size(), 69u);

    // Whole files are compared, so a byte that no step below fills must be written as 0.
    std::vector<std::uint8_t> expected(69, 0);
    std::copy(file.begin(), file.begin() + 4, expected.begin());  // the time of writing
    expected[4] = checkOf(expected, 0, 4);
    expected[8] = 60;
    expected[9] = 58;
    expected[10] = 131;
    expected[12] = 2;
    for (const Place& place : places()) {
        // Unsigned, so that the shift and the casts just pick bytes: 1236 gives 1236 >> 8 = 4 and
        // a low byte of 212.
        const auto value = static_cast<std::uint32_t>(valueOf(plug, place.member));
        if (place.word) {
            expected[place.at] = static_cast<std::uint8_t>(value >> 8);
            expected[place.at + 1] = static_cast<std::uint8_t>(value);
        } else {
            expected[place.at] = static_cast<std::uint8_t>(value);
        }
    }
    // Packs three values by the weights 1, 2 and 8: 1 + 2 * 3 + 8 * 1 = 15 is the 0x0F of the
    // hand-made file. The fields stay apart only while synchPatternType is within 0 to 3.
    expected[63] = static_cast<std::uint8_t>(valueOf(plug, Member::registrationOnPowerup) +
                                             2 * valueOf(plug, Member::synchPatternType) +
                                             8 * valueOf(plug, Member::audioPath));
    expected[64] = static_cast<std::uint8_t>(valueOf(plug, Member::shortAddressingPabxCalls));
    expected[68] = checkOf(expected, 9, 68);
    EXPECT_EQ(file, expected);
    EXPECT_EQ(file[34], 0x04);
    EXPECT_EQ(file[35], 0xD4);

    // The time is all that differs between two writes.
    const std::vector<std::uint8_t> again = writeQlnFile(plug.plug);
    // Starts at byte 5 because byte 4 is the check over the time and changes with it. Byte 68 sums
    // from byte 9 and so does not depend on the time.
    EXPECT_TRUE(std::equal(file.begin() + 5, file.end(), again.begin() + 5));
}

TEST_F(QlnFileTest, RoundTripKeepsEveryValueTheFileCarries) {
    for (unsigned seed = 0; seed < 4; ++seed) {
        std::mt19937 random(seed + 100);
        PartedPlug source;
        fillRandomImage(source, random);
        PartedPlug target;
        // The generator runs on, so the target gets other contents than the source, and a value
        // the read failed to carry over would usually show as a mismatch.
        fillRandomImage(target, random);
        MemoryStream stream(writeQlnFile(source.plug));
        QlnNetworkFormat format(stream);
        ASSERT_EQ(format.read(target.plug), 0);
        for (const Place& place : places())
            EXPECT_EQ(valueOf(target, place.member), valueOf(source, place.member)) << place.at;
        for (Member member : {Member::registrationOnPowerup, Member::synchPatternType, Member::audioPath,
                              Member::shortAddressingPabxCalls})
            EXPECT_EQ(valueOf(target, member), valueOf(source, member));
    }
}

TEST_F(QlnFileTest, BadFilesAreRefusedAndTheCodePlugStaysAsItWas) {
    struct Case {
        const char* what;
        std::size_t at;
        bool probeAccepts;
    };
    // Byte 68 is the one damage here that probe lets pass, so a 1 from probe is no promise that
    // read will succeed. The damaged time is caught through byte 4.
    const Case cases[] = {{"byte 68", 68, true}, {"byte 4", 4, false}, {"byte 8", 8, false}, {"time", 2, false}};
    for (const Case& c : cases) {
        std::vector<std::uint8_t> file = handMadeFile();
        // Flipping a bit makes sure the byte differs from the sound one: 60 at byte 8 becomes 61.
        file[c.at] ^= 0x01;
        PartedPlug plug;
        std::mt19937 random(4);
        fillRandomImage(plug, random);
        const std::vector<std::uint8_t> before = plug.imageBytes();
        clearErrorRecord();
        MemoryStream probeStream(file);
        EXPECT_EQ(QlnNetworkFormat::probe(probeStream), c.probeAccepts ? 1 : 0) << c.what;
        EXPECT_FALSE(LastError.setFlag) << c.what;
        MemoryStream stream(file);
        QlnNetworkFormat format(stream);
        EXPECT_EQ(format.read(plug.plug), 1) << c.what;
        EXPECT_TRUE(errorIs(6, 34)) << c.what;
        // This holds only if read finishes its checks before it stores the first value.
        EXPECT_EQ(plug.imageBytes(), before) << c.what;
    }
}

TEST_F(QlnFileTest, ShortStreamsFail) {
    std::vector<std::uint8_t> file = handMadeFile();
    file.pop_back();
    clearErrorRecord();
    MemoryStream probeStream(file);
    EXPECT_EQ(QlnNetworkFormat::probe(probeStream), 0);
    EXPECT_TRUE(errorIs(6, 3));
    PartedPlug plug;
    const std::vector<std::uint8_t> before = plug.imageBytes();
    MemoryStream stream(file);
    QlnNetworkFormat format(stream);
    // Cleared so that the pair checked next can only come from read: a short stream is recorded as
    // (6, 3) by probe but as (1, 3) by read.
    clearErrorRecord();
    EXPECT_EQ(format.read(plug.plug), 1);
    EXPECT_TRUE(errorIs(1, 3));
    EXPECT_EQ(plug.imageBytes(), before);

    // Longer files are read from their first 69 bytes.
    std::vector<std::uint8_t> longFile = handMadeFile();
    // The filler is not zero, so it would upset a sum that ran on past the first 69 bytes.
    longFile.resize(200, 0x42);
    MemoryStream longStream(longFile);
    QlnNetworkFormat longFormat(longStream);
    EXPECT_EQ(longFormat.read(plug.plug), 0);
}

TEST_F(QlnFileTest, DescriptionIsFixedForAnyStream) {
    MemoryStream empty;
    QlnNetworkFormat format(empty);
    std::string text;
    // The text comes back even for a stream without bytes, so a description says nothing about
    // whether the file is sound; probe and read decide that.
    EXPECT_EQ(format.readDescription(empty, text), 0);
    EXPECT_EQ(text, "QLN format network file.");
    EXPECT_EQ(empty.position(), 0u);
}

TEST_F(QlnFileTest, CheckIsTheSumMinus55) {
    const std::uint8_t bytes[] = {0x10, 0x20, 0xF0};
    // The bytes add up to 0x120; less 0x55 that is 0xCB.
    EXPECT_EQ(qlnCheck(bytes), static_cast<std::uint8_t>(0x120 - 0x55));
    EXPECT_EQ(qlnCheck({}), 0xAB);
}

}  // namespace

namespace {

// Every cell of the four tables that the QLN read does not name keeps its
// value, and so do the image bytes behind them.
TEST_F(QlnFileTest, ReadLeavesEveryTableCellItDoesNotNameAsItWas) {
    for (unsigned seed = 0; seed < 8; ++seed) {
        PartedPlug plug;
        std::mt19937 random(seed + 40);
        fillRandomImage(plug, random);
        NetworkPart& part = plug.network;
        CodePlugTable* tables[] = {&part.preferentialNdd(), &part.controlChannelList(), &part.accessAuthorisation(),
                                   &part.channelFrequencyPlan()};
        std::vector<std::int32_t> before;
        // Goes up to rows() and not rowCount(), so cells behind unused rows are noted too. The
        // order of table, row and column is the index used for the comparison later.
        for (CodePlugTable* table : tables)
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column) before.push_back(cellOf(*table, row, column));
        const std::vector<std::uint8_t> imageBefore = plug.imageBytes();

        MemoryStream stream(handMadeFile());
        QlnNetworkFormat format(stream);
        ASSERT_EQ(format.read(plug.plug), 0);

        // Counts named cells as well, though they are not compared; otherwise later cells would be
        // held against the wrong entry of before.
        std::size_t i = 0;
        for (CodePlugTable* table : tables)
            for (int row = 0; row < table->rows(); ++row)
                for (int column = 0; column < table->columns(); ++column, ++i) {
                    const bool named = row == 0 && (table == &part.channelFrequencyPlan() ||
                                                    table == &part.controlChannelList());
                    if (!named) {
                        EXPECT_EQ(cellOf(*table, row, column), before[i]) << seed << " " << row << " " << column;
                    }
                }
        // Rows 1..14 of the channel plan, 6 bytes each from image byte 309.
        const std::vector<std::uint8_t> imageAfter = plug.imageBytes();
        // Row 0 fills bytes 309 to 314, so row 1 starts at 315, and 14 rows of 6 bytes end before
        // 315 + 84 = 399.
        EXPECT_TRUE(std::equal(imageAfter.begin() + 315, imageAfter.begin() + 399, imageBefore.begin() + 315)) << seed;
    }
}

}  // namespace
