// Plays arbitrary radio answers to the softpot work of the tuning windows:
// points selected, modes applied, values, point pairs and power curves read,
// set and stored, each command frame with its own slice of the input
// (SlicedReplyPort.h). Whatever the radio says, the values stay in their
// words and nothing ends the program.

#include <cstddef>
#include <cstdint>

#include "fuzz/SlicedReplyPort.h"
#include "model/CodePlug.h"
#include "radio/ServiceLink.h"
#include "radio/Softpot.h"

namespace {

// Seven alignment channel words in the working copy, one on the 6.25 kHz raster.
void setAlignmentChannels() {
    CodePlugImage& image = *WorkingCopy.image();
    for (int p = 0; p < kAlignmentPoints; ++p) {
        std::uint16_t word = static_cast<std::uint16_t>(0x0100 + p);
        if (p == 3) word |= 0x8000;
        image[static_cast<std::uint16_t>(90 + 2 * p)] = static_cast<std::uint8_t>(word >> 8);
        image[static_cast<std::uint16_t>(91 + 2 * p)] = static_cast<std::uint8_t>(word);
    }
}

void tuneValue(Softpot& softpot) {
    softpot.read(kSelectedPoint);
    softpot.get(0, kSelectedPoint);
    softpot.set(kSelectedPoint, 0, 7);
    softpot.program(kSelectedPoint);
}

void tunePoints(Softpot& softpot) {
    for (int point = 0; point < kAlignmentPoints; ++point) {
        softpot.read(point);
        softpot.get(0, point);
        softpot.get(1, point);
    }
    softpot.set(kSelectedPoint, 0, 5);
    softpot.set(kSelectedPoint, 1, 9);
    softpot.inRange(2, 0, 100);
    // As the power window does: a curve point is stored only while its
    // upper power lies above the lower one.
    if (softpot.get(1, 2) > softpot.get(0, 2)) softpot.program(2);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzing::ClockInstalled installed;
    fuzzing::SlicedReplyPort port(data, size, installed.clock());
    setAlignmentChannels();
    resetSoftpotCache();
    GlobalServiceLink.attachPort(&port);
    {
        SoftpotValue volume(8, 1, 2);
        tuneValue(volume);
        SoftpotValue vco(2, 1, 5);  // a mode reached through mode 0
        tuneValue(vco);
        SoftpotPoints squelch(7, 2, 2);
        tunePoints(squelch);
        SoftpotCurve power(17, 2, 2);
        tunePoints(power);
    }
    GlobalServiceLink.attachPort(nullptr);
    return 0;
}
