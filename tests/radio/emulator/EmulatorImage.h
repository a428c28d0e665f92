#pragma once
// Code plugs as they lie in the emulator's memory from the image address on,
// in each radio layout: the current one, the early layout of families 5 and 6
// (code plug major version below 2) and the layout of family 4. Built here
// from the layout tables on their own, not with the program's packing code.

#include <cstdint>

#include "tests/radio/emulator/EmulatorFrame.h"
#include "tests/radio/emulator/RadioEmulator.h"

inline constexpr std::size_t kEmulatorImageSize = 970;

enum class EmulatorLayout { current, early, family4 };

// The layout a radio with this image keeps (family byte 6, major version in
// bits 5-7 of byte 18).
EmulatorLayout emulatorLayoutOf(const Bytes& image);

// Where the trailer lies in the radio, from the image address, and its size.
std::uint32_t emulatorTrailerOffset(EmulatorLayout layout);
std::size_t emulatorTrailerLength(EmulatorLayout layout);

// The 8-bit sum of image[first..end-1] minus 0x55.
std::uint8_t emulatorChecksum(const Bytes& bytes, std::size_t first, std::size_t end);

// A full, self-consistent 970-byte image for a model and major version,
// filled from seed, with the bytes an older layout cannot hold set to zero
// and every checksum byte right.
Bytes emulatorSampleImage(std::uint16_t modelCode, int majorVersion, std::uint32_t seed = 1);

// The radio's bytes from the image address on (970 of them; what the layout
// does not use is 0xFF).
Bytes emulatorRadioBytes(const Bytes& image, EmulatorLayout layout);

// Puts the image into the emulator's memory in its layout and sets the
// emulator's model code to the image's.
void installEmulatorImage(RadioEmulator& radio, const Bytes& image);
