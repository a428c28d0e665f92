/*
 * Tests the 220-byte file header from both sides: buildHeader fills it, checkHeader and
 * headerChecksum judge it, and FileFormat reads the description back out of a stored file. Byte
 * 219 is computed from bytes 0 to 218, so tests that alter a byte either recompute it, to reach a
 * later check, or leave it stale on purpose. Refusals are told apart through the shared LastError
 * record, which SetUp clears before each test. The description tests go through real files in a
 * temporary directory and look at the returned code, the text and LastError.
 */
#include "files/FileHeader.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "base/BaseState.h"
#include "base/Messages.h"
#include "files/FileFormat.h"
#include "files/FileStream.h"
#include "tests/platform/TemporaryDirectory.h"

namespace {

// A sound personality header with arbitrary values in the fields that are
// never examined.
FileHeader soundHeader(std::uint16_t type) {
    FileHeader h{};
    for (std::size_t i = 0; i < h.size(); ++i) h[i] = static_cast<std::uint8_t>(i * 7);
    std::copy(kFileHeaderSignature.begin(), kFileHeaderSignature.end(), h.begin());
    h[9] = static_cast<std::uint8_t>(type);
    h[10] = static_cast<std::uint8_t>(type >> 8);
    // The check byte comes last because it covers all the bytes set above it. The type is stored
    // low byte first at 9 and 10.
    h[219] = headerChecksum(h);
    return h;
}

class FileHeaderTest : public ::testing::Test {
protected:
    void SetUp() override { resetBaseState(); }
};

TEST_F(FileHeaderTest, ChecksumIsTheByteSumMinus55) {
    FileHeader zeros{};
    // A sum of 0 minus 0x55 wraps in one byte: 0x100 - 0x55 = 0xAB.
    EXPECT_EQ(headerChecksum(zeros), 0xAB);
    FileHeader h{};
    h[0] = 0xFF;
    h[218] = 0x57;   // 0xFF + 0x57 = 0x156, carry dropped: 0x56 - 0x55 = 1
    h[219] = 0x99;   // the check byte itself is not summed
    EXPECT_EQ(headerChecksum(h), 0x01);
}

TEST_F(FileHeaderTest, SoundHeaderPassesWhateverItsUnexaminedFieldsHold) {
    FileHeader h = soundHeader(kFileTypePersonality);
    EXPECT_EQ(checkHeader(h, kFileTypePersonality), 1);
    EXPECT_EQ(LastError.setFlag, 0);
}

TEST_F(FileHeaderTest, OtherTypeIsRefusedWithoutAnError) {
    FileHeader h = soundHeader(kFileTypePersonality);
    EXPECT_EQ(checkHeader(h, kFileTypeNetwork), 0);
    EXPECT_EQ(LastError.setFlag, 0);
}

TEST_F(FileHeaderTest, DamagedHeadersAreRefusedAsDamagedFiles) {
    struct Case {
        const char* what;
        std::size_t at;
        bool recomputeCheck;
    };
    const Case cases[] = {
        {"signature byte, check recomputed", 4, true},
        {"last signature byte, check recomputed", 8, true},
        {"description byte, check stale", 50, false},
        {"check byte itself", 219, false},
    };
    for (const Case& c : cases) {
        resetBaseState();
        FileHeader h = soundHeader(kFileTypeNetwork);
        h[c.at] ^= 0x01;
        // With the check byte made right again, only the signature can cause the refusal; without
        // this the first two cases would test the checksum.
        if (c.recomputeCheck) h[219] = headerChecksum(h);
        EXPECT_EQ(checkHeader(h, kFileTypeNetwork), 0) << c.what;
        EXPECT_EQ(LastError.category, 6) << c.what;
        EXPECT_EQ(LastError.code, 34) << c.what;
    }
}

TEST_F(FileHeaderTest, CheckByteIsTestedBeforeTheType) {
    // A stale check byte is a damaged file even when the type is the other one.
    FileHeader h = soundHeader(kFileTypePersonality);
    h[219] ^= 0xFF;
    EXPECT_EQ(checkHeader(h, kFileTypeNetwork), 0);
    EXPECT_EQ(LastError.code, 34);
}

TEST_F(FileHeaderTest, ZerosWithTheirCheckByteFailOnTheSignature) {
    FileHeader h{};
    // The sum of zeros fits this check byte and type 0 is that of a network file, which leaves the
    // signature as the only mismatch.
    h[219] = 0xAB;
    EXPECT_EQ(checkHeader(h, kFileTypeNetwork), 0);
    EXPECT_EQ(LastError.category, 6);
    EXPECT_EQ(LastError.code, 34);
}

TEST_F(FileHeaderTest, BuiltHeaderHoldsEveryField) {
    FileHeader h;
    h.fill(0xEE);
    std::uint32_t before = static_cast<std::uint32_t>(std::time(nullptr));
    buildHeader(h, kFileTypePersonality, "Fleet radios");
    std::uint32_t after = static_cast<std::uint32_t>(std::time(nullptr));

    EXPECT_TRUE(std::equal(kFileHeaderSignature.begin(), kFileHeaderSignature.end(), h.begin()));
    EXPECT_EQ(h[9], 1);
    EXPECT_EQ(h[10], 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[11])), "Fleet radios");
    // The text takes bytes 11 to 22 and its NUL byte 23, so this looks at byte 24.
    EXPECT_EQ(h[11 + 12 + 1], 0xEE);   // the field after the NUL keeps what the buffer held
    EXPECT_EQ(h[211], 0x00);
    EXPECT_EQ(h[212], 0x02);
    EXPECT_EQ(h[213], 0x07);
    EXPECT_EQ(h[214], 0x20);
    // The top byte is widened to unsigned first: as a promoted int, a value of 0x80 or more
    // shifted by 24 would not fit.
    std::uint32_t time = h[215] | (h[216] << 8) | (h[217] << 16) | (static_cast<std::uint32_t>(h[218]) << 24);
    EXPECT_GE(time, before);
    EXPECT_LE(time, after);
    EXPECT_EQ(h[219], headerChecksum(h));
    EXPECT_EQ(checkHeader(h, kFileTypePersonality), 1);
}

TEST_F(FileHeaderTest, DescriptionLengthsAtTheLimit) {
    struct Case {
        std::size_t length;
        std::size_t stored;
    };
    for (Case c : {Case{0, 0}, Case{198, 198}, Case{199, 199}, Case{200, 199}, Case{250, 199}}) {
        FileHeader h;
        h.fill('#');
        std::string text(c.length, 'd');
        buildHeader(h, kFileTypeNetwork, text);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[11])), std::string(c.stored, 'd')) << c.length;
        // The field runs from 11 to 210, so 199 characters put the NUL in its last byte, 210; a
        // 200th would leave no room for it.
        EXPECT_EQ(h[11 + c.stored], 0) << c.length;
    }
}

TEST_F(FileHeaderTest, DescriptionEndsAtAnEmbeddedNul) {
    FileHeader h{};
    // The length 7 is given because a string_view made from the literal alone would stop at the
    // NUL.
    buildHeader(h, kFileTypeNetwork, std::string_view("one\0two", 7));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&h[11])), "one");
}

TEST_F(FileHeaderTest, BuildsInsideALargerFileBuffer) {
    std::array<std::uint8_t, 3333> file{};
    file[220] = 0x5A;
    buildHeader(FileHeaderBytes(file.data(), kFileHeaderSize), kFileTypePersonality, "x");
    EXPECT_EQ(checkHeader(FileHeaderView(file.data(), kFileHeaderSize), kFileTypePersonality), 1);
    EXPECT_EQ(file[220], 0x5A);
}

class ReadDescription : public FileHeaderTest {
protected:
    // dir is declared before path because path is initialised from it.
    TemporaryDirectory dir;
    std::filesystem::path path = dir / "fleet.per";

    void store(const FileHeader& header, std::size_t bodyBytes) {
        std::string content(header.begin(), header.end());
        content.append(bodyBytes, 'b');
        writeWholeFile(path, content);
    }
};

TEST_F(ReadDescription, GivesBackTheFirst199CharactersOfALongDescription) {
    FileHeader h{};
    std::string text;
    for (int i = 0; i < 250; ++i) text += static_cast<char>('a' + i % 26);
    buildHeader(h, kFileTypePersonality, text);
    store(h, 100);
    FileStream stream(path, false);
    FileFormat format(stream);
    std::string description;
    EXPECT_EQ(format.readDescription(stream, description), 0);
    EXPECT_EQ(description, text.substr(0, 199));
}

TEST_F(ReadDescription, AFieldWithoutNulGivesAtMost200Characters) {
    FileHeader h{};
    h.fill('z');
    store(h, 0);
    FileStream stream(path, false);
    FileFormat format(stream);
    std::string description;
    EXPECT_EQ(format.readDescription(stream, description), 0);
    // Bytes 211 to 219 hold 'z' as well, so a copy that ran past the field would return more than
    // 200.
    EXPECT_EQ(description, std::string(200, 'z'));
}

TEST_F(ReadDescription, NeedsOnly219BytesAndChecksNothing) {
    std::string content(219, '\0');
    // Four characters replace four, so the content stays at 219 bytes: one short of a header, with
    // no check byte and a signature of zeros.
    content.replace(11, 4, "free");
    writeWholeFile(path, content);
    FileStream stream(path, false);
    FileFormat format(stream);
    std::string description;
    EXPECT_EQ(format.readDescription(stream, description), 0);
    EXPECT_EQ(description, "free");
}

TEST_F(ReadDescription, AShortFileFailsAndLeavesTheTextAlone) {
    writeWholeFile(path, std::string(100, 'x'));
    FileStream stream(path, false);
    FileFormat format(stream);
    std::string description = "unchanged";
    EXPECT_EQ(format.readDescription(stream, description), 1);
    EXPECT_EQ(LastError.category, 1);
    EXPECT_EQ(LastError.code, 3);
    EXPECT_EQ(description, "unchanged");
}

TEST_F(ReadDescription, ASeekFailureIsPassedOn) {
    FileStream stream(dir / "missing.per", false);
    FileFormat format(stream);
    std::string description = "unchanged";
    EXPECT_EQ(format.readDescription(stream, description), 1);
    EXPECT_EQ(LastError.category, 1);
    // Opening had recorded code 1; code 7 shows that the seek comes before the read and that its
    // failure ends the call.
    EXPECT_EQ(LastError.code, 7);
    EXPECT_EQ(description, "unchanged");
}

}  // namespace
