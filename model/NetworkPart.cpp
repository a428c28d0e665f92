/*
 * Joins the network record, the four tables and the checksum byte into one part that is checked,
 * copied and converted as a unit. Most values live in the code plug image, while two frequency
 * columns also have cached values, which decode reads from the image and encode writes back.
 * validate, state, copyFrom and encode each call refresh, so that the checksum agrees with the
 * bytes they judge or leave behind.
 */
#include "model/NetworkPart.h"

#include "model/ErrorList.h"
#include "model/FrequencyCodecs.h"

namespace {
// The table bytes follow the record; byte 399 is the checksum.
constexpr std::uint16_t kTablesFirst = NetworkParamsRecord::kEnd;
constexpr std::uint16_t kTablesEnd = kNetworkChecksum.checksumByte;
constexpr std::int32_t kFrequencyColumns[] = {1, 2};
}  // namespace

NetworkPart::NetworkPart(CodePlug* owner)
    : CodePlugPart(owner), tables_(*owner), params_(owner, tables_), checksum_(owner, kNetworkChecksum) {
    setPartPresent(0, this);
    setValid(0);
}

void NetworkPart::refresh() { checksum_.update(); }

int NetworkPart::validate(ErrorList* list) {
    refresh();
    int result = params_.validate(0, list);
    // A failing table does not end the loop, so the list gathers the failing cells of the later
    // tables too.
    for (CodePlugTable* table : tables_.tables) {
        if (table->isValid(0)) continue;
        result = 0;
        table->listFailingCells(list);
    }
    if (!checksum_.isValid(0)) result = 0;
    return result;
}

ValidationResult NetworkPart::state() {
    refresh();
    ResultFold fold;
    fold.add(params_.state(0));
    for (CodePlugTable* table : tables_.tables) table->foldUsedCells(fold);
    fold.add(checksum_.isValid(0) ? ResultValid : ResultInvalid);
    return fold.state();
}

void NetworkPart::copyFrom(const CodePlugPart& source) {
    auto* from = dynamic_cast<const NetworkPart*>(&source);
    if (!from || from == this) return;
    setPartPresent(from->present(), this);
    setValid(from->valid());
    params_.copyFrom(from->params_);
    // The record's copy ends at byte 210 and this one goes on from 211 up to 398. Byte 399 is left
    // out because this part keeps its own bits in bytes 207 and 208, so its checksum can differ
    // from the source's and refresh works it out anew.
    copyImageStretch(from->owner()->image(), owner()->image(), kTablesFirst, kTablesEnd);
    copyFrequencyColumns(tables_.channelFrequencyPlan, from->tables_.channelFrequencyPlan, kFrequencyColumns);
    refresh();
}

void NetworkPart::encode() {
    for (std::int32_t column : kFrequencyColumns) tables_.channelFrequencyPlan.encodeColumn(column);
    refresh();
}

void NetworkPart::decode() {
    for (std::int32_t column : kFrequencyColumns) tables_.channelFrequencyPlan.decodeColumn(column);
}

FieldCodec* NetworkPart::findCodec(FieldId id) {
    // Several members of the record carry NO_FIELD as their id, so it cannot serve as a search
    // key.
    if (id == NO_FIELD) return nullptr;
    if (FieldCodec* member = params_.findMember(id)) return member;
    for (CodePlugTable* table : tables_.tables)
        if (table->fieldId() == id) return table;
    return nullptr;
}

NetworkPart* findNetworkPart(const CodePlug& plug) { return dynamic_cast<NetworkPart*>(plug.networkPart()); }
