/*
 * Gives the rules access to a code plug's fields and tables by looking them up at the moment of
 * use. Field reads go through recordFieldCodec to the shared codec; table look-ups go through one
 * list per table set type, which registerTables fills and unregisterTables empties. The find
 * functions for table sets return null when there is none, while those that return a reference
 * raise a fatal error, so a caller picks by whether absence is normal.
 */
#include "model/LinkedFields.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/Messages.h"
#include "model/CodePlug.h"
#include "model/CodePlugParts.h"
#include "model/CommonPart.h"
#include "model/ErrorList.h"
#include "model/FieldCodec.h"
#include "model/ModelTable.h"
#include "model/NetworkBlockRules.h"

namespace {
// Fatal-error lines: a rule asked about a field or table that no attached
// part or table set provides.
constexpr int kUnknownLinkedFieldLine = 1;
constexpr int kNoTableSetLine = 2;

// Each Set type gets its own list, created on the first call, so a table set built during static
// initialisation can already register. The list holds plain pointers and owns nothing: a set has
// to be unregistered before it or its code plug goes away.
template <typename Set>
std::vector<std::pair<const CodePlug*, Set*>>& registry() {
    static std::vector<std::pair<const CodePlug*, Set*>> sets;
    return sets;
}

template <typename Set>
Set* findSet(const CodePlug& plug) {
    // The earliest registration wins when a code plug has two sets of one type; the later one is
    // found only once the first is removed.
    for (auto& [owner, set] : registry<Set>())
        if (owner == &plug) return set;
    return nullptr;
}

template <typename Set>
void addSet(const CodePlug& plug, Set* set) {
    registry<Set>().emplace_back(&plug, set);
}

template <typename Set>
void removeSet(const CodePlug& plug, Set* set) {
    auto& sets = registry<Set>();
    // Both halves of the pair must match, so another set of the same code plug stays listed, and a
    // pair that is not in the list changes nothing.
    sets.erase(std::remove(sets.begin(), sets.end(), std::pair<const CodePlug*, Set*>(&plug, set)), sets.end());
}
}  // namespace

bool networkPresent(const CodePlug& plug) { return plug.networkPart() && plug.networkPart()->present(); }

bool personalityPresent(const CodePlug& plug) {
    return plug.personalityPart() && plug.personalityPart()->present();
}

FieldCodec* recordFieldCodec(const CodePlug& plug, FieldId id) {
    FieldCodec* codec = findFieldCodec(plug, id);
    if (!codec) fatalError("c_cp_dep", kUnknownLinkedFieldLine);
    return codec;
}

CommonPart& attachedCommonPart(const CodePlug& plug) {
    CommonPart* common = findCommonPart(plug);
    if (!common) fatalError("c_cp_dep", kUnknownLinkedFieldLine);
    return *common;
}

// The codec is looked up once and held by reference, so a LinkedField must not outlive the record
// that holds the codec.
LinkedField::LinkedField(const CodePlug& plug, FieldId id) : codec_(*recordFieldCodec(plug, id)) {}

std::int32_t LinkedField::value() {
    // Starts at 0 because a codec may leave the output untouched, as PowerLevelCodec::getValue
    // does when its bits cannot be read.
    std::int32_t value = 0;
    codec_.getValue(value);
    return value;
}

int LinkedField::isValid(std::uint16_t report) { return codec_.isValid(report); }
void LinkedField::setDefault() { codec_.setDefault(); }
FieldId LinkedField::reportedId() const { return codec_.fieldId(); }

std::int32_t fieldValue(const CodePlug& plug, FieldId id) { return LinkedField(plug, id).value(); }

std::int32_t ownerFieldValue(const CodePlug* owner, FieldId id) { return owner ? fieldValue(*owner, id) : 0; }

void noteField(const CodePlug& plug, FieldId id, std::uint16_t report) {
    // Leaves before the look-up, so without a report even a field that no attached part holds
    // raises no fatal error here.
    if (!report) return;
    addError(LinkedField(plug, id).reportedId(), report, -1, -1, &DependencyList);
}

std::int32_t maximumPowerLevel(const CodePlug& plug) {
    std::int32_t value = 0;
    attachedCommonPart(plug).icDefaultData().maximumPower().getValue(value);
    return value;
}

const ModelRecord& modelOf(const CodePlug& plug) {
    return findModelByCode(static_cast<std::uint16_t>(fieldValue(plug, MODEL_NUMBER_IDENTIFIER)));
}

NetworkTables* findNetworkTables(const CodePlug& plug) { return findSet<NetworkTables>(plug); }
PersonalityTables* findPersonalityTables(const CodePlug& plug) { return findSet<PersonalityTables>(plug); }

NetworkTables& networkTables(CodePlug& plug) {
    NetworkTables* tables = findNetworkTables(plug);
    if (!tables) fatalError("c_cp_tbl", kNoTableSetLine);
    return *tables;
}

PersonalityTables& personalityTables(CodePlug& plug) {
    PersonalityTables* tables = findPersonalityTables(plug);
    if (!tables) fatalError("c_cp_tbl", kNoTableSetLine);
    return *tables;
}

void registerTables(const CodePlug& plug, NetworkTables* tables) { addSet(plug, tables); }
void registerTables(const CodePlug& plug, PersonalityTables* tables) { addSet(plug, tables); }
void unregisterTables(const CodePlug& plug, NetworkTables* tables) { removeSet(plug, tables); }
void unregisterTables(const CodePlug& plug, PersonalityTables* tables) { removeSet(plug, tables); }
