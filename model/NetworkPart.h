#pragma once
// The network part of a code plug: image bytes 147..399, the parameters of
// the trunked network the radio works on (NetworkParamsRecord), the four
// network tables and the network checksum byte 399. The network edition
// edits only this part; network files and the network template carry only
// this part.

#include <cstdint>

#include "model/CodePlug.h"
#include "model/FieldCodec.h"
#include "model/NetworkRecords.h"
#include "model/NetworkTables.h"

class NetworkPart : public CodePlugPart {
public:
    // The owner must be given: the tables register themselves for it.
    explicit NetworkPart(CodePlug* owner);

    // The checksum byte 399.
    void refresh() override;
    // Refreshes, then validates the record, the four tables (each failing
    // cell of a used row listed with its row and column) and the checksum.
    // The valid word stays as it is.
    int validate(ErrorList* list) override;
    // Refreshes, then folds the record's state, every used cell of the four
    // tables and the checksum.
    ValidationResult state() override;
    // The present and valid words and the stored bits of bytes 147..398 of
    // the source's network part (every table row, used or not), then the
    // cached frequencies, then refresh. The unnamed bit groups of bytes 207
    // and 208 keep this part's bits. A part of another kind copies nothing.
    void copyFrom(const CodePlugPart& source) override;
    // The cached frequencies of CHANNEL_FREQUENCY_PLAN into the image, then refresh.
    void encode() override;
    // The channel words of CHANNEL_FREQUENCY_PLAN into the cached frequencies.
    void decode() override;

    // The codec that the field table binds to a field of this part: a
    // member of the record, or the table itself for a table field; null for
    // a field this part does not hold (table columns included).
    FieldCodec* findCodec(FieldId id);

    NetworkParamsRecord& params() { return params_; }
    NetworkTables& tables() { return tables_; }
    PreferentialNddTable& preferentialNdd() { return tables_.preferentialNdd; }
    ControlChannelListTable& controlChannelList() { return tables_.controlChannelList; }
    AccessAuthorisationTable& accessAuthorisation() { return tables_.accessAuthorisation; }
    ChannelFrequencyPlanTable& channelFrequencyPlan() { return tables_.channelFrequencyPlan; }
    ChecksumCodec& checksum() { return checksum_; }

private:
    // The tables come first: the record shares their row counts.
    NetworkTables tables_;
    NetworkParamsRecord params_;
    ChecksumCodec checksum_;  // byte 399 over 147..398
};

// The network part of a code plug, when its part is one.
NetworkPart* findNetworkPart(const CodePlug& plug);
