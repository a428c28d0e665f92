/*
 * Describes the bytes 120..145 and 954..969 and ties these records, the header, the alignment, the
 * IC default data and the common checksum into one part. The model code in the header leads to a
 * model record, whose flag A picks the view in which validate and state check the radio data. Both
 * recompute the checksum bytes before they check, and copyFrom does so after moving the bytes. The
 * part therefore writes to its image even when it is only asked for its validity.
 */
#include "model/CommonPart.h"

#include <algorithm>
#include <array>

namespace {

using enum MemberCodec;
constexpr std::int32_t kAny = kAnyStep;
constexpr FieldId kNone = NO_FIELD;

// offset, mask, codec, min, max, step, id, names, view
constexpr MemberDescriptor kBytes120Members[] = {
    {120, 0xF0, ByteBits, 0, 15, kAny, kNone},
    {120, 0x0F, ByteBits, 0, 15, kAny, kNone},
    {121, 0x70, ByteBits, 0, 3, kAny, kNone},
    {121, 0x0F, ByteBits, 0, 15, kAny, kNone},
    {122, 0x70, ByteBits, 0, 7, kAny, kNone},
    {122, 0x07, ByteBits, 0, 7, kAny, kNone},
};

// These rows cover 123..145 without a gap, and each range fills its mask, so no stored byte can
// fall outside its limits.
constexpr MemberDescriptor kBytes123Members[] = {
    {123, 0xFF, ByteBits, 0, 255, 1, kNone},
    {124, 0xFF, ByteBits, 0, 255, 1, kNone},
    {125, 0xFF, ByteBits, 0, 255, 1, kNone},
    {126, 0xFF, ByteBits, 0, 255, 1, kNone},
    {127, 0xFF, ByteBits, 0, 255, 1, kNone},
    {128, 0xFF, ByteBits, 0, 255, 1, kNone},
    {129, 0xFF, ByteBits, 0, 255, 1, kNone},
    {130, 0xFF, ByteBits, 0, 255, 1, kNone},
    {131, 0xFF, ByteBits, 0, 255, 1, kNone},
    {132, 0xF0, ByteBits, 0, 15, kAny, kNone},
    {132, 0x0F, ByteBits, 0, 15, kAny, kNone},
    {133, 0xF0, ByteBits, 0, 15, kAny, kNone},
    {133, 0x0F, ByteBits, 0, 15, kAny, kNone},
    {134, 0xFF, ByteBits, 0, 255, 1, kNone},
    {135, 0xFF, ByteBits, 0, 255, 1, kNone},
    {136, 0xFF, ByteBits, 0, 255, 1, kNone},
    {137, 0xFF, ByteBits, 0, 255, 1, kNone},
    {138, 0xFF, ByteBits, 0, 255, 1, kNone},
    {139, 0xFF, ByteBits, 0, 255, 1, kNone},
    {140, 0xFF, ByteBits, 0, 255, 1, kNone},
    {141, 0xFF, ByteBits, 0, 255, 1, kNone},
    {142, 0xFF, ByteBits, 0, 255, 1, kNone},
    {143, 0xFF, ByteBits, 0, 255, 1, kNone},
    {144, 0xFF, ByteBits, 0, 255, 1, kNone},
    {145, 0xFF, ByteBits, 0, 255, 1, kNone},
};

// Bytes 962..964 belong to no member but lie inside the checksum stretch.
constexpr MemberDescriptor kTrailerMembers[] = {
    {954, 0x80, ByteBits, 0, 1, kAny, kNone},
    {954, 0x40, ByteBits, 0, 1, kAny, kNone},
    {954, 0x20, ByteBits, 0, 1, kAny, kNone},
    {954, 0x10, ByteBits, 0, 1, kAny, kNone},
    {954, 0x0F, ByteBits, 0, 15, kAny, kNone},
    {955, 0x78, ByteBits, 0, 12, kAny, kNone},
    {955, 0x04, ByteBits, 0, 1, kAny, kNone},
    {955, 0x03FF, WordBits, 1, 1024, kAny, kNone},
    {957, 0x01FF, WordBits, 0, 511, kAny, kNone},
    {959, 0xF0, ByteBits, 0, 2, kAny, kNone},
    {959, 0x0F, ByteBits, 0, 3, kAny, kNone},
    {959, 0xFF, ByteBits, 1, 32, kAny, kNone},  // the same byte as the two nibbles
    {960, 0xFFFF, WordBits, 1, 8191, 1, kNone},
    {kTrailerChecksum.checksumByte, 0xFF, Checksum, kTrailerChecksum.first, kTrailerChecksum.end, 1, kNone},
};

// These four bytes lie behind the trailer checksum at 965, so changing them needs no refresh.
constexpr MemberDescriptor kTrailerTailMembers[] = {
    {966, 0xFF, ByteBits, 0, 255, 1, kNone},
    {967, 0xFF, ByteBits, 0, 255, 1, kNone},
    {968, 0xFF, ByteBits, 0, 255, 1, kNone},
    {969, 0xFF, ByteBits, 0, 255, 1, kNone},
};

// One past the last trailer byte. The trailer record, erase and the start of the tail share it, so
// the two stretches meet without gap or overlap.
constexpr std::uint16_t kTrailerEnd = 966;
constexpr std::uint8_t kErasedByte = 0xFF;

}  // namespace

CommonBytes120Record::CommonBytes120Record(CodePlug* owner) : DescribedRecord(owner, kBytes120Members, 120, 123) {}

// The stretch ends before byte 146, so copying it leaves the common checksum to be recomputed.
CommonBytes123Record::CommonBytes123Record(CodePlug* owner)
    : DescribedRecord(owner, kBytes123Members, 123, kCommonChecksum.checksumByte) {}

TrailerRecord::TrailerRecord(CodePlug* owner) : DescribedRecord(owner, kTrailerMembers, kTrailerFirst, kTrailerEnd) {}

void TrailerRecord::erase() {
    CodePlugImage* image = owner() ? owner()->image() : nullptr;
    if (!image) return;
    // The 0xFF in the checksum byte lasts only until the next refresh, which validate and state
    // also trigger for a known model.
    std::fill(image->bytes + kTrailerFirst, image->bytes + kTrailerEnd, kErasedByte);
}

TrailerTailRecord::TrailerTailRecord(CodePlug* owner)
    : DescribedRecord(owner, kTrailerTailMembers, kTrailerEnd, kImageSize) {}

// A null lookup falls back to the model table, so model() can call lookup_ without a test.
CommonPart::CommonPart(CodePlug* owner, ModelLookup lookup)
    : CodePlugPart(owner),
      header_(owner),
      alignment_(owner),
      icDefaultData_(owner),
      bytes120_(owner),
      bytes123_(owner),
      commonChecksum_(owner, kCommonChecksum),
      trailer_(owner),
      trailerTail_(owner),
      lookup_(lookup ? lookup : findModelByCode) {
    setPartPresent(0, this);
    setValid(0);
}

// Looks the model up anew on each call, so a changed model code takes effect at once. An unknown
// code still yields a record, which callers must test with isKnownModel.
const ModelRecord& CommonPart::model() {
    std::int32_t code = 0;
    header_.member(HeaderRecord::modelNumberIdentifier).getValue(code);
    return lookup_(static_cast<std::uint16_t>(code));
}

std::array<CodePlugRecord*, 3> CommonPart::checkedRecords() { return {&header_, &alignment_, &icDefaultData_}; }

// The summed stretches 0..4, 6..18, 20..145 and 954..964 contain none of the checksum bytes, so no
// step depends on the result of another.
void CommonPart::refresh() {
    header_.refresh();
    commonChecksum_.update();
    trailer_.refresh();
}

int CommonPart::validate(ErrorList* list) {
    const ModelRecord& found = model();
    // Tested before refresh, so the image of an unknown model stays untouched.
    if (!isKnownModel(found)) return 0;
    refresh();
    int result = 1;
    // The loop goes on after a failure so that the list receives the errors of all three records.
    for (CodePlugRecord* record : checkedRecords())
        if (!record->validate(found.flagA, list)) result = 0;
    // The list is not passed here, so a failing common checksum shows only in the result.
    if (!commonChecksum_.isValid(0)) result = 0;
    return result;
}

ValidationResult CommonPart::state() {
    const ModelRecord& found = model();
    if (!isKnownModel(found)) {
        setValid(0);
        return ResultInvalid;
    }
    refresh();
    ResultFold fold;
    for (CodePlugRecord* record : checkedRecords())
        fold.add(record->state(found.flagA));
    // The codec answers with 1 or 0, which has to become a ValidationResult before it can join the
    // fold.
    fold.add(commonChecksum_.isValid(0) ? ResultValid : ResultInvalid);
    return fold.state();
}

void CommonPart::copyFrom(const CodePlugPart& source) {
    const auto* from = dynamic_cast<const CommonPart*>(&source);
    if (!from || from == this) return;
    // The model code comes along with the header, so later checks use the view of the source's
    // model.
    header_.copyFrom(from->header_);
    alignment_.copyFrom(from->alignment_);
    icDefaultData_.copyFrom(from->icDefaultData_);
    bytes123_.copyFrom(from->bytes123_);
    bytes120_.copyFrom(from->bytes120_);
    // The trailer belongs to the copy that holds it: a radio read or a
    // write must not carry one copy's trailer into the other.
    refresh();
}

// The unnamed records are not searched because their rows carry no field names.
FieldCodec* CommonPart::findCodec(FieldId id) {
    if (FieldCodec* codec = header_.findMember(id)) return codec;
    if (FieldCodec* codec = alignment_.findMember(id)) return codec;
    return icDefaultData_.findMember(id);
}

CommonPart* findCommonPart(const CodePlug& plug) { return dynamic_cast<CommonPart*>(plug.commonPart()); }
