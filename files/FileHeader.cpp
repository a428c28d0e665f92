/*
 * Builds and checks the 220-byte header in a buffer the caller owns. buildHeader() fills the
 * fields and computes the check byte last; checkHeader() verifies that byte before it looks at
 * type and signature. Numbers are stored byte by byte, so the layout does not depend on the
 * machine's byte order.
 */
#include "files/FileHeader.h"

#include <algorithm>
#include <ctime>

#include "base/Messages.h"

namespace {

// Error record: category 6 (file header), code 34 (damaged file).
constexpr int kHeaderCategory = 6;
constexpr int kDamagedFile = 34;

void storeLittleEndian16(std::uint8_t* at, std::uint16_t value) {
    at[0] = static_cast<std::uint8_t>(value);
    at[1] = static_cast<std::uint8_t>(value >> 8);
}

void storeLittleEndian32(std::uint8_t* at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace

// The sum wraps at 256: bytes adding up to 0x110 leave 0x10, and 0x10 minus 0x55 gives 0xBB.
std::uint8_t headerChecksum(FileHeaderView header) {
    std::uint8_t sum = 0;
    for (std::size_t i = 0; i < kFileHeaderCheckOffset; ++i) sum = static_cast<std::uint8_t>(sum + header[i]);
    return static_cast<std::uint8_t>(sum - 0x55);
}

void buildHeader(FileHeaderBytes header, std::uint16_t type, std::string_view description) {
    storeLittleEndian16(&header[kFileHeaderTypeOffset], type);
    std::copy(kFileHeaderSignature.begin(), kFileHeaderSignature.end(), header.begin());

    // A text ends at its first NUL, and no later than the field allows.
    description = description.substr(0, std::min(description.find('\0'), kFileDescriptionMaxLength));
    std::copy(description.begin(), description.end(), header.begin() + kFileHeaderDescriptionOffset);
    // With the longest text, 199 characters, the NUL lands at 11 + 199 = 210, the last byte before
    // the constants.
    header[kFileHeaderDescriptionOffset + description.size()] = 0;

    storeLittleEndian16(&header[kFileHeaderConstantsOffset], 0x0200);
    storeLittleEndian16(&header[kFileHeaderConstantsOffset + 2], 0x2007);
    storeLittleEndian32(&header[kFileHeaderTimeOffset], static_cast<std::uint32_t>(std::time(nullptr)));
    // Must come last, because the sum covers the bytes set above.
    header[kFileHeaderCheckOffset] = headerChecksum(header);
}

int checkHeader(FileHeaderView header, std::uint16_t type) {
    if (header[kFileHeaderCheckOffset] != headerChecksum(header)) {
        setError(kHeaderCategory, kDamagedFile);
        return 0;
    }
    std::uint16_t storedType =
        static_cast<std::uint16_t>(header[kFileHeaderTypeOffset] | (header[kFileHeaderTypeOffset + 1] << 8));
    // Another type is a mismatch rather than damage, so no error is set.
    if (storedType != type) return 0;
    if (!std::equal(kFileHeaderSignature.begin(), kFileHeaderSignature.end(), header.begin())) {
        setError(kHeaderCategory, kDamagedFile);
        return 0;
    }
    return 1;
}
