// Every codec of a code plug takes any 32-bit value from a file, the radio or
// the user: storing, showing and checking the extremes must not overflow or
// shift past a width. The sanitizer build aborts on either, so this test shows
// such a fault there; in every build no value may end the program through a
// fatal error.

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <random>
#include <string>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CodePlugTable.h"
#include "model/DescribedRecord.h"
#include "model/ErrorList.h"
#include "model/FieldId.h"
#include "tests/support/RecordingPresenter.h"

namespace {

constexpr std::int32_t kExtremes[] = {INT32_MIN, INT32_MIN + 1, -65536, -1, 0, 1, 65536, INT32_MAX - 1, INT32_MAX};

// The short-form dialling table holds texts but for its entry flags; asking
// a text column for a value is an internal error by design.
bool takesValues(const FieldCodec& table, std::int32_t column) {
    constexpr std::int32_t kShortFormFlagColumn = 1;
    return table.fieldId() != SHORTFORM_DIALLING || column == kShortFormFlagColumn;
}

// The code plug states the arithmetic depends on: the numbering plan, the
// 2/3-digit flags, the network type, the block sizes, the frequency base.
// A blank image, an all-ones image and random images reach them all.
enum class Fill { Zero, Ones, Random };

constexpr std::int32_t kAsFilled = -1;

struct PlugState {
    const char* name;
    Fill fill;
    unsigned seed;
    // NETWORK_DIALLING_PLAN, and both 2/3-digit dialling flags, set over the
    // fill with an accepted frequency base (kAsFilled: the fill decides).
    std::int32_t plan;
    std::int32_t threeDigit;
};

constexpr PlugState kStates[] = {
    {"zero", Fill::Zero, 0, kAsFilled, kAsFilled},
    {"ones", Fill::Ones, 0, kAsFilled, kAsFilled},
    {"random1", Fill::Random, 1, kAsFilled, kAsFilled},
    {"random2", Fill::Random, 2, kAsFilled, kAsFilled},
    {"plan0", Fill::Random, 10, 0, 0},
    {"plan1", Fill::Random, 11, 1, 1},
    {"plan2", Fill::Random, 12, 2, 0},
    {"plan3", Fill::Random, 13, 3, 1},
    {"plan4", Fill::Random, 14, 4, 1},
};

class ExtremeInputs : public ::testing::TestWithParam<PlugState> {
protected:
    ExtremeInputs() {
        const PlugState& state = GetParam();
        std::mt19937 random(state.seed);
        CodePlugImage& image = *plug.image();
        for (std::uint8_t& byte : image.bytes) {
            switch (state.fill) {
            case Fill::Zero: byte = 0x00; break;
            case Fill::Ones: byte = 0xFF; break;
            case Fill::Random: byte = static_cast<std::uint8_t>(random()); break;
            }
        }
        for (CodePlugPart* part : {plug.commonPart(), plug.networkPart(), plug.personalityPart()}) {
            setPartPresent(1, part);
            part->setValid(1);
        }
        if (state.plan != kAsFilled) {
            findFieldCodec(plug, RADIO_FREQUENCY_BASE)->setValue(375'000'000);
            findFieldCodec(plug, NETWORK_DIALLING_PLAN)->setValue(state.plan);
            findFieldCodec(plug, TWO_THREE_DIGIT_INDIV_DIAL)->setValue(state.threeDigit);
            findFieldCodec(plug, TWO_THREE_DIGIT_GROUP_DIAL)->setValue(state.threeDigit);
        }
        plug.unpack();
        DependencyList.clear();
    }
    ~ExtremeInputs() override { DependencyList.clear(); }

    // Every operation that takes a value, with every extreme, and what the
    // codec then shows and checks (with report, so that the boxes that name
    // values are built too).
    void exercise(FieldCodec& codec) {
        const auto* table = dynamic_cast<CodePlugTable*>(&codec);
        for (std::int32_t value : kExtremes) {
            std::int32_t shown = 0, low = 0, high = 0, step = 0;
            if (table) {
                for (std::int32_t row = 0; row < table->rows(); ++row)
                    for (std::int32_t column = 0; column < table->columns(); ++column) {
                        if (!takesValues(codec, column)) continue;
                        codec.checkValueAt(value, row, column, 0);
                        codec.setValueAt(value, row, column);
                        codec.getValueAt(shown, row, column);
                        codec.checkValueAt(shown, row, column, 1);
                        codec.isValidAt(row, column, 0);
                        codec.getLimitsAt(row, column, low, high, step, 0);
                    }
                for (std::int32_t column = 0; column < table->columns(); ++column) codec.isColumnValid(column, 0);
            } else {
                codec.checkValue(value, 0);
                codec.checkPair(value, value, 0);
                codec.checkPair(value, 0, 0);
                codec.setValue(value);
                codec.getValue(shown);
                codec.checkValue(shown, 1);
                codec.isValid(1);
                codec.getLimits(low, high, step, 0);
            }
            codec.encode();
            codec.decode();
        }
        codec.setDefault();
    }

    void exerciseMembers(DescribedRecord& record) {
        for (std::size_t i = 0; i < record.memberCount(); ++i) exercise(record.member(i));
    }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap fatalTrap;
    CodePlug plug;
    CodePlugParts parts{plug};
};

TEST_P(ExtremeInputs, EveryFieldTakesAny32BitValue) {
    int reached = 0;
    for (std::uint16_t id = 0; id < kNamedFieldCount; ++id) {
        FieldCodec* codec = findFieldCodec(plug, static_cast<FieldId>(id));
        if (!codec) continue;
        SCOPED_TRACE(fieldName(id));
        exercise(*codec);
        ++reached;
    }
    // Every named field but the table columns and IC_DEFAULT_DATA, which
    // have no codec of their own.
    EXPECT_GE(reached, 190);
}

TEST_P(ExtremeInputs, EveryRecordMemberTakesAny32BitValue) {
    CommonPart& common = parts.common();
    exerciseMembers(common.header());
    exerciseMembers(common.alignment());
    exerciseMembers(common.icDefaultData());
    exerciseMembers(common.bytes120());
    exerciseMembers(common.bytes123());
    exerciseMembers(common.trailer());
    exerciseMembers(common.trailerTail());
    exerciseMembers(parts.network().params());
    exerciseMembers(parts.personality().identity());
    exerciseMembers(parts.personality().options());
    plug.refresh();
    for (CodePlugPart* part : {plug.commonPart(), plug.networkPart(), plug.personalityPart()}) {
        ErrorList list;
        part->validate(&list);
        part->state();
    }
}

INSTANTIATE_TEST_SUITE_P(States, ExtremeInputs, ::testing::ValuesIn(kStates),
                         [](const ::testing::TestParamInfo<PlugState>& info) { return std::string(info.param.name); });

}  // namespace
