/*
 * Pins down the three network file layouts byte by byte and checks that probes, readers and
 * writers agree on them. A file is one block: header, parameters from byte 220, four tables from
 * the layout's table offset, a check value and a final sum byte, the whole XORed with the layout's
 * key. Tests build or alter a plain block, seal it, scramble it and then read it through a memory
 * stream; written files take the opposite way and are compared plain. Later tests cover failing
 * streams, code plugs without parts and the order in which the formats are probed.
 */
#include "files/NetworkFormats.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "base/Messages.h"
#include "files/FileHeader.h"
#include "files/FileStream.h"
#include "files/PersonalityFormats.h"
#include "tests/files/FailingStream.h"
#include "tests/files/NetworkFileFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using namespace network_file_test;
using Member = NetworkParamsRecord::Member;

// Offset 0 belongs to the header's signature, so it can stand for a member that is not in the
// file.
constexpr int kNone = 0;

// Members after the first 68 and where each layout keeps them (0: not in the file).
struct FurtherPlace {
    Member member;
    // The index is the NetworkLayout value, so the three columns follow the order of that enum.
    int at[3];  // layouts 0/1, 2, 3
};
constexpr FurtherPlace kFurtherPlaces[] = {
    {Member::blockLSize, {kNone, 492, 492}},        {Member::blockMSize, {kNone, 496, 496}},
    {Member::blockSSize, {kNone, 500, 500}},        {Member::rescanLastChannel, {kNone, 504, 504}},
    {Member::longShortLoop, {kNone, 508, 508}},     {Member::l2Parameter, {kNone, 512, 512}},
    {Member::networkBits207, {kNone, kNone, 516}},  {Member::networkBits208, {kNone, kNone, 520}},
    {Member::rssiMarginLevelLm5, {kNone, 516, 524}}, {Member::networkWord209, {492, kNone, kNone}},
};

// The file offset of a member in a layout, or kNone.
int memberOffset(std::size_t member, NL layout) {
    // The first 68 members lie four bytes apart in all layouts: member 21 is at 220 + 84 = 304,
    // and member 67 ends just before 492.
    if (member < Member::blockLSize) return 220 + 4 * static_cast<int>(member);
    for (const FurtherPlace& place : kFurtherPlaces)
        if (place.member == member) return place.at[static_cast<int>(layout)];
    return kNone;
}

struct TablePlace {
    CodePlugTable& (*table)(NetworkPart&);
    // offsetFromT counts from the layout's table offset, because the four tables keep their
    // distances while their start differs by layout.
    int rows, columns, offsetFromT;
};
// The tables adjoin in four-byte cells: 6 * 3 cells end at 72, 32 * 3 more at 456, 8 * 2 at 520
// and 15 * 3 at 700. The check value follows there, 496 + 700 = 1196 = 1201 - 5 in the first
// layout, and the sum byte comes last.
const TablePlace kTablePlaces[] = {
    {[](NetworkPart& p) -> CodePlugTable& { return p.preferentialNdd(); }, 6, 3, 0},
    {[](NetworkPart& p) -> CodePlugTable& { return p.controlChannelList(); }, 32, 3, 72},
    {[](NetworkPart& p) -> CodePlugTable& { return p.accessAuthorisation(); }, 8, 2, 456},
    {[](NetworkPart& p) -> CodePlugTable& { return p.channelFrequencyPlan(); }, 15, 3, 520},
};

std::int32_t memberValue(PartedPlug& plug, std::size_t member) {
    std::int32_t value = 0;
    plug.network.params().member(member).getValue(value);
    return value;
}

std::int32_t cellValue(PartedPlug& plug, const TablePlace& place, int row, int column) {
    std::int32_t value = 0;
    place.table(plug.network).getValueAt(value, row, column);
    return value;
}

void putLittleEndian(std::vector<std::uint8_t>& block, std::size_t at, std::int32_t value) {
    personality_file_test::putLittleEndian(block, at, value);
}

void sealBlock(std::vector<std::uint8_t>& block) { personality_file_test::sealBlock(block); }

// A block of zeros with a sound network header, not yet scrambled.
std::vector<std::uint8_t> headedBlock(NL layout, std::uint16_t type = kFileTypeNetwork) {
    // Zeros stand where a written file has the fill pattern, so the files made from this also show
    // that reading does not depend on it.
    std::vector<std::uint8_t> block(factsOf(layout).size, 0);
    buildHeader(FileHeaderBytes(block.data(), kFileHeaderSize), type, "by hand");
    return block;
}

std::vector<std::uint8_t> sealedAndScrambled(std::vector<std::uint8_t> block, NL layout) {
    // The sum byte is computed over the plain bytes, so sealing comes before scrambling; the other
    // way round the reader would find a wrong sum.
    sealBlock(block);
    scrambleByHand(block, layout);
    return block;
}

class NetworkFileTest : public ::testing::TestWithParam<NL> {
protected:
    RecordingPresenter presenter;
    NL layout = GetParam();
    const LayoutFacts& facts = factsOf(GetParam());
};

// The name function ends each test's name in its layout, so a failure shows which one broke.
INSTANTIATE_TEST_SUITE_P(EveryLayout, NetworkFileTest, ::testing::ValuesIn(kNetworkLayouts),
                         [](const auto& info) { return networkLayoutName(info.param); });

TEST_P(NetworkFileTest, LayoutConstantsAreTheOnesFilesWereWrittenWith) {
    const NetworkLayoutShape& shape = networkLayoutShape(layout);
    EXPECT_EQ(shape.blockSize, facts.size);
    EXPECT_EQ(shape.tableOffset, facts.tableOffset);
    EXPECT_EQ(shape.scrambleKey, facts.key);
    EXPECT_EQ(shape.fillPattern, facts.fill);
    for (NL other : kNetworkLayouts) {
        if (other == layout) continue;
        // Files longer than the block are accepted, so size alone cannot separate the layouts;
        // their keys have to differ.
        EXPECT_NE(shape.scrambleKey, networkLayoutShape(other).scrambleKey);
        EXPECT_NE(shape.fillPattern, networkLayoutShape(other).fillPattern);
    }
}

// Bytes 0..8 of every file of a layout are its scrambled signature, so no
// file the layout writes can ever carry the QLN marks.
TEST_P(NetworkFileTest, NoFileOfTheLayoutCanPassTheQlnProbe) {
    std::vector<std::uint8_t> start(kFileHeaderSignature.begin(), kFileHeaderSignature.end());
    scrambleByHand(start, layout);
    const bool timeCheckHolds = start[4] == qlnCheck(std::span(start).first(4));
    // Byte 8 settles it: 0x1D XORed with the second key byte gives 0xDE, 0x8C or 0x30, depending
    // on the layout, and 60 is 0x3C.
    EXPECT_FALSE(timeCheckHolds && start[8] == 60);
    PartedPlug plug;
    MemoryStream stream(writeNetworkFile(plug.plug, layout, "not QLN"));
    clearErrorRecord();
    EXPECT_EQ(QlnNetworkFormat::probe(stream), 0);
    EXPECT_FALSE(LastError.setFlag);
}

TEST_P(NetworkFileTest, ScramblingTwiceGivesTheBlockBack) {
    std::vector<std::uint8_t> block(facts.size);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> copy = block;
    NetworkFormat::scramble(copy, layout);
    // Guards against a scramble that does nothing, which would pass the round trip below.
    EXPECT_NE(copy, block);
    std::vector<std::uint8_t> byHand = block;
    scrambleByHand(byHand, layout);
    EXPECT_EQ(copy, byHand);
    // XOR with the same key undoes itself, so one function serves both directions.
    NetworkFormat::scramble(copy, layout);
    EXPECT_EQ(copy, block);
}

TEST_P(NetworkFileTest, HandMadeFileReadsEveryValueFromItsPlace) {
    std::vector<std::uint8_t> block = headedBlock(layout);
    const std::size_t t = facts.tableOffset;
    putLittleEndian(block, 220, 1);        // NETWORK_TYPE
    putLittleEndian(block, 304, 1236);     // NT
    putLittleEndian(block, 340, 3);        // TS
    putLittleEndian(block, 344, 5);        // TP
    putLittleEndian(block, 356, 15);       // NS, outside its range: stored as found
    putLittleEndian(block, 360, 250);      // TL, shown in tenths: byte 180 holds 25
    putLittleEndian(block, 408, 4);        // controlChannelListCount
    // Cells are numbered row by row: row 1, column 0 of three columns is cell 3, so it lies 12
    // bytes into the table, at 496 + 72 + 12 = 580 in the first layout.
    putLittleEndian(block, t + 72 + 4 * (3 * 1 + 0), 77);   // CONTROL_CHANNEL_LIST row 1, channel
    // Cell 2 * 7 + 1 = 15 is the last of this table; the next table starts four bytes on.
    putLittleEndian(block, t + 456 + 4 * (2 * 7 + 1), 2);   // ACCESS_AUTHORISATION row 7, class
    putLittleEndian(block, t + 520 + 4 * (3 * 14 + 2), 0);  // CHANNEL_FREQUENCY_PLAN row 14, transmit
    putLittleEndian(block, facts.size - 5, 0x99);           // the check value is never read
    // The same offset holds blockLSize in the other two layouts, hence the condition.
    if (layout == NL::Layout01) putLittleEndian(block, 492, 0x1234);  // networkWord209
    if (layout == NL::Layout2) putLittleEndian(block, 516, 3);        // RSSI_MARGIN_LEVEL_LM5
    if (layout == NL::Layout3) putLittleEndian(block, 524, 3);

    PartedPlug plug;
    ASSERT_EQ(readNetworkFile(plug.plug, sealedAndScrambled(block, layout), layout), 0);
    EXPECT_EQ(memberValue(plug, Member::networkType), 1);
    EXPECT_EQ(memberValue(plug, Member::nt), 1236);
    EXPECT_EQ(memberValue(plug, Member::ts), 3);
    EXPECT_EQ(memberValue(plug, Member::tp), 5);
    EXPECT_EQ(memberValue(plug, Member::ns), 15);
    EXPECT_EQ(plug.image().bytes[180], 25);
    EXPECT_EQ(memberValue(plug, Member::controlChannelListCount), 4);
    EXPECT_EQ(cellValue(plug, kTablePlaces[1], 1, 0), 77);
    EXPECT_EQ(cellValue(plug, kTablePlaces[2], 7, 1), 2);
    const std::int32_t word209 = memberValue(plug, Member::networkWord209);
    const std::int32_t lm5 = memberValue(plug, Member::rssiMarginLevelLm5);
    // A member the layout does not carry keeps the value of the fresh code plug, here 0.
    EXPECT_EQ(word209, layout == NL::Layout01 ? 0x1234 : 0);
    EXPECT_EQ(lm5, layout == NL::Layout01 ? 0 : 3);
    EXPECT_TRUE(plug.network.checksum().isValid(0)) << "byte 399 is computed afresh";
}

TEST_P(NetworkFileTest, WriterPutsEveryValueAtItsPlaceBehindTheFillPattern) {
    PartedPlug plug;
    std::mt19937 random(11 + static_cast<unsigned>(layout));
    fillRandomImage(plug, random);
    // Three of the 15 rows are in use, yet the loop below expects all 15 in the file.
    plug.network.channelFrequencyPlan().setRowCount(3);
    const std::string description = "Golden";
    const std::vector<std::uint8_t> file = writeNetworkFile(plug.plug, layout, description);
    ASSERT_EQ(file.size(), facts.size);

    std::vector<std::uint8_t> plain = file;
    scrambleByHand(plain, layout);

    std::vector<std::uint8_t> expected(facts.size);
    // The pattern is laid over the whole block first and then covered, so it shows in the gaps:
    // the NUL of Golden is byte 17, and byte 18 holds fill[0], as 18 % 9 is 0.
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = facts.fill[i % 9];
    const std::uint8_t signature[] = {0x9B, 0x37, 0xF2, 0xB1, 0xC9, 0x5E, 0x9A, 0x40, 0x1D};
    std::copy(std::begin(signature), std::end(signature), expected.begin());
    expected[9] = 0;
    expected[10] = 0;
    std::copy(description.begin(), description.end(), expected.begin() + 11);
    expected[11 + description.size()] = 0;
    expected[211] = 0x00;
    expected[212] = 0x02;
    expected[213] = 0x07;
    expected[214] = 0x20;
    // The clock value cannot be foretold, so it is taken from the file itself; the header sum
    // below then covers the same bytes.
    std::copy(plain.begin() + 215, plain.begin() + 219, expected.begin() + 215);  // the time of writing
    std::uint8_t headerSum = 0;
    for (std::size_t i = 0; i < 219; ++i) headerSum = static_cast<std::uint8_t>(headerSum + expected[i]);
    expected[219] = static_cast<std::uint8_t>(headerSum - 0x55);
    for (std::size_t member = 0; member < NetworkParamsRecord::kMemberCount; ++member)
        if (const int at = memberOffset(member, layout); at != kNone)
            putLittleEndian(expected, static_cast<std::size_t>(at), memberValue(plug, member));
    for (const TablePlace& place : kTablePlaces)
        for (int row = 0; row < place.rows; ++row)  // every row of the capacity, used or not
            for (int column = 0; column < place.columns; ++column)
                putLittleEndian(expected, facts.tableOffset + place.offsetFromT + 4u * (row * place.columns + column),
                                cellValue(plug, place, row, column));
    // One image byte is stored as a four-byte value; starting five bytes from the end leaves the
    // last byte for the sum.
    putLittleEndian(expected, facts.size - 5, plug.image().bytes[399]);
    // Sealing has to follow the last change to the block, because a later change would make the
    // sum stale.
    sealBlock(expected);
    EXPECT_EQ(plain, expected);
}

TEST_P(NetworkFileTest, RoundTripKeepsCarriedValuesAndLeavesTheOthersAsTheyWere) {
    for (unsigned seed = 0; seed < 4; ++seed) {
        std::mt19937 random(seed * 3 + static_cast<unsigned>(layout));
        PartedPlug source;
        fillRandomImage(source, random);
        PartedPlug target;
        // The generator runs on, so the target starts out with other values than the source and a
        // value that is not copied shows up.
        fillRandomImage(target, random);
        const std::vector<std::uint8_t> before = target.imageBytes();
        std::vector<std::int32_t> targetMembers;
        for (std::size_t m = 0; m < NetworkParamsRecord::kMemberCount; ++m)
            targetMembers.push_back(memberValue(target, m));

        ASSERT_EQ(readNetworkFile(target.plug, writeNetworkFile(source.plug, layout, "trip"), layout), 0);
        for (std::size_t m = 0; m < NetworkParamsRecord::kMemberCount; ++m) {
            // Members without a place in the layout must come out as they went in, not as zero: a
            // Layout01 file leaves blockLSize alone.
            const bool carried = memberOffset(m, layout) != kNone;
            EXPECT_EQ(memberValue(target, m), carried ? memberValue(source, m) : targetMembers[m])
                << "member " << m << " seed " << seed;
        }
        for (const TablePlace& place : kTablePlaces)
            for (int row = 0; row < place.rows; ++row)
                for (int column = 0; column < place.columns; ++column)
                    EXPECT_EQ(cellValue(target, place, row, column), cellValue(source, place, row, column));
        // Together the two comparisons leave only bytes 147 to 399 open to change by a network
        // read.
        const std::vector<std::uint8_t> after = target.imageBytes();
        EXPECT_TRUE(std::equal(after.begin(), after.begin() + 147, before.begin())) << "common part untouched";
        EXPECT_TRUE(std::equal(after.begin() + 400, after.end(), before.begin() + 400)) << "personality untouched";
        EXPECT_TRUE(target.network.checksum().isValid(0));
    }
}

TEST_P(NetworkFileTest, DamagedFilesAreRefusedAndTheCodePlugStaysAsItWas) {
    PartedPlug source;
    std::mt19937 random(5);
    fillRandomImage(source, random);
    const std::vector<std::uint8_t> good = writeNetworkFile(source.plug, layout, "good");
    // Scrambling again gives the plain bytes, where the header can be altered field by field.
    auto plainOf = [&](std::vector<std::uint8_t> file) {
        scrambleByHand(file, layout);
        return file;
    };
    struct Damage {
        const char* what;
        std::vector<std::uint8_t> file;
        // Says whether the probe records an error or only returns 0; the read records one in all
        // four cases.
        bool probeSetsError;
    };
    std::vector<std::uint8_t> valueChanged = good;
    // Flipping a bit of the scrambled byte flips the same bit of the plain one, so the sum no
    // longer fits.
    valueChanged[300] ^= 0x01;  // sum byte not recomputed
    std::vector<std::uint8_t> signature = plainOf(good);
    signature[3] ^= 0x10;
    // The header check is made right again, so the signature alone is wrong; the type case below
    // does the same.
    signature[219] = headerChecksum(FileHeaderView(signature.data(), kFileHeaderSize));
    std::vector<std::uint8_t> personalityType = plainOf(good);
    personalityType[9] = 1;
    personalityType[219] = headerChecksum(FileHeaderView(personalityType.data(), kFileHeaderSize));
    std::vector<std::uint8_t> headerCheck = plainOf(good);
    headerCheck[219] ^= 0xFF;
    const Damage damages[] = {
        {"value byte", valueChanged, false},
        {"signature", sealedAndScrambled(signature, layout), true},
        {"personality type", sealedAndScrambled(personalityType, layout), false},
        {"header check", sealedAndScrambled(headerCheck, layout), true},
    };
    for (const Damage& damage : damages) {
        PartedPlug target;
        std::mt19937 other(9);
        fillRandomImage(target, other);
        const std::vector<std::uint8_t> before = target.imageBytes();
        clearErrorRecord();
        EXPECT_EQ(readNetworkFile(target.plug, damage.file, layout), 1) << damage.what;
        EXPECT_TRUE(errorIs(6, 34)) << damage.what;
        EXPECT_EQ(target.imageBytes(), before) << damage.what;
        // The read has just recorded the same error, so without clearing it the probe would seem
        // to have set it.
        clearErrorRecord();
        MemoryStream stream(damage.file);
        EXPECT_EQ(NetworkFormat::probe(stream, layout), 0) << damage.what;
        EXPECT_EQ(errorIs(6, 34), damage.probeSetsError) << damage.what;
    }
}

TEST_P(NetworkFileTest, ShortFilesFailAsStreamsAndLongOnesAreRead) {
    PartedPlug plug;
    std::vector<std::uint8_t> file = writeNetworkFile(plug.plug, layout, "length");
    // One missing byte makes the stream's read fail with code 3 before any content is judged,
    // hence no damaged-file error.
    std::vector<std::uint8_t> shortFile(file.begin(), file.end() - 1);
    clearErrorRecord();
    MemoryStream shortStream(shortFile);
    EXPECT_EQ(NetworkFormat::probe(shortStream, layout), 0);
    EXPECT_TRUE(errorIs(1, 3));
    const std::vector<std::uint8_t> before = plug.imageBytes();
    clearErrorRecord();
    EXPECT_EQ(readNetworkFile(plug.plug, shortFile, layout), 1);
    EXPECT_TRUE(errorIs(1, 3));
    EXPECT_EQ(plug.imageBytes(), before);

    // 1300 is more than the longest layout's 1265; the surplus is ignored.
    file.resize(1300, 0xEE);
    MemoryStream longStream(file);
    EXPECT_EQ(NetworkFormat::probe(longStream, layout), 1);
    EXPECT_EQ(readNetworkFile(plug.plug, file, layout), 0);
}

TEST_P(NetworkFileTest, DescriptionComesBackUnscrambledAndCutTo199Characters) {
    PartedPlug plug;
    const std::string longText(250, 'd');
    for (const std::string& text : {std::string(), std::string("Fleet north"), longText}) {
        MemoryStream stream(writeNetworkFile(plug.plug, layout, text));
        NetworkFormat format(stream, layout);
        // The old text shows that an empty description also replaces what was there.
        std::string read = "old";
        ASSERT_EQ(format.readDescription(stream, read), 0);
        EXPECT_EQ(read, text.substr(0, 199));
    }
    MemoryStream tiny(std::vector<std::uint8_t>(100, 0));
    NetworkFormat format(tiny, layout);
    std::string untouched = "kept";
    clearErrorRecord();
    EXPECT_EQ(format.readDescription(tiny, untouched), 1);
    EXPECT_TRUE(errorIs(1, 3));
    EXPECT_EQ(untouched, "kept");
}

TEST(NetworkFileValues, TenthsAndOutOfMaskValuesTakeTheirStoredForm) {
    RecordingPresenter presenter;
    PartedPlug plug;
    plug.network.params().member(Member::tl).setValue(250);
    const std::vector<std::uint8_t> file = writeNetworkFile(plug.plug, NL::Layout3, "tl");
    std::vector<std::uint8_t> plain = file;
    scrambleByHand(plain, NL::Layout3);
    // The file holds the member's value, 250, not the image's byte, 25; reading divides again.
    EXPECT_EQ(personality_file_test::littleEndianAt(plain, 360), 250);
    PartedPlug target;
    ASSERT_EQ(readNetworkFile(target.plug, file, NL::Layout3), 0);
    EXPECT_EQ(target.image().bytes[180], 25);
}

TEST(NetworkFileVersions, LayoutVersionChoosesTheWriter) {
    // Indexed by version: 0 and 1 share the first layout, 2 has its own, and 3 to 6 share the
    // third.
    const NL expected[] = {NL::Layout01, NL::Layout01, NL::Layout2, NL::Layout3, NL::Layout3, NL::Layout3, NL::Layout3};
    for (int version = 0; version <= 6; ++version) EXPECT_EQ(networkLayoutForVersion(version), expected[version]);
}

TEST(NetworkFileWrite, AFailingStepIsAFailedWrite) {
    RecordingPresenter presenter;
    PartedPlug plug;
    for (auto step : {FailingStream::Step::Seek, FailingStream::Step::Write, FailingStream::Step::Commit}) {
        FailingStream stream(step);
        FormatHandler handler(stream);
        EXPECT_NE(NetworkFormat3::write(plug.plug, "x", handler), 0);
        // A failed seek or write ends the call before the commit, which on a file stream would
        // replace the old file.
        EXPECT_EQ(stream.commits, step == FailingStream::Step::Commit ? 1 : 0);
        FailingStream qlnStream(step);
        QlnNetworkFormat qln(qlnStream);
        EXPECT_NE(qln.write(plug.plug), 0);
    }
}

TEST(NetworkFileWrite, SavingReplacesTheOldFileOnlyWhenWhole) {
    RecordingPresenter presenter;
    // The process id keeps test runs side by side out of each other's directory.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("heron-network-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "fleet.net";
    {
        std::ofstream old(path, std::ios::binary);
        old << "old contents";
    }
    PartedPlug plug;
    {
        // The block ends the stream's life before the size is taken and the file is opened again.
        FileStream stream(path, true);
        FormatHandler handler(stream);
        ASSERT_EQ(NetworkFormat2::write(plug.plug, "fleet", handler), 0);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 1229u);
    {
        FileStream stream(path, false);
        EXPECT_EQ(NetworkFormat2::probe(stream), 1);
        NetworkFormat2 reader(stream);
        EXPECT_EQ(reader.read(plug.plug), 0);
    }
    {
        FailingStream stream(FailingStream::Step::Commit);
        FormatHandler handler(stream);
        EXPECT_NE(NetworkFormat2::write(plug.plug, "lost", handler), 0);
    }
    EXPECT_EQ(std::filesystem::file_size(path), 1229u);
    std::filesystem::remove_all(dir);
}

TEST(NetworkFileRead, CodePlugWithoutItsPartsIsLeftAlone) {
    RecordingPresenter presenter;
    PartedPlug parted;
    const std::vector<std::uint8_t> file = writeNetworkFile(parted.plug, NL::Layout3, "x");
    CodePlug bare;
    // The file is sound, so the refusal can only come from the code plug.
    EXPECT_EQ(readNetworkFile(bare, file, NL::Layout3), 1);
    MemoryStream stream;
    FormatHandler handler(stream);
    EXPECT_EQ(NetworkFormat3::write(bare, "x", handler), 1);
    EXPECT_TRUE(stream.bytes().empty());
}

// The open window's probe order over a file of every format: the first
// probe that accepts a file is always the probe of the file's own format.
enum class Format { P5, P4, P3, P2, P01, N3, Qln, N01, N2 };
// The order is that of the enum as well; the personality version table is indexed by the same
// values.
constexpr Format kProbeOrder[] = {Format::P5, Format::P4, Format::P3, Format::P2, Format::P01,
                                  Format::N3, Format::Qln, Format::N01, Format::N2};

// Relies on the enum's order, where N3 and all after it, Qln included, are not personality
// formats; a new value has to go on the right side.
bool isNetworkFormat(Format format) { return format >= Format::N3; }

int probeFormat(Format format, DataStream& stream) {
    switch (format) {
    case Format::P5: return PersonalityFormat5::probe(stream);
    case Format::P4: return PersonalityFormat4::probe(stream);
    case Format::P3: return PersonalityFormat3::probe(stream);
    case Format::P2: return PersonalityFormat2::probe(stream);
    case Format::P01: return PersonalityFormat01::probe(stream);
    case Format::N3: return NetworkFormat3::probe(stream);
    case Format::Qln: return QlnNetworkFormat::probe(stream);
    case Format::N01: return NetworkFormat01::probe(stream);
    case Format::N2: return NetworkFormat2::probe(stream);
    }
    return 0;
}

// Model code, CP_VERSION_MAJOR and minor version of a code plug of the
// personality layout, for P5 .. P01.
struct Version {
    std::int32_t model, major, minor;
};
constexpr Version kPersonalityVersions[] = {{0x0501, 2, 2}, {0x0501, 2, 1}, {0x0501, 2, 0}, {0x0501, 1, 0}, {0x0402, 0, 0}};

std::vector<std::uint8_t> fileOf(Format format, PartedPlug& plug) {
    MemoryStream stream;
    FormatHandler handler(stream);
    // The personality writers share the stream above, whose bytes are returned at the end; the
    // network helpers make their own and return at once.
    switch (format) {
    case Format::P5: PersonalityFormat5::write(plug.plug, "p", handler); break;
    case Format::P4: PersonalityFormat4::write(plug.plug, "p", handler); break;
    case Format::P3: PersonalityFormat3::write(plug.plug, "p", handler); break;
    case Format::P2: PersonalityFormat2::write(plug.plug, "p", handler); break;
    case Format::P01: PersonalityFormat01::write(plug.plug, "p", handler); break;
    case Format::N3: return writeNetworkFile(plug.plug, NL::Layout3, "n");
    case Format::N01: return writeNetworkFile(plug.plug, NL::Layout01, "n");
    case Format::N2: return writeNetworkFile(plug.plug, NL::Layout2, "n");
    case Format::Qln: return writeQlnFile(plug.plug);
    }
    return stream.bytes();
}

TEST(NetworkFileProbeOrder, EveryFileIsTakenByItsOwnFormatAlone) {
    RecordingPresenter presenter;
    for (unsigned seed = 0; seed < 3; ++seed) {
        for (Format format : kProbeOrder) {
            PartedPlug plug;
            // There are nine formats, fewer than 17, so no two passes of the loops share a
            // generator seed.
            std::mt19937 random(seed * 17 + static_cast<unsigned>(format));
            fillRandomImage(plug, random);
            const auto index = static_cast<std::size_t>(format);
            // Only the five personality formats have an entry; the random image would otherwise
            // leave chance values in the model and version members.
            if (index < std::size(kPersonalityVersions)) {
                const Version& version = kPersonalityVersions[index];
                plug.common.header().member(HeaderRecord::modelNumberIdentifier).setValue(version.model);
                plug.common.header().member(HeaderRecord::cpVersionMajor).setValue(version.major);
                plug.common.header().member(HeaderRecord::cpVersionMinor).setValue(version.minor);
            }
            const std::vector<std::uint8_t> file = fileOf(format, plug);
            ASSERT_FALSE(file.empty());
            std::optional<Format> first;
            for (Format probe : kProbeOrder) {
                // A new stream for each probe keeps one probe's reading position from affecting
                // the next.
                MemoryStream stream(file);
                const int accepted = probeFormat(probe, stream);
                if (accepted && !first) first = probe;
                // A personality block may pass a shorter layout's sum by
                // chance; the longer layout is probed first. A network or QLN
                // probe never accepts another format's file.
                if (isNetworkFormat(probe) || isNetworkFormat(format)) {
                    EXPECT_EQ(accepted, probe == format ? 1 : 0) << "file " << static_cast<int>(format) << " probe "
                                                                 << static_cast<int>(probe) << " seed " << seed;
                }
            }
            // An empty optional is unequal to any format, so a file that no probe accepts fails
            // here too.
            EXPECT_EQ(first, format) << "seed " << seed;
        }
    }
}

// Writes one file per network layout and a QLN file as the fuzz target's
// seed corpus, into HERON_NETWORK_CORPUS when it is set.
TEST(NetworkFileCorpus, SeedFilesProbeAsTheirFormats) {
    RecordingPresenter presenter;
    const char* target = std::getenv("HERON_NETWORK_CORPUS");
    PartedPlug plug;
    // A fixed seed gives the files the same random values on each run; the time of writing in the
    // headers still differs.
    std::mt19937 random(23);
    fillRandomImage(plug, random);
    struct Seed {
        const char* name;
        Format format;
    };
    for (const Seed& seed : {Seed{"Layout3.net", Format::N3}, Seed{"Layout2.net", Format::N2},
                             Seed{"Layout01.net", Format::N01}, Seed{"qln.net", Format::Qln}}) {
        const std::vector<std::uint8_t> file = fileOf(seed.format, plug);
        MemoryStream stream(file);
        EXPECT_EQ(probeFormat(seed.format, stream), 1);
        // getenv gives null when the variable is unset; the probes above are tested either way.
        // The directory has to exist, as ofstream does not create it.
        if (target) {
            std::ofstream out(std::filesystem::path(target) / seed.name, std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
    }
}

}  // namespace
