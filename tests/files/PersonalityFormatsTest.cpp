/*
 * Tests reading, writing and probing of personality files in five block layouts, with in-memory
 * streams for most cases and real files for saving. Expected offsets and image bytes are typed
 * into the tables here, so hand-built blocks check the reader and the same tables then check the
 * writer, while round trips of random images reach values the tables leave out. Per-layout tables
 * share one column order, layouts 5, 4, 3, 2 and 0/1, selected by the enumerator's number.
 * Parameterised tests run once per layout; the plain tests pin single cases such as probe routing
 * and failing streams. Errors land in the global LastError, which has to be cleared before the
 * call being checked.
 */
#include "files/PersonalityFormats.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/BaseState.h"
#include "base/Messages.h"
#include "files/FileStream.h"
#include "files/MemoryStream.h"
#include "model/LayoutVersion.h"
#include "tests/files/FailingStream.h"
#include "tests/files/PersonalityFileFixture.h"
#include "tests/support/RecordingPresenter.h"

namespace {

using namespace personality_file_test;
using L = PersonalityLayout;

constexpr L kLayouts[] = {L::Layout5, L::Layout4, L::Layout3, L::Layout2, L::Layout01};
// Stands for "this layout has no place for the value". Loops test for it before casting an offset
// to std::size_t, where -1 would turn into a huge index.
constexpr int no = -1;

// Indexed by the enumerator's number, so Layout5 has to be 0 and Layout01 has to be 4. A further
// layout needs an entry here and in the per-layout tables, or the lookup runs past their ends.
std::string layoutName(L layout) {
    static const char* const names[] = {"Layout5", "Layout4", "Layout3", "Layout2", "Layout01"};
    return names[static_cast<int>(layout)];
}

// The column of a layout in the per-layout tables; it relies on the same enumerator numbering as
// layoutName.
std::size_t index(L layout) { return static_cast<std::size_t>(layout); }

// Called just before a call whose error is checked, so that a match in errorIs cannot come from an
// earlier step of the same test.
void clearErrorRecord() { resetBaseState(); }

bool errorIs(int category, int code) {
    return LastError.setFlag && LastError.category == category && LastError.code == code;
}

// Model code, CP_VERSION_MAJOR and minor version that give each layout.
struct VersionValues {
    // The model spans two image bytes, while major and minor share one: 2 and 1 are stored as (2
    // << 5) | 1 = 0x41, which leaves five bits for the minor version.
    std::int32_t model, major, minor;
};
// One row per layout, in column order. The first three rows differ in the minor version alone, so
// that number is what separates layouts 5, 4 and 3 here.
constexpr VersionValues kVersionOf[] = {
    {0x0501, 2, 2}, {0x0501, 2, 1}, {0x0501, 2, 0}, {0x0501, 1, 0}, {0x0402, 0, 0},
};

// A value placed by hand at its offset in each layout, and the image bits
// that layout gives it.
struct HandPlacedValue {
    const char* name;
    std::int32_t value;
    // Block offset of the value's four little-endian bytes, or "no" where the layout lacks it.
    std::array<int, 5> at;  // layouts 5, 4, 3, 2, 0/1
    std::uint16_t imageByte;
    // Limits the comparison to the bits this value owns, since neighbours may share the image
    // byte.
    std::uint8_t mask;
    std::uint8_t bits;  // the image byte under the mask after reading
};

// A value wider than one image byte has a row for each byte: 700 is 0x02BC, giving 0x02 at 428 and
// 0xBC at 429. Both rows must repeat the same value and offsets, because handMadeFile writes each
// of them. Some values are scaled on the way in: 270'000'000 is 10800 steps of 25'000, and 10800
// is 0x2A30; a duration of 60 is kept as 6 in the low four bits. Negative values become two's
// complement bytes, so -5 is 0xFB.
const HandPlacedValue kHandPlaced[] = {
    {"RATED_AUDIO_VOLUME", 200, {567, 567, 567, 567, 567}, 82, 0xFF, 200},
    {"KCP row 2 over TX_LOW_POWER", 99, {319, 319, 319, 319, 319}, 22, 0xFF, 99},
    {"RADIO_FREQUENCY_BASE high", 270'000'000, {579, 579, 579, 579, 579}, 85, 0xFF, 0x2A},
    {"RADIO_FREQUENCY_BASE low", 270'000'000, {579, 579, 579, 579, 579}, 86, 0xFF, 0x30},
    {"ALERT_TONE_VOLUME_OFFSET", -1, {1111, 1111, 1091, 1043, 1035}, 435, 0xFF, 0xFF},
    {"REMOTE_TRANSMIT_CONTROL", 1, {991, 983, 983, no, no}, 426, 0x80, 0x80},
    {"NORMAL_SYSWD_CALL_ENABLED", 1, {1003, 995, no, no, no}, 427, 0x04, 0x04},
    {"TRAFFIC_CHANNEL_DISPLAY", 1, {1019, 1011, 991, 983, no}, 426, 0x20, 0x20},
    {"HELP_CALL_ENABLE", 1, {1039, 1031, 1011, 1003, 995}, 426, 0x01, 0x01},
    {"CLIMP high", 700, {1043, no, no, no, no}, 428, 0xFF, 0x02},
    {"CLIMP low", 700, {1043, no, no, no, no}, 429, 0xFF, 0xBC},
    {"MINIMUM_DTMF_TONE_DURATION", 77, {1075, 1075, 1055, 1007, 999}, 430, 0xFF, 77},
    {"HELP_CALL_AUTO_TX_DURATION", 60, {1151, 1151, 1131, 1083, 1075}, 440, 0x0F, 6},
    {"IDLE_ID_DISPLAY", 1, {1159, 1159, no, no, no}, 441, 0x08, 0x08},
    {"FOLLOW_RX_TALKGROUP", 1, {1163, 1163, 1143, 1087, no}, 441, 0x04, 0x04},
    {"unnamed bit 0 of 441", 1, {1167, 1167, 1147, 1091, 1079}, 441, 0x01, 0x01},
    {"ACOUSTIC_VOLUME_OFFSET", -5, {1171, 1171, no, no, no}, 443, 0xFF, 0xFB},
    {"CONV_PERS_TX_PL row 3", 17, {1459, 1459, 1439, 1379, 1367}, 753, 0xFF, 17},
    {"short-form entry 2 flag", 1, {2396, 2396, 2376, 1980, 1968}, 672, 0x80, 0x80},
    {"trailer byte 959", 17, {3308, 3308, 3288, 2892, 2880}, 959, 0xFF, 17},
    {"trailer byte 969", 0x5A, {3328, 3328, 3308, 2912, 2900}, 969, 0xFF, 0x5A},
};

// The serial number and dial string 1 of the hand-made files.
constexpr int kSerialAt = 224;
// Dial strings sit in slots of 33 bytes, so string 1 starts 33 bytes after string 0: 1803 + 33 =
// 1836 in layout 5.
constexpr std::array<int, 5> kDialString1At = {1803 + 33, 1803 + 33, 1783 + 33, 1387 + 33, 1375 + 33};

// Four-byte slot of a check value that follows the short-form entries. In layout 5 the dial slots
// run from 1803 for 17 * 33 = 561 bytes to 2364, and 16 entries of 16 bytes end at 2620.
constexpr std::array<int, 5> kPersonalityCheckAt = {2620, 2620, 2600, 2204, 2192};

// Bytes that carry nothing, per layout.
struct Stretch {
    // Both ends are inclusive, so {3312, 3315} is four bytes.
    int first, last;
};
// Stretches must stay in ascending order without overlap, because the item test compares them,
// byte by byte, with a list gathered in ascending order. As an example, CLIMP fills 1043 to 1046
// in layout 5, which is why its first gap begins at 1047; layout 4 lacks it and its gap begins at
// 1035, right after HELP_CALL_ENABLE.
const std::vector<Stretch> kEmpty[] = {
    {{1047, 1074}, {3312, 3315}},
    {{1035, 1074}, {3312, 3315}},
    {{1015, 1054}, {1135, 1142}, {1151, 1154}, {3292, 3295}},
    {{2896, 2899}},
    {{2884, 2887}},
};

// Image bits a layout does not carry: (byte, mask).
struct ImageBits {
    std::uint16_t at;
    std::uint8_t mask;
};
// Has to agree with the "no" entries of kHandPlaced. FOLLOW_RX_TALKGROUP, bit 0x04 of byte 441,
// has a place in layout 2 but none in layout 0/1, so the mask for 441 grows from 0x18 to 0x1C in
// the last row.
const std::vector<ImageBits> kUncarriedBits[] = {
    {},
    {{428, 0xFF}, {429, 0xFF}},
    {{428, 0xFF}, {429, 0xFF}, {427, 0x1F}, {441, 0x18}, {443, 0xFF}},
    {{428, 0xFF}, {429, 0xFF}, {427, 0x1F}, {441, 0x18}, {443, 0xFF}, {426, 0xC0}},
    {{428, 0xFF}, {429, 0xFF}, {427, 0x1F}, {441, 0x1C}, {443, 0xFF}, {426, 0xF0}},
};

// The file of a layout built byte by byte from the layout tables.
std::vector<std::uint8_t> handMadeFile(L layout) {
    // The block starts as zeros behind a sound header, so whatever is not placed below reads as
    // zero or as an empty text.
    std::vector<std::uint8_t> block = headedBlock(layout);
    const VersionValues& version = kVersionOf[index(layout)];
    putLittleEndian(block, 220, version.model);
    putLittleEndian(block, 235, version.major);
    putLittleEndian(block, 239, version.minor);
    const std::string serial = "AB12";
    std::copy(serial.begin(), serial.end(), block.begin() + kSerialAt);
    for (const HandPlacedValue& v : kHandPlaced)
        if (v.at[index(layout)] != no) putLittleEndian(block, static_cast<std::size_t>(v.at[index(layout)]), v.value);
    const std::string dial = "123*#";
    std::copy(dial.begin(), dial.end(), block.begin() + kDialString1At[index(layout)]);
    // Sealing comes last because the sum covers all bytes before it; a value placed afterwards
    // would make the block fail its check.
    sealBlock(block);
    return block;
}

// Uses EXPECT rather than ASSERT, since a fatal gtest assertion cannot be used in a function that
// returns a value. After a failed write the caller still gets whatever bytes the stream holds.
std::vector<std::uint8_t> writeFile(CodePlug& plug, L layout, const std::string& description = "saved") {
    MemoryStream stream;
    PersonalityFormat handler(stream, layout);
    EXPECT_EQ(PersonalityFormat::write(plug, description, handler, layout), 0);
    return stream.bytes();
}

// Hands back the reader's own result: 0 for success and nonzero for a refused block or a stream
// failure, so tests can check both outcomes.
int readFile(CodePlug& plug, const std::vector<std::uint8_t>& bytes, L layout) {
    MemoryStream stream(bytes);
    PersonalityFormat format(stream, layout);
    return format.read(plug);
}

class PersonalityFileTest : public ::testing::TestWithParam<L> {
protected:
    L layout() const { return GetParam(); }
    std::size_t column() const { return index(GetParam()); }

    // These members live for one test: gtest builds a new fixture for each case, so nothing they
    // gather carries over to the next layout.
    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap trap;
};

INSTANTIATE_TEST_SUITE_P(EveryLayout, PersonalityFileTest, ::testing::ValuesIn(kLayouts),
                         [](const auto& info) { return layoutName(info.param); });

// Fills the places the read must not touch with markers, reads a hand-made block over them, then
// checks three things: carried values landed in their image bits, markers survived, and check
// bytes were recomputed.
TEST_P(PersonalityFileTest, HandMadeFileReadsIntoTheImagePlacesOfItsValues) {
    PartedPlug target;
    // Bits the layout lacks, the uncarried image bytes and the network part
    // hold markers the read must leave alone.
    for (std::uint16_t at : {426, 427, 428, 429, 441, 443}) target.image()[at] = 0xFF;
    for (std::uint16_t at = 0; at < 6; ++at) target.image()[at] = static_cast<std::uint8_t>(0xA0 + at);
    for (std::uint16_t at = 960; at < 966; ++at) target.image()[at] = static_cast<std::uint8_t>(at);
    for (std::uint16_t at = kNetworkPartFirst; at < kNetworkPartEnd; ++at) target.image()[at] = 0x11;
    target.plug.refresh();
    // Taken after refresh, so any change refresh makes to the image is already part of the
    // comparison base.
    const std::vector<std::uint8_t> before = target.imageBytes();

    ASSERT_EQ(readFile(target.plug, handMadeFile(layout()), layout()), 0);
    const CodePlugImage& image = target.image();

    const VersionValues& version = kVersionOf[column()];
    // The model is stored high byte first: 0x0501 gives 0x05 in byte 6 and 0x01 in byte 7.
    EXPECT_EQ(image[6], version.model >> 8);
    EXPECT_EQ(image[7], version.model & 0xFF);
    EXPECT_EQ(image[18], (version.major << 5) | version.minor);
    // The explicit length 10 keeps the trailing NULs in both strings; without it the comparison
    // would stop after "AB12" and miss leftovers in the field.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(image.bytes + 8), 10), std::string("AB12\0\0\0\0\0\0", 10));
    for (const HandPlacedValue& v : kHandPlaced)
        if (v.at[column()] != no) {
            EXPECT_EQ(image[v.imageByte] & v.mask, v.bits) << v.name;
        }
    // Dial strings 0 and 1 ("" and "123*#"), the rest empty.
    EXPECT_EQ(image[840], 0xFF);
    // Two characters share a byte, with '*' as 0xB, '#' as 0xC and 0xF as the end: "123*#" becomes
    // 12 3B CF. The empty string 0 before it still takes one byte, the 0xFF at 840.
    EXPECT_EQ(image[841], 0x12);
    EXPECT_EQ(image[842], 0x3B);
    EXPECT_EQ(image[843], 0xCF);
    for (std::uint16_t at = 844; at < 953; ++at) ASSERT_EQ(image[at], 0xFF) << at;

    // The bytes were preset to 0xFF, so an uncarried bit that was left alone still reads as 1, and
    // masking must give the mask back.
    for (const ImageBits& bits : kUncarriedBits[column()])
        EXPECT_EQ(image[bits.at] & bits.mask, bits.mask) << "byte " << bits.at << " not carried";
    // This bit was also preset to 1, so finding 0 proves that the read clears it rather than
    // leaving it alone.
    EXPECT_EQ(image[441] & 0x02, 0) << "radioWriteMark";
    for (std::uint16_t at = 0; at < 6; ++at) EXPECT_EQ(image[at], before[at]);
    // The trailer word is not carried; the trailer check byte covers what was read.
    for (std::uint16_t at = 960; at < 965; ++at) EXPECT_EQ(image[at], before[at]);
    // Byte 965 held a marker as well, but it is the check byte of the stretch that begins at 954.
    // It is therefore recomputed even though the bytes from 960 to 964 keep their markers.
    EXPECT_EQ(image[965], stretchChecksum(image, 954, 965));
    for (std::uint16_t at = kNetworkPartFirst; at < kNetworkPartEnd; ++at) ASSERT_EQ(image[at], before[at]) << at;
    // The check bytes are those of what was read.
    EXPECT_EQ(image[19], stretchChecksum(image, 6, 19));
    EXPECT_EQ(image[146], stretchChecksum(image, 20, 146));
    EXPECT_EQ(image[953], stretchChecksum(image, 400, 953));
}

// Reads a hand-made block into a fresh plug and writes it out again, then looks up each value at
// its typed offset. Comparing with the tables rather than with a second read catches a reader and
// writer that share the same wrong offset.
TEST_P(PersonalityFileTest, WriterPutsEveryValueAtItsPlaceAndZerosWhereNothingIs) {
    PartedPlug plug;
    ASSERT_EQ(readFile(plug.plug, handMadeFile(layout()), layout()), 0);
    const std::vector<std::uint8_t> file = writeFile(plug.plug, layout(), "round");

    ASSERT_EQ(file.size(), blockSizeOf(layout()));
    EXPECT_EQ(checkHeader(FileHeaderView(file.data(), kFileHeaderSize), kFileTypePersonality), 1);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 11)), "round");
    // The description starts at 11 and "round" with its NUL takes 6 bytes, so the rest of the
    // field, from 17 up to 211, must be zero.
    EXPECT_TRUE(std::all_of(file.begin() + 11 + 6, file.begin() + 211, [](std::uint8_t b) { return b == 0; }));
    std::vector<std::uint8_t> sealed = file;
    // Recomputes the last byte on a copy; if the writer's sum was right, the copy's last byte
    // stays the same.
    sealBlock(sealed);
    EXPECT_EQ(file.back(), sealed.back()) << "sum byte";

    const VersionValues& version = kVersionOf[column()];
    EXPECT_EQ(littleEndianAt(file, 220), version.model);
    EXPECT_EQ(littleEndianAt(file, 235), version.major);
    EXPECT_EQ(littleEndianAt(file, 239), version.minor);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + kSerialAt), 11),
              std::string("AB12\0\0\0\0\0\0\0", 11));
    for (const HandPlacedValue& v : kHandPlaced)
        if (v.at[column()] != no) {
            EXPECT_EQ(littleEndianAt(file, static_cast<std::size_t>(v.at[column()])), v.value) << v.name;
        }
    const int dial = kDialString1At[column()];
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + dial), 33),
              std::string("123*#") + std::string(28, '\0'));
    for (const Stretch& empty : kEmpty[column()])
        for (int at = empty.first; at <= empty.last; ++at) EXPECT_EQ(file[static_cast<std::size_t>(at)], 0) << at;
    // The check bytes are written: the header check byte at 243.
    EXPECT_EQ(littleEndianAt(file, 243), plug.image()[19]);
}

// Source and target get different random images, since the generator runs on between the two
// fills. A value the reader drops would thus most likely show up as a difference when the target
// is written out again.
TEST_P(PersonalityFileTest, RoundTripKeepsEveryCarriedValueAndNothingElseChanges) {
    std::mt19937 random(7 + static_cast<unsigned>(column()));
    PartedPlug source;
    fillRandomly(source, random);
    const std::vector<std::uint8_t> first = writeFile(source.plug, layout());

    PartedPlug target;
    fillRandomly(target, random);
    // The numbering plan of the network part decides how numbers are shown,
    // so both sides share it.
    target.plug.loadImage(RegionNetwork, ImageBuffer(source.image().bytes, kImageSize));
    // The snapshot must follow the loading of the network part, or the later check that this part
    // is unchanged would compare with the wrong bytes.
    const std::vector<std::uint8_t> before = target.imageBytes();
    ASSERT_EQ(readFile(target.plug, first, layout()), 0);
    const std::vector<std::uint8_t> after = target.imageBytes();

    for (std::uint16_t at = 0; at < 6; ++at) EXPECT_EQ(after[at], before[at]) << at;
    for (std::uint16_t at = 960; at < 965; ++at) EXPECT_EQ(after[at], before[at]) << at;
    EXPECT_EQ(after[965], stretchChecksum(target.image(), 954, 965));
    for (std::uint16_t at = kNetworkPartFirst; at < kNetworkPartEnd; ++at) ASSERT_EQ(after[at], before[at]) << at;
    for (const ImageBits& bits : kUncarriedBits[column()])
        EXPECT_EQ(after[bits.at] & bits.mask, before[bits.at] & bits.mask) << "byte " << bits.at;
    EXPECT_EQ(after[441] & 0x02, 0);

    // Every value the file carries came over unchanged: the target writes the same file.
    const std::vector<std::uint8_t> second = writeFile(target.plug, layout());
    ASSERT_EQ(second.size(), first.size());
    // The check bytes are written, never read: the target's own are there.
    const std::size_t checkBytes[] = {243, 835, static_cast<std::size_t>(kPersonalityCheckAt[column()])};
    // Stops before the final sum byte: it covers the check slots as well, so it may differ along
    // with them.
    for (std::size_t at = kFileHeaderSize; at + 1 < first.size(); ++at) {
        // A check value takes four bytes in the file, so all four are skipped.
        const auto inCheckByte = [at](std::size_t c) { return at >= c && at < c + 4; };
        if (std::any_of(std::begin(checkBytes), std::end(checkBytes), inCheckByte)) continue;
        ASSERT_EQ(second[at], first[at]) << "block byte " << at;
    }

    // Written and read back into itself, the code plug keeps its stored bits.
    ASSERT_EQ(readFile(target.plug, second, layout()), 0);
    EXPECT_EQ(target.imageBytes(), after);
}

// The target starts with random rows, so zeros after the read show that the reader cleared the
// rows the file has no room for. The count is carried as it stands: with four rows in the layout
// it still comes back as 6, although rows 4 and 5 are then empty.
TEST_P(PersonalityFileTest, ShorterLayoutsEmptyTheConventionalRowsTheyLack) {
    PartedPlug source;
    std::mt19937 random(3);
    fillRandomly(source, random);
    source.personality.options().member(OptionsRecord::conventionalPersonalitiesCount).setValue(6);
    const std::vector<std::uint8_t> file = writeFile(source.plug, layout());

    PartedPlug target;
    fillRandomly(target, random);
    ASSERT_EQ(readFile(target.plug, file, layout()), 0);
    std::int32_t count = 0;
    target.personality.options().member(OptionsRecord::conventionalPersonalitiesCount).getValue(count);
    EXPECT_EQ(count, 6);
    const int carriedRows = personalityLayoutShape(layout()).conventionalRows;
    ConventionalPersonalitiesTable& table = target.personality.conventionalPersonalities();
    for (std::int32_t row = carriedRows; row < 16; ++row)
        for (std::int32_t column = 0; column < 7; ++column) {
            // Starts at -1 so that a getValueAt which leaves the argument untouched fails the test
            // instead of passing as zero.
            std::int32_t value = -1;
            table.getValueAt(value, row, column);
            EXPECT_EQ(value, 0) << row << "," << column;
        }
}

// Applies one kind of damage at a time to a good block and expects the same refusal each time:
// result 1, error 6/34 and an image equal to the snapshot. That equality means a dial string found
// bad late in the block must not leave earlier values behind in the plug.
TEST_P(PersonalityFileTest, DamagedFilesAreRefusedAndTheCodePlugStaysAsItWas) {
    const std::vector<std::uint8_t> good = handMadeFile(layout());
    const std::size_t dial0 = static_cast<std::size_t>(kDialString1At[column()] - 33);
    struct Damage {
        const char* what;
        // A plain function pointer, so the lambdas cannot capture anything; the layout-dependent
        // start of the dial strings is passed in instead.
        void (*apply)(std::vector<std::uint8_t>&, std::size_t dial0);
        // Recomputes the sum after the damage, so that the refusal must come from the damaged part
        // itself and not from a sum that no longer fits.
        bool reseal;
        // False for the dial string cases: their sum and header are sound, so the probe accepts a
        // file that the read then refuses.
        bool probeRefuses;  // the probe looks at the sum and the header only
    };
    const Damage damages[] = {
        {"one body byte changed", [](auto& b, std::size_t) { b[700] ^= 0x40; }, false, true},
        {"sum byte wrong", [](auto& b, std::size_t) { b.back() ^= 1; }, false, true},
        {"header signature", [](auto& b, std::size_t) { b[3] ^= 1; }, true, true},
        {"header check byte", [](auto& b, std::size_t) { b[219] ^= 1; }, true, true},
        {"network file type", [](auto& b, std::size_t) {
             b[9] = 0;
             // The header's own check byte is renewed too, leaving the file type as the one thing
             // wrong.
             b[219] = headerChecksum(FileHeaderView(b.data(), kFileHeaderSize));
         }, true, true},
        {"dial slot without its NUL", [](auto& b, std::size_t d) { std::fill_n(b.begin() + d, 33, '1'); }, true,
         false},
        {"dial string with a letter", [](auto& b, std::size_t d) { b[d] = 'A'; }, true, false},
        {"dial strings too long together", [](auto& b, std::size_t d) {
             // Each string is well formed alone, but 17 strings of 14 digits need at least 17 * 7
             // = 119 bytes, more than the 113 image bytes from 840 to 952.
             for (std::size_t k = 0; k < 17; ++k) std::fill_n(b.begin() + d + 33 * k, 14, '9');
         }, true, false},
    };
    for (const Damage& damage : damages) {
        std::vector<std::uint8_t> bad = good;
        damage.apply(bad, dial0);
        if (damage.reseal) sealBlock(bad);
        // A new target for each damage, filled from the same seed, keeps one case from affecting
        // the next.
        PartedPlug target;
        std::mt19937 random(11);
        fillRandomly(target, random);
        const std::vector<std::uint8_t> before = target.imageBytes();
        clearErrorRecord();
        EXPECT_EQ(readFile(target.plug, bad, layout()), 1) << damage.what;
        EXPECT_TRUE(errorIs(6, 34)) << damage.what;
        EXPECT_EQ(target.imageBytes(), before) << damage.what;
        MemoryStream stream(bad);
        EXPECT_EQ(PersonalityFormat::probe(stream, layout()), damage.probeRefuses ? 0 : 1) << damage.what;
    }
}

// One missing byte must be reported by the stream as 1/3, not as a damaged block with 6/34. Extra
// bytes behind the block do no harm: the sum is the last byte of the block, not of the file.
TEST_P(PersonalityFileTest, ShortFilesAreStreamFailuresAndLongOnesAreRead) {
    std::vector<std::uint8_t> file = handMadeFile(layout());
    std::vector<std::uint8_t> shortFile(file.begin(), file.end() - 1);
    PartedPlug target;
    const std::vector<std::uint8_t> before = target.imageBytes();
    clearErrorRecord();
    EXPECT_NE(readFile(target.plug, shortFile, layout()), 0);
    EXPECT_TRUE(errorIs(1, 3));
    EXPECT_EQ(target.imageBytes(), before);
    clearErrorRecord();
    MemoryStream shortStream(shortFile);
    EXPECT_EQ(PersonalityFormat::probe(shortStream, layout()), 0);
    EXPECT_TRUE(errorIs(1, 3));

    file.insert(file.end(), 500, 0x77);
    MemoryStream longStream(file);
    EXPECT_EQ(PersonalityFormat::probe(longStream, layout()), 1);
    EXPECT_EQ(readFile(target.plug, file, layout()), 0);
}

// Gives a random plug the version numbers of each layout, writes it, and runs the probes in
// kPersonalityProbeOrder until one accepts. The version has to be set before writing, because the
// layout is derived from the plug's own version and the probes must come to the same answer from
// the file.
TEST_P(PersonalityFileTest, ProbesChooseTheLayoutAFileWasWrittenIn) {
    PartedPlug source;
    std::mt19937 random(5);
    fillRandomly(source, random);
    const VersionValues& version = kVersionOf[column()];
    HeaderRecord& header = source.common.header();
    header.member(HeaderRecord::modelNumberIdentifier).setValue(version.model);
    header.member(HeaderRecord::cpVersionMajor).setValue(version.major);
    header.member(HeaderRecord::cpVersionMinor).setValue(version.minor);
    ASSERT_EQ(personalityLayoutForVersion(codePlugLayoutVersion(source.plug)), layout());
    const std::vector<std::uint8_t> file = writeFile(source.plug, layout());

    // The open window's order: the first probe that accepts reads the file.
    int accepted = -1;
    for (L probed : kPersonalityProbeOrder) {
        MemoryStream stream(file);
        clearErrorRecord();
        if (PersonalityFormat::probe(stream, probed)) {
            accepted = static_cast<int>(probed);
            break;
        }
        // A longer layout reads past the end of a shorter file.
        if (blockSizeOf(probed) > file.size()) {
            EXPECT_TRUE(errorIs(1, 3)) << layoutName(probed);
        }
    }
    EXPECT_EQ(accepted, static_cast<int>(layout()));
}

// Bytes each item takes in a layout, from the sizes the layouts give.
std::size_t itemSize(const PersonalityFileItem& item, L layout) {
    switch (item.kind) {
    case PersonalityItemKind::Value: return 4;
    case PersonalityItemKind::Points: return 7 * 4;
    case PersonalityItemKind::SerialText: return 11;
    case PersonalityItemKind::DialSlots: return 17 * 33;
    case PersonalityItemKind::Entries: return 16 * 4 * 4;
    case PersonalityItemKind::Grid:
        switch (item.source) {
        case PersonalitySource::OwnGroupNumbers: return 15 * 3 * 4;
        case PersonalitySource::FiveDigitLookup: return 40 * 4 * 4;
        // The remaining grid has 7 columns and either 4 or 16 rows: 112 bytes in layouts 2 and
        // 0/1, and 448 in the others.
        default: return (layout == L::Layout2 || layout == L::Layout01 ? 4 : 16) * 7 * 4;
        }
    }
    return 0;
}

TEST_P(PersonalityFileTest, ItemsFillTheBlockExceptItsEmptyBytesWithoutOverlap) {
    // Records who claims each block byte: -1 is unclaimed, -2 is the header or the sum byte, and
    // other numbers are item indexes.
    std::vector<int> owner(blockSizeOf(layout()), -1);
    std::fill_n(owner.begin(), kFileHeaderSize, -2);
    owner.back() = -2;
    const auto items = personalityFileItems();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const int at = items[i].offsetIn(layout());
        if (at == kNotCarried) continue;
        // Fatal on purpose: the loop below indexes owner with these offsets, so an item reaching
        // past the block must end the test first.
        ASSERT_LE(static_cast<std::size_t>(at) + itemSize(items[i], layout()), owner.size() - 1) << "item " << i;
        for (std::size_t b = 0; b < itemSize(items[i], layout()); ++b) {
            ASSERT_EQ(owner[static_cast<std::size_t>(at) + b], -1) << "item " << i << " overlaps at " << at + b;
            owner[static_cast<std::size_t>(at) + b] = static_cast<int>(i);
        }
    }
    std::vector<int> empty;
    for (std::size_t at = 0; at < owner.size(); ++at)
        if (owner[at] == -1) empty.push_back(static_cast<int>(at));
    std::vector<int> expected;
    for (const Stretch& stretch : kEmpty[column()])
        for (int at = stretch.first; at <= stretch.last; ++at) expected.push_back(at);
    // Compares the full lists, so it fails both when an item is missing from the table and when an
    // item covers a byte that kEmpty lists as unused.
    EXPECT_EQ(empty, expected);
}

// The block has a valid sum and header and differs in its file type alone. The probe turns it down
// without setting LastError, whereas a full read of a wrong type records 6/34.
TEST(PersonalityFileProbe, NetworkHeaderIsRefusedWithoutAnError) {
    RecordingPresenter presenter;
    std::vector<std::uint8_t> block = headedBlock(L::Layout5, kFileTypeNetwork);
    sealBlock(block);
    clearErrorRecord();
    MemoryStream stream(block);
    EXPECT_EQ(PersonalityFormat5::probe(stream), 0);
    EXPECT_FALSE(LastError.setFlag);
}

// Covers blocks whose version numbers say 4 although the layout may be 5. Layout 5 has two more
// four-byte values before REMOTE_TRANSMIT_CONTROL, which moves it from 983 to 991, so picking the
// wrong reader would shift the fields that follow.
TEST(PersonalityFileRouting, BlockSayingFourWithTheLayout5RepetitionIsLayout5) {
    RecordingPresenter presenter;
    PartedPlug source;
    std::mt19937 random(9);
    fillRandomly(source, random);
    HeaderRecord& header = source.common.header();
    header.member(HeaderRecord::modelNumberIdentifier).setValue(0x0501);
    header.member(HeaderRecord::cpVersionMajor).setValue(2);
    header.member(HeaderRecord::cpVersionMinor).setValue(1);
    ASSERT_EQ(codePlugLayoutVersion(source.plug), 4);

    // Written by the layout-5 writer the block repeats the group word at 983 and 987.
    const std::vector<std::uint8_t> asLayout5 = writeFile(source.plug, L::Layout5);
    EXPECT_EQ(personalityBlockLayoutVersion(asLayout5), 4);
    MemoryStream five(asLayout5), fiveAgain(asLayout5);
    EXPECT_EQ(PersonalityFormat5::probe(five), 1);
    EXPECT_EQ(PersonalityFormat4::probe(fiveAgain), 0);

    // A layout-4 block of the same code plug goes to the layout-4 reader.
    IdentityRecord& identity = source.personality.identity();
    // With a group number of 0x1234 and a 0 at 983, where layout 4 keeps REMOTE_TRANSMIT_CONTROL,
    // the block cannot show the repeated group word by chance.
    identity.member(IdentityRecord::lowestCallableGroupNumb).setValue(0x1234);
    identity.member(IdentityRecord::remoteTransmitControl).setValue(0);
    const std::vector<std::uint8_t> asLayout4 = writeFile(source.plug, L::Layout4);
    MemoryStream four(asLayout4), fourAgain(asLayout4);
    EXPECT_EQ(PersonalityFormat5::probe(four), 0);
    EXPECT_EQ(PersonalityFormat4::probe(fourAgain), 1);

    // Without the routing the layout-5 reader would take layout 4's
    // NETWORK_OPERATOR_SERVICES (991) as REMOTE_TRANSMIT_CONTROL.
    identity.member(IdentityRecord::networkOperatorServices).setValue(1);
    PartedPlug target;
    target.plug.loadImage(RegionNetwork, ImageBuffer(source.image().bytes, kImageSize));
    const std::vector<std::uint8_t> file = writeFile(source.plug, L::Layout4);
    MemoryStream stream(file);
    ASSERT_EQ(PersonalityFormat4::probe(stream), 1);
    // The reader takes over the stream the probe has just used, so read must not depend on the
    // position the probe leaves behind.
    PersonalityFormat4 reader(stream);
    ASSERT_EQ(reader.read(target.plug), 0);
    // Bit 0x80 of byte 426 is REMOTE_TRANSMIT_CONTROL, set to 0 above; a 1 here would mean that
    // the value at 991 had gone to the wrong field.
    EXPECT_EQ(target.image()[426] & 0x80, 0);
    EXPECT_EQ(target.image()[427] & 0x02, source.image()[427] & 0x02);
}

// Checks the raw bytes before reading back, because a round trip alone would also pass if both
// directions used the same wrong form: -1 must fill all four bytes with 0xFF, and the serial text
// must be padded with NULs to 11 bytes.
TEST(PersonalityFileValues, SignedValuesAndTextsHaveTheirFileForm) {
    RecordingPresenter presenter;
    PartedPlug plug;
    plug.personality.options().member(OptionsRecord::alertToneVolumeOffset).setValue(-1);
    plug.common.header().serialNumber().setText("XY7890");
    const std::vector<std::uint8_t> file = writeFile(plug.plug, L::Layout5);
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin() + 1111, file.begin() + 1115),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.data() + 224), 11), std::string("XY7890\0\0\0\0\0", 11));

    PartedPlug target;
    ASSERT_EQ(readFile(target.plug, file, L::Layout5), 0);
    std::int32_t offset = 0;
    target.personality.options().member(OptionsRecord::alertToneVolumeOffset).getValue(offset);
    EXPECT_EQ(offset, -1);
}

// With 11 characters and no NUL, the reader must stop at the ten that fit image bytes 8 to 17. An
// eleventh would overwrite byte 18, which holds the version as (2 << 5) | 2 = 0x42.
TEST(PersonalityFileValues, SerialSlotWithoutNulGivesTenCharacters) {
    RecordingPresenter presenter;
    std::vector<std::uint8_t> block = handMadeFile(L::Layout5);
    std::fill_n(block.begin() + 224, 11, 'Q');
    sealBlock(block);
    PartedPlug target;
    ASSERT_EQ(readFile(target.plug, block, L::Layout5), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(target.image().bytes + 8), 10), std::string(10, 'Q'));
    EXPECT_EQ(target.image()[18], (2 << 5) | 2) << "the byte after the serial number";
}

// Fails the seek, the write and the commit in turn. The commit count shows the order: after a
// failed seek or write no commit is attempted, and a failed commit is tried once and still makes
// the write fail.
TEST(PersonalityFileWrite, AFailingStepIsAFailedWrite) {
    RecordingPresenter presenter;
    PartedPlug plug;
    for (auto step : {FailingStream::Step::Seek, FailingStream::Step::Write, FailingStream::Step::Commit}) {
        FailingStream stream(step);
        PersonalityFormat5 handler(stream);
        EXPECT_NE(PersonalityFormat5::write(plug.plug, "x", handler), 0);
        EXPECT_EQ(stream.commits, step == FailingStream::Step::Commit ? 1 : 0) << "only a whole block is committed";
    }
}

TEST(PersonalityFileWrite, SavingOverAFileReplacesItOnlyWhenWhole) {
    RecordingPresenter presenter;
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "heron-personality-save";
    // Clears what an interrupted earlier run may have left, since the directory name is the same
    // each time.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = dir / "radio.per";
    {
        std::ofstream old(path, std::ios::binary);
        old << "old contents";
    }
    PartedPlug plug;
    {
        // The inner scope destroys the stream before the file's size is checked and the file is
        // opened again for reading.
        FileStream stream(path, true);
        PersonalityFormat3 handler(stream);
        ASSERT_EQ(PersonalityFormat3::write(plug.plug, "new", handler), 0);
    }
    // In layout 3 the last value starts at 3308 and takes four bytes, and the sum byte follows:
    // 3308 + 4 + 1 = 3313. The old contents are gone completely.
    EXPECT_EQ(std::filesystem::file_size(path), 3313u);
    {
        FileStream stream(path, false);
        EXPECT_EQ(PersonalityFormat3::probe(stream), 1);
        PersonalityFormat3 reader(stream);
        std::string description;
        EXPECT_EQ(reader.readDescription(stream, description), 0);
        EXPECT_EQ(description, "new");
    }
    // A file that cannot be created is a failed save.
    {
        clearErrorRecord();
        // The directory "missing" is never created, so the file cannot be opened. The failure
        // shows in the result of write and in LastError, not as an exception from the constructor.
        FileStream stream(dir / "missing" / "radio.per", true);
        PersonalityFormat2 handler(stream);
        EXPECT_NE(PersonalityFormat2::write(plug.plug, "lost", handler), 0);
        EXPECT_EQ(LastError.category, 1);
    }
    std::filesystem::remove_all(dir);
}

// Without attached parts both directions return 1, and the write gives up before it puts any bytes
// into the stream.
TEST(PersonalityFileRead, CodePlugWithoutItsPartsIsLeftAlone) {
    RecordingPresenter presenter;
    CodePlug bare;
    const std::vector<std::uint8_t> file = handMadeFile(L::Layout5);
    EXPECT_EQ(readFile(bare, file, L::Layout5), 1);
    MemoryStream stream;
    PersonalityFormat5 handler(stream);
    EXPECT_EQ(PersonalityFormat5::write(bare, "x", handler), 1);
    EXPECT_TRUE(stream.bytes().empty());
}

// Writes one valid file per layout as the fuzz target's seed corpus, into
// HERON_PERSONALITY_CORPUS when it is set.
TEST(PersonalityFileCorpus, SeedFilesProbeAsTheirLayouts) {
    RecordingPresenter presenter;
    const char* target = std::getenv("HERON_PERSONALITY_CORPUS");
    for (L layout : kLayouts) {
        PartedPlug plug;
        // A fixed seed per layout makes the corpus files the same from run to run with the same
        // standard library.
        std::mt19937 random(static_cast<unsigned>(layout) + 40);
        fillRandomly(plug, random);
        const VersionValues& version = kVersionOf[index(layout)];
        plug.common.header().member(HeaderRecord::modelNumberIdentifier).setValue(version.model);
        plug.common.header().member(HeaderRecord::cpVersionMajor).setValue(version.major);
        plug.common.header().member(HeaderRecord::cpVersionMinor).setValue(version.minor);
        const std::vector<std::uint8_t> file = writeFile(plug.plug, layout, "seed " + layoutName(layout));
        MemoryStream stream(file);
        EXPECT_EQ(PersonalityFormat::probe(stream, layout), 1);
        // Without the variable the test just checks the probes. When it is set, it must name an
        // existing directory, because std::ofstream does not create one.
        if (target) {
            std::ofstream out(std::filesystem::path(target) / (layoutName(layout) + ".per"), std::ios::binary);
            out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
        }
    }
}

}  // namespace
