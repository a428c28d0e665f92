/*
 * Checks readRadioImage() and writeRadioImage() between an emulated radio and the two shared code
 * plugs, WorkingCopy and DocumentCopy. A read fetches the image, checks the checksums that the
 * requested part needs, converts it to the current layout and fills both copies; if it fails,
 * neither may change. A write sends a part of the working copy to where the radio's layout keeps
 * it and leaves that copy with its write mark set and its trailer erased. Tests therefore load the
 * plugs anew before relying on their contents. The fixture must attach the three parts to each
 * plug before any image is loaded.
 */
#include "radio/RadioImage.h"

#include <cstring>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "base/BaseState.h"
#include "files/FormatHandler.h"
#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/NetworkPart.h"
#include "model/PersonalityPart.h"
#include "radio/MemoryLink.h"
#include "tests/radio/RadioLinkFixture.h"
#include "tests/radio/SavedProgramParts.h"
#include "tests/radio/emulator/EmulatorImage.h"

namespace {

// Both code plugs with their three parts, the emulator on virtual time.
class RadioImageTest : public RadioLinkFixture {
protected:
    void SetUp() override {
        // Has to come before attach(), which replaces the parts of both shared plugs.
        saved_.emplace();
        attach(WorkingCopy, working_);
        attach(DocumentCopy, document_);
        link.attachPort(&line);
    }
    // Ends saved_ while the fixture's own parts still exist. Left to the destructor it would go
    // after them, because members are destroyed in reverse order and saved_ is declared first.
    void TearDown() override { saved_.reset(); }

    // Owns the parts of one plug. The plug is handed raw pointers, so this must live as long as
    // the plug uses them.
    struct Parts {
        std::unique_ptr<CommonPart> common;
        std::unique_ptr<NetworkPart> network;
        std::unique_ptr<PersonalityPart> personality;
    };
    static void attach(CodePlug& plug, Parts& parts) {
        parts.common = std::make_unique<CommonPart>(&plug);
        parts.network = std::make_unique<NetworkPart>(&plug);
        parts.personality = std::make_unique<PersonalityPart>(&plug);
        plug.attachParts(parts.common.get(), parts.network.get(), parts.personality.get());
    }
    static Bytes imageOf(const CodePlug& plug) { return Bytes(plug.image()->bytes, plug.image()->bytes + kImageSize); }
    // Replaces the whole image, trailer included, so it also wipes what an earlier read or write
    // left in the plug.
    static void setImage(CodePlug& plug, const Bytes& image) {
        plug.loadImage(RegionWholeImage, ImageBuffer(image.data(), kImageSize));
    }
    Bytes install(std::uint16_t model, int major) {
        Bytes image = emulatorSampleImage(model, major, model);
        installEmulatorImage(radio, image);
        return image;
    }

    std::optional<SavedProgramParts> saved_;
    Parts working_;
    Parts document_;
    MemoryLink link;
    FormatHandler handler{link};
};

// Each part covers the radio bytes from its offset up to, but not including, offset + length,
// counted from the start of the image in the radio.
struct LayoutCase {
    std::uint16_t model;
    int major;
    // Offset and length of TransferAll..TransferTrailer in the radio.
    std::uint16_t offset[5];
    std::uint16_t length[5];
};

class RadioImageLayoutTest : public RadioImageTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(RadioImageLayoutTest, ReadsTheWholeImageAndConvertsIt) {
    const LayoutCase& c = GetParam();
    Bytes image = install(c.model, c.major);
    // Same model and major number but another third argument than install() uses, so the two
    // images share a layout while the loop below can tell whose bytes arrived.
    Bytes local = emulatorSampleImage(c.model, c.major, 5);
    local[965] ^= 0x5A;  // a trailer check byte that the copy must recompute
    setImage(WorkingCopy, local);
    ASSERT_EQ(readRadioImage(handler, TransferAll), 0) << LastError.category << "/" << LastError.code;
    // The document copy must match the image in the current layout even where the radio stores it
    // in another one, so this covers the conversion too.
    EXPECT_EQ(imageOf(DocumentCopy), image);
    // The working copy gets the parts' stored bits; the network part keeps
    // its own unnamed bits of bytes 207 and 208, and so its own checksum.
    // The trailer stays the working copy's own, its check byte recomputed.
    Bytes working = imageOf(WorkingCopy);
    for (std::size_t i = 0; i < kImageSize; ++i) {
        if (i == 207 || i == 208 || i == 399 || i == 965) continue;
        const bool trailer = i >= 954;
        EXPECT_EQ(working[i], trailer ? local[i] : image[i]) << "byte " << i;
    }
    // The end is exclusive: the sum covers bytes 954 to 964, and the byte damaged above is not
    // part of it.
    EXPECT_EQ(working[965], emulatorChecksum(local, 954, 965));
}

TEST_P(RadioImageLayoutTest, WritesEachPartWhereTheLayoutKeepsIt) {
    const LayoutCase& c = GetParam();
    install(c.model, c.major);
    Bytes plugImage = emulatorSampleImage(c.model, c.major, 77);
    for (int part = TransferAll; part <= TransferTrailer; ++part) {
        // Needed for each part, because the write before it left the trailer of the working copy
        // erased.
        setImage(WorkingCopy, plugImage);
        radio.writes.clear();
        Bytes before = radio.memoryAt(kEmulatorImageAddress, kImageSize);
        ASSERT_EQ(writeRadioImage(handler, part, WorkingCopy), 0) << part;
        Bytes written = imageOf(WorkingCopy);
        EXPECT_EQ(written[441] & 0x02, 0x02) << "the write mark stays set";
        EXPECT_EQ(Bytes(written.begin() + 954, written.begin() + 966), Bytes(12, 0xFF)) << "the trailer went erased";
        // Built from the plug as it stands after the write, since the write mark and the erased
        // trailer are part of what was sent. Bytes outside the part are compared with the snapshot
        // taken before.
        Bytes expected = emulatorRadioBytes(written, emulatorLayoutOf(written));
        std::uint32_t from = c.offset[part - 1], to = from + c.length[part - 1];
        ASSERT_FALSE(radio.writes.empty());
        EXPECT_EQ(radio.writes.front().address, kEmulatorImageAddress + from) << part;
        Bytes now = radio.memoryAt(kEmulatorImageAddress, kImageSize);
        for (std::uint32_t i = 0; i < kImageSize; ++i) {
            bool inside = i >= from && i < to;
            if (c.model >> 8 == 4 && i == 865) continue;   // the family 4 trailer check byte, below
            EXPECT_EQ(now[i], inside ? expected[i] : before[i]) << "part " << part << " radio byte " << i;
        }
        // Byte 865 is the last of the trailer, 858 + 8 - 1. Only these two parts reach it; the
        // others end at 858 or earlier.
        if (c.model >> 8 == 4 && (part == TransferAll || part == TransferTrailer)) {
            EXPECT_EQ(now[865], 0x04) << "seven erased bytes and their family 4 check byte";
        }
    }
}

// The fourth part spans the second and third and ends where the trailer begins: 147 + 807 = 954,
// 147 + 723 = 870 and 147 + 711 = 858.
INSTANTIATE_TEST_SUITE_P(
    Layouts, RadioImageLayoutTest,
    ::testing::Values(LayoutCase{0x0524, 2, {6, 147, 400, 147, 954}, {960, 253, 554, 807, 12}},
                      LayoutCase{0x0638, 1, {6, 147, 400, 147, 870}, {876, 253, 470, 723, 12}},
                      LayoutCase{0x0420, 3, {6, 147, 393, 147, 858}, {860, 246, 465, 711, 8}}),
    [](const ::testing::TestParamInfo<LayoutCase>& info) { return "model" + std::to_string(info.param.model); });

TEST_F(RadioImageTest, AFailedReadLeavesBothCopiesAsTheyWere) {
    Bytes image = install(0x0524, 2);
    // One flipped bit in byte 953, the last before the trailer, breaks the personality checksum,
    // which is reported as code 33.
    radio.memory[kEmulatorImageAddress + 953] ^= 0x01;
    Bytes documentBefore = emulatorSampleImage(0x0524, 2, 3);
    setImage(DocumentCopy, documentBefore);
    setImage(WorkingCopy, documentBefore);
    EXPECT_EQ(readRadioImage(handler, TransferAll), 1);
    EXPECT_TRUE(errorIs(9, 33));
    EXPECT_EQ(imageOf(DocumentCopy), documentBefore);
    EXPECT_EQ(imageOf(WorkingCopy), documentBefore);

    // Flipping the same bit again restores the image, so the next failure comes from the transfer
    // itself: four block reads pass and the radio is gone at the fifth.
    radio.memory[kEmulatorImageAddress + 953] ^= 0x01;
    radio.addFault({FaultKind::vanish, 0x11, 4, 1});
    EXPECT_EQ(readRadioImage(handler, TransferAll), 1);
    EXPECT_EQ(imageOf(DocumentCopy), documentBefore);
}

// Bytes 146, 399 and 953 hold the checksums of the common, network and personality parts, reported
// as codes 31, 32 and 33. The first bad one that the requested part needs decides the code.
TEST_F(RadioImageTest, ChecksOnlyWhatThePartNeedsButInOrder) {
    install(0x0524, 2);
    radio.memory[kEmulatorImageAddress + 399] ^= 0x01;
    EXPECT_EQ(readRadioImage(handler, TransferPersonality), 1);
    EXPECT_TRUE(errorIs(9, 32)) << "the network checksum counts for the personality read too";
    radio.memory[kEmulatorImageAddress + 399] ^= 0x01;
    radio.memory[kEmulatorImageAddress + 146] ^= 0x01;
    resetBaseState();
    EXPECT_EQ(readRadioImage(handler, TransferNetwork), 0) << "the common part is not looked at";
    EXPECT_EQ(readRadioImage(handler, TransferAll), 1);
    EXPECT_TRUE(errorIs(9, 31));
}

TEST_F(RadioImageTest, AnImageWithABadHeaderIsNotConverted) {
    Bytes image = install(0x0638, 1);
    // Byte 19 belongs to the common part, so its checksum fails before the early layout is
    // converted. The network part lies at 147 with 253 bytes in both layouts, which is why it can
    // still be checked and read.
    radio.memory[kEmulatorImageAddress + 19] ^= 0x01;
    EXPECT_EQ(readRadioImage(handler, TransferAll), 1);
    EXPECT_TRUE(errorIs(9, 31));
    // TransferNetwork checks only the network checksum, where the current layout has it.
    EXPECT_EQ(readRadioImage(handler, TransferNetwork), 0);
}

TEST_F(RadioImageTest, ReadsOnlyThePartAskedFor) {
    struct Case {
        int part;
        bool network;   // the network part comes from the radio
        bool others;    // the common and personality parts come from the radio
    };
    // A personality read brings the common part along, while a network read takes nothing else.
    const Case cases[] = {{TransferNetwork, true, false}, {TransferPersonality, false, true}};
    for (const Case& c : cases) {
        Bytes radioImage = install(0x0524, 2);
        Bytes local = emulatorSampleImage(0x0524, 2, 31);
        // Both copies start from the same local image, so any radio byte found in them later was
        // brought by the read.
        setImage(WorkingCopy, local);
        setImage(DocumentCopy, local);
        ASSERT_EQ(readRadioImage(handler, c.part), 0) << c.part;
        Bytes working = imageOf(WorkingCopy);
        Bytes document = imageOf(DocumentCopy);
        // Bytes 207 and 208 hold unnamed bits that a network part keeps.
        auto same = [](const Bytes& a, const Bytes& b, std::size_t first, std::size_t end) {
            // The end is exclusive. The ranges used below stop at 146, 399 and 953 and so leave
            // out the checksum bytes, which can differ once a part keeps bits of its own.
            for (std::size_t i = first; i < end; ++i)
                if (i != 207 && i != 208 && a[i] != b[i]) return false;
            return true;
        };
        EXPECT_TRUE(same(working, c.network ? radioImage : local, 147, 399)) << c.part;
        EXPECT_TRUE(same(working, c.others ? radioImage : local, 6, 146)) << c.part;
        EXPECT_TRUE(same(working, c.others ? radioImage : local, 400, 953)) << c.part;
        EXPECT_TRUE(same(document, working, 6, 146) && same(document, working, 147, 399) &&
                    same(document, working, 400, 953))
            << "the working copy goes back into the document copy";
        // Each copy keeps its own trailer: the document copy the radio's, the
        // working copy the one it had.
        EXPECT_TRUE(same(document, radioImage, 954, kImageSize)) << c.part;
        EXPECT_TRUE(same(working, local, 954, kImageSize)) << c.part;
    }
}

TEST_F(RadioImageTest, AWriteThenAPartReadLeavesTheDocumentCopyTheRadiosTrailer) {
    struct Case {
        int part;
        // The working copy's trailer check byte after the read: a personality
        // read copies the common part into it, which recomputes the byte over
        // the erased trailer (eleven 0xFF bytes sum to 0xA0); a network read
        // leaves it as the write erased it.
        std::uint8_t workingCheckByte;
    };
    for (const Case& c : {Case{TransferNetwork, 0xFF}, Case{TransferPersonality, 0xA0}}) {
        const int part = c.part;
        install(0x0524, 2);
        const std::uint32_t trailerAddress = kEmulatorImageAddress + 954;
        // Taken before the write erases it: the 16 bytes from 954 to the end of the 970-byte
        // image, which is the 12-byte trailer and the 4 bytes behind it.
        Bytes radioTrailer = radio.memoryAt(trailerAddress, 16);
        setImage(WorkingCopy, emulatorSampleImage(0x0524, 2, 41));
        ASSERT_EQ(writeRadioImage(handler, TransferAll, WorkingCopy), 0);
        // The radio rebuilds the trailer that went out erased.
        std::copy(radioTrailer.begin(), radioTrailer.end(), radio.memory.begin() + trailerAddress);
        ASSERT_EQ(readRadioImage(handler, part), 0) << part;
        Bytes document = imageOf(DocumentCopy);
        EXPECT_EQ(Bytes(document.begin() + 954, document.end()), radioTrailer)
            << "part " << part << ": the working copy's erased trailer stays out of the document copy";
        Bytes working = imageOf(WorkingCopy);
        EXPECT_EQ(Bytes(working.begin() + 954, working.begin() + 965), Bytes(11, 0xFF)) << part;
        EXPECT_EQ(working[965], c.workingCheckByte) << part;
    }
}

// The network part starts at 3456 + 147 = 3603 and has 253 bytes, so the last block must end at
// 3856, where the next part begins.
TEST_F(RadioImageTest, ACurrentNetworkWriteGoesTo3603) {
    install(0x0524, 2);
    setImage(WorkingCopy, emulatorSampleImage(0x0524, 2, 8));
    ASSERT_EQ(writeRadioImage(handler, TransferNetwork, WorkingCopy), 0);
    std::uint32_t first = radio.writes.front().address;
    std::uint32_t end = radio.writes.back().address + static_cast<std::uint32_t>(radio.writes.back().bytes.size());
    EXPECT_EQ(first, 3603u);
    EXPECT_EQ(end, 3856u);
}

TEST_F(RadioImageTest, AReadPartOutsideOneToFourIsFatal) {
    // Part 5, the trailer, can be written but not read on its own, so it is refused here just like
    // 0.
    for (int part : {0, 5}) {
        try {
            readRadioImage(handler, part);
            ADD_FAILURE() << part;
        } catch (const FatalErrorRaised& raised) {
            // Module and line are compared with fixed values, so changing what the fatal error
            // reports means changing this test as well.
            EXPECT_EQ(raised.module, "pqxradio");
            EXPECT_EQ(raised.line, 252);
        }
    }
}

}  // namespace
