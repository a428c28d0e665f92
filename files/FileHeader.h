#pragma once
// The 220-byte header at the start of every personality file and every
// network file of the program's own layouts. Its numbers are little-endian.
//
//   0   9   signature
//   9   2   file type: 0 network file, 1 personality file
//   11  200 description typed by the user, ended by a NUL inside the field
//   211 2   0x0200
//   213 2   0x2007
//   215 4   time of writing, seconds since 1970-01-01 00:00:00
//   219 1   header check: 8-bit sum of bytes 0..218 minus 0x55
//
// The body of the file follows from offset 220.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

inline constexpr std::size_t kFileHeaderSize = 220;
inline constexpr std::size_t kFileHeaderTypeOffset = 9;
inline constexpr std::size_t kFileHeaderDescriptionOffset = 11;
inline constexpr std::size_t kFileHeaderDescriptionSize = 200;
inline constexpr std::size_t kFileHeaderConstantsOffset = 211;
inline constexpr std::size_t kFileHeaderTimeOffset = 215;
inline constexpr std::size_t kFileHeaderCheckOffset = 219;
// The longest description stored: one byte of the field stays for the NUL.
inline constexpr std::size_t kFileDescriptionMaxLength = kFileHeaderDescriptionSize - 1;

inline constexpr std::uint16_t kFileTypeNetwork = 0;
inline constexpr std::uint16_t kFileTypePersonality = 1;

inline constexpr std::array<std::uint8_t, 9> kFileHeaderSignature = {0x9B, 0x37, 0xF2, 0xB1, 0xC9,
                                                                     0x5E, 0x9A, 0x40, 0x1D};

// A header on its own. Writers that build the header inside a larger file
// buffer pass the first 220 bytes of it instead.
using FileHeader = std::array<std::uint8_t, kFileHeaderSize>;
using FileHeaderView = std::span<const std::uint8_t, kFileHeaderSize>;
using FileHeaderBytes = std::span<std::uint8_t, kFileHeaderSize>;

// The header check of bytes 0..218.
std::uint8_t headerChecksum(FileHeaderView header);

// Fills the header for writing, with the current time. A description longer
// than 199 characters is cut; the field's bytes after the NUL are left as
// the buffer held them.
void buildHeader(FileHeaderBytes header, std::uint16_t type, std::string_view description);

// 1 when the header is sound and of the given type, else 0. A damaged
// header (check byte or signature) also sets the error (6, 34); a sound
// header of another type sets nothing.
int checkHeader(FileHeaderView header, std::uint16_t type);
