#pragma once
// The fields of the same code plug that the table, numbering-plan and
// network block rules read, try or reset.
//
// A rule reaches a field through the codec that the owning record of an
// attached part holds (findFieldCodec), so the rules, the records and the
// field table share one codec object per field. The tables are found through
// the table sets (NetworkTables, PersonalityTables) that register themselves
// for their code plug.

#include <cstdint>

#include "model/FieldId.h"

class CodePlug;
class CommonPart;
class FieldCodec;
class NetworkTables;
class PersonalityTables;
struct ModelRecord;

// Whether the code plug's network or personality part holds data.
bool networkPresent(const CodePlug& plug);
bool personalityPresent(const CodePlug& plug);

// The codec that the owning record holds for a field, never null. A field
// that no attached part holds is an internal error.
FieldCodec* recordFieldCodec(const CodePlug& plug, FieldId id);

// The common part of the code plug, for the members that have no field of
// their own; a code plug without its common part is an internal error.
CommonPart& attachedCommonPart(const CodePlug& plug);

// One such field, as a rule sees it.
class LinkedField {
public:
    LinkedField(const CodePlug& plug, FieldId id);

    std::int32_t value();
    int isValid(std::uint16_t report);
    void setDefault();
    // The id the field reports under (some follow the numbering plan).
    FieldId reportedId() const;
    FieldCodec& codec() { return codec_; }

private:
    FieldCodec& codec_;
};

// The shown value of a field of the code plug.
std::int32_t fieldValue(const CodePlug& plug, FieldId id);
// The same for the code plug of a codec, which may have none: without a
// code plug there is no image, and every field reads 0.
std::int32_t ownerFieldValue(const CodePlug* owner, FieldId id);
// Appends the field, under the id it reports, to the DependencyList.
void noteField(const CodePlug& plug, FieldId id, std::uint16_t report);
// The radio's maximum power level (IcDefaultDataRecord::maximumPower).
std::int32_t maximumPowerLevel(const CodePlug& plug);
// The model record of the code plug's MODEL_NUMBER_IDENTIFIER (the default
// record when the code is not in the model table).
const ModelRecord& modelOf(const CodePlug& plug);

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
