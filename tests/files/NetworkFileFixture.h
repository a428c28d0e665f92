#pragma once
// Helpers of the network file tests: files written to and read from
// memory, random network parts, and the layout constants restated as the
// files hold them (a change to any of them breaks every file written before).

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "base/BaseState.h"
#include "base/Messages.h"
#include "files/FormatHandler.h"
#include "files/MemoryStream.h"
#include "files/NetworkFormats.h"
#include "files/QlnNetworkFormat.h"
#include "model/NetworkPart.h"
#include "tests/files/PersonalityFileFixture.h"

namespace network_file_test {

using personality_file_test::PartedPlug;
using NL = NetworkLayout;

inline constexpr NL kNetworkLayouts[] = {NL::Layout01, NL::Layout2, NL::Layout3};

inline std::string networkLayoutName(NL layout) {
    static const char* const names[] = {"Layout01", "Layout2", "Layout3"};
    return names[static_cast<int>(layout)];
}

struct LayoutFacts {
    std::size_t size;
    std::size_t tableOffset;
    std::array<std::uint8_t, 7> key;
    std::array<std::uint8_t, 9> fill;
};

// Indexed by NetworkLayout.
inline constexpr LayoutFacts kFacts[] = {
    {1201, 496, {0x5A, 0xC3, 0x17, 0x8E, 0x2B, 0xD4, 0x69}, {0xA5, 0x3C, 0x96, 0x0F, 0x71, 0xE8, 0x4D, 0xB2, 0x1E}},
    {1229, 524, {0x3E, 0x91, 0x6C, 0xF5, 0x08, 0xB7, 0x42}, {0x5B, 0xE1, 0x27, 0x9C, 0x64, 0x0D, 0xF3, 0x88, 0x36}},
    {1265, 560, {0xC7, 0x2D, 0x84, 0x59, 0xEA, 0x13, 0x7B}, {0x69, 0xD2, 0x0B, 0xB4, 0x47, 0xFE, 0x21, 0x9A, 0x53}},
};

inline const LayoutFacts& factsOf(NL layout) { return kFacts[static_cast<int>(layout)]; }

inline void clearErrorRecord() { resetBaseState(); }

inline bool errorIs(int category, int code) {
    return LastError.setFlag && LastError.category == category && LastError.code == code;
}

// XOR with the layout's key as the test knows it.
inline void scrambleByHand(std::vector<std::uint8_t>& block, NL layout) {
    const auto& key = factsOf(layout).key;
    for (std::size_t i = 0; i < block.size(); ++i) block[i] ^= key[i % 7];
}

inline std::vector<std::uint8_t> writeNetworkFile(CodePlug& plug, NL layout, const std::string& description) {
    MemoryStream stream;
    FormatHandler handler(stream);
    if (NetworkFormat::write(plug, description, handler, layout) != 0) return {};
    return stream.bytes();
}

inline int readNetworkFile(CodePlug& plug, const std::vector<std::uint8_t>& file, NL layout) {
    MemoryStream stream(file);
    NetworkFormat format(stream, layout);
    return format.read(plug);
}

inline std::vector<std::uint8_t> writeQlnFile(CodePlug& plug) {
    MemoryStream stream;
    QlnNetworkFormat format(stream);
    if (format.write(plug) != 0) return {};
    return stream.bytes();
}

// Random bytes in the whole image, loaded as a radio read would load them.
inline void fillRandomImage(PartedPlug& target, std::mt19937& random) {
    std::uniform_int_distribution<int> byte(0, 255);
    std::array<std::uint8_t, kImageSize> bytes{};
    for (std::uint8_t& b : bytes) b = static_cast<std::uint8_t>(byte(random));
    target.plug.loadImage(RegionWholeImage, bytes);
}

}  // namespace network_file_test
