#include "model/CodePlugImage.h"

#include <cstring>

#include "base/Messages.h"

namespace {

// Lines of the fatal errors this module reports.
constexpr int kUnknownRegionLine = 358;  // a region kind outside the table
constexpr int kCopyRegionLine = 278;  // a copy into the trailer or outside the table

}  // namespace

namespace {

struct RegionRecord {
    std::uint16_t first;
    std::uint16_t length;
};

constexpr RegionRecord kRegions[] = {
    {0, 0},      // nothing
    {0, 970},    // the whole image
    {147, 253},  // the network part
    {400, 554},  // the personality part
    {147, 807},  // network and personality parts
    {954, 12},   // the trailer
};
constexpr int kRegionCount = sizeof kRegions / sizeof kRegions[0];

constexpr std::uint16_t kDigitStoreFirst = 840;
constexpr std::uint16_t kDigitStoreErasedLength = 112;

// image[to .. to + count - 1] = source[from .. from + count - 1]
void move(CodePlugImage& image, std::uint16_t to, ImageBuffer source, std::uint16_t from, std::uint16_t count) {
    std::memcpy(image.bytes + to, source.data() + from, count);
}

void zero(CodePlugImage& image, std::uint16_t first, std::uint16_t count) {
    std::memset(image.bytes + first, 0x00, count);
}

void upgradeFamily4(ImageBuffer source, CodePlugImage& image) {
    zero(image, 204, 7);
    // The network tables and the network checksum move up by 7 bytes.
    move(image, 211, source, 204, 216);
    // Bits 2-6 of byte 197 move down by one; the checksum follows the change.
    std::uint8_t old = image[197];
    std::uint8_t changed = static_cast<std::uint8_t>((old & 0x81) | ((old & 0x7C) >> 1));
    image[197] = changed;
    image[399] = static_cast<std::uint8_t>(image[399] - old + changed);
    zero(image, 427, 3);
    move(image, 430, source, 420, 12);
    image[442] = 0x00;
    image[443] = 0x00;
    move(image, 444, source, 432, 395);
    move(image, 840, source, 744, 120);
    zero(image, 961, 4);
    move(image, 965, source, 865, 5);
}

}  // namespace

std::uint8_t stretchChecksum(const CodePlugImage& image, std::uint16_t first, std::uint16_t end) {
    unsigned sum = 0;
    for (unsigned at = first; at < end && at < kImageSize; ++at) sum += image.bytes[at];
    return static_cast<std::uint8_t>(sum - 0x55);
}

void copyImageStretch(const CodePlugImage* from, CodePlugImage* to, std::uint16_t first, std::uint16_t end) {
    if (!from || !to || from == to || end > kImageSize || first >= end) return;
    std::memcpy(to->bytes + first, from->bytes + first, end - first);
}

void clearImage(CodePlugImage& image) {
    std::memset(image.bytes, 0x00, kImageSize);
    std::memset(image.bytes + kDigitStoreFirst, 0xFF, kDigitStoreErasedLength);
}

void imageRegion(int kind, std::uint16_t& offset, std::uint16_t& length, std::uint8_t*& pointer,
                 CodePlugImage* image) {
    if (kind < 0 || kind >= kRegionCount) fatalError("c_code", kUnknownRegionLine);
    offset = kRegions[kind].first;
    length = kRegions[kind].length;
    pointer = image ? image->bytes + offset : nullptr;
}

void copyImageRegion(int kind, ImageBuffer source, CodePlugImage& image) {
    if (kind < 0 || kind >= RegionTrailer) fatalError("c_code", kCopyRegionLine);
    const RegionRecord& region = kRegions[kind];
    move(image, region.first, source, region.first, region.length);
}

void upgradeImage(ImageBuffer source, CodePlugImage& image) {
    if (image[6] == 4) {
        upgradeFamily4(source, image);
    } else {
        // The short-form digit store and what follows it move up by 84 bytes.
        move(image, 840, source, 756, 129);
    }
    zero(image, 756, 84);
    // The old count of conventional personalities becomes the table's row count.
    image[442] = image[433] & 0x07;
    image[433] = image[433] & 0xF8;
}
