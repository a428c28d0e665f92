/*
 * Checks the sample images the radio emulator builds: which layout each model and version gets,
 * where the checksums lie, and that older layouts survive the way back. An image goes through
 * emulatorRadioBytes into the radio's layout and returns through upgradeImage, and the two ends
 * must agree byte for byte.
 */
#include "tests/radio/emulator/EmulatorImage.h"

#include <cstring>
#include <tuple>

#include <gtest/gtest.h>

#include "model/CodePlugImage.h"

namespace {

TEST(EmulatorImage, LayoutsFollowFamilyAndVersion) {
    EXPECT_EQ(emulatorLayoutOf(emulatorSampleImage(0x0420, 3)), EmulatorLayout::family4);
    EXPECT_EQ(emulatorLayoutOf(emulatorSampleImage(0x0520, 1)), EmulatorLayout::early);
    EXPECT_EQ(emulatorLayoutOf(emulatorSampleImage(0x0638, 0)), EmulatorLayout::early);
    EXPECT_EQ(emulatorLayoutOf(emulatorSampleImage(0x0524, 2)), EmulatorLayout::current);
    Bytes image = emulatorSampleImage(0x0524, 2);
    // Each tuple holds the checksum's position and the half-open range it covers. Byte 19 covers 6
    // to 18, so the next section starts at 20.
    for (auto [byte, first, end] : {std::tuple{5, 0, 5}, {19, 6, 19}, {146, 20, 146}, {399, 147, 399},
                                    {953, 400, 953}, {965, 954, 965}})
        EXPECT_EQ(image[byte], emulatorChecksum(image, first, end)) << byte;
    Bytes old = emulatorRadioBytes(emulatorSampleImage(0x0420, 3), EmulatorLayout::family4);
    // The section starts at 147 as in the current layout, but its checksum lies at 392 instead of
    // 399. The next section follows directly at 393 and has its checksum at 857.
    EXPECT_EQ(old[147 + 245], emulatorChecksum(old, 147, 147 + 245)) << "the shorter network section checks";
    EXPECT_EQ(old[393 + 464], emulatorChecksum(old, 393, 393 + 464));
}


// The emulator lays out the older radio layouts on its own; the program's
// conversion must turn them back into the image they came from.
TEST(EmulatorImage, OlderLayoutsConvertBackToTheImage) {
    for (auto [model, major] : {std::pair{0x0420, 3}, {0x0430, 0}, {0x0520, 1}, {0x0638, 0}, {0x0524, 2}}) {
        Bytes image = emulatorSampleImage(static_cast<std::uint16_t>(model), major, 5);
        EmulatorLayout layout = emulatorLayoutOf(image);
        Bytes radio = emulatorRadioBytes(image, layout);
        CodePlugImage converted;
        // For the current layout this copy is already the result; the older ones go on through
        // upgradeImage.
        std::memcpy(converted.bytes, radio.data(), kImageSize);
        if (layout != EmulatorLayout::current) upgradeImage(ImageBuffer(radio.data(), kImageSize), converted);
        EXPECT_EQ(Bytes(converted.bytes, converted.bytes + kImageSize), image) << std::hex << model;
    }
}

}  // namespace
