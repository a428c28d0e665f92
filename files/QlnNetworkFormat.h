#pragma once
// The other product family's network parameter file: 69 plain bytes with
// big-endian words, no file header and no description. It carries only the
// MPT1327 system parameters both families share; reading it sets the rest
// of the network part to a fixed start (defaults, one channel plan row and
// one home control channel).
//
//   0   4  time of writing, big-endian      4   check of bytes 0..3
//   5   3  0                                8   60, which marks the file
//   9   4  58 131 0 2                       13  the parameters
//   63  1  flags: bit 0 REGISTRATION_ON_POWERUP, bits 1-2 SYNCH_PATTERN_TYPE,
//          bits 3-5 AUDIO_PATH
//   64  1  bit 0 SHORT_ADDRESSING_PABX_CALLS
//   68  1  check of bytes 9..67
// A check is the 8-bit sum of its bytes minus 0x55.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "files/FileFormat.h"

class CodePlug;

inline constexpr std::size_t kQlnFileSize = 69;
inline constexpr const char* kQlnDescription = "QLN format network file.";

// The check of the bytes given.
std::uint8_t qlnCheck(std::span<const std::uint8_t> bytes);

class QlnNetworkFormat : public FileFormat {
public:
    using FileFormat::FileFormat;

    // 0 on success. A failed seek or short read gives the stream's result;
    // a file without its marks or with a wrong check at 68 gives (6, 34)
    // and 1. On failure the plug is left exactly as it was.
    int read(CodePlug& plug) override;
    // The plug's network parameters, committed: 0 only when the whole file
    // is in place, else the stream's result.
    int write(CodePlug& plug) override;
    // Always kQlnDescription; the stream is not touched.
    int readDescription(DataStream& stream, std::string& text) override;

    // 1 when byte 4 checks bytes 0..3 and byte 8 is 60 (byte 68 is not
    // looked at). A stream without 69 bytes gives 0 with (6, 3).
    static int probe(DataStream& stream);
};
