#pragma once
// A code plug with a common part over a cleared image, and the writes that
// make its radio data valid for a model of the table.

#include <gtest/gtest.h>

#include <cstdint>

#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/ModelTable.h"
#include "tests/support/RecordingPresenter.h"

namespace common_part_test {

inline constexpr std::uint16_t kTableModelCode = 0x0400;  // flag A clear, like every model of the table
inline constexpr std::int32_t kBase270MHz = 270'000'000;
inline constexpr std::int32_t kBase375MHz = 375'000'000;

// The same model, with flag A set: selects the other view of the alignment data.
inline const ModelRecord& flagAModels(std::uint16_t code) {
    static const ModelRecord flagAModel = [] {
        ModelRecord record = findModelByCode(kTableModelCode);
        record.flagA = 1;
        return record;
    }();
    return code == kTableModelCode ? flagAModel : DefaultModelRecord;
}

inline void putWord(CodePlugImage& image, std::uint16_t at, std::uint16_t word) {
    image[at] = static_cast<std::uint8_t>(word >> 8);
    image[static_cast<std::uint16_t>(at + 1)] = static_cast<std::uint8_t>(word);
}

// A frequency base and seven tuning points from 336 MHz in 5 MHz steps.
inline void putFrequencies(CodePlugImage& image, std::int32_t base) {
    putWord(image, 85, static_cast<std::uint16_t>(base / 25000));
    for (std::uint16_t point = 0; point < 7; ++point)
        putWord(image, static_cast<std::uint16_t>(90 + 2 * point),
                static_cast<std::uint16_t>((336'000'000 + point * 5'000'000 - base) / 5000));
}

// Model 0x0400, version 1.0, a base of 270 MHz, checksums right; every other
// byte 0, which every member of the radio data accepts.
inline void writeValidRadioData(CodePlug& plug) {
    CodePlugImage& image = *plug.image();
    putWord(image, 6, kTableModelCode);
    image[18] = 0x20;
    putFrequencies(image, kBase270MHz);
    if (CommonPart* part = findCommonPart(plug)) part->refresh();
}

class CommonPartFixture : public ::testing::Test {
protected:
    CommonPartFixture() {
        plug.attachParts(&common, nullptr, nullptr);
        writeValidRadioData(plug);
    }

    CodePlugImage& image() { return *plug.image(); }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    CodePlug plug;
    CommonPart common{&plug};
};

}  // namespace common_part_test
