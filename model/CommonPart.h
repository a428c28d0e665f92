#pragma once
// The common part of a code plug: image bytes 0..146 (the radio's identity,
// tuning and IC default data, two stretches of unnamed bytes and the common
// checksum) and the trailer 954..969. It keeps its checksums, validates the
// radio data against the radio model and copies itself between code plugs
// (the trailer stays with its own copy).

#include <array>
#include <cstdint>

#include "model/CodePlug.h"
#include "model/CommonRecords.h"
#include "model/DescribedRecord.h"
#include "model/ModelTable.h"

// Image 120..122: unnamed bit groups.
class CommonBytes120Record : public DescribedRecord {
public:
    explicit CommonBytes120Record(CodePlug* owner);
    void copyFrom(const CommonBytes120Record& source) { copyStretchFrom(source); }
};

// Image 123..145: unnamed bytes and nibbles.
class CommonBytes123Record : public DescribedRecord {
public:
    explicit CommonBytes123Record(CodePlug* owner);
    void copyFrom(const CommonBytes123Record& source) { copyStretchFrom(source); }
};

// Image 954..965: the trailer, which the radio write erases before sending.
class TrailerRecord : public DescribedRecord {
public:
    explicit TrailerRecord(CodePlug* owner);
    // Bytes 954..965 of the owner become 0xFF, the checksum byte included;
    // nothing is recomputed.
    void erase();
};

// Image 966..969, the last four bytes of the image.
class TrailerTailRecord : public DescribedRecord {
public:
    explicit TrailerTailRecord(CodePlug* owner);
};

class CommonPart : public CodePlugPart {
public:
    // How the part finds the model record of a model code (the model table
    // unless a test supplies its own models).
    using ModelLookup = const ModelRecord& (*)(std::uint16_t code);

    explicit CommonPart(CodePlug* owner, ModelLookup lookup = findModelByCode);

    // Checksum bytes 5 and 19, then 146, then 965.
    void refresh() override;
    // 0 at once, nothing refreshed or listed, for a model code without a
    // model record. Otherwise refreshes, then validates the header, the
    // alignment and the IC default data in the model's view (flag A) and
    // the common checksum. The unnamed bytes and the trailer are not validated.
    int validate(ErrorList* list) override;
    // As validate, folded; a model code without a model record also clears
    // the valid word.
    ValidationResult state() override;
    // Bytes 0..145 of the source's common part, byte for byte, then the
    // checksums recomputed (5, 19, 146, and 965 over this copy's own
    // trailer). The trailer 954..964 and its tail 966..969 are not copied,
    // nor are the present and valid words. A part of another kind copies
    // nothing.
    void copyFrom(const CodePlugPart& source) override;
    // The common part keeps no cached values.
    void encode() override {}
    void decode() override {}

    // The codec that the field table binds to a field of this part (a table
    // field gets its CodePlugTable); null for a field this part does not
    // hold and for IC_DEFAULT_DATA, which has no codec of its own.
    FieldCodec* findCodec(FieldId id);

    // The model record of this code plug's MODEL_NUMBER_IDENTIFIER.
    const ModelRecord& model();

    HeaderRecord& header() { return header_; }
    AlignmentRecord& alignment() { return alignment_; }
    IcDefaultDataRecord& icDefaultData() { return icDefaultData_; }
    CommonBytes120Record& bytes120() { return bytes120_; }
    CommonBytes123Record& bytes123() { return bytes123_; }
    ChecksumCodec& commonChecksum() { return commonChecksum_; }
    TrailerRecord& trailer() { return trailer_; }
    TrailerTailRecord& trailerTail() { return trailerTail_; }

private:
    // The records validate and state ask, in order.
    std::array<CodePlugRecord*, 3> checkedRecords();

    HeaderRecord header_;
    AlignmentRecord alignment_;
    IcDefaultDataRecord icDefaultData_;
    CommonBytes120Record bytes120_;
    CommonBytes123Record bytes123_;
    ChecksumCodec commonChecksum_;  // byte 146 over 20..145
    TrailerRecord trailer_;
    TrailerTailRecord trailerTail_;
    ModelLookup lookup_;
};

// The common part of a code plug, when its part is one.
CommonPart* findCommonPart(const CodePlug& plug);
