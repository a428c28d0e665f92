/*
 * Pins the byte layout of the code plug image: how it is cleared, summed, split into regions,
 * copied in part and upgraded from families 4, 5 and 6. The copy and upgrade tests build a
 * patterned source, run one model function and compare byte by byte, so a byte moved to the wrong
 * place shows as well as one written outside the target. The upgrade tests first make the image a
 * plain copy of the source and then pass both to upgradeImage, so a position that does not move
 * must still hold its source byte.
 */
#include "model/CodePlugImage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "tests/support/RecordingPresenter.h"

namespace {

// A source whose every byte tells where it came from (up to the 8-bit wrap).
std::array<std::uint8_t, kImageSize> patternedSource(std::uint8_t family) {
    // The step of 7 is odd, so values repeat only after 256 bytes and a move that is off by less
    // than that is noticed. The first wrap is at byte 37: 37 * 7 + 3 = 262, stored as 6.
    std::array<std::uint8_t, kImageSize> source{};
    for (unsigned i = 0; i < kImageSize; ++i) source[i] = static_cast<std::uint8_t>(i * 7 + 3);
    // Replaces the pattern value 45; the layout that an upgrade must produce depends on this byte.
    source[6] = family;
    return source;
}

// The image is declared without an initialiser, so the loop has to write all kImageSize bytes
// before a test reads it.
CodePlugImage plainCopy(const std::array<std::uint8_t, kImageSize>& source) {
    CodePlugImage image;
    for (unsigned i = 0; i < kImageSize; ++i) image[i] = source[i];
    return image;
}

// A failed ASSERT leaves only this helper, so the calling test goes on and can still report
// mismatches in later stretches.
void expectMoved(const CodePlugImage& image, unsigned to, const std::array<std::uint8_t, kImageSize>& source,
                 unsigned from, unsigned count) {
    for (unsigned i = 0; i < count; ++i)
        ASSERT_EQ(image[to + i], source[from + i]) << "image byte " << to + i;
}

void expectZero(const CodePlugImage& image, unsigned first, unsigned count) {
    for (unsigned i = first; i < first + count; ++i) ASSERT_EQ(image[i], 0) << "image byte " << i;
}

}  // namespace

// The 0x5A fill differs from both expected values, so a byte that clearImage skips fails. Bytes
// 840 to 951, 112 in all, become 0xFF, while byte 952 is zeroed with the rest.
TEST(CodePlugImage, ClearingErasesTheDigitStoreButNotItsLastByte) {
    CodePlugImage image;
    for (auto& byte : image.bytes) byte = 0x5A;
    clearImage(image);
    for (unsigned i = 0; i < kImageSize; ++i)
        ASSERT_EQ(image[i], (i >= 840 && i <= 951) ? 0xFF : 0x00) << "byte " << i;
}

// An all-zero stretch gives 0 - 0x55, which is 0xAB in 8 bits, and 0x50 + 0x05 cancels the
// constant. With 0xFF added the sum is 0x154, and 0x154 - 0x55 is 0xFF.
TEST(CodePlugImage, ChecksumIsTheByteSumMinus0x55) {
    CodePlugImage image{};
    EXPECT_EQ(stretchChecksum(image, 20, 146), 0xAB);
    image[20] = 0x50;
    image[21] = 0x05;
    EXPECT_EQ(stretchChecksum(image, 20, 146), 0x00);
    // The sum wraps at 8 bits.
    image[22] = 0xFF;
    EXPECT_EQ(stretchChecksum(image, 20, 146), 0xFF);
    // Bytes past the image are not counted.
    image[969] = 0x10;
    // Starting at 969 leaves out the bytes set above, so the result is 0x10 - 0x55, wrapped to
    // 0xBB.
    EXPECT_EQ(stretchChecksum(image, 969, 2000), 0xBB);
}

// Kind 4 spans kinds 2 and 3: 147 + 253 = 400 is where kind 3 starts, and 253 + 554 = 807. Kind 5
// begins where kind 3 ends, at 954.
TEST(CodePlugImage, RegionsOfEveryKind) {
    struct Case {
        int kind;
        std::uint16_t offset;
        std::uint16_t length;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 970}, {2, 147, 253}, {3, 400, 554}, {4, 147, 807}, {5, 954, 12}};
    CodePlugImage image{};
    for (const Case& c : cases) {
        // Both start at 1 so that kind 0 passes only if imageRegion really stores its zeros.
        std::uint16_t offset = 1, length = 1;
        std::uint8_t* pointer = nullptr;
        imageRegion(c.kind, offset, length, pointer, &image);
        EXPECT_EQ(offset, c.offset) << "kind " << c.kind;
        EXPECT_EQ(length, c.length) << "kind " << c.kind;
        EXPECT_EQ(pointer, image.bytes + c.offset) << "kind " << c.kind;
        imageRegion(c.kind, offset, length, pointer, nullptr);
        EXPECT_EQ(pointer, nullptr);
    }
}

// With the trap in place a fatal error arrives as an exception. Its module name and line number
// are compared too, so an edit to the model code must keep both values.
TEST(CodePlugImage, UnknownRegionKindsAreFatal) {
    FatalErrorTrap trap;
    CodePlugImage image{};
    auto source = patternedSource(4);
    for (int kind : {-1, 6, 100}) {
        std::uint16_t offset, length;
        std::uint8_t* pointer;
        try {
            imageRegion(kind, offset, length, pointer, &image);
            ADD_FAILURE() << "kind " << kind;
        } catch (const FatalErrorRaised& e) {
            EXPECT_EQ(e.module, "c_code");
            EXPECT_EQ(e.line, 358);
        }
    }
    // Kind 5 is a region that imageRegion can describe but copyImageRegion refuses.
    for (int kind : {-1, 5, 6}) {
        try {
            copyImageRegion(kind, source, image);
            ADD_FAILURE() << "kind " << kind;
        } catch (const FatalErrorRaised& e) {
            EXPECT_EQ(e.module, "c_code");
            EXPECT_EQ(e.line, 278);
        }
    }
}

TEST(CodePlugImage, CopyingARegionTouchesOnlyThatRegion) {
    struct Case {
        int kind;
        unsigned first;
        unsigned end;
    };
    const Case cases[] = {{0, 0, 0}, {1, 0, 970}, {2, 147, 400}, {3, 400, 954}, {4, 147, 954}};
    auto source = patternedSource(4);
    for (const Case& c : cases) {
        CodePlugImage image;
        for (auto& byte : image.bytes) byte = 0xEE;
        copyImageRegion(c.kind, source, image);
        for (unsigned i = 0; i < kImageSize; ++i) {
            bool inside = i >= c.first && i < c.end;
            ASSERT_EQ(image[i], inside ? source[i] : 0xEE) << "kind " << c.kind << " byte " << i;
        }
    }
}

TEST(CodePlugImage, CopyingAStretchTouchesOnlyThatStretchAndRefusesWhatItCannotCopy) {
    const CodePlugImage source = plainCopy(patternedSource(4));
    CodePlugImage image;
    for (auto& byte : image.bytes) byte = 0xEE;
    // The stretch is half open: byte 229 is copied, byte 309 is not.
    copyImageStretch(&source, &image, 229, 309);
    for (unsigned i = 0; i < kImageSize; ++i)
        ASSERT_EQ(image[i], (i >= 229 && i < 309) ? source[i] : 0xEE) << "byte " << i;

    CodePlugImage untouched;
    for (auto& byte : untouched.bytes) byte = 0xEE;
    // A refused stretch is not cut short: bytes 960 to 969 lie inside the image, yet they must
    // keep their fill because the end, 971, is beyond 970.
    copyImageStretch(&source, &untouched, 960, kImageSize + 1);  // past the image end
    copyImageStretch(nullptr, &untouched, 0, 10);
    copyImageStretch(&source, nullptr, 0, 10);
    copyImageStretch(&source, &untouched, 20, 20);
    for (unsigned i = 0; i < kImageSize; ++i) ASSERT_EQ(untouched[i], 0xEE) << "byte " << i;
}

// The shift grows along the image: source bytes from 204 go up by 7, from 420 by 10, from 432 by
// 12, from 744 by 96 and from 865 by 100. The gaps this opens are zeroed.
TEST(CodePlugImage, UpgradingFamily4MovesTheNetworkTablesAndPersonality) {
    auto source = patternedSource(4);
    source[197] = 0xFF;
    source[392] = 0x80;  // the old network checksum, which lands in byte 399
    source[423] = 0xAD;  // lands in byte 433, which holds the old personality count
    CodePlugImage image = plainCopy(source);
    upgradeImage(source, image);

    expectZero(image, 204, 7);
    expectMoved(image, 211, source, 204, 188);  // up to the old checksum
    EXPECT_EQ(image[399], 0x80 - 0x40);         // corrected by the change of byte 197
    expectMoved(image, 400, source, 393, 27);
    expectZero(image, 427, 3);
    expectMoved(image, 430, source, 420, 3);
    // The byte is split: 0xAD keeps its upper five bits here as 0xA8, and its low three bits, 5,
    // go to byte 442.
    EXPECT_EQ(image[433], 0xAD & 0xF8);
    expectMoved(image, 434, source, 424, 8);
    EXPECT_EQ(image[442], 0xAD & 0x07);
    EXPECT_EQ(image[443], 0x00);
    expectMoved(image, 444, source, 432, 312);
    expectZero(image, 756, 84);
    expectMoved(image, 840, source, 744, 120);
    EXPECT_EQ(image[960], source[960]);
    expectZero(image, 961, 4);
    expectMoved(image, 965, source, 865, 5);
    EXPECT_EQ(image[197], 0xBF);
}

// Bits 2 to 6 move down one place over the lost bit 1, bit 6 becomes 0, and bits 0 and 7 stay, so
// 0x7C turns into 0x3E.
TEST(CodePlugImage, UpgradingFamily4ByteLosesBitOne) {
    struct Case {
        std::uint8_t old;
        std::uint8_t expected;
    };
    const Case cases[] = {{0xFF, 0xBF}, {0x02, 0x00}, {0x81, 0x81}, {0x7C, 0x3E}, {0x04, 0x02}};
    for (const Case& c : cases) {
        auto source = patternedSource(4);
        source[197] = c.old;
        source[392] = 0x10;
        CodePlugImage image = plainCopy(source);
        upgradeImage(source, image);
        EXPECT_EQ(image[197], c.expected) << int(c.old);
        // The checksum follows the change of the byte and wraps: for 0xFF, 0x10 - 0xFF + 0xBF is
        // -0x30, stored as 0xD0.
        EXPECT_EQ(image[399], static_cast<std::uint8_t>(0x10 - c.old + c.expected)) << int(c.old);
    }
}

// Both families share one layout. Bytes below 756 stay in place, except that the low three bits of
// byte 433 go to byte 442, and source bytes 756 to 884 move up by 84.
TEST(CodePlugImage, UpgradingFamilies5And6MovesTheDigitStoreUp) {
    for (std::uint8_t family : {5, 6}) {
        auto source = patternedSource(family);
        source[433] = 0x0F;
        CodePlugImage image = plainCopy(source);
        upgradeImage(source, image);
        expectMoved(image, 0, source, 0, 433);
        EXPECT_EQ(image[433], 0x08);
        EXPECT_EQ(image[442], 0x07);
        expectMoved(image, 434, source, 434, 8);
        expectMoved(image, 443, source, 443, 313);
        expectZero(image, 756, 84);
        // The checksum byte 953 and the trailer take source bytes 869..884.
        expectMoved(image, 840, source, 756, 129);
        EXPECT_EQ(image[953], source[869]);
        EXPECT_EQ(image[968], source[884]);
        EXPECT_EQ(image[969], source[969]);
    }
}
