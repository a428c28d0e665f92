#pragma once
// Code plugs with all three parts for the personality file tests, and the
// byte helpers that build blocks by hand.

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "files/FileHeader.h"
#include "files/PersonalityLayouts.h"
#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/FrequencyCodecs.h"
#include "model/NetworkPart.h"
#include "model/PersonalityPart.h"

namespace personality_file_test {

struct PartedPlug {
    PartedPlug() { plug.attachParts(&common, &network, &personality); }

    CodePlugImage& image() { return *plug.image(); }
    std::vector<std::uint8_t> imageBytes() { return {image().bytes, image().bytes + kImageSize}; }

    CodePlug plug;
    CommonPart common{&plug};
    NetworkPart network{&plug};
    PersonalityPart personality{&plug};
};

inline std::size_t blockSizeOf(PersonalityLayout layout) { return personalityLayoutShape(layout).blockSize; }

inline void putLittleEndian(std::vector<std::uint8_t>& block, std::size_t at, std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (std::size_t i = 0; i < 4; ++i) block[at + i] = static_cast<std::uint8_t>(bits >> (8 * i));
}

inline std::int32_t littleEndianAt(const std::vector<std::uint8_t>& block, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i) value |= std::uint32_t{block[at + i]} << (8 * i);
    return static_cast<std::int32_t>(value);
}

// The plain sum of every byte but the last, into the last.
inline void sealBlock(std::vector<std::uint8_t>& block) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i + 1 < block.size(); ++i) sum = static_cast<std::uint8_t>(sum + block[i]);
    block.back() = sum;
}

// A zero block of the layout's size with a sound personality header.
inline std::vector<std::uint8_t> headedBlock(PersonalityLayout layout, std::uint16_t type = kFileTypePersonality) {
    std::vector<std::uint8_t> block(blockSizeOf(layout), 0);
    buildHeader(FileHeaderBytes(block.data(), kFileHeaderSize), type, "by hand");
    return block;
}

// A random image whose short-form store, entries and own group numbers hold
// sound data, so that every value survives a trip through its codec.
inline void fillRandomly(PartedPlug& target, std::mt19937& random) {
    std::array<std::uint8_t, kImageSize> bytes;
    std::uniform_int_distribution<int> byte(0, 255);
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    // A frequency base word the base codec stores (0..32767): a negative
    // base is never stored, so it could not come back from a file.
    bytes[FrequencyBaseCodec::kOffset] &= 0x7F;
    // Short-form units: 0, 255, 90..99 or a 3-digit number.
    for (std::size_t entry = 0; entry < 16; ++entry) {
        const int choice = byte(random) % 4;
        bytes[667 + 4 * entry] = static_cast<std::uint8_t>(choice == 0   ? 0
                                                           : choice == 1 ? 255
                                                           : choice == 2 ? 90 + byte(random) % 10
                                                                         : 0x80 | (byte(random) % 99));
    }
    target.plug.loadImage(RegionWholeImage, bytes);
    // Own group numbers as their codecs give them back (random raw bytes
    // may lie outside what a cell can show).
    OwnGroupNumbersTable& groups = target.personality.ownGroupNumbers();
    for (int pass = 0; pass < 2; ++pass)
        for (std::int32_t row = 0; row < groups.rows(); ++row)
            for (std::int32_t column = 0; column < groups.columns(); ++column) {
                std::int32_t value = 0;
                groups.getValueAt(value, row, column);
                groups.setValueAt(value, row, column);
            }
    ShortformDiallingTable& strings = target.personality.shortformDialling();
    for (std::int32_t k = 0; k < 17; ++k) strings.setTextAt("", k, 0);
    static constexpr char kDial[] = "0123456789S*#P";
    for (std::int32_t k = 0; k < 17; ++k) {
        std::string text;
        for (int n = byte(random) % 7; n > 0; --n) text.push_back(kDial[byte(random) % 14]);
        strings.setTextAt(text.c_str(), k, 0);
    }
    target.plug.refresh();
}

}  // namespace personality_file_test
