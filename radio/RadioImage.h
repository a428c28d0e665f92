#pragma once
// The code plug in radio memory: read whole into the document copy (older
// radio layouts converted) and written back part by part (repacked into the
// older layouts where the radio keeps one).

#include <cstdint>

class CodePlug;
class FormatHandler;

// Where the code plug image lies in the radio.
inline constexpr std::uint32_t ImageRadioAddress = 3456;

// The parts of a transfer.
enum TransferPart : int {
    TransferAll = 1,
    TransferNetwork = 2,
    TransferPersonality = 3,         // with the common part on reading
    TransferNetworkAndPersonality = 4,
    TransferTrailer = 5,             // writing only
};

enum class RadioLayout {
    current,
    early,     // families 5 and 6 with code plug major version below 2
    family4,
};

RadioLayout radioLayoutOf(std::uint16_t modelCode, int majorVersion);

// 0 on success, 1 on failure (the error record says why). A failed read
// leaves the document and working copies as they were.
int readRadioImage(FormatHandler& handler, int part);
// Writes one part of plug; 0 on success, 1 on failure. The plug keeps its
// write mark, checksums, erased trailer and packed tables afterwards.
int writeRadioImage(FormatHandler& handler, int part, CodePlug& plug);
