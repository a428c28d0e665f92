#pragma once
// Network files: the network part of a code plug (the parameters record and
// the four network tables) as one block of 32-bit little-endian values
// behind a network file header, scrambled with a key of its layout. Three
// layouts, by the code plug's layout version: 0 and 1, 2, and 3 to 6 (also
// the network template). One reader and one writer serve all three through
// the layout table; the three format classes only choose the layout.
//
// Block of N bytes, before scrambling:
//   0      220  file header, type 0
//   220    4    each record value of members 1..68
//   492    4    each value of the layout's further members
//   T      4    each table cell, every row of the capacity
//   N - 5  4    the network checksum byte (image byte 399); never read
//   N - 1  1    plain 8-bit sum of bytes 0..N-2

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "files/FileFormat.h"

class CodePlug;

enum class NetworkLayout : std::uint8_t {
    Layout01,  // layout versions 0 and 1, 1201 bytes
    Layout2,   // layout version 2, 1229 bytes
    Layout3,   // layout versions 3 to 6, 1265 bytes
};
inline constexpr std::size_t kNetworkLayoutCount = 3;

inline constexpr std::size_t kNetworkScrambleKeySize = 7;
inline constexpr std::size_t kNetworkFillPatternSize = 9;

struct NetworkLayoutShape {
    std::uint16_t blockSize;    // N
    std::uint16_t tableOffset;  // T, where the first table cell lies
    // Fixed for good: files already written depend on them.
    std::array<std::uint8_t, kNetworkScrambleKeySize> scrambleKey;
    std::array<std::uint8_t, kNetworkFillPatternSize> fillPattern;
};

const NetworkLayoutShape& networkLayoutShape(NetworkLayout layout);

// The network file layout for a code plug layout version (0..6).
NetworkLayout networkLayoutForVersion(int layoutVersion);

class NetworkFormat : public FileFormat {
public:
    NetworkFormat(DataStream& stream, NetworkLayout layout) : FileFormat(stream), layout_(layout) {}

    // The block at the start of the stream into the plug's network part: 0
    // on success. A failed seek or short read gives the stream's result; a
    // wrong sum byte or a header that is not a sound network header gives
    // (6, 34) and 1. On failure the plug is left exactly as it was. Members
    // the layout lacks keep their values; the present word is not touched.
    int read(CodePlug& plug) override;
    using FileFormat::write;
    // The description of a file of this layout, unscrambled.
    int readDescription(DataStream& stream, std::string& text) override;

    NetworkLayout layout() const { return layout_; }

    // XOR with the layout's key, from key position 0; its own inverse.
    static void scramble(std::span<std::uint8_t> bytes, NetworkLayout layout);
    // The plain 8-bit sum of the block's bytes 0..N-2 (of as many as the span holds).
    static std::uint8_t blockSum(std::span<const std::uint8_t> block, NetworkLayout layout);
    // 1 when the stream's first N bytes unscramble to a sound block of the
    // layout, else 0. May leave (1, 7), (1, 3) or (6, 34) in the error record.
    static int probe(DataStream& stream, NetworkLayout layout);
    // The plug's network part with the description through the handler's
    // stream, committed: 0 only when the whole file is in place.
    static int write(CodePlug& plug, std::string_view description, FormatHandler& handler, NetworkLayout layout);

private:
    NetworkLayout layout_;
};

// The format of one layout, with its probe, writer, scrambling and block sum.
template <NetworkLayout Layout>
class NetworkFormatOf : public NetworkFormat {
public:
    static constexpr NetworkLayout kLayout = Layout;

    explicit NetworkFormatOf(DataStream& stream) : NetworkFormat(stream, Layout) {}
    using NetworkFormat::write;

    static void scramble(std::span<std::uint8_t> bytes) { NetworkFormat::scramble(bytes, Layout); }
    static std::uint8_t blockSum(std::span<const std::uint8_t> block) { return NetworkFormat::blockSum(block, Layout); }
    static int probe(DataStream& stream) { return NetworkFormat::probe(stream, Layout); }
    static int write(CodePlug& plug, std::string_view description, FormatHandler& handler) {
        return NetworkFormat::write(plug, description, handler, Layout);
    }
};

using NetworkFormat3 = NetworkFormatOf<NetworkLayout::Layout3>;    // layout versions 3 to 6
using NetworkFormat2 = NetworkFormatOf<NetworkLayout::Layout2>;    // layout version 2
using NetworkFormat01 = NetworkFormatOf<NetworkLayout::Layout01>;  // layout versions 0 and 1
