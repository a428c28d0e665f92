#pragma once
// A code plug with its three parts over a cleared image, all present, and a
// valid personality for a model of the table in the fleet-and-unit plan 0.
// The personality part goes by the test's model flags, so the parts are
// built here rather than by CodePlugParts.

#include <gtest/gtest.h>

#include <cstdint>

#include "model/CodePlug.h"
#include "model/CommonPart.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "model/NetworkPart.h"
#include "model/PersonalityPart.h"
#include "tests/support/RecordingPresenter.h"

namespace personality_test {

inline constexpr std::uint16_t kLayout0Model = 0x0420;  // family 4: layout version 0
inline constexpr std::uint16_t kLayout5Model = 0x0520;  // family 5, version 2.2: layout version 5
inline constexpr std::uint8_t kVersion22 = 0x42;        // byte 18: major 2, minor 2

// The model flags the part sees; every model of the table has flag A clear.
inline std::uint16_t testFlagA = 0;
inline std::uint16_t testFlagC = 0;
inline const ModelRecord& adjustedModels(std::uint16_t code) {
    static ModelRecord adjusted;
    const ModelRecord& found = findModelByCode(code);
    if (!isKnownModel(found)) return found;
    adjusted = found;
    adjusted.flagA = testFlagA;
    adjusted.flagC = testFlagC;
    return adjusted;
}

// Bytes of the other parts that the personality rules read.
inline constexpr std::uint16_t kDiallingPlanByte = 183;  // low nibble
inline constexpr std::uint16_t kConventionalModeByte = 193;  // bits 5-6
inline constexpr std::uint16_t kMaximumPowerByte = 115;

// One code plug with its parts; a test may hold two.
struct PersonalityPlug {
    PersonalityPlug() {
        plug.attachParts(&common, &network, &part);
        setPartPresent(1, &common);
        setPartPresent(1, &network);
        setPartPresent(1, &part);
        setModel(kLayout0Model);
        writeValidPersonality();
    }

    std::uint8_t& byte(std::uint16_t at) { return (*plug.image())[at]; }
    void setModel(std::uint16_t code, std::uint8_t version = kVersion22) {
        byte(6) = static_cast<std::uint8_t>(code >> 8);
        byte(7) = static_cast<std::uint8_t>(code);
        byte(18) = version;
    }
    void setPlan(std::int32_t plan) { byte(kDiallingPlanByte) = static_cast<std::uint8_t>(plan & 0x0F); }
    void setConventionalMode(std::int32_t mode) {
        byte(kConventionalModeByte) = static_cast<std::uint8_t>((byte(kConventionalModeByte) & ~0x60) | (mode << 5));
    }
    FieldCodec& codec(FieldId id) { return *part.findCodec(id); }
    void set(FieldId id, std::int32_t value) { codec(id).setValue(value); }
    std::int32_t value(FieldId id) {
        std::int32_t shown = 0;
        codec(id).getValue(shown);
        return shown;
    }

    // Plan 0 with 2-digit units and groups; every other value its default.
    // The radio's maximum power (IC default data, byte 115) leaves room for
    // every power level.
    void writeValidPersonality() {
        byte(kMaximumPowerByte) = 0xFF;
        setPlan(0);
        for (DescribedRecord* record : {static_cast<DescribedRecord*>(&part.identity()),
                                      static_cast<DescribedRecord*>(&part.options())})
            for (std::size_t i = 0; i < record->memberCount(); ++i) record->member(i).setDefault();
        set(HIGHEST_UNIT_NUMB_IN_FLEET, 79);
        set(HIGHEST_CALLABLE_UNIT_NUMB, 79);
        set(HIGHEST_GROUP_NUMBER, 99);
        set(HIGHEST_CALLABLE_GRP_NOT_27, 99);
        set(LOWEST_CALLABLE_GRP_NOT_27, 90);
        part.refresh();
    }

    CodePlug plug;
    CommonPart common{&plug};
    NetworkPart network{&plug};
    PersonalityPart part{&plug, adjustedModels};
};

class PersonalityFixture : public ::testing::Test {
protected:
    PersonalityFixture() {
        testFlagA = 0;
        testFlagC = 0;
    }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap fatalTrap;
    PersonalityPlug radio;
};

}  // namespace personality_test
