/*
 * Builds sample images in the current byte order and repacks them into the order each older layout
 * uses. The family byte and major version pick the layout, the packing cuts out what that layout
 * lacks and moves the rest down, and the installer hands the result to the radio with the
 * trailer's place. The sample builder clears or fixes the bytes the packing drops, so the two must
 * change together.
 */
#include "tests/radio/emulator/EmulatorImage.h"

#include <algorithm>
#include <string>

#include "model/ModelTable.h"

namespace {

struct Span {
    std::size_t first;   // image bytes first..last, both included
    std::size_t last;
};

void append(Bytes& out, const Bytes& image, std::initializer_list<Span> spans) {
    for (Span s : spans) out.insert(out.end(), image.begin() + s.first, image.begin() + s.last + 1);
}

void place(Bytes& radio, std::size_t at, const Bytes& section) { std::copy(section.begin(), section.end(), radio.begin() + at); }

// Sets the last byte of a section to the checksum of the bytes before it.
void sealSection(Bytes& section) {
    section.back() = emulatorChecksum(section, 0, section.size() - 1);
}

}  // namespace

std::uint8_t emulatorChecksum(const Bytes& bytes, std::size_t first, std::size_t end) {
    unsigned sum = 0;
    for (std::size_t i = first; i < end; ++i) sum += bytes[i];
    // The result wraps modulo 256: a sum of 0x160 gives 0x10B, kept as 0x0B.
    return static_cast<std::uint8_t>(sum - 0x55);
}

EmulatorLayout emulatorLayoutOf(const Bytes& image) {
    int family = image[6];
    // Byte 18 of 0x43 gives major version 2; the low five bits play no part.
    int major = image[18] >> 5;
    if (family == 4) return EmulatorLayout::family4;
    if ((family == 5 || family == 6) && major < 2) return EmulatorLayout::early;
    return EmulatorLayout::current;
}

std::uint32_t emulatorTrailerOffset(EmulatorLayout layout) {
    switch (layout) {
    // This is 84 below the current 954, for the missing bytes 756..839. Family 4 also lacks
    // 204..210, 427..429, 442 and 443, another 12, which gives 858.
    case EmulatorLayout::early: return 870;
    case EmulatorLayout::family4: return 858;
    default: return 954;
    }
}

std::size_t emulatorTrailerLength(EmulatorLayout layout) { return layout == EmulatorLayout::family4 ? 8 : 12; }

Bytes emulatorSampleImage(std::uint16_t modelCode, int majorVersion, std::uint32_t seed) {
    Bytes image(kEmulatorImageSize);
    std::uint32_t state = seed * 2654435761u + 12345u;
    for (std::uint8_t& b : image) {
        state = state * 1103515245u + 12345u;
        b = static_cast<std::uint8_t>(state >> 16);
    }
    image[6] = static_cast<std::uint8_t>(modelCode >> 8);
    image[7] = static_cast<std::uint8_t>(modelCode);
    const char serial[] = "4711000815";
    std::copy(serial, serial + 10, image.begin() + 8);
    image[18] = static_cast<std::uint8_t>(majorVersion << 5 | 3);
    std::fill(image.begin() + 840, image.begin() + 952, 0xFF);   // an empty short-form store
    image[952] = 0x00;
    image[190] = 3;
    image[191] = 2;

    EmulatorLayout layout = emulatorLayoutOf(image);
    if (layout != EmulatorLayout::current) {
        // What the older layouts cannot hold reads back as zero.
        std::fill(image.begin() + 756, image.begin() + 840, 0x00);
        // Packing puts the low three bits of byte 442 in place of these three, so they must be
        // zero here. The 3 in byte 442 sets only bits that are carried.
        image[433] &= 0xF8;
        image[442] = 3;
    }
    if (layout == EmulatorLayout::family4) {
        std::fill(image.begin() + 204, image.begin() + 211, 0x00);
        std::fill(image.begin() + 427, image.begin() + 430, 0x00);
        image[442] = 0;
        image[443] = 0;
        image[197] &= 0xBF;   // bit 6 has no place in the older byte
        // The shorter trailer: 960 reads back from beyond the code plug,
        // 961..964 as zero.
        image[960] = 0xFF;
        std::fill(image.begin() + 961, image.begin() + 965, 0x00);
    }
    if (layout == EmulatorLayout::early) image[969] = 0xFF;   // beyond the moved tail
    // The checksums come last, since a later change to a section would spoil its sum. The six
    // sections follow one another without gaps from 0 to 965; 966..969 belong to none.
    image[5] = emulatorChecksum(image, 0, 5);
    image[19] = emulatorChecksum(image, 6, 19);
    image[146] = emulatorChecksum(image, 20, 146);
    image[399] = emulatorChecksum(image, 147, 399);
    image[953] = emulatorChecksum(image, 400, 953);
    image[965] = emulatorChecksum(image, 954, 965);
    return image;
}

Bytes emulatorRadioBytes(const Bytes& image, EmulatorLayout layout) {
    Bytes radio(kEmulatorImageSize, 0xFF);
    Bytes header;
    append(header, image, {{0, 146}});
    place(radio, 0, header);
    if (layout == EmulatorLayout::current) return image;

    Bytes network;
    Bytes personality;
    Bytes trailer;
    Bytes tail;
    if (layout == EmulatorLayout::early) {
        append(network, image, {{147, 399}});
        append(personality, image, {{400, 432}});
        // One byte holds the upper five bits of 433 and the lower three of 442: 0xA8 and 0x03 give
        // 0xAB.
        personality.push_back(static_cast<std::uint8_t>((image[433] & 0xF8) | (image[442] & 0x07)));
        append(personality, image, {{434, 441}});
        personality.push_back(static_cast<std::uint8_t>(image[442] & 0xE0));
        append(personality, image, {{443, 755}, {840, 953}});
        // Merged and dropped bytes change the sum, so the copied checksum must be renewed. The
        // network bytes are copied whole and keep theirs.
        sealSection(personality);
        append(trailer, image, {{954, 965}});
        append(tail, image, {{966, 968}});
        place(radio, 147, network);
        place(radio, 400, personality);
        place(radio, 870, trailer);
        place(radio, 882, tail);
        return radio;
    }
    append(network, image, {{147, 196}});
    std::uint8_t old197 = image[197];
    // Bits 0 and 7 stay, bits 1..5 move up by one and bit 6 is lost: 0x83 becomes 0x85.
    network.push_back(static_cast<std::uint8_t>((old197 & 0x81) | ((old197 & 0x3E) << 1)));
    append(network, image, {{198, 203}, {211, 399}});
    sealSection(network);
    append(personality, image, {{400, 426}, {430, 432}});
    personality.push_back(static_cast<std::uint8_t>((image[433] & 0xF8) | (image[442] & 0x07)));
    append(personality, image, {{434, 441}, {444, 755}, {840, 953}});
    sealSection(personality);
    // Leaves out 961..964. The checksum from 965 still fits as long as those four are zero, as the
    // sample builder makes them.
    append(trailer, image, {{954, 960}, {965, 965}});
    append(tail, image, {{966, 969}});
    place(radio, 147, network);
    place(radio, 393, personality);
    place(radio, 858, trailer);
    place(radio, 866, tail);
    return radio;
}

// Expects a full image of 970 bytes, as the packing reads fixed offsets. The serial number in the
// image does not reach radio.identity, which keeps its own.
void installEmulatorImage(RadioEmulator& radio, const Bytes& image) {
    EmulatorLayout layout = emulatorLayoutOf(image);
    radio.installRadioBytes(emulatorRadioBytes(image, layout), emulatorTrailerOffset(layout),
                            emulatorTrailerLength(layout));
    radio.identity.modelCode = static_cast<std::uint16_t>(image[6] << 8 | image[7]);
    radio.identity.modelNumber = findModelByCode(radio.identity.modelCode).modelNumber;
    radio.identity.codePlugVersion = std::to_string(image[18] >> 5);
}
