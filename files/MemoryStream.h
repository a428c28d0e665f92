#pragma once
// A byte stream over bytes held in memory, with the results and error codes
// of a file stream: a short read is (1, 3), a failed seek (1, 7). Writing
// past the end extends the bytes; the gap left by a seek beyond the end
// reads as zeros. Probing and reading a file held in memory (a fuzz input,
// a benchmark's block) and writing a file into memory go through it.

#include <cstdint>
#include <span>
#include <vector>

#include "files/DataStream.h"

class MemoryStream : public DataStream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::span<const std::uint8_t> bytes) : bytes_(bytes.begin(), bytes.end()) {}

    // 0 when exactly count bytes were read from the position, else 1 with (1, 3).
    int read(void* buffer, std::uint16_t count) override;
    // Always 0: the bytes grow as needed.
    int write(const void* buffer, std::uint16_t count) override;
    // 0 for any position from 0 on, else 1 with (1, 7).
    int seek(std::int32_t position) override;
    int hasError() override { return 0; }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::size_t position() const { return position_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};
