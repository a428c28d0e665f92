#pragma once
// A cleared code plug with its three parts present, for the rules that tie
// tables and fields together.
// Reports name their fields by field name, so a test can see in the message
// box which fields a failing check blamed.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/ErrorList.h"
#include "model/FieldCodec.h"
#include "model/FieldId.h"
#include "model/LinkedFields.h"
#include "model/NetworkTables.h"
#include "model/PersonalityTables.h"
#include "tests/model/NamedReportedField.h"
#include "tests/support/RecordingPresenter.h"

class TablesFixture : public ::testing::Test {
protected:
    static constexpr std::uint16_t kModel = 0x0420;  // 403-433 MHz, flags A, B, C clear

    TablesFixture() {
        setPartPresent(1, &common);
        setPartPresent(1, &network);
        setPartPresent(1, &personality);
        setReportedFieldLookup(&namedReportedField);
        // Result 4, 0 and 5 boxes show every argument they get.
        messages.texts[31] = "conflict %s%s%s%s%s";
        messages.texts[133] = "conflict %s%s%s%s%s";
        messages.texts[27] = "invalid %s";
        messages.texts[134] = "invalid %s";
        messages.texts[30] = "duplicate %s";
        DependencyList.clear();
        DependencyList.setCollecting(1);
        set(MODEL_NUMBER_IDENTIFIER, kModel);
    }
    ~TablesFixture() override {
        setReportedFieldLookup(nullptr);
        DependencyList.clear();
        DependencyList.setCollecting(1);
    }

    void set(FieldId id, std::int32_t value) { LinkedField(plug, id).codec().setValue(value); }
    std::int32_t value(FieldId id) { return fieldValue(plug, id); }
    std::uint8_t& byte(std::uint16_t at) { return (*plug.image())[at]; }

    // The text of the last box shown, "" when none.
    std::string lastBox() const { return presenter.boxes.empty() ? std::string() : presenter.boxes.back().text; }
    // Whether the last box listed the field among those that caused the failure.
    bool blamed(FieldId id) const { return lastBox().find("\n" + std::string(fieldName(id)) + "\n") != std::string::npos; }
    // Whether the last box reported a failure of the field itself.
    bool reportedAs(FieldId id) const {
        const std::string box = lastBox();
        const std::string name = fieldName(id);
        for (const char* kind : {"conflict ", "invalid ", "duplicate "})
            if (box.rfind(kind + name, 0) == 0 && (box.size() == std::string(kind).size() + name.size() ||
                                                   box[std::string(kind).size() + name.size()] == '\n'))
                return true;
        return false;
    }

    RecordingPresenter presenter;
    NumberedMessageTable messages;
    FatalErrorTrap fatalTrap;
    CodePlug plug;
    CodePlugParts parts{plug};
    CommonPart& common = parts.common();
    NetworkPart& network = parts.network();
    PersonalityPart& personality = parts.personality();
    NetworkTables& networkTables = network.tables();
    PersonalityTables& personalityTables = personality.tables();
};
