#pragma once
// The fields of the same code plug that the table, numbering-plan and
// network block rules read, try or reset.
//
// The records that own most of these fields (the network parameters, the
// identity, options and header records) are built by the parts; until they
// exist, recordFieldCodec builds the codec of the same class over the same
// place of the image as the record will hold it, so the rules and the
// records share one definition of every field. The tables are found through
// the table sets (NetworkTables, PersonalityTables) that register themselves
// for their code plug.

#include <cstdint>
#include <memory>

#include "model/FieldId.h"

class CodePlug;
class FieldCodec;
class NetworkTables;
class PersonalityTables;
struct ModelRecord;

// Whether the code plug's network or personality part holds data.
bool networkPresent(const CodePlug& plug);
bool personalityPresent(const CodePlug& plug);

// The codec that the owning record holds for a field (see above). Any field
// no rule looks at is an internal error.
std::unique_ptr<FieldCodec> recordFieldCodec(CodePlug& plug, FieldId id);

// One such field, built for the duration of a rule.
class LinkedField {
public:
    LinkedField(CodePlug& plug, FieldId id);
    ~LinkedField();
    LinkedField(const LinkedField&) = delete;
    LinkedField& operator=(const LinkedField&) = delete;

    std::int32_t value();
    int isValid(std::uint16_t report);
    void setDefault();
    // The id the field reports under (some follow the numbering plan).
    FieldId reportedId() const;
    FieldCodec& codec() { return *codec_; }

private:
    std::unique_ptr<FieldCodec> codec_;
};

// The shown value of a field of the code plug.
std::int32_t fieldValue(CodePlug& plug, FieldId id);
// Appends the field, under the id it reports, to the DependencyList.
void noteField(CodePlug& plug, FieldId id, std::uint16_t report);
// The radio's maximum power level (IcDefaultDataRecord, image byte 115).
std::int32_t maximumPowerLevel(CodePlug& plug);
// The model record of the code plug's MODEL_NUMBER_IDENTIFIER (the default
// record when the code is not in the model table).
const ModelRecord& modelOf(CodePlug& plug);

// The table sets of a code plug; a rule that needs a table of a code plug
// without one is an internal error.
NetworkTables& networkTables(CodePlug& plug);
PersonalityTables& personalityTables(CodePlug& plug);
NetworkTables* findNetworkTables(const CodePlug& plug);
PersonalityTables* findPersonalityTables(const CodePlug& plug);
void registerTables(const CodePlug& plug, NetworkTables* tables);
void registerTables(const CodePlug& plug, PersonalityTables* tables);
void unregisterTables(const CodePlug& plug, NetworkTables* tables);
void unregisterTables(const CodePlug& plug, PersonalityTables* tables);
