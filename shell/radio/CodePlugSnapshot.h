#pragma once
// A copy of one of the program's code plugs, taken before a radio transfer
// and put back when the transfer is refused or fails: the image byte for
// byte (trailer and checksums included), the cached frequencies and the
// present and valid words of the parts.

#include <array>
#include <cstdint>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"

class CodePlugSnapshot {
public:
    CodePlugSnapshot();
    CodePlugSnapshot(const CodePlugSnapshot&) = delete;
    CodePlugSnapshot& operator=(const CodePlugSnapshot&) = delete;

    void take(const CodePlug& source);
    // Nothing before the first take.
    void restore(CodePlug& target) const;

private:
    struct PartWords {
        std::uint16_t present = 0;
        std::uint16_t valid = 0;
    };
    CodePlug plug_;
    CodePlugParts parts_;
    std::array<PartWords, 3> words_{};
    bool taken_ = false;
};
