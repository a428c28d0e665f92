#pragma once
// The code plug image: the 970 bytes of radio configuration memory as the
// tool holds them. Multi-byte values are big-endian. Files and the radio move
// numbered regions of it; six checksum bytes keep each stretch self-checking.

#include <cstdint>
#include <span>

inline constexpr std::uint16_t kImageSize = 970;

struct CodePlugImage {
    std::uint8_t bytes[kImageSize];

    std::uint8_t& operator[](std::uint16_t at) { return bytes[at]; }
    std::uint8_t operator[](std::uint16_t at) const { return bytes[at]; }
};

// A buffer laid out like the image (offset n of the buffer is image byte n).
using ImageBuffer = std::span<const std::uint8_t, kImageSize>;

// The region kinds through which files and the radio read and write the image.
enum RegionKind : int {
    RegionNothing = 0,
    RegionWholeImage = 1,                // 0..969
    RegionNetwork = 2,                   // 147..399
    RegionPersonality = 3,               // 400..953
    RegionNetworkAndPersonality = 4,     // 147..953
    RegionTrailer = 5,                   // 954..965
};

// Where the three parts lie (ends not included).
inline constexpr std::uint16_t kCommonPartEnd = 147;      // common part 0..146
inline constexpr std::uint16_t kNetworkPartFirst = 147;   // network part 147..399
inline constexpr std::uint16_t kNetworkPartEnd = 400;
inline constexpr std::uint16_t kPersonalityPartFirst = 400;  // personality part 400..953
inline constexpr std::uint16_t kPersonalityPartEnd = 954;
inline constexpr std::uint16_t kTrailerFirst = 954;       // trailer of the common part 954..969

// One checksum byte and the stretch [first, end) whose sum it checks.
struct ChecksumStretch {
    std::uint16_t checksumByte;
    std::uint16_t first;
    std::uint16_t end;
};

// The six checksum bytes of the image, each kept by a ChecksumCodec of its owner.
inline constexpr ChecksumStretch kHeaderChecksum1{5, 0, 5};
inline constexpr ChecksumStretch kHeaderChecksum2{19, 6, 19};
inline constexpr ChecksumStretch kCommonChecksum{146, 20, 146};
inline constexpr ChecksumStretch kNetworkChecksum{399, 147, 399};
inline constexpr ChecksumStretch kPersonalityChecksum{953, 400, 953};
inline constexpr ChecksumStretch kTrailerChecksum{965, 954, 965};

// The checksum rule: the 8-bit sum of image[first..end-1] minus 0x55.
// Bytes past the image are not counted.
std::uint8_t stretchChecksum(const CodePlugImage& image, std::uint16_t first, std::uint16_t end);

// The bytes [first, end) of one image into another; nothing when either is
// missing, both are the same image or the stretch passes the image end.
void copyImageStretch(const CodePlugImage* from, CodePlugImage* to, std::uint16_t first, std::uint16_t end);

// All bytes 0x00, then the short-form digit store 840..951 0xFF; byte 952
// stays 0x00 and no checksum is recomputed.
void clearImage(CodePlugImage& image);

// First byte and length of a region kind 0..5, and a pointer to that byte of
// the image (null when there is no image). Any other kind is fatal.
void imageRegion(int kind, std::uint16_t& offset, std::uint16_t& length, std::uint8_t*& pointer,
                 CodePlugImage* image);

// Copies region kind 1..4 of the source into the same places of the image;
// kind 0 copies nothing. Kind 5 and any other kind are fatal.
void copyImageRegion(int kind, ImageBuffer source, CodePlugImage& image);

// Converts, in place, an image of an older radio layout into the current one.
// The image must already hold a plain copy of the whole source.
void upgradeImage(ImageBuffer source, CodePlugImage& image);
